// Attribute bytes as SGR sequences, in exact VGA colour and in the 16 ANSI colours.
#include <gtest/gtest.h>

#include "platform/text/sgr.h"
#include "support/sgr_text.h"

namespace pc::term {
namespace {

TEST(TerminalSgr, AttributeTable) {
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    const char* sgr;
  };
  constexpr ColourDepth k16 = ColourDepth::kAnsi16, kRgb = ColourDepth::kTrueColour;
  constexpr ColourDepth k256 = ColourDepth::k256;
  const Case cases[] = {
      // Light grey on black, the PC's plain text.
      {0x07, k16, "\x1b[0;37;40m"},
      {0x07, kRgb, "\x1b[0;38;2;170;170;170;48;2;0;0;0m"},
      // PC blue (1) is ANSI 4 and PC red (4) is ANSI 1; cyan 3 is ANSI 6.
      {0x14, k16, "\x1b[0;31;44m"},
      {0x30, k16, "\x1b[0;30;46m"},
      // Brown is AA5500h, not dark yellow; in 16 colours it is ANSI 3.
      {0x06, kRgb, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {0x60, k16, "\x1b[0;30;43m"},
      // Bright foregrounds: 90-97, and their own VGA values.
      {0x1E, k16, "\x1b[0;93;44m"},
      {0x1E, kRgb, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {0x08, k16, "\x1b[0;90;40m"},
      {0x09, kRgb, "\x1b[0;38;2;85;85;255;48;2;0;0;0m"},
      // Blink does not brighten the background: it is shown by the blink timer instead.
      {0x9E, k16, "\x1b[0;93;44m"},
      {0xF0, kRgb, "\x1b[0;38;2;0;0;0;48;2;170;170;170m"},
      // 256 colours: the palette's nearest to each VGA colour, never its first 16, so that
      // light grey (248) and white (231) stay apart where xterm draws 37 and 97 alike.
      {0x07, k256, "\x1b[0;38;5;248;48;5;16m"},
      {0x0F, k256, "\x1b[0;38;5;231;48;5;16m"},
      {0x08, k256, "\x1b[0;38;5;240;48;5;16m"},
      {0x1E, k256, "\x1b[0;38;5;227;48;5;19m"},
      {0x06, k256, "\x1b[0;38;5;130;48;5;16m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrForAttribute(c.attribute, c.depth), c.sgr)
        << "attribute " << std::hex << int(c.attribute);
  }
}

TEST(TerminalSgr, OnlyTheChangedPartIsSent) {
  const Pen from = PenFor(0x1F, false), sameBack = PenFor(0x1E, false),
            otherBack = PenFor(0x4F, false);
  std::string out;
  AppendSgr(out, &from, from, ColourDepth::kAnsi16);
  EXPECT_EQ(out, "");
  AppendSgr(out, &from, sameBack, ColourDepth::kAnsi16);
  EXPECT_EQ(out, "\x1b[93m");
  out.clear();
  AppendSgr(out, &from, otherBack, ColourDepth::kTrueColour);
  EXPECT_EQ(out, "\x1b[48;2;170;0;0m");
}

TEST(TerminalSgr, MonochromeAdapterAttributes) {
  struct Case {
    uint8_t attribute;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},    // normal
      {0x0F, "\x1b[0;97;40m"},    // intense
      {0x70, "\x1b[0;30;47m"},    // reverse
      {0x01, "\x1b[0;4;37;40m"},  // underline
      {0x09, "\x1b[0;4;97;40m"},  // intense underline
      {0x1E, "\x1b[0;97;40m"},    // colours it cannot show: intense text on black
      {0x7F, "\x1b[0;97;40m"},    // light on light is no reverse video: intense text
      {0x77, "\x1b[0;37;40m"},
      {0x08, "\x1b[0;30;40m"},    // black on black is a blank, intense or not
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrForAttribute(c.attribute, ColourDepth::kAnsi16, true), c.sgr)
        << "attribute " << std::hex << int(c.attribute);
  }
}

// Without colour, every attribute is bold, underline, reverse video or plain, so that
// highlights stay visible: a dark foreground on a light background is reverse video.
TEST(TerminalSgr, AttributesWithoutColour) {
  struct Case {
    uint8_t attribute;
    bool monochrome;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, false, "\x1b[0m"},     {0x17, false, "\x1b[0m"},   {0x0F, false, "\x1b[0;1m"},
      {0x1E, false, "\x1b[0;1m"},   {0x70, false, "\x1b[0;7m"}, {0x30, false, "\x1b[0;7m"},
      {0x78, false, "\x1b[0;1;7m"}, {0x01, false, "\x1b[0;4m"}, {0x70, true, "\x1b[0;7m"},
      {0x09, true, "\x1b[0;1;4m"},  {0x1E, true, "\x1b[0;1m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrForAttribute(c.attribute, ColourDepth::kNone, c.monochrome), c.sgr)
        << "attribute " << std::hex << int(c.attribute) << " mono " << c.monochrome;
  }
  // From one pen to the next only the flags that change.
  const Pen plain = PenWithoutColour(0x17, false), bar = PenWithoutColour(0x70, false);
  std::string out;
  AppendSgr(out, &plain, bar, ColourDepth::kNone);
  EXPECT_EQ(out, "\x1b[7m");
}

// Text the terminal shows as it stands: bit 7 blinks by SGR 5, or with blinking turned off
// (iCE colours) it is the background's intensity, SGR 100-107 among the 16 colours.
TEST(TerminalSgr, TextPensReadBitSevenAsBlinkOrBrightBackground) {
  struct Case {
    uint8_t attribute;
    BitSeven bitSeven;
    ColourDepth depth;
    const char* sgr;
  };
  constexpr BitSeven kBlink = BitSeven::kBlink, kBright = BitSeven::kBrightBackground;
  constexpr ColourDepth k16 = ColourDepth::kAnsi16, kRgb = ColourDepth::kTrueColour,
                        kNone = ColourDepth::kNone;
  const Case cases[] = {
      {0x9E, kBlink, k16, "\x1b[0;5;93;44m"},
      {0x1E, kBlink, k16, "\x1b[0;93;44m"},
      {0x9E, kBright, k16, "\x1b[0;93;104m"},
      {0xC1, kBright, k16, "\x1b[0;34;101m"},
      {0xF0, kBright, kRgb, "\x1b[0;38;2;0;0;0;48;2;255;255;255m"},
      {0xF0, kBlink, kRgb, "\x1b[0;5;38;2;0;0;0;48;2;170;170;170m"},
      // Without colour: blink stays blink; light grey on the bright white background is
      // reverse video, where on light grey it would not show at all.
      {0x87, kBlink, kNone, "\x1b[0;5m"},
      {0xF7, kBright, kNone, "\x1b[0;7m"},
      {0x0F, kBright, kNone, "\x1b[0;1m"},
      {0x99, kBright, kNone, "\x1b[0m"},  // an invisible foreground, as PenWithoutColour has it
  };
  for (const Case& c : cases) {
    std::string out;
    AppendSgr(out, nullptr, PenForText(c.attribute, c.bitSeven, c.depth), c.depth);
    EXPECT_EQ(out, c.sgr) << "attribute " << std::hex << int(c.attribute);
  }
  // Blink goes off by itself.
  const Pen blinking = PenForText(0x9E, kBlink, k16), steady = PenForText(0x1E, kBlink, k16);
  std::string out;
  AppendSgr(out, &blinking, steady, k16);
  EXPECT_EQ(out, "\x1b[25m");
}

}  // namespace
}  // namespace pc::term
