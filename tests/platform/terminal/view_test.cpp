// The view of the 80 x 25 screen on a terminal, as tables of screens in and rows and marks
// out: which 24 rows an 80 x 24 terminal shows (an empty first or last row left out, else
// the typing cursor, the highlight bar, the newest window, and no move that is not needed),
// where the marks for hidden rows go (never over text), the highlight bar found in screen
// memory, the cursor on the frame, and where a larger terminal puts the screen.
#include "platform/terminal/view.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"

namespace pc::term {
namespace {

using Screen = std::array<uint8_t, kScreenBytes>;

// Screens as the programs draw them: text, frames and bars at cells counted from 1.
struct Drawing {
  Screen screen{};
  Drawing() {
    for (int i = 0; i < kScreenBytes; i += 2) {
      screen[i] = ' ';
      screen[i + 1] = kLightGreyOnBlack;
    }
  }
  Drawing& Text(int column, int row, std::string_view text, uint8_t attribute = 0x07) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(column + static_cast<int>(i), row, text[i], attribute);
    return *this;
  }
  // A single-line frame on the rectangle's outer cells.
  Drawing& Frame(int left, int top, int right, int bottom) {
    for (int column = left; column <= right; ++column) {
      Put(column, top, '\xC4');
      Put(column, bottom, '\xC4');
    }
    for (int row = top; row <= bottom; ++row) {
      Put(left, row, '\xB3');
      Put(right, row, '\xB3');
    }
    Put(left, top, '\xDA');
    Put(right, top, '\xBF');
    Put(left, bottom, '\xC0');
    Put(right, bottom, '\xD9');
    return *this;
  }
  Drawing& Bar(int left, int right, int row, uint8_t attribute = 0x70) {
    for (int column = left; column <= right; ++column) Attr(column, row, attribute);
    return *this;
  }
  Drawing& Put(int column, int row, char character, uint8_t attribute = 0x07) {
    screen[((row - 1) * kScreenColumns + column - 1) * 2] = static_cast<uint8_t>(character);
    return Attr(column, row, attribute);
  }
  Drawing& Attr(int column, int row, uint8_t attribute) {
    screen[((row - 1) * kScreenColumns + column - 1) * 2 + 1] = attribute;
    return *this;
  }
};

// A screen with something on every row: a frame round the whole screen, a line of text
// on each row inside.
Drawing Full() {
  Drawing d;
  d.Frame(1, 1, 80, 25);
  for (int row = 2; row < 25; ++row) d.Text(3, row, "row " + std::to_string(row));
  return d;
}

constexpr TextWindow kWholeScreen{1, 1, 80, 25};
constexpr CursorState kNoCursor{0, 0, CursorStyle::kHidden};
constexpr TextWindow kInsideTheFrame{2, 2, 79, 24};
constexpr ViewMark kNoMark{};
constexpr ViewMark AboveAt(int column) {
  return {0, column, kHiddenAboveMark};
}
constexpr ViewMark BelowAt(int column) {
  return {23, column, kHiddenBelowMark};
}

struct Case {
  const char* name;
  Drawing drawing;
  TextWindow window;
  bool readingLine;
  int cursorRow;  // from 0
  int before;     // where the view stood at the last frame
  int firstRow;   // where it stands now
  ViewMark above, below;
  CursorStyle cursor = CursorStyle::kUnderline;
};

}  // namespace
void PrintTo(const ViewMark& m, std::ostream* os) {
  *os << "{row " << m.row << ", column " << m.column << ", glyph " << int{m.glyph} << "}";
}
void PrintTo(const Placement& p, std::ostream* os) {
  *os << "{rows " << p.rows << ", left " << p.left << ", top " << p.top << ", wider " << p.wider
      << "}";
}
namespace {

// Places a view that stood at `before` (by a frame of a screen that needs it there).
ViewFrame PlaceFrom(View& view, int before, const ViewInput& input, int rows = 24) {
  Drawing start;
  start.Text(1, before == 0 ? 1 : 25, "x");
  view.Place({start.screen.data(), kNoCursor, kWholeScreen, false}, 80, rows, false);
  return view.Place(input, 80, rows, false);
}

TEST(TerminalView, TwentyFourRowsShowWhatIsNeeded) {
  const Case kCases[] = {
      {"an empty last row is left out", Drawing().Text(1, 1, "top").Text(1, 24, "bottom"),
       kWholeScreen, false, 0, 1, 0, kNoMark, kNoMark},
      {"an empty first row is left out", Drawing().Text(1, 2, "top").Text(1, 25, "bottom"),
       kWholeScreen, false, 0, 0, 1, kNoMark, kNoMark},
      {"NULs and blanks with the blink bit on black are empty",
       Drawing().Text(1, 1, "top").Put(5, 25, '\0', 0x00).Put(6, 25, ' ', 0x87), kWholeScreen,
       false, 0, 1, 0, kNoMark, kNoMark},
      {"blanks on a coloured background are not empty",
       Drawing().Bar(1, 80, 1, 0x17).Text(1, 25, "x"), kWholeScreen, false, 0, 0, 0, kNoMark,
       BelowAt(79)},
      {"a full screen: the view stays at the top, a mark below", Full(), kInsideTheFrame, false, 0,
       0, 0, kNoMark, BelowAt(79), CursorStyle::kHidden},
      {"a full screen: the view stays at the bottom, a mark above", Full(), kInsideTheFrame, false,
       0, 1, 1, AboveAt(79), kNoMark, CursorStyle::kHidden},
      {"the typing cursor on the last row moves it down", Full(), kInsideTheFrame, true, 24, 0, 1,
       AboveAt(79), kNoMark},
      {"the typing cursor on the first row moves it up", Full(), kInsideTheFrame, true, 0, 1, 0,
       kNoMark, BelowAt(79)},
      {"a shown cursor comes after the window",
       Full(),
       {2, 1, 79, 24},
       false,
       24,
       0,
       0,
       kNoMark,
       BelowAt(79)},
      {"a shown cursor moves it where nothing else is needed", Full(), kInsideTheFrame, false, 24,
       0, 1, AboveAt(79), kNoMark},
      {"a hidden cursor holds nothing", Full(), kInsideTheFrame, false, 24, 0, 0, kNoMark,
       BelowAt(79), CursorStyle::kHidden},
      {"the typing cursor counts as something on an empty row", Drawing().Text(1, 1, "Name:"),
       kWholeScreen, true, 24, 0, 1, AboveAt(79), kNoMark},
      {"the highlight bar on the last row moves it down", Full().Bar(2, 79, 25), kWholeScreen,
       false, 0, 0, 1, AboveAt(79), kNoMark},
      {"the typing cursor comes before the highlight bar", Full().Bar(2, 79, 25), kWholeScreen,
       true, 0, 1, 0, kNoMark, BelowAt(79)},
      {"the newest window on the last rows moves it down",
       Full(),
       {2, 20, 79, 25},
       false,
       0,
       0,
       1,
       AboveAt(79),
       kNoMark},
      {"a window of all 25 rows holds nothing", Full(), kWholeScreen, false, 0, 1, 1, AboveAt(79),
       kNoMark, CursorStyle::kHidden},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    View view;
    const ViewInput input{
        c.drawing.screen.data(), {5, c.cursorRow, c.cursor}, c.window, c.readingLine};
    const ViewFrame frame = PlaceFrom(view, c.before, input);
    EXPECT_EQ(frame.firstRow, c.firstRow);
    EXPECT_EQ(frame.placement, (Placement{24, 0, 0, false}));
    EXPECT_EQ(frame.above, c.above);
    EXPECT_EQ(frame.below, c.below);
  }
}

// The mark goes on the frame's edge (its rightmost line or corner on the row), else on a
// blank cell, the last column first; a row of text without a blank gets none.
TEST(TerminalView, MarksGoOnTheFrameOrABlankNeverOverText) {
  struct MarkCase {
    const char* name;
    Drawing drawing;  // rows 1 and 25 hold something; row 24 is the one marked
    int column;       // from 0; -1: no mark
  };
  const std::string kText(80, 'T');
  std::string gap = kText;
  gap[39] = ' ';
  const MarkCase kCases[] = {
      {"the frame's right edge", Full(), 79},
      {"a frame line inside the row, text at its end",
       Drawing().Text(1, 1, "x").Frame(10, 20, 30, 24).Text(31, 24, std::string(50, 'T')), 29},
      {"the last column when it is blank", Drawing().Text(1, 1, "x").Text(1, 24, "text"), 79},
      {"a blank between words", Drawing().Text(1, 1, "x").Text(1, 24, gap), 39},
      {"text across the whole row", Drawing().Text(1, 1, "x").Text(1, 24, kText), -1},
  };
  for (const MarkCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Drawing drawing = c.drawing;
    drawing.Text(40, 25, "below");
    View view;
    const ViewFrame frame =
        view.Place({drawing.screen.data(), kNoCursor, kWholeScreen, false}, 80, 24, false);
    ASSERT_EQ(frame.firstRow, 0);
    EXPECT_EQ(frame.below, c.column < 0 ? kNoMark : BelowAt(c.column));
    Screen shown{};
    View::Compose(drawing.screen.data(), frame, &shown);
    // Every other cell is the screen's own, a row up for none: the first 24 rows.
    for (int i = 0; i < 24 * kRowBytes; i += 2) {
      const bool marked = c.column >= 0 && i == (23 * kScreenColumns + c.column) * 2;
      if (!marked) {
        ASSERT_EQ(shown[i], drawing.screen[i]) << i;
        ASSERT_EQ(shown[i + 1], drawing.screen[i + 1]) << i;
      } else {
        EXPECT_EQ(shown[i], kHiddenBelowMark);
        EXPECT_EQ(shown[i + 1], 0x0F);  // bright on the cell's black, so that it is seen
      }
    }
  }
}

TEST(TerminalView, ComposedRowsStartAtTheFirstShownRowAndMarksStayVisible) {
  Drawing drawing = Full();
  drawing.Bar(1, 80, 2, 0x70);  // the row the mark goes on is black on light grey
  View view;
  const ViewFrame frame =
      PlaceFrom(view, 1, {drawing.screen.data(), kNoCursor, kInsideTheFrame, false});
  ASSERT_EQ(frame.firstRow, 1);
  Screen shown{};
  View::Compose(drawing.screen.data(), frame, &shown);
  EXPECT_EQ(shown[(0 * kScreenColumns + 2) * 2], 'r');  // "row 2" on the frame's first row
  EXPECT_EQ(shown[(0 * kScreenColumns + 79) * 2], kHiddenAboveMark);
  EXPECT_EQ(shown[(0 * kScreenColumns + 79) * 2 + 1], 0x70);  // black on the light grey
  EXPECT_EQ(shown[(23 * kScreenColumns + 0) * 2], 0xC0);      // the bottom frame's corner
}

// A bar is a run of at least eight cells (or the window's width) in the window's own
// colours traded, inside the window: plain text's 07h gives 70h, a blue window's 1Fh 71h.
TEST(TerminalView, TheHighlightBarIsTheWindowsColoursTraded) {
  struct BarCase {
    const char* name;
    Drawing drawing;
    TextWindow window;
    RowSpan span;
  };
  Drawing blue;
  for (int row = 5; row <= 10; ++row) blue.Bar(10, 40, row, 0x1F);
  const BarCase kCases[] = {
      {"a menu bar", Drawing().Bar(12, 42, 7), {12, 4, 42, 14}, {6, 6}},
      {"in bright text too", Drawing().Bar(12, 42, 7, 0xF8), {12, 4, 42, 14}, {6, 6}},
      {"a blue window's bar", Drawing(blue).Bar(10, 40, 8, 0x71), {10, 5, 40, 10}, {7, 7}},
      {"plain text's bar is no bar in a blue window",
       Drawing(blue).Bar(10, 40, 8, 0x70),
       {10, 5, 40, 10},
       {}},
      {"a short reverse word is no bar", Drawing().Bar(12, 15, 7), {12, 4, 42, 14}, {}},
      {"a bar outside the window does not count", Drawing().Bar(12, 42, 20), {12, 4, 42, 14}, {}},
      {"a narrow window's bar is its width", Drawing().Bar(5, 9, 3), {5, 2, 9, 6}, {2, 2}},
      {"two bars make one span", Drawing().Bar(12, 42, 5).Bar(12, 42, 9), {12, 4, 42, 14}, {4, 8}},
  };
  for (const BarCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const RowSpan span = HighlightedRows(c.drawing.screen.data(), c.window);
    EXPECT_EQ(span, c.span) << span.first << ".." << span.last;
  }
}

// The cursor is on its row of the frame, and hidden where a window that comes first keeps
// its row out of the view.
TEST(TerminalView, TheCursorIsShownOnItsRowOfTheFrameOrNotAtAll) {
  const Drawing drawing = Full();
  struct CursorCase {
    int before, row;
    TextWindow window;
    CursorState shown;
  };
  const CursorCase kCases[] = {
      {0, 10, kInsideTheFrame, {7, 10, CursorStyle::kBlock}},
      {1, 10, kInsideTheFrame, {7, 9, CursorStyle::kBlock}},
      {0, 24, {2, 1, 79, 24}, {7, 24, CursorStyle::kHidden}},
      {1, 0, {2, 2, 79, 25}, {7, -1, CursorStyle::kHidden}},
  };
  for (const CursorCase& c : kCases) {
    View view;
    const ViewFrame frame = PlaceFrom(
        view, c.before, {drawing.screen.data(), {7, c.row, CursorStyle::kBlock}, c.window, false});
    EXPECT_EQ(frame.cursor, c.shown) << c.before << " " << c.row;
  }
}

// A terminal of 25 rows or more shows all of them, centred (the odd column or row to the
// right and below) unless the top-left corner is asked for.
TEST(TerminalView, ALargerTerminalShowsTheWholeScreenInItsMiddle) {
  struct SizeCase {
    int columns, rows;
    bool topLeft;
    Placement placement;
  };
  const SizeCase kCases[] = {
      {80, 24, false, {24, 0, 0, false}},   {80, 25, false, {25, 0, 0, false}},
      {120, 35, false, {25, 20, 5, true}},  {81, 26, false, {25, 0, 0, true}},
      {120, 24, false, {24, 20, 0, true}},  {120, 35, true, {25, 0, 0, true}},
      {200, 60, false, {25, 60, 17, true}},
  };
  const Drawing drawing = Full();
  for (const SizeCase& c : kCases) {
    View view;
    const ViewFrame frame = view.Place({drawing.screen.data(), kNoCursor, kInsideTheFrame, false},
                                       c.columns, c.rows, c.topLeft);
    EXPECT_EQ(frame.placement, c.placement) << c.columns << "x" << c.rows;
    EXPECT_EQ(frame.firstRow, 0);
    if (c.rows >= 25) {
      EXPECT_EQ(frame.below.row, -1);
    }
  }
  EXPECT_FALSE(ViewFits(79, 25));
  EXPECT_FALSE(ViewFits(80, 23));
  EXPECT_TRUE(ViewFits(80, 24));
}

// A program that fills the whole screen and asks for a line on its last row: the view goes
// down a row while the line is typed, the cursor and the echo on the terminal, a mark for
// the first row; once the line is read and a bar is chosen on the first row, it goes back.
int AskOnTheLastRow() {
  for (int row = 1; row <= 24; ++row) {
    Write("line ");
    WriteNumber(row);
    WriteLn();
  }
  Write("Name: ");
  const std::string name = ReadLine(20);
  GotoXY(1, 1);
  TextAttr = 0x70;
  Write("  chosen: " + name + std::string(60, ' '));
  TextAttr = 0x07;
  ReadKey();
  return 0;
}

std::string FrameRow(const ViewFrame& frame, int row) {
  const uint8_t* screen = DisplayedScreen() + (frame.firstRow + row) * kRowBytes;
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column)
    text += static_cast<char>(screen[column * 2]);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TerminalView, ThePromptsCursorIsKeptInView) {
  HeadlessSession session;
  View view;
  const auto place = [&view] { return view.Place(PcViewInput(), 80, 24, false); };
  session.Type("").Then([&] {
    const ViewFrame frame = place();
    EXPECT_TRUE(ReadingLine());
    EXPECT_EQ(frame.firstRow, 1);
    EXPECT_EQ(frame.cursor, (CursorState{6, 23, CursorStyle::kUnderline}));
    EXPECT_EQ(FrameRow(frame, 23), "Name:");
    EXPECT_EQ(frame.above, AboveAt(79));
    EXPECT_EQ(frame.below, kNoMark);
  });
  session.Type("Ada").Then([&] {
    const ViewFrame frame = place();
    EXPECT_EQ(frame.firstRow, 1);
    EXPECT_EQ(FrameRow(frame, 23), "Name: Ada");
    EXPECT_EQ(frame.cursor.column, 9);
  });
  session.Type("\r").Then([&] {
    // The line went up with the line end; the bar on the first row is what is needed now.
    const ViewFrame frame = place();
    EXPECT_FALSE(ReadingLine());
    EXPECT_EQ(frame.firstRow, 0);
    EXPECT_EQ(FrameRow(frame, 0), "  chosen: Ada");
    EXPECT_EQ(frame.below.row, -1);  // the last row is empty now: nothing is missing
  });
  session.Type("x");
  EXPECT_EQ(session.Run(AskOnTheLastRow), 0);
}

}  // namespace
}  // namespace pc::term
