// Pop-up menus over fixed-stride tables of length-prefixed entries: a framed window sized
// to the entries, a highlight bar moved by Up and Down, hot letters, Enter and Esc. The
// menu's state (MenuState, windows.h) lives in its window's record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cfgutil/area/area_text.h"

namespace cfg {

namespace menu_detail {
// Not defined: reaching it while building a table in a constant expression stops the
// compile, so an entry too long for its stride never makes it into a table.
void EntryTooLongForStride();
}  // namespace menu_detail

// A menu table: entries of Stride bytes, each a length-prefixed text (area_text.h) of up to
// Stride - 1 characters; a first character kSelectableMark marks a selectable entry whose
// hot key is its first non-blank character behind the mark. Ends with an entry of length 0
// followed by a zero byte. Tables are built from MenuLine records, never from texts that
// carry the mark: constexpr auto kTable = MakeMenuTable<30>({{"Title"}, {" A line", true}}).
constexpr char kSelectableMark = '?';

// Entry number (from 1) of a table with entries of stride bytes, as a field.
constexpr std::span<uint8_t> MenuEntry(std::span<uint8_t> table, std::size_t stride, int number) {
  return table.subspan(static_cast<std::size_t>(number - 1) * stride, stride);
}
constexpr std::span<const uint8_t> MenuEntry(const uint8_t* table, std::size_t stride, int number) {
  return {table + static_cast<std::size_t>(number - 1) * stride, stride};
}

// What PopupMenu answers besides an entry number (from 1).
constexpr int16_t kMenuEscaped = -1;    // Esc
constexpr int16_t kMenuNotOpened = -2;  // no window could open: no screen, or too big for it

// An entry as a record: its text, and whether it is selectable (stored behind the mark).
struct MenuLine {
  std::string_view text;
  bool selectable = false;
};

// The characters the line takes in its entry, the mark included.
constexpr std::size_t StoredLength(const MenuLine& line) {
  return line.text.size() + (line.selectable ? 1 : 0);
}

// Stores the line in its entry, the mark first, cut to the entry's capacity.
constexpr void StoreMenuLine(std::span<uint8_t> entry, const MenuLine& line) {
  char text[256] = {};
  std::size_t length = 0;
  if (line.selectable) text[length++] = kSelectableMark;
  for (std::size_t i = 0; i < line.text.size() && length < std::size(text); ++i)
    text[length++] = line.text[i];
  StoreText(entry, {text, length});
}

// The table of the lines, made when the program is built: a line too long for its entry
// stops the compile.
template <std::size_t Stride, std::size_t N>
constexpr std::array<uint8_t, Stride*(N + 1)> MakeMenuTable(const MenuLine (&lines)[N]) {
  static_assert(Stride >= 2, "an entry needs its length byte and the zero behind the end");
  std::array<uint8_t, Stride*(N + 1)> table{};
  for (std::size_t i = 0; i < N; ++i) {
    if (StoredLength(lines[i]) > Stride - 1) menu_detail::EntryTooLongForStride();
    StoreMenuLine(MenuEntry(table, Stride, static_cast<int>(i + 1)), lines[i]);
  }
  return table;
}

// Shows the menu with its interior's top-left at column, row (drawing it unless the top
// window already shows this very table) and runs it: the entry number picked, kMenuEscaped,
// or kMenuNotOpened without reading a key. The window stays open; the caller closes it.
int16_t PopupMenu(int16_t column, int16_t row, uint8_t attribute, const uint8_t* table,
                  int16_t stride);
// Opens the menu's window and draws its entries; the first entry becomes current.
void DrawMenu(int16_t column, int16_t row, uint8_t attribute, const uint8_t* table, int16_t stride);
// Runs the menu of the top window until Enter, Esc or a hot key. With no window open it writes
// "N_W" and ends the program; with no selectable entry, "N_O".
int16_t RunMenu();
// What RunMenu does without a window: writes "N_W" and ends the program.
[[noreturn]] void EndWithoutWindow();

}  // namespace cfg
