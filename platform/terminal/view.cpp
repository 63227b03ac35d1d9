// The view of the PC's screen on a terminal (see view.h): which rows show, the marks for
// hidden rows, the cursor on the frame, and the frame's place on a larger terminal.
#include "platform/terminal/view.h"

#include <algorithm>
#include <cstring>

#include "platform/text/glyphs.h"

namespace pc::term {
namespace {

// CP437's single and double frame lines, their joints and corners.
constexpr uint8_t kFirstFrameGlyph = 0xB3;
constexpr uint8_t kLastFrameGlyph = 0xDA;
// A bar shorter than this is a coloured word, not a chosen line.
constexpr int kShortestBar = 8;
constexpr uint8_t kColourBits = kBackgroundBits | 0x07;  // without intensity and blink

const uint8_t* CellAt(const uint8_t* screen, int column, int row) {
  return screen + row * kRowBytes + column * 2;
}

bool IsFrameGlyph(uint8_t character) {
  return character >= kFirstFrameGlyph && character <= kLastFrameGlyph;
}

// The attribute with foreground and background traded, as a highlight bar shows text.
uint8_t Traded(uint8_t attribute) {
  return static_cast<uint8_t>(((attribute & 0x07) << 4) | ((attribute >> 4) & 0x07));
}

// A span of rows that must stay in sight, and the first rows that keep it there.
struct Need {
  int first, last;
};

// Where the mark for a hidden row goes on a shown row: the frame's edge cell there (its
// rightmost line or corner), else a blank cell, the last column first; never over text.
// -1 when the row has neither.
int MarkColumn(const uint8_t* screen, int row) {
  for (int column = kScreenColumns - 1; column >= 0; --column) {
    if (IsFrameGlyph(CellAt(screen, column, row)[0])) return column;
  }
  for (int column = kScreenColumns - 1; column >= 0; --column) {
    if (ShowsBlank(CellAt(screen, column, row)[0])) return column;
  }
  return -1;
}

ViewMark MarkOn(const uint8_t* screen, int screenRow, int frameRow, uint8_t glyph) {
  const int column = MarkColumn(screen, screenRow);
  if (column < 0) return {};
  return {frameRow, column, glyph};
}

bool AnyRowShows(const uint8_t* screen, int from, int to) {
  for (int row = from; row < to; ++row)
    if (!RowIsEmpty(screen, row)) return true;
  return false;
}

}  // namespace

bool RowIsEmpty(const uint8_t* screen, int row) {
  for (int column = 0; column < kScreenColumns; ++column) {
    const uint8_t* cell = CellAt(screen, column, row);
    if ((cell[0] != ' ' && cell[0] != 0) || (cell[1] & kBackgroundBits) != 0) return false;
  }
  return true;
}

RowSpan HighlightedRows(const uint8_t* screen, const TextWindow& window) {
  const int left = std::clamp(window.left, 1, kScreenColumns) - 1;
  const int right = std::clamp(window.right, 1, kScreenColumns) - 1;
  const int top = std::clamp(window.top, 1, kScreenRows) - 1;
  const int bottom = std::clamp(window.bottom, 1, kScreenRows) - 1;
  // The window's own colours: those most of its cells have.
  std::array<int, 128> count{};
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column)
      ++count[CellAt(screen, column, row)[1] & kColourBits];
  }
  const auto own =
      static_cast<uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
  const uint8_t bar = Traded(own);
  if (bar == own) return {};  // colours that trade to themselves show no bar
  const int shortest = std::min(kShortestBar, right - left + 1);
  RowSpan span;
  for (int row = top; row <= bottom; ++row) {
    int run = 0, longest = 0;
    for (int column = left; column <= right; ++column) {
      run = (CellAt(screen, column, row)[1] & kColourBits) == bar ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest < shortest) continue;
    if (span.first < 0) span.first = row;
    span.last = row;
  }
  return span;
}

ViewFrame View::Place(const ViewInput& input, int columns, int rows, bool topLeft) {
  ViewFrame frame;
  const int shown = std::min(rows, kScreenRows);
  frame.placement.rows = shown;
  frame.placement.wider = columns > kScreenColumns;
  if (!topLeft) {
    frame.placement.left = std::max(columns - kScreenColumns, 0) / 2;
    frame.placement.top = std::max(rows - kScreenRows, 0) / 2;
  }
  const uint8_t* screen = input.screen;
  const int cursorRow = std::clamp(input.cursor.row, 0, kScreenRows - 1);

  // What must stay in sight, the most needed first: everything that shows (an empty first
  // or last row is all that may go), the cursor while a line is typed, the highlighted
  // line, the newest window, the cursor wherever it shows (where a key is awaited). Each
  // that still fits narrows the rows the view may start at.
  Need needs[5];
  int count = 0;
  int firstShowing = 0, lastShowing = kScreenRows - 1;
  while (firstShowing < kScreenRows && RowIsEmpty(screen, firstShowing) &&
         !(input.readingLine && cursorRow == firstShowing))
    ++firstShowing;
  while (lastShowing > firstShowing && RowIsEmpty(screen, lastShowing) &&
         !(input.readingLine && cursorRow == lastShowing))
    --lastShowing;
  if (firstShowing < kScreenRows) needs[count++] = {firstShowing, lastShowing};
  if (input.readingLine) needs[count++] = {cursorRow, cursorRow};
  if (const RowSpan bar = HighlightedRows(screen, input.window); bar.first >= 0) {
    needs[count++] = {bar.first, bar.last};
  }
  needs[count++] = {std::clamp(input.window.top, 1, kScreenRows) - 1,
                    std::clamp(input.window.bottom, 1, kScreenRows) - 1};
  if (input.cursor.style != CursorStyle::kHidden) needs[count++] = {cursorRow, cursorRow};

  int lowest = 0, highest = kScreenRows - shown;
  for (int i = 0; i < count; ++i) {
    const int from = std::max(lowest, needs[i].last - shown + 1);
    const int to = std::min(highest, needs[i].first);
    if (from > to) continue;  // it does not fit beside the ones before it
    lowest = from;
    highest = to;
  }
  firstRow_ = std::clamp(firstRow_, lowest, highest);
  frame.firstRow = firstRow_;

  const int end = firstRow_ + shown;
  if (AnyRowShows(screen, 0, firstRow_)) {
    frame.above = MarkOn(screen, firstRow_, 0, kHiddenAboveMark);
  }
  if (AnyRowShows(screen, end, kScreenRows)) {
    frame.below = MarkOn(screen, end - 1, shown - 1, kHiddenBelowMark);
  }
  frame.cursor = input.cursor;
  frame.cursor.row -= firstRow_;
  if (frame.cursor.row < 0 || frame.cursor.row >= shown) frame.cursor.style = CursorStyle::kHidden;
  return frame;
}

void View::Compose(const uint8_t* screen, const ViewFrame& frame,
                   std::array<uint8_t, kScreenBytes>* out) {
  std::memcpy(out->data(), screen + frame.firstRow * kRowBytes,
              static_cast<std::size_t>(frame.placement.rows) * kRowBytes);
  for (const ViewMark& mark : {frame.above, frame.below}) {
    if (mark.row < 0) continue;
    uint8_t* cell = out->data() + mark.row * kRowBytes + mark.column * 2;
    // Bright white on the cell's own background, black on light grey, never blinking.
    const auto background = static_cast<uint8_t>(cell[1] & kBackgroundBits);
    cell[0] = mark.glyph;
    cell[1] = static_cast<uint8_t>(background | (background == kBackgroundBits ? 0x00 : 0x0F));
  }
}

}  // namespace pc::term
