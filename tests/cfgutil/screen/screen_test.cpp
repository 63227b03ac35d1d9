// The screen primitives: highlight bar, frames, block copies, cell addresses, the choice of
// screen memory, tilde texts, cursor shapes and beeps.
#include "cfgutil/screen/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/pc/video.h"
#include "support/screen_session.h"

namespace {

using screen_test::PatternScreen;
using screen_test::Screen;

TEST(SwapColors, TradesColoursKeepsIntensityAndBlink) {
  struct Case {
    uint8_t before, after;
  };
  constexpr Case kCases[] = {{0x1E, 0x69}, {0x07, 0x70}, {0x70, 0x07}, {0x8F, 0xF8}};
  for (const Case& c : kCases) {
    Screen s{};
    s[1] = c.before;
    cfg::SwapColors(s.data(), 1, 1);
    EXPECT_EQ(s[1], c.after) << std::hex << int{c.before};
  }
}

TEST(SwapColors, TouchesOnlyTheAttributesOfItsRectangle) {
  Screen s = PatternScreen();
  for (std::size_t i = 1; i < s.size(); i += 2) s[i] = 0x1E;
  const Screen before = s;
  cfg::SwapColors(cfg::CellAddress(s.data(), 5, 3), 10, 1);
  int changed = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == before[i]) continue;
    ++changed;
    const bool barAttribute = i % 2 == 1 && i >= 2 * 160 + 4 * 2 && i < 2 * 160 + 14 * 2;
    EXPECT_TRUE(barAttribute) << "byte " << i;
  }
  EXPECT_EQ(changed, 10);
}

TEST(SwapColors, TwiceRestoresEveryByteAndEmptyRectanglesDoNothing) {
  Screen s{};
  for (int a = 0; a < 256; ++a) s[static_cast<std::size_t>(a) * 2 + 1] = static_cast<uint8_t>(a);
  const Screen before = s;
  cfg::SwapColors(s.data(), 80, 4);  // rows 1-4 hold all 256 attributes
  EXPECT_NE(s, before);
  cfg::SwapColors(s.data(), 80, 4);
  EXPECT_EQ(s, before);

  for (auto [w, h] : {std::pair<int16_t, int16_t>{0, 5}, {5, 0}, {-1, 5}, {5, -3}}) {
    cfg::SwapColors(s.data(), w, h);
    EXPECT_EQ(s, before) << w << "x" << h;
  }
}

TEST(DrawFrame, WidthFiveHeightOneCoversSixColumnsAndThreeRows) {
  Screen s = PatternScreen();
  const Screen before = s;
  cfg::DrawFrame(cfg::CellAddress(s.data(), 10, 5), 0x1E, 5, 1);
  const char* const kRows[] = {"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3",
                               "\xC0\xC4\xC4\xC4\xC4\xD9"};
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2);
      const bool inside = row >= 5 && row <= 7 && column >= 10 && column <= 15;
      if (inside) {
        EXPECT_EQ(s[at], static_cast<uint8_t>(kRows[row - 5][column - 10])) << column << "," << row;
        EXPECT_EQ(s[at + 1], 0x1E) << column << "," << row;
      } else {
        ASSERT_EQ(s[at], before[at]) << column << "," << row;
        ASSERT_EQ(s[at + 1], before[at + 1]) << column << "," << row;
      }
    }
  }
}

TEST(CopyToScreen, CopiesExactlyTheCountAndNothingBelowOne) {
  Screen s = PatternScreen();
  const Screen before = s;
  const uint8_t source[4] = {'A', 0x0F, 'B', 0x70};
  cfg::CopyToScreen(source, s.data(), 0);
  cfg::CopyToScreen(source, s.data(), -1);
  EXPECT_EQ(s, before);
  cfg::CopyToScreen(source, s.data() + 2, 3);
  EXPECT_EQ(s[1], before[1]);
  EXPECT_EQ(s[2], 'A');
  EXPECT_EQ(s[3], 0x0F);
  EXPECT_EQ(s[4], 'B');
  EXPECT_EQ(s[5], before[5]);
}

