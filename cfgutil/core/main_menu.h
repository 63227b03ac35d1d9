// The menu phase: the keyboard hooks, the main menu that stays open on a blank screen, the
// dispatch to the option editors, and Quit/Save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cfgutil/area/config_area.h"
#include "cfgutil/screen/menu.h"

namespace cfg {

constexpr int kMainMenuStride = 30;

// An option editor: opens its own windows over the menu, works on the area in place, sets
// changesMade when it changed something, closes what it opened.
using OptionEditor = void (*)();

// One line of the main menu: what it shows, the editor it runs (null: nothing), and
// whether the short layout offers it. The short layout holds neither the command keys nor
// the help directory, so their lines show blank there and are skipped.
struct MainMenuLine {
  MenuLine line;
  OptionEditor editor;
  bool inShortLayout;
};
// The lines of a main menu, line 1 first: the menu has as many entries as it has lines, and
// its window is as high.
using MainMenu = std::span<const MainMenuLine>;
// A menu table (menu.h): an entry of kMainMenuStride bytes a line, and the empty end entry.
using MainMenuBytes = std::vector<uint8_t>;

// Whether every line fits its entry (29 characters behind the length byte).
constexpr bool LinesFit(MainMenu lines) {
  for (const MainMenuLine& line : lines)
    if (StoredLength(line.line) > kMainMenuStride - 1) return false;
  return true;
}

// The menu table of the lines as a layout shows them: a line the layout does not offer
// becomes " ". A text too long for its entry is cut to it.
MainMenuBytes MakeMainMenuTable(MainMenu lines, AreaLayout layout);

// The utility's own main menu.
extern const MainMenu kMainMenu;

// How the menu phase ended.
enum class MenuEnd { Quit, Saved, SaveFailed };

// Installs the hooks, runs the menu of these lines until Quit/Save, closes every window
// and puts the keyboard vector back.
MenuEnd RunMenuPhase(MainMenu lines = kMainMenu);

// Asks "Save changes? (Y/N) " when something changed and saves on Y; ends the loop.
void QuitSave();

// Puts the menu phase's state back to its start values.
void ResetMainMenu();

}  // namespace cfg
