// The menu phase: the keyboard hooks, the main menu that stays open on a blank screen, the
// dispatch to the option editors, and Quit/Save.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cfgutil/area/config_area.h"

namespace cfg {

constexpr int kMainMenuStride = 30;
constexpr int kMainMenuEntries = 10;  // lines 1..10; line 11 is the empty end entry

// An option editor: opens its own windows over the menu, works on the area in place, sets
// changesMade when it changed something, closes what it opened.
using OptionEditor = void (*)();

// One line of the main menu: what it shows, the editor it runs (null: nothing), and
// whether the short layout offers it. The short layout holds neither the command keys nor
// the help directory, so their lines show blank there and are skipped.
struct MainMenuLine {
  const char* text;
  OptionEditor editor;
  bool inShortLayout;
};
using MainMenu = std::array<MainMenuLine, kMainMenuEntries>;
using MainMenuBytes = std::array<uint8_t, kMainMenuStride*(kMainMenuEntries + 1)>;

// Whether every line's text fits its entry (29 characters behind the length byte).
constexpr bool LinesFit(const MainMenu& lines) {
  for (const MainMenuLine& line : lines)
    if (std::string_view(line.text).size() > kMainMenuStride - 1) return false;
  return true;
}

// The menu table of the lines as a layout shows them: a line the layout does not offer
// becomes " ". A text too long for its entry is cut to it.
constexpr MainMenuBytes MakeMainMenuTable(const MainMenu& lines, AreaLayout layout) {
  MainMenuBytes table{};
  for (int i = 0; i < kMainMenuEntries; ++i) {
    const bool offered = layout == AreaLayout::LongLayout || lines[i].inShortLayout;
    std::string_view text = offered ? lines[i].text : " ";
    text = text.substr(0, kMainMenuStride - 1);
    table[i * kMainMenuStride] = static_cast<uint8_t>(text.size());
    for (std::size_t k = 0; k < text.size(); ++k)
      table[i * kMainMenuStride + 1 + k] = static_cast<uint8_t>(text[k]);
  }
  return table;
}

// The utility's own main menu, line 1 first.
extern const MainMenu kMainMenu;

// How the menu phase ended.
enum class MenuEnd { Quit, Saved, SaveFailed };

// Installs the hooks, runs the menu of these lines until Quit/Save, closes every window
// and puts the keyboard vector back.
MenuEnd RunMenuPhase(const MainMenu& lines = kMainMenu);

// Asks "Save changes? (Y/N) " when something changed and saves on Y; ends the loop.
void QuitSave();

// Puts the menu phase's state back to its start values.
void ResetMainMenu();

}  // namespace cfg
