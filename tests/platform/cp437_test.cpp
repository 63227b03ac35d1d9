// The CP437 table: telling glyphs, the reverse lookup of typed characters, ASCII fallbacks.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

TEST(Cp437, TellingCodesMapToTheirGlyphs) {
  struct Case {
    uint8_t code;
    char32_t unicode;
    char ascii;
  };
  constexpr Case kCases[] = {
      {0x00, U' ', ' '}, {0x01, U'☺', 'o'}, {0x07, U'•', '*'},      {0x10, U'►', '>'},
      {0x1B, U'←', '<'}, {0x1F, U'▼', 'v'}, {0x41, U'A', 'A'},      {0x7F, U'⌂', '^'},
      {0x80, U'Ç', 'C'}, {0x9E, U'₧', 'P'}, {0xB0, U'░', '#'},      {0xB3, U'│', '|'},
      {0xBA, U'║', '|'}, {0xC4, U'─', '-'}, {0xCD, U'═', '-'},      {0xC5, U'┼', '+'},
      {0xDA, U'┌', '+'}, {0xD9, U'┘', '+'}, {0xDB, U'█', '#'},      {0xE0, U'α', 'a'},
      {0xE1, U'ß', 'B'}, {0xFE, U'■', '#'}, {0xFF, U'\u00A0', ' '},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode);
    EXPECT_EQ(Cp437ToAscii(c.code), c.ascii);
    std::string utf8;
    AppendUtf8(utf8, c.unicode);
    EXPECT_EQ(std::string(Cp437ToUtf8(c.code)), utf8);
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
