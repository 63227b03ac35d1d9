// The line editor on its own: keys in, the line and what was shown out, under the rules of
// both prompts.
#include "platform/line_edit/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// Writes what the editor shows as text: an echoed character as itself, an unecho as
// "<n>".
struct TraceEcho final : LineEcho {
  // Grows even when characters are taken back, so "a<1>b" proves that the "a" was shown and then
  // removed, which the finished line "b" cannot tell.
  std::string shown;
  void Echo(char character) override { shown += character; }
  void Unecho(std::size_t count) override {
    shown += '<';
    shown.append(std::to_string(count)).push_back('>');
  }
};

// The kind is a character even for a Tab or 03h, so it is the rules' range that must refuse them.
LineKey Char(char c) {
  return {LineKey::kCharacter, c};
}
constexpr LineKey kBack{LineKey::kBackspace};
constexpr LineKey kLeft{LineKey::kLeft};
constexpr LineKey kEsc{LineKey::kEscape};
constexpr LineKey kOther{LineKey::kOther};
constexpr LineKey kEnter{LineKey::kEnter};

// Both ends of the range belong to it. The codes have to be compared unsigned: where char is
// signed, '\x82' is negative and would fall below 20h.
constexpr LineRules kPcRules{.lowest = 0x20, .highest = 0xFF, .maxLength = 4};
// Here 7Fh and 82h are refused without an echo, and Left takes back the "b": "ab<1>~" is shown and
// "a~" remains.
constexpr LineRules kAsciiRules{
    .lowest = 0x20, .highest = 0x7E, .maxLength = 4, .leftErases = true};

TEST(EditLine, KeysUnderEachPromptsRules) {
  struct Case {
    const char* name;
    LineRules rules;
    std::vector<LineKey> keys;  // Enter is pressed after them
    std::string line, shown;
  };
  const Case kCases[] = {
      {"characters up to the length",
       kPcRules,
       {Char('a'), Char('b'), Char('c'), Char('d'), Char('e')},
       "abcd",
       "abcd"},
      {"Backspace, also on an empty line",
       kPcRules,
       {Char('a'), kBack, kBack, Char('b')},
       "b",
       "a<1>b"},
      {"Esc takes back all, nothing on an empty line",
       kPcRules,
       {kEsc, Char('a'), Char('b'), kEsc, Char('c')},
       "c",
       "ab<2>c"},
      {"controls and other keys have no place",
       kPcRules,
       {Char('\t'), Char('\x03'), kOther, Char('x')},
       "x",
       "x"},
      {"the PC's prompt takes 7Fh-FFh, Left does nothing",
       kPcRules,
       {Char('\x7f'), Char('\x82'), Char('\xff'), kLeft},
       "\x7f\x82\xff",
       "\x7f\x82\xff"},
      {"printable ASCII only, Left as Backspace",
       kAsciiRules,
       {Char('a'), Char('\x7f'), Char('\x82'), Char('b'), kLeft, Char('~')},
       "a~",
       "ab<1>~"},
  };
  for (const Case& c : kCases) {
    TraceEcho echo;
    std::string line;
    // False means that the line is still being edited; a refused key, such as a fifth character,
    // also returns it.
    for (const LineKey& key : c.keys) EXPECT_FALSE(EditLine(line, key, c.rules, echo)) << c.name;
    // Enter ends the input and is neither added to the line nor echoed.
    EXPECT_TRUE(EditLine(line, kEnter, c.rules, echo)) << c.name;
    EXPECT_EQ(line, c.line) << c.name;
    // Erasing on an empty line must show nothing at all, not "<0>", and Esc after two characters
    // gives a single "<2>".
    EXPECT_EQ(echo.shown, c.shown) << c.name;
  }
}

}  // namespace
}  // namespace pc
