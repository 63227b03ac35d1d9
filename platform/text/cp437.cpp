// Code page 437 as the terminals take it: the glyphs in UTF-8, made from the one table in
// cp437.h, and ASCII look-alikes for hosts without UTF-8.
#include "platform/text/cp437.h"

#include <array>
#include <cstddef>

#include "platform/text/utf8.h"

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
