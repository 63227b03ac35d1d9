// The one UTF-8 decoder and writer. The decoder takes whole, shortest-form characters only,
// so that an overlong form of a control byte (C0h 9Bh, E0h 80h 83h) is never read as that
// byte. Each caller decides what a rejected byte becomes (a "?" on the screen, a name kept
// as its bytes, a dropped key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// How many bytes a character that starts with this lead byte takes (1 to 4); 0 for a byte
// that starts none (a continuation byte, C0h, C1h, F5h and up).
constexpr int Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

enum class Utf8Result {
  kCharacter,   // a whole character; i moved past it
  kIncomplete,  // the text ends inside a character that may still be whole; i unchanged
  kInvalid,     // no character starts at i (a stray byte, an overlong form, a surrogate,
                // a code point past U+10FFFF); i moved past one byte
};

// The character of UTF-8 text at i. Usable in constant expressions (the stored pictures are
// decoded when the program is built).
constexpr Utf8Result DecodeUtf8(std::string_view text, std::size_t& i, char32_t* character) {
  const auto lead = static_cast<uint8_t>(text[i]);
  const int length = Utf8Length(lead);
  if (length == 0) {
    ++i;
    return Utf8Result::kInvalid;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (i + static_cast<std::size_t>(k) >= text.size()) return Utf8Result::kIncomplete;
    const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return Utf8Result::kInvalid;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are no characters.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++i;
    return Utf8Result::kInvalid;
  }
  i += static_cast<std::size_t>(length);
  *character = c;
  return Utf8Result::kCharacter;
}

// The same where the text is all there is: a character cut off at its end is invalid.
constexpr bool NextUtf8(std::string_view text, std::size_t& i, char32_t* character) {
  const Utf8Result result = DecodeUtf8(text, i, character);
  if (result == Utf8Result::kIncomplete) ++i;
  return result == Utf8Result::kCharacter;
}

// The UTF-8 bytes of a code point, with the count used (1 to 4).
struct Utf8Bytes {
  char bytes[5] = {};
  int length = 0;
};

// Usable in constant expressions (the code page's glyphs are written out when the program
// is built). REQUIRES: codePoint is at most U+10FFFF.
constexpr Utf8Bytes EncodeUtf8(char32_t codePoint) {
  Utf8Bytes out;
  auto put = [&out](unsigned value) { out.bytes[out.length++] = static_cast<char>(value); };
  auto cp = static_cast<unsigned>(codePoint);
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
  return out;
}

inline void AppendUtf8(std::string& out, char32_t codePoint) {
  const Utf8Bytes bytes = EncodeUtf8(codePoint);
  out.append(bytes.bytes, static_cast<std::size_t>(bytes.length));
}

// Where to cut text to at most `most` bytes without splitting a UTF-8 character: before
// the continuation bytes that would be cut from their lead.
constexpr std::size_t Utf8CutAt(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  while (most > 0 && (static_cast<uint8_t>(text[most]) & 0xC0) == 0x80) --most;
  return most;
}

}  // namespace pc
