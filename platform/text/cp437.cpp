// Code page 437 as the terminals take it: the glyphs in UTF-8, made from the one table in
// cp437.h, and ASCII look-alikes for hosts without UTF-8.
#include "platform/text/cp437.h"

#include <array>
#include <cstddef>

namespace pc {
namespace {

// clang-format off
// Boxes fall back to + - |, shades and blocks to #, accented letters to their base letter.
constexpr char kAscii[257] =
    " oo*****#o#*****><|!PS_|^v><L-^v"  // 00h
    " !\"#$%&'()*+,-./0123456789:;<=>?"  // 20h
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 40h
    "`abcdefghijklmnopqrstuvwxyz{|}~^"  // 60h
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 80h
    "aiounNao?--%%!<>###|++++++|+++++"  // A0h
    "++++-++++++++-+++++++++++++#####"  // C0h
    "aBGpSsutFTOd8oen=+><||/~o..vn2# "  // E0h
    ;

// DEC special graphics, for B0h-DAh: j-n and t-x are the corners, crosses, tees and lines,
// q the horizontal and x the vertical line, a the checkerboard.
constexpr char kLineDrawingBoxes[0xDB - 0xB0 + 1] =
    "aaaxuuukkuxkjjjkmvwtqntt"  // B0h-C7h
    "mlvwtqnvvwwmmllnnjl";      // C8h-DAh
// clang-format on

// Symbols outside the boxes that the set draws.
struct LineDrawingSymbol {
  uint8_t code;
  char drawing;
};
constexpr LineDrawingSymbol kLineDrawingSymbols[] = {
    {0x04, '`'}, {0x9C, '}'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'},
    {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'},
};

// The UTF-8 bytes of a code point, with the count used (1 to 4).
struct Utf8Bytes {
  char bytes[5] = {};
  int length = 0;
};

constexpr Utf8Bytes EncodeUtf8(char32_t codePoint) {
  Utf8Bytes out;
  auto put = [&out](unsigned value) { out.bytes[out.length++] = static_cast<char>(value); };
  auto cp = static_cast<unsigned>(codePoint);
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  return out;
}

// The glyphs as UTF-8, made from kCp437Unicode when the program is built, so the two agree.
constexpr auto kUtf8 = [] {
  std::array<Utf8Bytes, 256> table{};
  for (std::size_t code = 0; code < table.size(); ++code)
    table[code] = EncodeUtf8(kCp437Unicode[code]);
  return table;
}();

}  // namespace

const char* Cp437ToUtf8(uint8_t code) {
  return kUtf8[code].bytes;
}

char Cp437ToAscii(uint8_t code) {
  return kAscii[code];
}

char Cp437ToLineDrawing(uint8_t code) {
  if (code >= 0xB0 && code <= 0xDA) return kLineDrawingBoxes[code - 0xB0];
  for (const LineDrawingSymbol& s : kLineDrawingSymbols) {
    if (s.code == code) return s.drawing;
  }
  return 0;
}

}  // namespace pc
