// Code page 437 against Unicode, shared by the frontends: glyphs for output, the reverse
// lookup for typed UTF-8 input, and ASCII look-alikes for terminals without UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The glyph of a code: 00h is the blank U+0020, FFh the no-break space U+00A0.
char32_t Cp437ToUnicode(uint8_t code);
// The same glyph as a UTF-8 string (static storage, never null).
const char* Cp437ToUtf8(uint8_t code);
// A printable ASCII character that looks like the glyph (box lines + - |, blocks #).
char Cp437ToAscii(uint8_t code);
// The character of the terminal's line-drawing set (DEC special graphics, selected with
// ESC ( 0) that draws the glyph: single lines for the single and the double ones, the
// checkerboard for the shades, and the few symbols the set has (degree, plus-minus, pi...);
// 0 when the set has nothing like it.
char Cp437ToLineDrawing(uint8_t code);
// The code whose glyph is codePoint; false when code page 437 has no such glyph. A typed
// blank maps to 20h, never to 00h.
bool UnicodeToCp437(char32_t codePoint, uint8_t* code);

void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace pc
