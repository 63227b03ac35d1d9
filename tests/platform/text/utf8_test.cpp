// The one UTF-8 decoder: what it takes, what it rejects and by how far it moves, and the
// writer read back by it.
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pc {
namespace {

TEST(Utf8, DecodesShortestFormsAndRejectsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    Utf8Result result;
    std::size_t next;  // where i stands after it
    char32_t character;
  };
  const Case kCases[] = {
      {"ASCII", "A", Utf8Result::kCharacter, 1, U'A'},
      {"two bytes", "\xc3\xa9", Utf8Result::kCharacter, 2, U'\u00e9'},
      {"three bytes", "\xe2\x94\x8c", Utf8Result::kCharacter, 3, U'\u250c'},
      {"four bytes", "\xf0\x9f\x98\x80", Utf8Result::kCharacter, 4, U'\U0001F600'},
      {"the last code point", "\xf4\x8f\xbf\xbf", Utf8Result::kCharacter, 4, U'\U0010FFFF'},
      {"a stray continuation byte", "\x9b", Utf8Result::kInvalid, 1, 0},
      {"overlong ESC in two bytes", "\xc0\x9b", Utf8Result::kInvalid, 1, 0},
      {"overlong CSI in three bytes", "\xe0\x82\x9b", Utf8Result::kInvalid, 1, 0},
      {"overlong in four bytes", "\xf0\x8f\xbf\xbf", Utf8Result::kInvalid, 1, 0},
      {"a surrogate", "\xed\xa0\x80", Utf8Result::kInvalid, 1, 0},
      {"past U+10FFFF", "\xf4\x90\x80\x80", Utf8Result::kInvalid, 1, 0},
      {"a lead byte of nothing", "\xf5\x80\x80\x80", Utf8Result::kInvalid, 1, 0},
      {"a letter where a continuation belongs", "\xc3\x41", Utf8Result::kInvalid, 1, 0},
      {"cut off at the end", "\xe2\x94", Utf8Result::kIncomplete, 0, 0},
  };
  for (const Case& c : kCases) {
    std::size_t i = 0;
    char32_t character = 0;
    EXPECT_EQ(DecodeUtf8(c.text, i, &character), c.result) << c.name;
    EXPECT_EQ(i, c.next) << c.name;
    if (c.result == Utf8Result::kCharacter) {
      EXPECT_EQ(character, c.character) << c.name;
    }
    // Where the text is all there is, a cut-off character is a rejected byte too.
    i = 0;
    EXPECT_EQ(NextUtf8(c.text, i, &character), c.result == Utf8Result::kCharacter) << c.name;
    EXPECT_EQ(i, c.result == Utf8Result::kIncomplete ? 1 : c.next) << c.name;
  }
}

TEST(Utf8, EveryCodePointWrittenReadsBack) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string text;
    AppendUtf8(text, code);
    std::size_t i = 0;
    char32_t back = 0;
    ASSERT_TRUE(NextUtf8(text, i, &back)) << static_cast<unsigned>(code);
    ASSERT_EQ(back, code);
    ASSERT_EQ(i, text.size());
  }
}

// A cut keeps whole characters only: it moves back over the bytes that would lose their lead.
TEST(Utf8, ACutNeverSplitsACharacter) {
  const struct {
    std::string_view text;
    std::size_t most, cut;
  } cases[] = {
      {"abc", 5, 3},                // short enough: all of it
      {"caf\xC3\xA9", 4, 3},        // before the lead of a cut 2-byte character
      {"caf\xC3\xA9", 5, 5},        // the character whole
      {"\xF0\x9F\x98\x80x", 3, 0},  // inside the first (4-byte) character: nothing
      {"ab\xFF!", 3, 3},            // a byte that is no UTF-8 is a character of its own
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8CutAt(c.text, c.most), c.cut) << c.text;
}

}  // namespace
}  // namespace pc
