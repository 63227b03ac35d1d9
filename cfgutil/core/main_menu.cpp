// The main menu of the utility: one pop-up menu at column 12, row 4 that stays open for the
// whole menu phase, one record per line with the editor it runs, and Quit/Save.
#include "cfgutil/core/main_menu.h"

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/colors/colors_screen.h"
#include "cfgutil/keys/commands_screen.h"
#include "cfgutil/options/defaults.h"
#include "cfgutil/options/help_directory.h"
#include "cfgutil/options/keyboard_customize.h"
#include "cfgutil/options/memory_usage.h"
#include "cfgutil/options/screen_mode.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/keyboard_hooks.h"
#include "cfgutil/screen/menu.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/console.h"
#include "platform/video.h"

namespace cfg {

// One line each; an editor adds its entry function to its own line.
extern constexpr MainMenu kMainMenu = {{
    {"Quorvel Configuration Utility", nullptr, true},
    {" ", nullptr, true},
    {"?    Editor Configuration", CommandsScreen, false},  // the command keys: long layout only
    {"?    Keyboard customize", KeyboardScreen, true},
    {"?    Screen mode", ScreenModeScreen, true},
    {"?    Colors", ColorsScreen, true},
    {"?    Help Directory", HelpDirectoryScreen, false},  // helpPath: long layout only
    {"?    Memory usage", MemoryUsageScreen, true},
    {"?    Defaults", DefaultsScreen, true},
    {"?    Quit/Save", QuitSave, true},
}};
static_assert(LinesFit(kMainMenu), "a main menu line longer than its entry");

namespace {

constexpr int16_t kMenuColumn = 12;
constexpr int16_t kMenuRow = 4;
// The menu's frame ends on row 15 (the title row 4, ten lines and the end entry, then the
// bottom border). The save prompt writes on row 24 inside a text window of the rows below
// it, so that the lines of a failed save scroll only that band and leave the menu whole.
constexpr int kBelowMenuRow = 16;
constexpr int kPromptRow = 24;
// Closing this many windows closes every window the utility ever has open at once.
constexpr int16_t kAllWindows = 10;

// The menu phase as it starts.
struct MenuPhaseState {
  bool quitRequested = false;  // set by Quit/Save; ends the loop
  MenuEnd end = MenuEnd::Quit;
};
MenuPhaseState phase;

void WholeScreenWindow() {
  pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
}

}  // namespace

void ResetMainMenu() {
  phase = MenuPhaseState{};
  changesMade = false;
}

void QuitSave() {
  phase.quitRequested = true;
  if (!changesMade) return;
  pc::Window(1, kBelowMenuRow, pc::kScreenColumns, pc::kScreenRows);
  pc::GotoXY(1, kPromptRow - kBelowMenuRow + 1);
  pc::Write("Save changes? (Y/N) ");
  // An extended key beeps once and is no answer: Shift-F6 (59h "Y") or Alt-2 (79h "y")
  // must not write the file.
  GetYesOrNo(true);
  pc::Write(static_cast<char>(lastKey));
  pc::WriteLn();
  if (lastKey == 'Y') phase.end = SaveConfigArea() ? MenuEnd::Saved : MenuEnd::SaveFailed;
}

MenuEnd RunMenuPhase(const MainMenu& lines) {
  ResetMainMenu();
  // The table the menu shows stays in place for the whole phase: the menu knows its own
  // window again by the table's address.
  const MainMenuBytes MainMenuTable = MakeMainMenuTable(lines, areaLayout);
  InstallKeyboardHooks(&configArea.ctrlUpScan, &configArea.ctrlDownScan);
  pc::TextAttr = kPlainAttr;
  pc::ClrScr();

  do {
    const int16_t picked =
        PopupMenu(kMenuColumn, kMenuRow, kPlainAttr, MainMenuTable.data(), kMainMenuStride);
    // A menu whose window could not open reads no key; asking again would ask for ever.
    // The phase ends as a menu without a window does.
    if (picked == kMenuNotOpened) EndWithoutWindow();
    WholeScreenWindow();
    if (picked >= 1 && picked <= kMainMenuEntries && lines[picked - 1].editor != nullptr)
      lines[picked - 1].editor();
    WholeScreenWindow();
  } while (!phase.quitRequested);

  CloseWindows(kAllWindows);
  RemoveKeyboardHooks();
  return phase.end;
}

}  // namespace cfg
