// Building terminal frames from screen memory (see renderer.h).
#include "platform/terminal/renderer.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/text/glyphs.h"

namespace pc::term {
namespace {

constexpr uint8_t kAnyColour = 0xFF;
// Erasing costs 4 or 5 bytes and the cursor move past the run after it; a run of blanks
// inside a row is erased from this length on. A run to the end of the row costs 3 bytes.
constexpr int kShortestInnerErase = 8;
constexpr int kShortestEraseToEnd = 4;
// Moving rows on the terminal costs about 20 bytes and the row it uncovers is drawn anew;
// it is worth it from this many rows that would otherwise be sent again.
constexpr int kShortestScroll = 3;
// A pen no cell has: the cell is drawn whatever it is to show.
constexpr Pen kUnknownPen{0xFE, 0xFE, false};

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

}  // namespace

void Renderer::AppendInSelectedSet(uint8_t character, std::string* out) const {
  // A space is a space in either set.
  if (character == ' ') {
    *out += ' ';
  } else if (lineSet_) {
    *out += Cp437ToLineDrawing(character);
  } else {
    AppendGlyph(*out, character, options_.charset);
  }
}

void Renderer::PutGlyph(uint8_t character, std::string* out) {
  if (character != ' ') {
    const bool lineSet = NeedsLineSet(character, options_.charset);
    if (lineSet != lineSet_) *out += lineSet ? kLineSetOn : kLineSetOff;
    lineSet_ = lineSet;
  }
  AppendInSelectedSet(character, out);
}

CursorStyle StyleForShape(uint8_t startLine, uint8_t endLine) {
  if (startLine & kCursorOffBit) return CursorStyle::kHidden;
  // The underline sits on the last two scan lines of the 8-line cell (6-7 on colour
  // adapters, 11-12 of the monochrome adapter's 14).
  const int height = static_cast<int>(endLine & 0x1F) - static_cast<int>(startLine & 0x1F);
  return height >= 3 || (startLine & 0x1F) < 4 ? CursorStyle::kBlock : CursorStyle::kUnderline;
}

void Renderer::MoveTo(int column, int row, std::string* out) {
  if (atRow_ == row && atColumn_ == column) return;
  const bool known = atRow_ >= 0;
  // A carriage return goes to the terminal's first column, which is the frame's only when
  // the frame stands at the left edge.
  const bool atLeftEdge = placement_.left == 0;
  if (known && atLeftEdge && column == 0 && atRow_ == row) {
    *out += '\r';
  } else if (known && atLeftEdge && column == 0 && atRow_ + 1 == row) {
    *out += "\r\n";
  } else if (known && atRow_ == row && atColumn_ < column && atColumn_ < kScreenColumns) {
    // Cursor forward; from the column after the last one the terminal may have wrapped.
    *out += "\x1b[";
    if (column - atColumn_ > 1) AppendNumber(*out, column - atColumn_);
    *out += 'C';
  } else {
    *out += "\x1b[";
    AppendNumber(*out, placement_.top + row + 1);
    *out += ';';
    AppendNumber(*out, placement_.left + column + 1);
    *out += 'H';
  }
  atRow_ = row;
  atColumn_ = column;
}

void Renderer::HomeCursor() {
  // The terminal's first cell: the frame's own only when the frame stands there.
  const bool atOrigin = placement_.left == 0 && placement_.top == 0;
  atRow_ = atOrigin ? 0 : -1;
  atColumn_ = atOrigin ? 0 : -1;
}

bool Renderer::RewriteGap(int column, int row, std::string* out) {
  // A cursor forward costs 3 or 4 bytes; a short gap of unchanged cells in the current
  // pen is cheaper sent again as it stands.
  if (!penKnown_ || atRow_ != row || atColumn_ >= column || column - atColumn_ > 3) return false;
  std::string gap;
  for (int c = atColumn_; c < column; ++c) {
    const Shown& cell = shown_[row * kScreenColumns + c];
    const bool samePen = cell.pen.fg == kAnyColour
                             ? cell.pen.bg == pen_.bg && cell.pen.underline == pen_.underline
                             : cell.pen == pen_;
    if (!samePen) return false;
    // Sent again in the set that is selected now.
    if (cell.character != ' ' && NeedsLineSet(cell.character, options_.charset) != lineSet_) return false;
    AppendInSelectedSet(cell.character, &gap);
  }
  if (gap.size() >= (column - atColumn_ > 1 ? 4u : 3u)) return false;
  *out += gap;
  atColumn_ = column;
  return true;
}

Renderer::Shown Renderer::Want(const uint8_t* screen, int index, bool blinkHidden) const {
  const uint8_t attribute = screen[index * 2 + 1];
  Shown want{screen[index * 2], options_.depth == ColourDepth::kNone
                                    ? PenWithoutColour(attribute, options_.monochrome)
                                    : PenFor(attribute, options_.monochrome)};
  if ((attribute & kBlinkBit) && blinkHidden) want.character = ' ';
  // An invisible foreground (the monochrome adapter's 00h) shows a blank as well.
  if (want.pen.fg == want.pen.bg && !want.pen.underline) want.character = ' ';
  // Blanks drawn as spaces let the terminal skip colour changes that would not show.
  if (ShowsBlank(want.character)) {
    want.character = ' ';
    want.pen.fg = kAnyColour;
  }
  return want;
}

int Renderer::EraseRun(const uint8_t* screen, int column, int row, const Shown& want,
                       bool blinkHidden, std::string* out) {
  // Erased cells take the background colour but neither underline nor reverse video; on a
  // terminal without bce they take its own background, which only the plain blank of a
  // terminal without colour is sure to be.
  if (!options_.backgroundErase && options_.depth != ColourDepth::kNone) return 0;
  if (want.pen.fg != kAnyColour || want.pen.underline ||
      (options_.depth == ColourDepth::kNone && want.pen.bg != 0)) {
    return 0;
  }
  // The run covers blanks that already show as well (erasing them again changes nothing);
  // it is worth sending for the cells it changes.
  int end = column, changed = 0;
  for (; end < kScreenColumns; ++end) {
    const int index = row * kScreenColumns + end;
    if (Want(screen, index, blinkHidden) != want) break;
    if (shown_[index] != want) ++changed;
  }
  const int run = end - column;
  // Beside the frame the terminal keeps its own background: erased to the row's end only
  // where the frame's row is the terminal's.
  const bool toEnd = end == kScreenColumns && !placement_.wider;
  if (changed < (toEnd ? kShortestEraseToEnd : kShortestInnerErase)) return 0;
  MoveTo(column, row, out);
  Pen pen = want.pen;
  pen.fg = penKnown_ ? pen_.fg : 7;
  AppendSgr(*out, penKnown_ ? &pen_ : nullptr, pen, options_.depth);
  pen_ = pen;
  penKnown_ = true;
  if (toEnd) {
    *out += "\x1b[K";
  } else {
    *out += "\x1b[";
    AppendNumber(*out, run);
    *out += 'X';
  }
  for (int c = column; c < end; ++c) shown_[row * kScreenColumns + c] = want;
  return run;  // the cursor stays where the run starts
}

void Renderer::ScrollMovedRows(const uint8_t* screen, bool blinkHidden, std::string* out) {
  // Which rows are to show what the row below (or above) shows now, and which already
  // show what they should.
  const auto rowShows = [&](int row, int shownRow) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (Want(screen, row * kScreenColumns + column, blinkHidden) !=
          shown_[shownRow * kScreenColumns + column])
        return false;
    }
    return true;
  };
  const int rows = placement_.rows;
  std::array<bool, kScreenRows> same{}, fromBelow{}, fromAbove{};
  for (int row = 0; row < rows; ++row) {
    same[row] = rowShows(row, row);
    fromBelow[row] = row + 1 < rows && rowShows(row, row + 1);
    fromAbove[row] = row > 0 && rowShows(row, row - 1);
  }
  // The longest run of rows that moved the same way, by the rows it saves sending.
  int bestFirst = 0, bestLast = -1, bestGain = 0;
  bool bestUp = true;
  for (const bool up : {true, false}) {
    const std::array<bool, kScreenRows>& moved = up ? fromBelow : fromAbove;
    for (int first = 0; first < rows;) {
      if (!moved[first]) {
        ++first;
        continue;
      }
      int last = first, gain = 0;
      for (; last < rows && moved[last]; ++last) gain += same[last] ? 0 : 1;
      if (gain > bestGain) bestFirst = first, bestLast = last - 1, bestGain = gain, bestUp = up;
      first = last;
    }
  }
  if (bestGain < kShortestScroll) return;

  // Up: the rows of the region move up a line and its last row is uncovered; down: the
  // other way. A scroll region (DECSTBM), an index at its bottom or a reverse index at its
  // top, and the region reset; setting and resetting the region home the cursor.
  const int top = bestUp ? bestFirst : bestFirst - 1;
  const int bottom = bestUp ? bestLast + 1 : bestLast;
  // The uncovered row takes the pen's background, which beside the frame must be the
  // terminal's own.
  if (placement_.wider && penKnown_) {
    *out += "\x1b[0m";
    penKnown_ = false;
  }
  *out += "\x1b[";
  AppendNumber(*out, placement_.top + top + 1);
  *out += ';';
  AppendNumber(*out, placement_.top + bottom + 1);
  *out += "r\x1b[";
  AppendNumber(*out, placement_.top + (bestUp ? bottom : top) + 1);
  *out += ';';
  AppendNumber(*out, placement_.left + 1);
  *out += bestUp ? "H\x1b" "D" : "H\x1b" "M";
  *out += "\x1b[r";
  HomeCursor();
  const auto rowAt = [&](int row) { return shown_.begin() + row * kScreenColumns; };
  if (bestUp) {
    std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
  } else {
    std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
  }
  // The uncovered row shows the terminal's blank in a background it chose: drawn anew.
  const int uncovered = bestUp ? bottom : top;
  std::fill(rowAt(uncovered), rowAt(uncovered + 1), Shown{' ', kUnknownPen});
}