TEST(CellAddress, CountsColumnsAndRowsFromOne) {
  Screen s{};
  EXPECT_EQ(cfg::CellAddress(s.data(), 1, 1), s.data());
  EXPECT_EQ(cfg::CellAddress(s.data(), 2, 1), s.data() + 2);
  EXPECT_EQ(cfg::CellAddress(s.data(), 1, 2), s.data() + 160);
  EXPECT_EQ(cfg::CellAddress(s.data(), 80, 25), s.data() + 3998);
}

TEST(VideoBuffer, MonochromeModeUsesB000EveryOtherModeB800) {
  struct Case {
    uint8_t mode;
    uint16_t segment;
  };
  for (const Case c :
       {Case{7, pc::kMonoSegment}, Case{3, pc::kColorSegment}, Case{2, pc::kColorSegment}}) {
    pc::HeadlessSession session;
    session.SetStartupVideoMode(c.mode);
    uint16_t segment = 0;
    bool displayed = false;
    screen_test::RunInSession(session, [&] {
      segment = cfg::videoSegment;
      displayed = cfg::VideoBuffer == pc::ScreenMemory(c.segment) &&
                  cfg::VideoBuffer == pc::DisplayedScreen();
    });
    EXPECT_EQ(segment, c.segment) << "mode " << int{c.mode};
    EXPECT_TRUE(displayed) << "mode " << int{c.mode};
  }
}

TEST(WriteTilde, EachTildeTogglesIntensityAndIsNotWritten) {
  pc::HeadlessSession session;
  uint8_t afterBracketed = 0, afterOdd = 0;
  screen_test::RunInSession(session, [&] {
    pc::TextAttr = 0x1E;  // overruled: tilde text always starts plain
    cfg::WriteTilde("[~ESC~]");
    afterBracketed = pc::TextAttr;
    pc::GotoXY(1, 2);
    cfg::WriteTilde("a~b");
    afterOdd = pc::TextAttr;
  });
  EXPECT_EQ(session.Row(1).substr(0, 6), "[ESC] ");
  const uint8_t kAttrs[] = {0x07, 0x0F, 0x0F, 0x0F, 0x07};
  for (int column = 1; column <= 5; ++column)
    EXPECT_EQ(session.AttrAt(column, 1), kAttrs[column - 1]) << column;
  EXPECT_EQ(afterBracketed, 0x07);
  EXPECT_EQ(session.Row(2).substr(0, 3), "ab ");
  EXPECT_EQ(session.AttrAt(2, 2), 0x0F);
  EXPECT_EQ(afterOdd, 0x0F);
}

TEST(CursorAndSpeaker, ShapesAndTonesAreTheBiosAndSpeakerCalls) {
  pc::HeadlessSession session;
  screen_test::RunInSession(session, [] {
    cfg::HideCursor();
    cfg::ShowCursor();
    cfg::Beep();
    cfg::ErrorBeep();
  });
  const auto& shapes = session.CursorShapes();
  ASSERT_GE(shapes.size(), 2u);
  EXPECT_EQ(shapes[shapes.size() - 2].startLine, 0xFF);
  EXPECT_EQ(shapes[shapes.size() - 2].endLine, 0x00);
  EXPECT_EQ(shapes.back().startLine, 0x06);
  EXPECT_EQ(shapes.back().endLine, 0x07);

  const auto& tones = session.Tones();
  ASSERT_EQ(tones.size(), 3u);
  const pc::ToneRecord kTones[] = {{440, 50}, {200, 50}, {440, 50}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tones[i].hz, kTones[i].hz) << i;
    EXPECT_EQ(tones[i].milliseconds, kTones[i].milliseconds) << i;
  }
}

}  // namespace
