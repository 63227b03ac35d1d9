// Canvas rows as lines of terminal text (see view_output.h).
#include "torvane/view/view_output.h"

#include <cstdlib>
#include <cstring>

#include "platform/text/cp437.h"
#include "platform/text/glyphs.h"

namespace torvane {
namespace {

using pc::term::ColourDepth;
using pc::term::Pen;

// A cell as the terminal draws it: its pen, and its character, a blank where the
// foreground cannot be told from the background.
struct Shown {
  Pen pen;
  uint8_t character;
};

Shown ShownCell(const Cell& cell, const ViewStyle& style) {
  // Without escapes the colourless pen still tells which glyphs are invisible.
  const ColourDepth depth = style.escapes ? style.depth : ColourDepth::kNone;
  Shown shown{pc::term::PenForText(cell.attribute, style.bitSeven, depth), cell.character};
  if (shown.pen.fg == shown.pen.bg && !shown.pen.underline) shown.character = ' ';
  if (pc::term::ShowsBlank(shown.character)) shown.character = ' ';
  return shown;
}

// A cell that leaves the line as the terminal's own background would: a blank on black
// (or, without escapes, any blank).
bool Plain(const Shown& shown, const ViewStyle& style) {
  if (shown.character != ' ') return false;
  return !style.escapes || (shown.pen.bg == 0 && !shown.pen.underline);
}

// The row's length without its plain cells at the end.
int ShownLength(const AnsiCanvas& canvas, int row, const ViewStyle& style) {
  const Cell* cells = canvas.RowCells(row);
  if (cells == nullptr) return Plain(ShownCell(canvas.Blank(row), style), style) ? 0 : canvas.width;
  int length = canvas.width;
  while (length > 0 && Plain(ShownCell(cells[length - 1], style), style)) --length;
  return length;
}

}  // namespace

ViewStyle ViewStyleFromEnvironment() {
  ViewStyle style;
  style.charset = pc::term::CharsetFromEnvironment();
  style.depth = pc::term::ColourDepthFromEnvironment();
  const char* term = std::getenv("TERM");
  style.escapes = term == nullptr || std::strcmp(term, "dumb") != 0;
  return style;
}

int ShownRows(const AnsiCanvas& canvas, const ViewStyle& style) {
  int rows = canvas.height;
  while (rows > 0 && ShownLength(canvas, rows - 1, style) == 0) --rows;
  return rows;
}

void AppendRow(std::string& out, const AnsiCanvas& canvas, int row, const ViewStyle& style) {
  const Cell* cells = canvas.RowCells(row);
  const Cell blank = canvas.Blank(row);
  const int length = ShownLength(canvas, row, style);
  Pen pen;
  bool penSent = false;
  bool lineSet = false;
  for (int column = 0; column < length; ++column) {
    const Shown shown = ShownCell(cells != nullptr ? cells[column] : blank, style);
    if (style.escapes) {
      pc::term::AppendSgr(out, penSent ? &pen : nullptr, shown.pen, style.depth);
      pen = shown.pen;
      penSent = true;
    }
    if (shown.character == ' ') {
      out += ' ';  // a blank in either set
      continue;
    }
    const bool inLineSet = style.escapes && pc::term::NeedsLineSet(shown.character, style.charset);
    if (inLineSet != lineSet) out += inLineSet ? pc::term::kLineSetOn : pc::term::kLineSetOff;
    lineSet = inLineSet;
    if (inLineSet) {
      out += pc::Cp437ToLineDrawing(shown.character);
    } else {
      pc::term::AppendGlyph(out, shown.character, style.charset);
    }
  }
  if (lineSet) out += pc::term::kLineSetOff;
  if (penSent) out += "\x1b[0m";
  out += '\n';
}

}  // namespace torvane
