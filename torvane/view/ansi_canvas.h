// The screen a capture is shown on: the text and its ANSI sequences as DOS's ANSI driver
// acts on them (colours, cursor moves, saves, erases, the wrap at the screen's width), on a
// screen as wide as the picture's SAUCE record says that grows downward where the PC's
// would scroll, so that every row the picture wrote is still there at its end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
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
// The widest canvas; a SAUCE record that says more gets this many columns.
constexpr int kMaxColumns = 1024;
// Light grey on black, what the driver starts with and what SGR 0 sets.
constexpr uint8_t kPlainAttribute = 0x07;
// The canvas makes at most this many cells (32 MiB) over the whole picture, and has no row
// below kMaxCanvasCells / width: a picture that reaches further is cut there.
constexpr std::size_t kMaxCanvasCells = std::size_t{1} << 24;
// Parameters of one sequence that are kept; the driver's own buffer holds a few hundred.
constexpr std::size_t kMaxParameters = 64;

struct AnsiCanvas {
  int width = kDosColumns;
  // The rows a character or an erase landed on since the display was last erased, by
  // row number, width cells each. Moving the cursor makes none, so a cursor sent far down
  // costs nothing until something lands there.
  std::map<int, std::vector<Cell>> rows;
  int height = 0;      // the rows from the top down to the lowest anything landed on
  int erasedRows = 0;  // the rows the last erase of the display covered from the top
  Cell erased{};       // what they hold where nothing landed since
  std::size_t cellsMade = 0;
  // The row written last, found again without a search: most bytes land on the row before.
  int lastRow = -1;
  Cell* lastCells = nullptr;
  int row = 0;  // the cursor, from 0; it may stand below the last row
  int column = 0;
  int savedRow = 0;  // ESC [ s, restored by ESC [ u; the top left until then
  int savedColumn = 0;
  uint8_t attribute = kPlainAttribute;
  bool wrap = true;  // off after ESC [ ? 7 l: the last column is written over
  bool cut = false;  // something landed beyond the canvas's rows or cells and was dropped

  // Where the bytes of an escape sequence have got to.
  enum class State { kText, kEscape, kParameters, kQuoted };
  State state = State::kText;
  char quote = 0;  // the quote of a key-assignment string, in kQuoted
  std::array<unsigned, kMaxParameters> parameters{};
  std::size_t parameterCount = 0;  // the last parameter is parameters[parameterCount - 1]

  // A canvas of that many columns: 1 to kMaxColumns.
  explicit AnsiCanvas(int columns = kDosColumns);
  // The cells of a row where something landed since the last erase, else nullptr: the
  // row then shows Blank(row) in every cell.
  const Cell* RowCells(int r) const;
  Cell Blank(int r) const { return r < erasedRows ? erased : Cell{}; }
};

// Acts on the next bytes of the text (before its 1Ah), as the driver does on each byte
// written to the console: a sequence may be cut between two calls.
void FeedAnsi(AnsiCanvas& canvas, std::string_view bytes);

}  // namespace torvane
