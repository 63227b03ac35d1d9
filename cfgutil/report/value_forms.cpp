// The value forms of the report, written and read, each reader the inverse of its writer.
#include "cfgutil/report/value_forms.h"

#include <cstdio>

#include "cfgutil/keys/key_name.h"
#include "platform/pc/video.h"
#include "platform/text/cp437.h"

namespace cfg {
namespace {

// The sixteen colours of the PC's text attribute, by number.
constexpr const char* kColorNames[16] = {"black",     "blue",          "green",       "cyan",
                                         "red",       "magenta",       "brown",       "light grey",
                                         "dark grey", "light blue",    "light green", "light cyan",
                                         "light red", "light magenta", "yellow",      "white"};

// Only ASCII A to Z change, by adding 32 ('A' 65 becomes 'a' 97); bytes from 80h up pass through
// unchanged, whatever the locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Gives -1 for a character that is no hex digit, so callers must test the sign before they use the
// result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Hex(unsigned value, int digits) {
  char text[16];
  // digits is a minimum width: Hex(0x1F, 3) gives "0x01F", while a value that needs more digits
  // prints them all.
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string HexBytes(const uint8_t* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    if (i > 0) text += ' ';
    text += pair;
  }
  return text;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  // Taken as unsigned char so that a byte from 80h up fails the printable test as a large number
  // and prints as two digits; a negative char would be widened to FFFFFF9B instead of 9B.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    }
  }
  return out + "\"";
}

std::string AttributeText(uint8_t attribute) {
  // The masks split the byte into table indexes: 0x4F gives 15 (white) in front and 4 (red)
  // behind. The background has only eight colours, since the top bit is the blink.
  std::string text = std::string(kColorNames[attribute & pc::kForegroundBits]) + " on " +
                     kColorNames[(attribute & pc::kBackgroundBits) >> 4];
  if (attribute & pc::kBlinkBit) text += ", blinking";
  return text;
}

std::string ReportKeyName(std::string_view keys) {
  std::string text;
  for (const char c : KeyName(keys)) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x7F)
      text += c;
    else
      text += pc::Cp437ToUtf8(code);
  }
  return text.empty() ? "none" : text;
}

std::string YesNo(uint8_t value) {
  return std::to_string(value) + (value == 1 ? " (yes)" : value == 0 ? " (no)" : " (unknown)");
}

std::optional<uint32_t> ReadNumber(std::string_view text, uint32_t maximum) {
  int base = 10;
  // A bare "0x" is too short to count as hex, so it stays decimal and is refused at its 'x'. A
  // leading zero alone does not change the base: "010" is ten.
  if (text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x') {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    // Testing after each digit keeps value within the 32-bit maximum before the next
    // multiplication, so the 64-bit sum cannot overflow however long the text is. With maximum
    // 255, "256" passes 25 and stops at 256.
    if (value > maximum) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::optional<std::vector<uint8_t>> ReadHexBytes(std::string_view text, std::size_t count) {
  std::vector<uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // A pair needs its second digit and then a blank or the end of the text, so "2" and "0200" are
    // both refused.
    if (i + 1 >= text.size() || (i + 2 < text.size() && text[i + 2] != ' ')) return std::nullopt;
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    i += 2;
  }
  // Too few pairs are refused as well as too many; a blank text is read only when count is 0.
  if (bytes.size() != count) return std::nullopt;
  return bytes;
}

std::optional<uint8_t> ReadFlag(std::string_view text) {
  if (text == "1" || SameIgnoringCase(text, "yes")) return 1;
  if (text == "0" || SameIgnoringCase(text, "no")) return 0;
  return std::nullopt;
}

std::optional<uint8_t> ReadAttribute(std::string_view text) {
  if (const std::optional<uint32_t> number = ReadNumber(text, 0xFF))
    return static_cast<uint8_t>(*number);
  // Comparing with what AttributeText writes for each byte keeps reader and writer in step: "white
  // on red, blinking" is found at 0xCF. The counter is an int because a uint8_t would wrap at 255
  // and never end the loop.
  for (int attribute = 0; attribute <= 0xFF; ++attribute)
    if (SameIgnoringCase(text, AttributeText(static_cast<uint8_t>(attribute))))
      return static_cast<uint8_t>(attribute);
  return std::nullopt;
}

std::optional<std::string> ReadQuoted(std::string_view text, std::string* refusal) {
  if (text.empty() || text[0] != '"') {
    *refusal = "a quoted text starts with a quote";
    return std::nullopt;
  }
  std::string out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // The closing quote must be the last character, so a note has to be taken off by WithoutNote
      // beforehand.
      if (i + 1 == text.size()) return out;
      *refusal = "nothing but a note may follow the closing quote";
      return std::nullopt;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      // Stepping over the escaped character here keeps an escaped quote from being taken as the
      // closing one.
      out += text[++i];
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      // Three here and one from the loop pass the four characters of the escape; \x1B becomes 1 *
      // 16 + 11 = 27.
      i += 3;
    } else {
      *refusal =
          "inside quotes a backslash is written \\\\ (\"C:\\\\TOOLS\\\\\"), a quote \\\" "
          "and a byte \\xNN; or give the text without quotes (C:\\TOOLS\\)";
      return std::nullopt;
    }
  }
  *refusal = "a quoted text ends in a quote";
  return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The CR is dropped only at the end, where a line with a CR LF ending leaves it.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::optional<std::string_view> WithoutNote(std::string_view value) {
  value = Trimmed(value);
  std::size_t from = 0;
  if (value.starts_with('"')) {
    // A quote and a backslash inside quotes stand behind a backslash.
    from = 1;
    while (from < value.size() && value[from] != '"') from += value[from] == '\\' ? 2 : 1;
    // The test is >= because a backslash as the last character makes the two-byte step land one
    // past the end.
    if (from >= value.size()) return value;  // no closing quote: the value's reader says so
  }
  // The search starts at the closing quote, or at 0 for unquoted text, so a " (" inside quotes is
  // kept: "A (B)" (note) is searched from 6, finds 7 and returns "A (B)" with its quotes.
  const std::size_t note = value.find(" (", from);
  if (note == std::string_view::npos) return value;
  if (!value.ends_with(')')) return std::nullopt;
  return Trimmed(value.substr(0, note));
}

}  // namespace cfg
