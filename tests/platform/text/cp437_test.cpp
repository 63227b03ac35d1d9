// The CP437 table: telling glyphs, the reverse lookup of typed characters, ASCII fallbacks.
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.h"

namespace pc {
namespace {

TEST(Cp437, TellingCodesMapToTheirGlyphs) {
  struct Case {
    uint8_t code;
    const char* glyph;  // as UTF-8
    char ascii;
  };
  constexpr Case kCases[] = {
      {0x00, " ", ' '}, {0x01, "☺", 'o'}, {0x07, "•", '*'},      {0x10, "►", '>'}, {0x1B, "←", '<'},
      {0x1F, "▼", 'v'}, {0x41, "A", 'A'}, {0x7F, "⌂", '^'},      {0x80, "Ç", 'C'}, {0x9E, "₧", 'P'},
      {0xB0, "░", '#'}, {0xB3, "│", '|'}, {0xBA, "║", '|'},      {0xC4, "─", '-'}, {0xCD, "═", '-'},
      {0xC5, "┼", '+'}, {0xDA, "┌", '+'}, {0xD9, "┘", '+'},      {0xDB, "█", '#'}, {0xE0, "α", 'a'},
      {0xE1, "ß", 'B'}, {0xFE, "■", '#'}, {0xFF, "\u00A0", ' '},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(std::string(Cp437ToUtf8(c.code)), c.glyph);
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(c.code));
    EXPECT_EQ(utf8, c.glyph);
    EXPECT_EQ(Cp437ToAscii(c.code), c.ascii);
  }
}

TEST(Cp437, EveryGlyphIsDistinctAndLooksUpBack) {
  for (int code = 1; code < 256; ++code) {
    uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)), &back)) << code;
    EXPECT_EQ(back, code);
    char ascii = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << code;
  }
  uint8_t blank = 0xAA;
  ASSERT_TRUE(UnicodeToCp437(U' ', &blank));
  EXPECT_EQ(blank, 0x20);  // never the 00h that shares its glyph
  uint8_t none = 0;
  EXPECT_FALSE(UnicodeToCp437(U'€', &none));
}

}  // namespace
}  // namespace pc
