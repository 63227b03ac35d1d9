// UTF-8 written out by the rules, for tests that check the code page's UTF-8 glyphs
// against its code points and for the input fuzzer's typed characters.
#pragma once

#include <string>

namespace pc {

inline void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto cp = static_cast<unsigned>(codePoint);
  auto put = [&out](unsigned value) { out += static_cast<char>(value); };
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
}

}  // namespace pc
