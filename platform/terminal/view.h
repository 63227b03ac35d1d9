// What of the PC's 80 x 25 screen a terminal shows, and where. A terminal of 24 rows shows
// 24 of the 25: an empty first or last row is left out, else the rows kept are those the
// user needs, in this order: the cursor while a line is typed, the highlighted line, the
// newest text window, the cursor where it shows; the view moves only when one of those
// would leave it, and a mark on the edge of the frame says that a row with something on it
// is hidden above or below. A larger terminal shows the whole screen in its middle (or at
// its top-left corner, for scripts that read the terminal by position). Pure: screen and
// state in, placement out.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "platform/terminal/renderer.h"

namespace pc::term {

// The smallest terminal the view shows the screen in; a smaller one gets a notice.
constexpr int kFewestColumns = kScreenColumns;
constexpr int kFewestRows = kScreenRows - 1;
constexpr bool ViewFits(int columns, int rows) {
  return columns >= kFewestColumns && rows >= kFewestRows;
}

// CP437's up and down triangles: the marks for a row hidden above and below.
constexpr uint8_t kHiddenAboveMark = 0x1E;
constexpr uint8_t kHiddenBelowMark = 0x1F;

// What the view is decided from: the displayed screen memory, the hardware cursor, and
// what the PC knows of the program (its newest text window, a line being read).
struct ViewInput {
  const uint8_t* screen = nullptr;  // kScreenBytes
  CursorState cursor;
  TextWindow window{1, 1, kScreenColumns, kScreenRows};  // from 1, as the console counts
  bool readingLine = false;
};

// The running PC's: what the view is decided from at each frame (view_input.cpp).
ViewInput PcViewInput();

struct ViewMark {
  int row = -1;  // on the frame, from 0; -1: no mark
  int column = 0;
  uint8_t glyph = 0;
  bool operator==(const ViewMark&) const = default;
};

struct ViewFrame {
  int firstRow = 0;  // the screen row (from 0) on the frame's first row
  Placement placement;
  ViewMark above, below;
  CursorState cursor;  // on the frame; hidden when its row is not shown
};

// One per terminal: it remembers where it stood, so that it moves only when it must.
class View {
 public:
  // topLeft: a larger terminal shows the screen at its top-left corner, not in its middle.
  // REQUIRES: ViewFits(columns, rows).
  ViewFrame Place(const ViewInput& input, int columns, int rows, bool topLeft);
  // The frame's rows of the screen, marks drawn in: placement.rows x kRowBytes bytes.
  static void Compose(const uint8_t* screen, const ViewFrame& frame,
                      std::array<uint8_t, kScreenBytes>* out);

 private:
  int firstRow_ = 0;
};

// Screen rows that show nothing: every cell a space or NUL on a black background.
bool RowIsEmpty(const uint8_t* screen, int row);
// The rows (from 0) of the highlight bar inside the window: cells in the window's own
// colours traded, as a menu or a list marks its chosen line. -1 for both when none shows.
struct RowSpan {
  int first = -1, last = -1;
  bool operator==(const RowSpan&) const = default;
};
RowSpan HighlightedRows(const uint8_t* screen, const TextWindow& window);

}  // namespace pc::term
