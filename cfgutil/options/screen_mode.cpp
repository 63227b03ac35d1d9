// The screen mode editor: an explanation on the lower rows, ScreenModeMenu with the current
// setting in its third entry, and the snow question, which keeps writing to screen row 1
// while it waits, as the editor's own screen writes would show snow on such an adapter.
#include "cfgutil/options/screen_mode.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "cfgutil/area/area_text.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/video_modes.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/menu.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/timer.h"
#include "platform/pc/video.h"

namespace cfg {
namespace {

// The menu's selectable entries: what each shows and stores, and whether that mode can run
// on a colour adapter, which is where snow shows.
struct ModeChoice {
  const char* text;
  uint16_t mode;
  bool asksSnow;
};
constexpr ModeChoice kModeChoices[] = {
    {"  Default", kDefaultVideoMode, true},
    {"  Black and white", 2, true},
    {"  Color", 3, true},
    {"  Monochrome", 7, false},
};

// The title, the current setting between two blank lines, then the choices.
constexpr MenuLine kMenuHead[] = {
    {"Set Initial Screen Mode"},
    {" "},
    {""},  // the current setting, filled in before the menu is shown
    {" "},
};
constexpr int kCurrentSettingEntry = 3;
constexpr int kFirstChoiceEntry = std::size(kMenuHead) + 1;

constexpr int kMenuStride = 31;
constexpr auto kScreenModeMenu = [] {
  MenuLine lines[std::size(kMenuHead) + std::size(kModeChoices)] = {};
  for (std::size_t i = 0; i < std::size(kMenuHead); ++i) lines[i] = kMenuHead[i];
  for (std::size_t i = 0; i < std::size(kModeChoices); ++i)
    lines[std::size(kMenuHead) + i] = {kModeChoices[i].text, true};
  return MakeMenuTable<kMenuStride>(lines);
}();
std::array<uint8_t, kScreenModeMenu.size()> ScreenModeMenu = kScreenModeMenu;

constexpr const char* kExplanation[] = {
    "Quorvel allows monochrome and CGA users with black & white monitors to see",
    "prompts and displays better by using an alternate color sets.  In order for",
    "Quorvel to know which color set to use, you must specify a selection above.",
    "",
    "The Default mode makes Quorvel decide at run-time which display mode to use.",
    "This is the normal setting unless you absolutely know the machine setup the",
    "program will always run on.",
};
constexpr int kExplanationRow = 19;

// The snow question writes one cell a pass into the first 40 cells of row 1: a bright blank,
// which shows nothing but keeps screen memory busy.
constexpr int kSnowCells = 40;

void FillCurrentSetting(uint16_t videoMode) {
  const std::string text =
      std::string("Current setting: ") + FindVideoMode(NormalisedVideoMode(videoMode))->settingName;
  // At most 30 characters: "Current setting: Black & White".
  StoreText(MenuEntry(ScreenModeMenu, kMenuStride, kCurrentSettingEntry), text);
}

// Asks about snow; false when the user left with Esc, else snowCheck holds the answer.
bool AskSnow() {
  OpenWindow(5, 9, 62, 9, kPlainAttr);
  pc::Write("Are you seeing hashing or snow on your monitor? (Y/N) ");
  lastKey = kEscKey;
  int counter = 0;
  do {
    if (lastKey != kEscKey) {  // the key just read was no answer
      Beep();
      lastKey = kEscKey;
    }
    uint8_t* cell = CellAddress(VideoBuffer, counter + 1, 1);
    cell[0] = ' ';
    cell[1] = kBrightAttr;
    counter = (counter + 1) % kSnowCells;
    // The key test is a poll point that waits a few milliseconds when nothing is typed,
    // so the loop leaves the host processor idle.
    if (pc::KeyPressed()) {
      GetPlainKey();
      if (lastKey == kEscKey) {
        CloseWindows(1);
        return false;
      }
    }
  } while (lastKey != 'Y' && lastKey != 'N');
  const bool yes = lastKey == 'Y';
  pc::Write(yes ? "Yes" : "No");
  pc::Delay(30);
  configArea.snowCheck = yes ? 1 : 0;
  CloseWindows(1);
  return true;
}

}  // namespace

uint16_t NormalisedVideoMode(uint16_t videoMode) {
  return FindVideoMode(videoMode) != nullptr ? videoMode : kDefaultVideoMode;
}

void ScreenModeScreen() {
  pc::GotoXY(1, kExplanationRow);
  pc::TextAttr = kPlainAttr;
  WriteLines(kExplanation);

  // An unknown mode counts as the default and is stored so at once, also when the user
  // then leaves: the editor reads it the same way. Not a change the user made.
  configArea.videoMode = NormalisedVideoMode(configArea.videoMode);
  FillCurrentSetting(configArea.videoMode);
  const int16_t picked = PopupMenu(20, 7, kPlainAttr, ScreenModeMenu.data(), kMenuStride);

  pc::Window(1, kExplanationRow, pc::kScreenColumns, pc::kScreenRows);
  pc::TextAttr = kPlainAttr;
  pc::ClrScr();
  CloseWindows(1);

  const int index = picked - kFirstChoiceEntry;
  if (index < 0 || index >= static_cast<int>(std::size(kModeChoices))) return;
  const ModeChoice& choice = kModeChoices[index];
  if (choice.asksSnow && !AskSnow()) return;
  configArea.videoMode = choice.mode;
  changesMade = true;
}

}  // namespace cfg
