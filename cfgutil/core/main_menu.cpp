// The main menu of the utility: one pop-up menu at column 12, row 4 that stays open for the
// whole menu phase, and the table of option editors its entries run.
#include "cfgutil/core/main_menu.h"

#include "cfgutil/colors/colors_screen.h"
#include "cfgutil/core/config_area.h"
#include "cfgutil/core/target_file.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/keyboard_hooks.h"
#include "cfgutil/screen/menu.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/console.h"
#include "platform/video.h"

namespace cfg {
namespace {

constexpr auto kMainMenuTable = MakeMenuTable<kMainMenuStride>({
    "Quorvel Configuration Utility",
    " ",
    "?    Editor Configuration",
    "?    Keyboard customize",
    "?    Screen mode",
    "?    Colors",
    "?    Help Directory",
    "?    Memory usage",
    "?    Defaults",
    "?    Quit/Save",
});
static_assert(kMainMenuTable.size() == MainMenuTable.size());

// The lines whose editors work on fields the short layout does not offer: the command keys
// and the help directory.
constexpr int kLongLayoutOnlyLines[] = {3, 7};

constexpr int16_t kMenuColumn = 12;
constexpr int16_t kMenuRow = 4;
// Closing this many windows closes every window the utility ever has open at once.
constexpr int16_t kAllWindows = 10;

// The option editor each menu line runs, by line number. An empty slot opens nothing.
constexpr std::array<OptionEditor, kMainMenuEntries + 1> kOptionEditors = {
    nullptr,   // 0: no such line
    nullptr,   // 1: title
    nullptr,   // 2: blank
    nullptr,   // 3: editor commands installation
    nullptr,   // 4: keyboard customize
    nullptr,   // 5: screen mode and snow
    ColorsScreen,  // 6: colour sets
    nullptr,   // 7: help directory
    nullptr,   // 8: memory usage
    nullptr,   // 9: defaults
    QuitSave,  // 10
};

void BlankLine(int line) {
  uint8_t* entry = MainMenuTable.data() + (line - 1) * kMainMenuStride;
  entry[0] = 1;
  entry[1] = ' ';
}

void WholeScreenWindow() {
  pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
}

}  // namespace

std::array<uint8_t, kMainMenuStride*(kMainMenuEntries + 1)> MainMenuTable = kMainMenuTable;
std::array<OptionEditor, kMainMenuEntries + 1> optionEditors = kOptionEditors;
bool changesMade = false;
bool quitRequested = false;

void ResetMainMenu() {
  MainMenuTable = kMainMenuTable;
  optionEditors = kOptionEditors;
  changesMade = false;
  quitRequested = false;
}

void QuitSave() {
  if (!changesMade) {
    quitRequested = true;
    return;
  }
  pc::GotoXY(1, 24);
  pc::Write("Save changes? (Y/N) ");
  // An extended key beeps once and is no answer: Shift-F6 (59h "Y") or Alt-2 (79h "y")
  // must not write the file.
  GetYesOrNo(true);
  pc::Write(static_cast<char>(lastKey));
  pc::WriteLn();
  if (lastKey == 'Y') saveFailed = !SaveConfigArea();
  quitRequested = true;
}

void RunMenuPhase() {
  quitRequested = false;
  changesMade = false;
  InstallKeyboardHooks();
  pc::TextAttr = kPlainAttr;
  pc::ClrScr();
  if (areaLayout == AreaLayout::ShortLayout)
    for (int line : kLongLayoutOnlyLines) BlankLine(line);

  do {
    const int16_t picked =
        PopupMenu(kMenuColumn, kMenuRow, kPlainAttr, MainMenuTable.data(), kMainMenuStride);
    WholeScreenWindow();
    if (picked >= 1 && picked <= kMainMenuEntries && optionEditors[picked] != nullptr)
      optionEditors[picked]();
    WholeScreenWindow();
  } while (!quitRequested);

  CloseWindows(kAllWindows);
  RemoveKeyboardHooks();
}

}  // namespace cfg
