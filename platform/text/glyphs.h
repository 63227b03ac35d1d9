// The PC's glyphs as host text in the terminal's character set: UTF-8, the Latin-1 letters
// code page 437 shares with it, the terminal's line-drawing set for boxes and shades, and
// ASCII look-alikes for the rest. Whatever prints PC text (the terminal's frames, a capture
// shown on standard output) draws its glyphs here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/host_charset.h"

namespace pc::term {

// 00h, 20h and FFh all show as blanks on the PC.
bool ShowsBlank(uint8_t character);
// Appends the glyph of a CP437 code as text in the charset: UTF-8, the Latin-1 letter, or
// its ASCII look-alike (never the line-drawing set).
void AppendGlyph(std::string& out, uint8_t character, HostCharset charset);
// Whether the glyph goes out through the line-drawing set in this charset: outside UTF-8,
// for a glyph that the charset lacks and the set has.
bool NeedsLineSet(uint8_t character, HostCharset charset);

// DEC special graphics into G0, and back to ASCII.
inline constexpr char kLineSetOn[] = "\x1b(0";
inline constexpr char kLineSetOff[] = "\x1b(B";

}  // namespace pc::term
