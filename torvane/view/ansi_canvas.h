// The screen a capture is shown on: the text and its ANSI sequences as DOS's ANSI driver
// acts on them (colours, cursor moves, saves, erases, the wrap at the screen's width), on a
// screen as wide as the picture's SAUCE record says that grows downward where the PC's
// would scroll, so that every row the picture wrote is still there at its end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace torvane {

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;  // foreground bits 0-3, background bits 4-6, bit 7 blink
  bool operator==(const Cell&) const = default;
};

// The DOS screen: 80 columns (a picture without a SAUCE record was drawn there) and 25
// rows, the least that erasing the display erases.
constexpr int kDosColumns = 80;
constexpr int kDosRows = 25;
// Light grey on black, what the driver starts with and what SGR 0 sets.
constexpr uint8_t kPlainAttribute = 0x07;
// The canvas holds at most this many cells (32 MiB); a picture that reaches further is
// cut at the last row that fits.
constexpr std::size_t kMaxCanvasCells = std::size_t{1} << 24;
// Parameters of one sequence that are kept; the driver's own buffer holds a few hundred.
constexpr std::size_t kMaxParameters = 64;

struct AnsiCanvas {
  int width = kDosColumns;
  // The rows the picture reached, row after row, width cells each. Moving the cursor adds
  // none: a row is added when a character or an erase lands on it.
  std::vector<Cell> cells;
  int row = 0;  // the cursor, from 0; it may stand below the last row
  int column = 0;
  int savedRow = 0;  // ESC [ s, restored by ESC [ u; the top left until then
  int savedColumn = 0;
  uint8_t attribute = kPlainAttribute;
  bool wrap = true;  // off after ESC [ ? 7 l: the last column is written over
  bool cut = false;  // something landed beyond kMaxCanvasCells and was dropped

  // Where the bytes of an escape sequence have got to.
  enum class State { kText, kEscape, kParameters, kQuoted };
  State state = State::kText;
  char quote = 0;  // the quote of a key-assignment string, in kQuoted
  std::array<unsigned, kMaxParameters> parameters{};
  std::size_t parameterCount = 0;  // the last parameter is parameters[parameterCount - 1]

  explicit AnsiCanvas(int columns = kDosColumns);
  int Rows() const { return static_cast<int>(cells.size() / static_cast<std::size_t>(width)); }
  const Cell* RowCells(int r) const { return cells.data() + static_cast<std::size_t>(r) * width; }
};

// Acts on the next bytes of the text (before its 1Ah), as the driver does on each byte
// written to the console: a sequence may be cut between two calls.
void FeedAnsi(AnsiCanvas& canvas, std::string_view bytes);

}  // namespace torvane