void Renderer::Frame(const uint8_t* screen, const CursorState& cursor, bool blinkHidden,
                     std::string* out) {
  if (!valid_) {
    // Hide the cursor while the whole screen is drawn, and start from a clear terminal.
    *out += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    HomeCursor();
    penKnown_ = false;
    cursorVisible_ = false;
    cursorStyle_ = CursorStyle::kHidden;  // the shape too may have been reset meanwhile
    valid_ = true;
    // Without colour the cleared terminal already shows the plain blank; with colour its
    // own background is not the PC's black, so every cell is drawn (a pen no cell has
    // marks them).
    Shown cleared{' ', kUnknownPen};
    if (options_.depth == ColourDepth::kNone) cleared = Shown{' ', Pen{kAnyColour, 0, false}};
    shown_.fill(cleared);
  } else {
    ScrollMovedRows(screen, blinkHidden, out);
  }
  blinking_ = false;
  for (int index = 0; index < kScreenColumns * placement_.rows; ++index) {
    if ((screen[index * 2 + 1] & kBlinkBit) && !ShowsBlank(screen[index * 2])) blinking_ = true;
  }
  for (int row = 0; row < placement_.rows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const int index = row * kScreenColumns + column;
      const Shown want = Want(screen, index, blinkHidden);
      if (shown_[index] == want) continue;
      if (const int erased = EraseRun(screen, column, row, want, blinkHidden, out); erased > 0) {
        column += erased - 1;
        continue;
      }
      shown_[index] = want;
      if (!RewriteGap(column, row, out)) MoveTo(column, row, out);
      Pen pen = want.pen;
      if (pen.fg == kAnyColour) pen.fg = penKnown_ ? pen_.fg : 7;
      AppendSgr(*out, penKnown_ ? &pen_ : nullptr, pen, options_.depth);
      pen_ = pen;
      penKnown_ = true;
      PutGlyph(want.character, out);
      ++atColumn_;
    }
  }
  // Between frames the terminal is in its ASCII set: the way out, a notice, a stop all find
  // it so.
  if (lineSet_) *out += kLineSetOff;
  lineSet_ = false;

  if (cursor.style == CursorStyle::kHidden) {
    if (cursorVisible_) *out += "\x1b[?25l";
    cursorVisible_ = false;
    return;
  }
  MoveTo(cursor.column, cursor.row, out);
  if (cursor.style != cursorStyle_ && options_.cursorShapes) {
    // DECSCUSR: 3 a blinking underline, 1 a blinking block, as the PC's cursor blinks.
    *out += cursor.style == CursorStyle::kUnderline ? "\x1b[3 q" : "\x1b[1 q";
    cursorStyle_ = cursor.style;
  }
  if (!cursorVisible_) *out += "\x1b[?25h";
  cursorVisible_ = true;
}

}  // namespace pc::term
