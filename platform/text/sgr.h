// PC text attributes as terminal colours: the pen a cell is drawn with (colour text modes
// and the monochrome adapter's own reading of the byte, bit 7 as blink or as a bright
// background), and the SGR bytes that switch the terminal from one pen to the next, as exact
// VGA colours or as the 16 ANSI colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/terminfo.h"

namespace pc::term {

enum class ColourDepth {
  kAnsi16,      // SGR 30-37, 90-97 and 40-47: the terminal's own palette
  k256,         // SGR 38;5 and 48;5 with the 256-colour palette's nearest to each VGA colour
  kTrueColour,  // SGR 38;2 and 48;2 with the VGA palette's exact values
  kNone         // no colour at all (NO_COLOR): bold, underline and reverse video only
};

// The depth the environment asks for: none when NO_COLOR is set and not empty, else true
// colour where COLORTERM says truecolor or 24bit, else 256 colours where TERM's terminfo
// entry has at least that many, else the 16 ANSI colours.
ColourDepth ColourDepthFromEnvironment();
// The same with TERM's entry already read (empty: TERM has none).
ColourDepth ColourDepthFromEnvironment(const std::optional<TerminfoEntry>& entry);

// What the terminal draws a cell with. Colours are PC colour numbers 0..15.
struct Pen {
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool underline = false;
  // SGR 5: the terminal blinks the glyph. The frontend that draws the PC's screen blinks
  // glyphs by its own timer and never sets it; text written out as lines has no timer.
  bool blink = false;
  bool operator==(const Pen&) const = default;
};

// The pen of an attribute byte. Colour modes: foreground bits 0-3, background bits 4-6; bit 7
// is blink, which the frontend shows by hiding the glyph, not by colour. The monochrome
// adapter (mode 7) knows only normal, intense, underline, reverse and invisible.
Pen PenFor(uint8_t attribute, bool monochrome);

// The pen of an attribute on a terminal without colour, read as the monochrome adapter
// shows attributes: bright foregrounds (bit 3) bold, a dark foreground on a light
// background in reverse video, the adapter's underline (blue on black) underlined, a
// foreground equal to its background invisible. Such a pen has fg 7 (normal) or 15 (bold),
// bg 0 (normal) or 1 (reverse video); invisible is fg and bg 0. `monochrome` is mode 7,
// whose attributes the adapter reads its own way.
Pen PenWithoutColour(uint8_t attribute, bool monochrome);

// What bit 7 of a colour attribute means. The BIOS sets the adapter up to blink the glyph;
// with blinking turned off (the EGA/VGA attribute controller's mode bit) the bit is the
// intensity of the background instead, backgrounds 8-15, which ANSI art calls iCE colours.
enum class BitSeven { kBlink, kBrightBackground };

// The pen of a colour-text attribute for text the terminal shows as it stands (no blink
// timer): bit 7 as SGR 5 blink or as a background 8-15, and at depth kNone read as
// PenWithoutColour reads it (the bright background taking part in the reverse-video test).
Pen PenForText(uint8_t attribute, BitSeven bitSeven, ColourDepth depth);

// Appends the SGR sequence that turns pen `from` into `to`, sending only the parts that
// differ; with from == nullptr (state unknown) it resets and sends the whole pen.
// Appends nothing when the pens are equal. A background 8-15 is SGR 100-107 among the 16
// colours.
void AppendSgr(std::string& out, const Pen* from, const Pen& to, ColourDepth depth);

}  // namespace pc::term
