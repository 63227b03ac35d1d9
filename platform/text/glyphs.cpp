// CP437 glyphs in the host's character set (see glyphs.h).
#include "platform/text/glyphs.h"

#include "platform/text/cp437.h"

namespace pc::term {
namespace {

// The Latin-1 byte of a glyph that code page 437 shares with it; 0 for none.
uint8_t Latin1Of(uint8_t character) {
  const char32_t code = Cp437ToUnicode(character);
  return code >= 0xA0 && code <= 0xFF ? static_cast<uint8_t>(code) : 0;
}

}  // namespace

bool ShowsBlank(uint8_t character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

void AppendGlyph(std::string& out, uint8_t character, HostCharset charset) {
  if (charset == HostCharset::kUtf8) {
    out += Cp437ToUtf8(character);
  } else if (const uint8_t letter = Latin1Of(character);
             charset == HostCharset::kLatin1 && letter != 0) {
    out += static_cast<char>(letter);
  } else {
    out += Cp437ToAscii(character);
  }
}

bool NeedsLineSet(uint8_t character, HostCharset charset) {
  if (charset == HostCharset::kUtf8) return false;
  if (charset == HostCharset::kLatin1 && Latin1Of(character) != 0) return false;
  return Cp437ToLineDrawing(character) != 0;
}

}  // namespace pc::term
