// The menu phase: the keyboard hooks, the main menu that stays open on a blank screen, the
// dispatch to the option editors, and Quit/Save.
#pragma once

#include <array>
#include <cstdint>

namespace cfg {

constexpr int kMainMenuStride = 30;
constexpr int kMainMenuEntries = 10;  // lines 1..10; line 11 is the empty end entry
// The table as shown; the short layout blanks lines 3 and 7 in place.
extern std::array<uint8_t, kMainMenuStride*(kMainMenuEntries + 1)> MainMenuTable;

// An option editor: opens its own windows over the menu, works on the area in place, sets
// changesMade when it changed something, closes what it opened.
using OptionEditor = void (*)();
// The editor each main menu line runs, by line number; null opens nothing. Reset to the
// built-in table at start, so a test may put its own editor in a slot after that.
extern std::array<OptionEditor, kMainMenuEntries + 1> optionEditors;

// Set by an option editor that changed the area; nothing clears it during the phase.
extern bool changesMade;
extern bool quitRequested;

// Installs the hooks, runs the main menu until Quit/Save, closes every window and puts the
// keyboard vector back.
void RunMenuPhase();

// Asks "Save changes? (Y/N) " when something changed and saves on Y; ends the loop.
void QuitSave();

// Puts the table and the flags back to their start values.
void ResetMainMenu();

}  // namespace cfg
