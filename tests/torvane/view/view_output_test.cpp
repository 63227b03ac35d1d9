// The lines of torvane --view in each terminal the environment describes: UTF-8 or not
// (the line-drawing set and Latin-1 letters, ASCII look-alikes), NO_COLOR, TERM=dumb and
// true colour, the colours written to a pipe as to a terminal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/torvane_process.h"
#include "torvane/view/screen_reading.h"

namespace view_test {
namespace {

// A box in bright yellow on blue, "été", a heart, a blinking red "!" and black on grey.
constexpr char kCapture[] =
    "\x1b[1;33;44m\xc9\xcd\xbb\x1b[0m \x82t\x82 \x03\x1b[5;31m!\x1b[0;47;30mrev";

struct Case {
  const char* what;
  std::vector<std::pair<const char*, const char*>> environment;
  const char* line;
};

const Case kCases[] = {
    {"UTF-8 and the 16 colours",
     {},
     "\x1b[0;93;44m╔═╗\x1b[37;40m été ♥\x1b[5;31m!\x1b[25;30;47mrev\x1b[0m\n"},
    {"ASCII: the box in the line-drawing set, look-alikes for the rest",
     {{"LANG", "C"}},
     "\x1b[0;93;44m\x1b(0lqk\x1b[37;40m \x1b(Bete *\x1b[5;31m!\x1b[25;30;47mrev\x1b[0m\n"},
    {"Latin-1: its letters as they are",
     {{"LC_ALL", "fr_FR.ISO-8859-1"}},
     "\x1b[0;93;44m\x1b(0lqk\x1b[37;40m \x1b(B\xe9t\xe9 *\x1b[5;31m!\x1b[25;30;47mrev\x1b[0m\n"},
    {"another charset: ASCII and the line-drawing set",
     {{"LANG", "ja_JP.EUC-JP"}},
     "\x1b[0;93;44m\x1b(0lqk\x1b[37;40m \x1b(Bete *\x1b[5;31m!\x1b[25;30;47mrev\x1b[0m\n"},
    {"NO_COLOR: bold, blink and reverse video only",
     {{"NO_COLOR", "1"}},
     "\x1b[0;1m╔═╗\x1b[22m été ♥\x1b[5m!\x1b[7;25mrev\x1b[0m\n"},
    {"TERM=dumb: no escape sequence at all", {{"TERM", "dumb"}}, "╔═╗ été ♥!rev\n"},
    {"TERM=dumb outside UTF-8: look-alikes", {{"TERM", "dumb"}, {"LANG", "C"}}, "+-+ ete *!rev\n"},
    {"true colour: the VGA palette's values",
     {{"COLORTERM", "truecolor"}},
     "\x1b[0;38;2;255;255;85;48;2;0;0;170m╔═╗\x1b[38;2;170;170;170;48;2;0;0;0m été "
     "♥\x1b[5;38;2;170;0;0m!\x1b[25;38;2;0;0;0;48;2;170;170;170mrev\x1b[0m\n"},
};

TEST(ViewOutput, EachTerminalGetsItsOwnLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    torvane_test::ScratchDir dir;
    dir.Write("cap.ans", kCapture);
    const Viewed viewed = View(dir, {"cap.ans"}, c.environment);
    EXPECT_EQ(viewed.status, 0);
    EXPECT_EQ(viewed.out, c.line);
    EXPECT_EQ(viewed.errors, "");
  }
}

}  // namespace
}  // namespace view_test
