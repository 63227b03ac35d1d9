// Terminal frames: after a full frame only changed cells are sent, with the fewest cursor
// moves and colour changes, blank runs erased, rows moved by a line scrolled; what a
// terminal makes of the frames is the screen; blink, the cursor, and frames without colour.
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace pc::term {
namespace {

class FrameTerminal;

class TerminalRenderer : public ::testing::Test {
 protected:
  TerminalRenderer() {
    for (int i = 0; i < kScreenBytes; i += 2) {
      screen_[i] = ' ';
      screen_[i + 1] = 0x07;
    }
  }
  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    screen_[(row * kScreenColumns + column) * 2] = character;
    screen_[(row * kScreenColumns + column) * 2 + 1] = attribute;
  }
  std::string Frame(const CursorState& cursor = hidden_, bool blinkHidden = false) {
    std::string out;
    renderer_.Frame(screen_.data(), cursor, blinkHidden, &out);
    return out;
  }

  // Random frames through the renderer, each checked on the terminal at the placement.
  void ShowsWhatTheScreenHolds(FrameTerminal& terminal, const Placement& place);

  static constexpr CursorState hidden_{0, 0, CursorStyle::kHidden};
  std::array<uint8_t, kScreenBytes> screen_{};
  Renderer renderer_{RenderOptions{ColourDepth::kAnsi16, HostCharset::kUtf8, false}};
};

TEST_F(TerminalRenderer, FirstFrameClearsAndErasesBlankRuns) {
  Put(0, 0, 0xC9, 0x1F);  // a double-line corner
  Put(1, 0, 0x01, 0x07);  // a smiling face in plain grey: drawn like any other cell
  const std::string full = Frame();
  // The rest of each row in the PC's black is erased, not sent as spaces; row changes go
  // by CR LF, never by relying on the terminal's wrap.
  std::string expected = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;97;44m\u2554\x1b[37;40m\u263a\x1b[K";
  for (int row = 1; row < kScreenRows; ++row) expected += "\r\n\x1b[K";
  EXPECT_EQ(full, expected);
  EXPECT_EQ(Frame(), "");
}

TEST_F(TerminalRenderer, BlankRunsInsideARowAreErasedWhenThatIsShorter) {
  Frame();
  // A window's row: a run of 10 blanks between two letters is erased in place; three are
  // cheaper as spaces.
  Put(2, 1, 'a', 0x1F);
  for (int column = 3; column < 13; ++column) Put(column, 1, ' ', 0x1F);
  Put(13, 1, 'b', 0x1F);
  for (int column = 14; column < 17; ++column) Put(column, 1, ' ', 0x1F);
  Put(17, 1, 'c', 0x1F);
  EXPECT_EQ(Frame(), "\x1b[2;3H\x1b[97;44ma\x1b[10X\x1b[10Cb   c");
}

// A terminal that erases in its own background (GNU screen without bce) gets the same
// blanks written as spaces; without colour the plain blank is erased there too.
TEST(TerminalRendererErase, WithoutBackgroundEraseBlanksAreWritten) {
  struct Case {
    ColourDepth depth;
    uint8_t before, after;  // the screen's attribute, and that of a run changed later
    bool erases;
  };
  const Case kCases[] = {
      {ColourDepth::kAnsi16, 0x4F, 0x1F, false},
      {ColourDepth::kTrueColour, 0x07, 0x17, false},
      {ColourDepth::kNone, 0x70, 0x07, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    std::array<uint8_t, kScreenBytes> screen{};
    for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
      screen[i * 2] = ' ';
      screen[i * 2 + 1] = c.before;
    }
    screen[0] = 'x';
    Renderer renderer(RenderOptions{c.depth, HostCharset::kUtf8, false, false});
    std::string out;
    renderer.Frame(screen.data(), CursorState{0, 0, CursorStyle::kHidden}, false, &out);
    if (!c.erases) {
      EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << out;
      EXPECT_NE(out.find("x" + std::string(kScreenColumns - 1, ' ')), std::string::npos) << out;
    }
    for (int column = 10; column < 30; ++column) {
      screen[(2 * kScreenColumns + column) * 2 + 1] = c.after;
    }
    out.clear();
    renderer.Frame(screen.data(), CursorState{0, 0, CursorStyle::kHidden}, false, &out);
    EXPECT_EQ(out.find("20X") != std::string::npos, c.erases) << out;
    EXPECT_EQ(out.find(std::string(20, ' ')) != std::string::npos, !c.erases) << out;
  }
}

TEST_F(TerminalRenderer, OneChangedCellSendsMoveColourAndGlyph) {
  Frame();
  Put(10, 5, 'A', 0x1E);
  EXPECT_EQ(Frame(), "\x1b[6;11H\x1b[93;44mA");
  // Back to what it was: the blank needs only its background changed.
  Put(10, 5, ' ', 0x07);
  EXPECT_EQ(Frame(), "\x1b[6;11H\x1b[40m ");
}

// A program that keeps storing into screen memory while it waits (the snow question's bright
// blanks on row 1) costs the terminal nothing: a cell stored again as it was, and a blank in
// another foreground over the same background, send no bytes.
TEST_F(TerminalRenderer, CellsStoredAgainAsTheyShowSendNothing) {
  Put(3, 0, 'Q', 0x1E);
  Frame();
  Put(3, 0, 'Q', 0x1E);
  for (int column = 4; column < 44; ++column) Put(column, 0, ' ', 0x0F);
  EXPECT_EQ(Frame(), "");
}

TEST_F(TerminalRenderer, NearbyChangesShareMovesAndColours) {
  Frame();
  // A highlight bar of three cells, one more cell further on in the same colours, and the
  // start of the next row.
  for (int column = 2; column < 5; ++column) Put(column, 3, 'x', 0x70);
  Put(8, 3, 'y', 0x70);
  Put(0, 4, 'z', 0x70);
  EXPECT_EQ(Frame(), "\x1b[4;3H\x1b[30;47mxxx\x1b[3Cy\r\nz");
  // Two words with one unchanged blank between them in the same colours: the blank is
  // sent again, cheaper than a cursor move.
  Put(0, 6, 'a', 0x07);
  Put(2, 6, 'b', 0x07);
  EXPECT_EQ(Frame(), "\x1b[7;1H\x1b[37;40ma b");
}

TEST_F(TerminalRenderer, BlinkingCellsAloneAreResentOnEachPhase) {
  Put(1, 0, 'B', 0x9E);
  Put(2, 0, 'N', 0x1E);
  Frame(hidden_, false);
  EXPECT_TRUE(renderer_.HasBlinkingCells());
  EXPECT_EQ(Frame(hidden_, true), "\x1b[1;2H\x1b[44m ");
  EXPECT_EQ(Frame(hidden_, false), "\x1b[1;2HB");
}

TEST_F(TerminalRenderer, CursorFollowsPositionAndShape) {
  Frame();
  EXPECT_EQ(Frame({4, 2, CursorStyle::kUnderline}), "\x1b[3;5H\x1b[3 q\x1b[?25h");
  EXPECT_EQ(Frame({4, 2, CursorStyle::kUnderline}), "");
  // A changed cell moves the terminal's cursor; it is put back after drawing.
  Put(0, 0, 'q', 0x07);
  EXPECT_EQ(Frame({4, 2, CursorStyle::kBlock}), "\x1b[1;1Hq\x1b[3;5H\x1b[1 q");
  EXPECT_EQ(Frame(), "\x1b[?25l");
}

TEST(TerminalCursor, BiosShapesAsCursorStyles) {
  struct Case {
    uint8_t startLine, endLine;
    CursorStyle style;
  };
  constexpr Case kCases[] = {
      {6, 7, CursorStyle::kUnderline},    // the colour adapters' underline
      {11, 12, CursorStyle::kUnderline},  // the monochrome adapter's
      {0, 7, CursorStyle::kBlock},       {4, 7, CursorStyle::kBlock},  // half a cell is a block
      {0x20, 0, CursorStyle::kHidden},  // bit 5 of the start line: off
      {0x26, 7, CursorStyle::kHidden},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(StyleForShape(c.startLine, c.endLine), c.style)
        << int(c.startLine) << "," << int(c.endLine);
  }
}

// The glyphs in each charset: UTF-8 as they are; outside it the boxes, shades and the
// line-drawing set's symbols through DEC special graphics (selected only around them, and
// the ASCII set back before the frame ends; a space needs neither), Latin-1's letters as its bytes,
// the rest as ASCII look-alikes.
TEST(TerminalRendererGlyphs, EachCharsetDrawsWhatItCanAndTheLineSetTheRest) {
  std::array<uint8_t, kScreenBytes> screen{};
  const uint8_t row[] = {0xC9, 0xCD, 0xBB, 0xBA, 0xB1, 0x82, 'a', 0xF8, 0xDB, ' ', 0xB3};
  for (std::size_t i = 0; i < sizeof row; ++i) {
    screen[i * 2] = row[i];
    screen[i * 2 + 1] = 0x07;
  }
  struct Case {
    HostCharset charset;
    const char* expected;
  };
  const Case kCases[] = {
      {HostCharset::kUtf8, "\u2554\u2550\u2557\u2551\u2592\u00e9a\u00b0\u2588 \u2502"},
      {HostCharset::kLatin1,
       "\x1b(0lqkxa\x1b(B\xe9"
       "a\xb0# \x1b(0x"},
      {HostCharset::kAscii, "\x1b(0lqkxa\x1b(Bea\x1b(0f\x1b(B# \x1b(0x"},
      {HostCharset::kOther, "\x1b(0lqkxa\x1b(Bea\x1b(0f\x1b(B# \x1b(0x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.charset));
    Renderer renderer(RenderOptions{ColourDepth::kAnsi16, c.charset, false});
    std::string out;
    renderer.Frame(screen.data(), CursorState{0, 0, CursorStyle::kHidden}, false, &out);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_TRUE(c.charset == HostCharset::kUtf8 || out.rfind("\x1b(B") > out.rfind("\x1b(0"));
  }
}

// The text a program leaves behind never uses the line-drawing set.
TEST(TerminalRendererGlyphs, TextGlyphsUseTheCharsetAlone) {
  std::string text;
  for (const HostCharset charset : {HostCharset::kLatin1, HostCharset::kAscii}) {
    for (const uint8_t c : {uint8_t{0xC9}, uint8_t{0x82}, uint8_t{0xF8}, uint8_t{0x9C}}) {
      AppendGlyph(text, c, charset);
    }
  }
  EXPECT_EQ(text, "+\xe9\xb0\xa3+eoL");
}

// Without colour (NO_COLOR) the attributes are shown as the monochrome adapter shows them,
// and no colour sequence is sent.
TEST_F(TerminalRenderer, WithoutColourHighlightsStayVisible) {
  Renderer plain{RenderOptions{ColourDepth::kNone, HostCharset::kUtf8, false}};
  for (int column = 0; column < kScreenColumns; ++column) Put(column, 0, ' ', 0x17);
  Put(1, 0, 'N', 0x17);  // a menu item
  Put(3, 0, 'H', 0x70);  // the highlight bar, black on light grey
  Put(4, 0, ' ', 0x70);
  Put(5, 0, 'B', 0x1F);  // an intense letter
  Put(7, 0, 'u', 0x01);  // the adapter's underline
  Put(9, 0, 'x', 0x77);  // invisible
  std::string out;
  plain.Frame(screen_.data(), hidden_, false, &out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[C\x1b[0mN \x1b[7mH \x1b[1;27mB \x1b[22;4mu");
}

// A list of full-width lines that scrolls by one line (rows 3 to 21 move up, row 21 gets
// the next line) is scrolled on the terminal: a scroll region, an index at its bottom, the
// region reset, then only the uncovered row; scrolling back moves the rows down again.
TEST_F(TerminalRenderer, RowsMovedByALineAreScrolledOnTheTerminal) {
  const auto line = [&](int row, int item) {
    for (int column = 0; column < kScreenColumns; ++column)
      Put(column, row, static_cast<uint8_t>('A' + (item + column) % 26), 0x1F);
  };
  for (int row = 3; row <= 21; ++row) line(row, row);
  Frame();
  for (int row = 3; row <= 21; ++row) line(row, row + 1);
  const std::string up = Frame();
  EXPECT_TRUE(
      up.starts_with("\x1b[4;22r\x1b[22;1H\x1b"
                     "D\x1b[r"))
      << up;
  EXPECT_LT(up.size(), 130u);  // the sequences and one row of 80 letters
  for (int row = 3; row <= 21; ++row) line(row, row);
  const std::string down = Frame();
  EXPECT_TRUE(down.starts_with("\x1b[4;22r\x1b[4;1H\x1bM\x1b[r")) << down;
  EXPECT_LT(down.size(), 130u);
  // Two rows moved are not worth a scroll.
  line(3, 4);
  line(4, 5);
  EXPECT_EQ(Frame().find("r\x1b["), std::string::npos);
}

// The part of a terminal that frames use: cursor addressing and forward moves, CR LF, erase
// in display, line and characters in the current background, the scroll region with index
// and reverse index, SGR backgrounds, UTF-8 text.
class FrameTerminal {
 public:
  explicit FrameTerminal(int width = kScreenColumns, int height = kScreenRows)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] != '[') {
        if (bytes[i + 1] == 'D') Index(1);   // IND: down a line, scrolling at the bottom
        if (bytes[i + 1] == 'M') Index(-1);  // RI: up a line, scrolling at the top
        i += 2;
      } else if (b == 0x1B) {
        std::size_t j = i + 2;  // after ESC [
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) ++j;
        Control(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (b == '\r') {
        column_ = 0, ++i;
      } else if (b == '\n') {
        Index(1), ++i;
      } else {
        std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        cells_[row_ * width_ + column_] = {bytes.substr(i, length), bg_};
        ++column_;
        i += length;
      }
    }
  }
  struct Cell {
    std::string glyph = " ";
    int bg = -1;  // the terminal's own background
  };
  const Cell& At(int column, int row) const { return cells_[row * width_ + column]; }

 private:
  void Erase(int from, int count) {
    for (int i = from; i < from + count; ++i) cells_[i] = {" ", bg_};
  }
  // A line down (or up); at the bottom (top) of the scroll region its rows move up (down)
  // and the row uncovered is blank in the current background.
  void Index(int step) {
    const int edge = step > 0 ? bottom_ : top_;
    if (row_ != edge) {
      row_ += step;
      return;
    }
    const auto rowAt = [&](int row) { return cells_.begin() + row * width_; };
    if (step > 0) {
      std::copy(rowAt(top_ + 1), rowAt(bottom_ + 1), rowAt(top_));
    } else {
      std::copy_backward(rowAt(top_), rowAt(bottom_), rowAt(bottom_ + 1));
    }
    Erase(edge * width_, width_);
  }
  void Control(const std::string& params, char final) {
    std::vector<int> n;
    int value = -1;
    for (char c : params + ";") {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';') {
        n.push_back(value);
        value = -1;
      }
    }
    const auto arg = [&](std::size_t i, int otherwise) {
      return i < n.size() && n[i] >= 0 ? n[i] : otherwise;
    };
    const int here = row_ * width_ + column_;
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1;
        column_ = arg(1, 1) - 1;
        break;
      case 'C':
        column_ += arg(0, 1);
        break;
      case 'J':
        Erase(0, width_ * height_);
        break;
      case 'K':
        Erase(here, width_ - column_);
        break;
      case 'X':
        Erase(here, arg(0, 1));
        break;
      case 'r':  // DECSTBM: the scroll region, and the cursor home
        top_ = arg(0, 1) - 1;
        bottom_ = arg(1, height_) - 1;
        row_ = column_ = 0;
        break;
      case 'm':
        for (std::size_t i = 0; i < n.size(); ++i) {
          if (arg(i, 0) == 0) bg_ = -1;
          if (arg(i, 0) >= 40 && arg(i, 0) <= 47) bg_ = arg(i, 0) - 40;
        }
        break;
      default:
        break;  // cursor shape and visibility
    }
  }

  int width_, height_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0, bg_ = -1;
  int top_ = 0, bottom_ = height_ - 1;
};

// Random windows, bars, text and blocks of rows moved by a line over many frames: what a
// terminal shows after each frame is the screen memory, glyph and background of every cell.
TEST_F(TerminalRenderer, ATerminalShowsWhatTheScreenHolds) {
  FrameTerminal terminal;
  ShowsWhatTheScreenHolds(terminal, {});
}

// The same where the frame stands in a larger terminal, or shows 24 of the rows: the frame's
// cells as the screen holds them, the terminal's own blank beside, above and below.
TEST_F(TerminalRenderer, AFramePlacedOnALargerTerminalLeavesTheRestAsItWas) {
  struct Size {
    int width, height;
    Placement placement;
  };
  const Size kSizes[] = {
      {80, 24, {24, 0, 0, false}},
      {120, 35, {25, 20, 5, true}},
      {120, 24, {24, 20, 0, true}},
      {81, 25, {25, 0, 0, true}},
  };
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    renderer_.SetPlacement(size.placement);
    FrameTerminal terminal(size.width, size.height);
    ShowsWhatTheScreenHolds(terminal, size.placement);
    for (int row = 0; row < size.height; ++row) {
      for (int column = 0; column < size.width; ++column) {
        const Placement& p = size.placement;
        if (row >= p.top && row < p.top + p.rows && column >= p.left && column < p.left + 80)
          continue;
        ASSERT_EQ(terminal.At(column, row).glyph, " ") << column << "," << row;
        ASSERT_EQ(terminal.At(column, row).bg, -1) << column << "," << row;
      }
    }
  }
}

void TerminalRenderer::ShowsWhatTheScreenHolds(FrameTerminal& terminal, const Placement& place) {
  std::mt19937 random(9);
  const int rows = place.rows;
  constexpr uint8_t kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < kScreenBytes; i += 2) {
    screen_[i] = static_cast<uint8_t>(random() % 3 == 0 ? ' ' : 0x21 + random() % 0xDE);
    screen_[i + 1] = static_cast<uint8_t>(random() % 0x80);
  }
  int scrolls = 0;
  for (int frame = 0; frame < 300; ++frame) {
    if (random() % 4 == 0) {
      // A block of rows moves by a line, as a list scrolls.
      const int top = static_cast<int>(random() % (rows - 2));
      const int bottom = top + 1 + static_cast<int>(random() % (rows - 1 - top));
      const auto rowAt = [&](int row) { return screen_.begin() + row * kScreenColumns * 2; };
      if (random() % 2 == 0) {
        std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
      } else {
        std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
      }
    }
    const int changes = static_cast<int>(random() % 6);
    for (int change = 0; change < changes; ++change) {
      const int row = static_cast<int>(random() % rows);
      const int column = static_cast<int>(random() % kScreenColumns);
      const int length = static_cast<int>(random() % (kScreenColumns - column)) + 1;
      const auto attribute = static_cast<uint8_t>(random() % 0x80);
      const bool blank = random() % 2 == 0;
      for (int c = column; c < column + length; ++c) {
        Put(c, row, blank ? ' ' : static_cast<uint8_t>(0x21 + random() % 0xDE), attribute);
      }
    }
    const std::string out = Frame();
    if (out.find("r\x1b[") != std::string::npos) ++scrolls;
    terminal.Feed(out);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const uint8_t character = screen_[(row * kScreenColumns + column) * 2];
        const uint8_t attribute = screen_[(row * kScreenColumns + column) * 2 + 1];
        const bool shown = !ShowsBlank(character) && (attribute & 0x0F) != (attribute >> 4);
        ASSERT_EQ(terminal.At(place.left + column, place.top + row).glyph,
                  shown ? Cp437ToUtf8(character) : " ")
            << "frame " << frame << " cell " << column << "," << row;
        ASSERT_EQ(terminal.At(place.left + column, place.top + row).bg,
                  kAnsiOfPc[(attribute >> 4) & 7])
            << "frame " << frame << " cell " << column << "," << row;
      }
    }
  }
  EXPECT_GT(scrolls, 20);  // the moved blocks went out as scrolls
}

}  // namespace
}  // namespace pc::term
