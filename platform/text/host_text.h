// Text between the PC and the host. The PC's text is code page 437; the host names its
// files in UTF-8, and a name the host hands over (a command-line argument) is its own bytes,
// whatever they are, so it is never turned: only a name typed on the PC's keyboard is.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// A name typed on the PC's keyboard as the host spells it: every character from 7Fh up
// becomes the UTF-8 of its glyph (a typed "é", 82h, is C3h A9h); the rest stay.
std::string PcTextToHost(std::string_view pcText);
// A host name as the PC's screen shows it: each UTF-8 character that code page 437 has a
// glyph for becomes that code ("é" 82h, "☺" 01h), any other character (a CJK letter) and
// any byte that is no part of a UTF-8 character become "?"; bytes below 80h, controls
// included, stay, for the screen to show as their glyphs.
std::string HostTextToPc(std::string_view hostText);

}  // namespace pc
