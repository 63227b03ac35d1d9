// The ANSI driver's reading of a capture, byte by byte (see ansi_canvas.h).
#include "torvane/view/ansi_canvas.h"

#include <algorithm>

namespace torvane {
namespace {

constexpr char kEscape = 0x1B;
constexpr char kBell = 0x07;
constexpr char kBackspace = 0x08;
constexpr char kTab = 0x09;
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;
// DOS expands a tab written to the console into blanks up to the next multiple of 8.
constexpr int kTabStop = 8;
// A parameter grows no further (the driver keeps a byte; ESC [ 255 D is common).
constexpr unsigned kLargestParameter = 65535;
// SM and RM 7: the wrap at the last column. Their other numbers set video modes.
constexpr unsigned kWrapMode = 7;

// The rows the canvas may hold at its width.
int MaxRows(const AnsiCanvas& canvas) {
  return static_cast<int>(kMaxCanvasCells / static_cast<std::size_t>(canvas.width));
}

// The cells of the row, made when it has none; nullptr (and the picture cut) below the
// last row or once kMaxCanvasCells were made.
Cell* Reach(AnsiCanvas& canvas, int row) {
  if (row == canvas.lastRow) return canvas.lastCells;
  if (const auto found = canvas.rows.find(row); found != canvas.rows.end()) {
    canvas.lastRow = row;
    return canvas.lastCells = found->second.data();
  }
  const auto width = static_cast<std::size_t>(canvas.width);
  if (row >= MaxRows(canvas) || canvas.cellsMade + width > kMaxCanvasCells) {
    canvas.cut = true;
    return nullptr;
  }
  canvas.cellsMade += width;
  canvas.height = std::max(canvas.height, row + 1);
  canvas.lastRow = row;
  return canvas.lastCells = canvas.rows.emplace(row, std::vector<Cell>(width, canvas.Blank(row)))
                                .first->second.data();
}

void LineFeed(AnsiCanvas& canvas) {
  canvas.row = std::min(canvas.row + 1, MaxRows(canvas));
}

// A character written at the cursor, which moves on; from the last column to the start of
// the next row at once (the driver does not wait for the next character), or nowhere with
// the wrap off.
void Put(AnsiCanvas& canvas, char character) {
  if (Cell* cells = Reach(canvas, canvas.row)) {
    cells[canvas.column] = {static_cast<uint8_t>(character), canvas.attribute};
  }
  if (++canvas.column < canvas.width) return;
  if (!canvas.wrap) {
    canvas.column = canvas.width - 1;
    return;
  }
  canvas.column = 0;
  LineFeed(canvas);
}

void Text(AnsiCanvas& canvas, char byte) {
  switch (byte) {
    case kEscape:
      canvas.state = AnsiCanvas::State::kEscape;
      break;
    case kCarriageReturn:
      canvas.column = 0;
      break;
    case kLineFeed:
      LineFeed(canvas);
      break;
    case kBell:
      break;  // a beep, nothing on the screen
    case kBackspace:
      if (canvas.column > 0) --canvas.column;
      break;
    case kTab:
      // Counted before: with the wrap off the cursor may never reach the stop.
      for (int blanks = kTabStop - canvas.column % kTabStop; blanks > 0; --blanks) {
        Put(canvas, ' ');
      }
      break;
    default:
      Put(canvas, byte);  // every other code is a glyph, the controls' own included
  }
}

unsigned First(const AnsiCanvas& canvas) {
  return canvas.parameters[0];
}
// A count or a position: 0 or none given is 1.
int CountOf(unsigned parameter) {
  return static_cast<int>(std::max(parameter, 1u));
}

void CursorUp(AnsiCanvas& c) {
  c.row = std::max(c.row - CountOf(First(c)), 0);
}
void CursorDown(AnsiCanvas& c) {
  c.row = std::min(c.row + CountOf(First(c)), MaxRows(c));
}
void CursorForward(AnsiCanvas& c) {
  c.column = std::min(c.column + CountOf(First(c)), c.width - 1);
}
void CursorBack(AnsiCanvas& c) {
  c.column = std::max(c.column - CountOf(First(c)), 0);
}
// Row and column from 1, on the canvas: row 1 is the picture's first.
void CursorPosition(AnsiCanvas& c) {
  c.row = std::min(CountOf(First(c)) - 1, MaxRows(c));
  c.column = std::min(CountOf(c.parameters[1]) - 1, c.width - 1);
}
void SaveCursor(AnsiCanvas& c) {
  c.savedRow = c.row;
  c.savedColumn = c.column;
}
void RestoreCursor(AnsiCanvas& c) {
  c.row = c.savedRow;
  c.column = c.savedColumn;
}
// Whatever its parameter, the driver erases the whole display in the current attribute
// and homes the cursor. Here that is every row of the canvas, and the 25 of the screen;
// the rows are kept, as what they hold now.
void EraseDisplay(AnsiCanvas& c) {
  c.rows.clear();
  c.lastRow = -1;
  c.height = std::min(std::max(c.height, kDosRows), MaxRows(c));
  c.erasedRows = c.height;
  c.erased = Cell{' ', c.attribute};
  c.row = 0;
  c.column = 0;
}
// From the cursor to the end of its row, whatever the parameter.
void EraseLine(AnsiCanvas& c) {
  if (Cell* cells = Reach(c, c.row)) {
    std::fill(cells + c.column, cells + c.width, Cell{' ', c.attribute});
  }
}

// SGR: each parameter keeps some bits of the attribute and sets others, as the driver's
// own table has it. 4 (underline) sets the foreground blue, which is the monochrome
// adapter's underline; 7 is black on light grey, 8 black on black; both keep intensity and
// blink. PC colours number blue 1 and red 4, ANSI's red 1 and blue 4.
struct Rendition {
  unsigned parameter;
  uint8_t keep;
  uint8_t set;
};
constexpr Rendition kRenditions[] = {
    {0, 0x00, 0x07},  {1, 0xFF, 0x08},  {4, 0xF8, 0x01},  {5, 0xFF, 0x80},  {7, 0xF8, 0x70},
    {8, 0x88, 0x00},  {30, 0xF8, 0x00}, {31, 0xF8, 0x04}, {32, 0xF8, 0x02}, {33, 0xF8, 0x06},
    {34, 0xF8, 0x01}, {35, 0xF8, 0x05}, {36, 0xF8, 0x03}, {37, 0xF8, 0x07}, {40, 0x8F, 0x00},
    {41, 0x8F, 0x40}, {42, 0x8F, 0x20}, {43, 0x8F, 0x60}, {44, 0x8F, 0x10}, {45, 0x8F, 0x50},
    {46, 0x8F, 0x30}, {47, 0x8F, 0x70},
};

void SelectRendition(AnsiCanvas& c) {
  for (std::size_t i = 0; i < c.parameterCount; ++i) {
    for (const Rendition& r : kRenditions) {
      if (r.parameter != c.parameters[i]) continue;
      c.attribute = static_cast<uint8_t>((c.attribute & r.keep) | r.set);
    }
  }
}
void SetMode(AnsiCanvas& c) {
  if (First(c) == kWrapMode) c.wrap = true;
}
void ResetMode(AnsiCanvas& c) {
  if (First(c) == kWrapMode) c.wrap = false;
}

// The commands the driver knows, by their final byte; those without an action here (the
// cursor report, key assignments, the extended-key switch) change nothing on the screen.
// Any other byte ends the sequence and is written, as the driver writes it.
struct Command {
  char final;
  void (*action)(AnsiCanvas&);
};
constexpr Command kCommands[] = {
    {'A', CursorUp},        {'B', CursorDown},     {'C', CursorForward}, {'D', CursorBack},
    {'H', CursorPosition},  {'f', CursorPosition}, {'J', EraseDisplay},  {'K', EraseLine},
    {'m', SelectRendition}, {'h', SetMode},        {'l', ResetMode},     {'s', SaveCursor},
    {'u', RestoreCursor},   {'R', nullptr},        {'n', nullptr},       {'p', nullptr},
    {'q', nullptr},
};

void Final(AnsiCanvas& canvas, char byte) {
  canvas.state = AnsiCanvas::State::kText;
  for (const Command& command : kCommands) {
    if (command.final != byte) continue;
    if (command.action != nullptr) command.action(canvas);
    return;
  }
  // Written as the console writes any byte (CR, LF, bell, backspace and tab act), but for
  // an escape, which shows as its glyph.
  if (byte == kEscape) {
    Put(canvas, byte);
  } else {
    Text(canvas, byte);
  }
}

void Parameter(AnsiCanvas& canvas, char byte) {
  unsigned& value = canvas.parameters[canvas.parameterCount - 1];
  if (byte >= '0' && byte <= '9') {
    value = std::min(value * 10 + static_cast<unsigned>(byte - '0'), kLargestParameter);
  } else if (byte == ';') {
    if (canvas.parameterCount < kMaxParameters) canvas.parameters[canvas.parameterCount++] = 0;
  } else if (byte == '"' || byte == '\'') {
    canvas.quote = byte;
    canvas.state = AnsiCanvas::State::kQuoted;
  } else if (byte != '=' && byte != '?') {  // the private-mode marks are passed over
    Final(canvas, byte);
  }
}

}  // namespace

AnsiCanvas::AnsiCanvas(int columns) : width(std::clamp(columns, 1, kMaxColumns)) {}

const Cell* AnsiCanvas::RowCells(int r) const {
  const auto found = rows.find(r);
  return found == rows.end() ? nullptr : found->second.data();
}

void FeedAnsi(AnsiCanvas& canvas, std::string_view bytes) {
  for (const char byte : bytes) {
    switch (canvas.state) {
      case AnsiCanvas::State::kText:
        Text(canvas, byte);
        break;
      case AnsiCanvas::State::kEscape:
        if (byte == '[') {
          canvas.state = AnsiCanvas::State::kParameters;
          canvas.parameters.fill(0);
          canvas.parameterCount = 1;
        } else {
          // An escape not followed by "[" is dropped, and the byte read as text.
          canvas.state = AnsiCanvas::State::kText;
          Text(canvas, byte);
        }
        break;
      case AnsiCanvas::State::kParameters:
        Parameter(canvas, byte);
        break;
      case AnsiCanvas::State::kQuoted:
        if (byte == canvas.quote) canvas.state = AnsiCanvas::State::kParameters;
        break;
    }
  }
}

}  // namespace torvane
