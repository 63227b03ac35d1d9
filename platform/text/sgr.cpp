// Attribute bytes to terminal pens and SGR sequences (see sgr.h).
#include "platform/text/sgr.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/text/terminfo.h"

namespace pc::term {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

// The VGA text-mode palette. Brown is not dark yellow: the hardware halves its green
// (AA5500h), which is what every PC showed.
constexpr Rgb kVgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The PC numbers its colours with blue in bit 0 and red in bit 2; ANSI the other way round.
constexpr uint8_t kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Brightness of a palette colour (ITU-R 601 weights, 0..255000), to tell a dark foreground
// on a light background.
constexpr int Luma(uint8_t colour) {
  const Rgb& c = kVgaPalette[colour & 0x0F];
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

// The colour of the 256-colour palette nearest to a PC colour: from its 6 x 6 x 6 cube
// (16..231, levels 0, 95, 135, 175, 215, 255) or its grey ramp (232..255, 8 to 238 in steps
// of 10), never from the first 16, which each terminal sets as it likes (xterm draws
// light grey and white almost alike there).
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int Distance(int r, int g, int b, const Rgb& c) {
  return (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
}
constexpr uint8_t Nearest256(const Rgb& c) {
  int best = 16, bestDistance = 1 << 30;
  for (int i = 0; i < 216; ++i) {
    const int d = Distance(kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6], c);
    if (d < bestDistance) best = 16 + i, bestDistance = d;
  }
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = Distance(level, level, level, c);
    if (d < bestDistance) best = 232 + i, bestDistance = d;
  }
  return static_cast<uint8_t>(best);
}
constexpr auto k256Palette = [] {
  std::array<uint8_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = Nearest256(kVgaPalette[i]);
  return palette;
}();
static_assert(k256Palette[7] == 248 && k256Palette[8] == 240 && k256Palette[15] == 231);

void AppendNumber(std::string& out, unsigned value) {
  out += std::to_string(value);
}

void AppendColour(std::string& out, uint8_t colour, bool background, ColourDepth depth) {
  if (depth == ColourDepth::kTrueColour) {
    const Rgb& c = kVgaPalette[colour & 0x0F];
    out += background ? "48;2;" : "38;2;";
    AppendNumber(out, c.r);
    out += ';';
    AppendNumber(out, c.g);
    out += ';';
    AppendNumber(out, c.b);
    return;
  }
  if (depth == ColourDepth::k256) {
    out += background ? "48;5;" : "38;5;";
    AppendNumber(out, k256Palette[colour & 0x0F]);
    return;
  }
  const unsigned ansi = kAnsiOrder[colour & 7];
  if (background) {
    // Only a background with blinking turned off has an intensity bit.
    AppendNumber(out, ((colour & 8) ? 100 : 40) + ansi);
  } else {
    AppendNumber(out, ((colour & 8) ? 90 : 30) + ansi);
  }
}

// The pens of a terminal without colour: normal or bold text, reverse video.
constexpr uint8_t kNormal = 7, kBold = 15, kReverse = 1;

// A colour attribute's foreground (0-15) on its background (0-7, or 0-15 with bit 7 as
// its intensity) as a pen without colour.
Pen ColourlessPen(uint8_t fore, uint8_t back) {
  if (fore == back) return Pen{0, 0, false};
  return Pen{(fore & 8) ? kBold : kNormal,
             static_cast<uint8_t>(Luma(fore) < Luma(back) ? kReverse : 0),
             (fore & 7) == 1 && back == 0};
}

}  // namespace

Pen PenFor(uint8_t attribute, bool monochrome) {
  if (!monochrome) {
    return Pen{static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>((attribute >> 4) & 7),
               false};
  }
  // The monochrome adapter: foreground 0 with background 7 is reverse video, foreground
  // and background both 0 is invisible, foreground 1 on black is underlined; everything
  // else is normal text, bright with bit 3. So 7Fh, the highlight of the editor's
  // monochrome colour set, is bright text on black, not a blank.
  const uint8_t fore = attribute & 7;
  const uint8_t back = (attribute >> 4) & 7;
  const bool intense = (attribute & 8) != 0;
  if (fore == 0 && back == 7) return Pen{0, 7, false};
  if (fore == 0 && back == 0) return Pen{0, 0, false};
  return Pen{static_cast<uint8_t>(intense ? 15 : 7), 0, fore == 1 && back == 0};
}

Pen PenWithoutColour(uint8_t attribute, bool monochrome) {
  if (monochrome) {
    const Pen pen = PenFor(attribute, true);  // reverse is black on light grey there
    return pen.fg == 0 && pen.bg != 0 ? Pen{kNormal, kReverse, false} : pen;
  }
  return ColourlessPen(attribute & 0x0F, (attribute >> 4) & 7);
}

Pen PenForText(uint8_t attribute, BitSeven bitSeven, ColourDepth depth) {
  const bool bright = bitSeven == BitSeven::kBrightBackground;
  const auto fore = static_cast<uint8_t>(attribute & 0x0F);
  const auto back = static_cast<uint8_t>((attribute >> 4) & (bright ? 0x0F : 0x07));
  Pen pen = depth == ColourDepth::kNone ? ColourlessPen(fore, back) : Pen{fore, back, false};
  pen.blink = !bright && (attribute & 0x80) != 0;
  return pen;
}

void AppendSgr(std::string& out, const Pen* from, const Pen& to, ColourDepth depth) {
  if (from != nullptr && *from == to) return;
  out += "\x1b[";
  bool first = true;
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (from == nullptr) {
    out += '0';
    first = false;
  }
  if (depth == ColourDepth::kNone) {
    struct Flag {
      bool (*on)(const Pen&);
      const char* set;
      const char* reset;
    };
    static constexpr Flag kFlags[] = {
        {[](const Pen& p) { return (p.fg & 8) != 0; }, "1", "22"},
        {[](const Pen& p) { return p.underline; }, "4", "24"},
        {[](const Pen& p) { return p.bg != 0; }, "7", "27"},
        {[](const Pen& p) { return p.blink; }, "5", "25"},
    };
    for (const Flag& f : kFlags) {
      const bool on = f.on(to);
      if (from == nullptr ? !on : f.on(*from) == on) continue;
      separate();
      out += on ? f.set : f.reset;
    }
    if (first) {  // the pens differ in nothing the terminal shows: send nothing
      out.erase(out.size() - 2);
      return;
    }
    out += 'm';
    return;
  }
  if (from == nullptr ? to.underline : from->underline != to.underline) {
    separate();
    out += to.underline ? "4" : "24";
  }
  if (from == nullptr ? to.blink : from->blink != to.blink) {
    separate();
    out += to.blink ? "5" : "25";
  }
  if (from == nullptr || from->fg != to.fg) {
    separate();
    AppendColour(out, to.fg, false, depth);
  }
  if (from == nullptr || from->bg != to.bg) {
    separate();
    AppendColour(out, to.bg, true, depth);
  }
  out += 'm';
}

ColourDepth ColourDepthFromEnvironment() {
  return ColourDepthFromEnvironment(TerminfoFor(std::getenv("TERM")));
}

ColourDepth ColourDepthFromEnvironment(const std::optional<TerminfoEntry>& entry) {
  const char* colorterm = std::getenv("COLORTERM");
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && *noColor != '\0') return ColourDepth::kNone;
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourDepth::kTrueColour;
  if (entry && entry->Number(kColorsNumber) >= 256) return ColourDepth::k256;
  return ColourDepth::kAnsi16;
}

}  // namespace pc::term
