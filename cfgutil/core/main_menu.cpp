// The main menu of the utility: one pop-up menu at column 12, row 4 that stays open for the
// whole menu phase, one record per line with the editor it runs, and Quit/Save.
#include "cfgutil/core/main_menu.h"

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/colors/colors_screen.h"
#include "cfgutil/core/unsaved_changes.h"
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
#include "platform/pc/console.h"
#include "platform/pc/video.h"

namespace cfg {

namespace {
// One line each; an editor adds its entry function to its own line.
constexpr MainMenuLine kMainMenuLines[] = {
    {{"Quorvel Configuration Utility"}, nullptr, true},
    {{" "}, nullptr, true},
    {{"    Editor Configuration", true}, CommandsScreen, false},  // the command keys: long only
    {{"    Keyboard customize", true}, KeyboardScreen, true},
    {{"    Screen mode", true}, ScreenModeScreen, true},
    {{"    Colors", true}, ColorsScreen, true},
    {{"    Help Directory", true}, HelpDirectoryScreen, false},  // helpPath: long layout only
    {{"    Memory usage", true}, MemoryUsageScreen, true},
    {{"    Defaults", true}, DefaultsScreen, true},
    {{"    Quit/Save", true}, QuitSave, true},
};
static_assert(LinesFit(kMainMenuLines), "a main menu line longer than its entry");

constexpr int16_t kMenuColumn = 12;
constexpr int16_t kMenuRow = 4;
// The save prompt writes on row 24 inside a text window of the rows below the menu, so
// that the lines of a failed save scroll only that band and leave the menu whole.
constexpr int kPromptRow = 24;

// The menu phase as it starts.
struct MenuPhaseState {
  bool quitRequested = false;  // set by Quit/Save; ends the loop
  MenuEnd end = MenuEnd::Quit;
  // The first row below the menu's frame: its interior starts on kMenuRow and holds the
  // lines and the end entry, then comes the bottom border (row 16 for ten lines).
  int belowMenuRow = kPromptRow;
};
MenuPhaseState phase;

void WholeScreenWindow() {
  pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
}

}  // namespace

extern constexpr MainMenu kMainMenu = kMainMenuLines;

MainMenuBytes MakeMainMenuTable(MainMenu lines, AreaLayout layout) {
  MainMenuBytes table((lines.size() + 1) * kMainMenuStride, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool offered = layout == AreaLayout::LongLayout || lines[i].inShortLayout;
    StoreMenuLine(MenuEntry(table, kMainMenuStride, static_cast<int>(i + 1)),
                  offered ? lines[i].line : MenuLine{" "});
  }
  return table;
}

void ResetMainMenu() {
  phase = MenuPhaseState{};
  changesMade = false;
}

void QuitSave() {
  phase.quitRequested = true;
  if (!changesMade) return;
  pc::Window(1, phase.belowMenuRow, pc::kScreenColumns, pc::kScreenRows);
  pc::GotoXY(1, kPromptRow - phase.belowMenuRow + 1);
  pc::Write("Save changes? (Y/N) ");
  // An extended key beeps once and is no answer: Shift-F6 (59h "Y") or Alt-2 (79h "y")
  // must not write the file.
  GetYesOrNo(true);
  pc::Write(static_cast<char>(lastKey));
  pc::WriteLn();
  if (lastKey != 'Y') return;
  SaveResult result = WriteConfigArea();
  // A lock that another program holds may be let go in a moment: the user may wait for it.
  while (result == SaveResult::kLockHeld) {
    pc::Write("Another program is using the file. Wait and try again? (Y/N) ");
    GetYesOrNo(true);
    pc::Write(static_cast<char>(lastKey));
    pc::WriteLn();
    if (lastKey != 'Y') break;
    result = WriteConfigArea();
  }
  if (result == SaveResult::kSaved) {
    phase.end = MenuEnd::Saved;
    return;
  }
  ReportSaveError();
  KeepChangesOfRefusedSave(result);
  phase.end = MenuEnd::SaveFailed;
}

MenuEnd RunMenuPhase(MainMenu lines) {
  ResetMainMenu();
  phase.belowMenuRow = kMenuRow + static_cast<int>(lines.size()) + 2;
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
    if (picked >= 1 && picked <= static_cast<int>(lines.size()) &&
        lines[picked - 1].editor != nullptr)
      lines[picked - 1].editor();
    WholeScreenWindow();
  } while (!phase.quitRequested);

  CloseWindows(static_cast<int16_t>(windowStack.size()));
  RemoveKeyboardHooks();
  return phase.end;
}

}  // namespace cfg
