// Terminal frames: after a full frame only changed cells are sent, with the fewest cursor
// moves and colour changes; blink and the cursor.
#include <gtest/gtest.h>

#include <array>

#include "platform/terminal/renderer.h"

namespace pc::term {
namespace {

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

  static constexpr CursorState hidden_{0, 0, CursorStyle::kHidden};
  std::array<uint8_t, kScreenBytes> screen_{};
  Renderer renderer_{RenderOptions{ColourDepth::kAnsi16, true, false}};
};

TEST_F(TerminalRenderer, FirstFrameClearsAndDrawsEveryCell) {
  Put(0, 0, 0xC9, 0x1F);  // a double-line corner
  const std::string full = Frame();
  EXPECT_EQ(full.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;97;44m\u2554\x1b[40m ", 0), 0u);
  // Row changes go by CR LF, never by relying on the terminal's wrap.
  EXPECT_NE(full.find(" \r\n "), std::string::npos);
  EXPECT_EQ(Frame(), "");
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

TEST(TerminalRendererGlyphs, AsciiLookAlikesOutsideUtf8) {
  std::array<uint8_t, kScreenBytes> screen{};
  const uint8_t row[] = {0xC9, 0xCD, 0xBB, 0xBA, 0xB1, 0x82, 'a'};
  for (std::size_t i = 0; i < sizeof row; ++i) {
    screen[i * 2] = row[i];
    screen[i * 2 + 1] = 0x07;
  }
  for (bool utf8 : {true, false}) {
    Renderer renderer(RenderOptions{ColourDepth::kAnsi16, utf8, false});
    std::string out;
    renderer.Frame(screen.data(), CursorState{0, 0, CursorStyle::kHidden}, false, &out);
    const char* expected = utf8 ? "\u2554\u2550\u2557\u2551\u2592\u00e9a" : "+-+|#ea";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace pc::term
