// Code page 437 text to the host's UTF-8 and back (see host_text.h).
#include "platform/text/host_text.h"

#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace pc {

std::string PcTextToHost(std::string_view pcText) {
  std::string text;
  for (char c : pcText) {
    // Where char is signed, 82h without this cast would be negative and pass the test below as
    // ASCII.
    const auto code = static_cast<uint8_t>(c);
    // 7Fh is a control in ASCII but a glyph on the PC, so it is converted too.
    if (code < 0x7F)
      text.push_back(c);
    else
      text += Cp437ToUtf8(code);
  }
  return text;
}

std::string HostTextToPc(std::string_view hostText) {
  constexpr char kNoGlyph = '?';
  std::string text;
  for (std::size_t i = 0; i < hostText.size();) {
    if (static_cast<uint8_t>(hostText[i]) < 0x80) {
      text.push_back(hostText[i++]);
      continue;
    }
    char32_t character = 0;
    uint8_t code = 0;
    // NextUtf8 moves i on, by one byte when it fails, so the loop advances and each stray byte
    // gives one "?".
    const bool shown = NextUtf8(hostText, i, &character) && UnicodeToCp437(character, &code);
    text.push_back(shown ? static_cast<char>(code) : kNoGlyph);
  }
  return text;
}

}  // namespace pc
