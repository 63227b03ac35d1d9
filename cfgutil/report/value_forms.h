// The forms in which a report of the area writes its values, and reads them back: numbers in
// hex, byte runs, quoted texts, colour attributes by name, yes/no flags, and the note that
// may close a line. cfgutil --print writes them; cfgutil --set and --apply read them (and
// the forms a person types).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfg {

// "0x0FF" style, digits wide.
std::string Hex(unsigned value, int digits);
// Two-digit hex numbers with a blank between them: "02 00 48".
std::string HexBytes(const uint8_t* bytes, std::size_t count);
// A text in double quotes; a quote, a backslash and any byte outside printable ASCII are
// escaped ("\"", "\\", "\x1B"), so that every line stays one line of plain text.
std::string Quoted(std::string_view text);
// "white on red", with ", blinking" for bit 7.
std::string AttributeText(uint8_t attribute);
// A key string's name as the report writes it: as the commands screen names it, where a
// plain key from 7Fh up is its character, which goes out as the glyph the screen shows
// (UTF-8), so that no byte of the file reaches the reader's terminal raw, where 9Bh, for
// one, can start a control sequence. "none" for no key.
std::string ReportKeyName(std::string_view keys);
// "1 (yes)", "0 (no)", "N (unknown)".
std::string YesNo(uint8_t value);

// The readers: nothing when the text is not in a form they take. Blanks around the text
// are the caller's business.
// Decimal or 0x hex digits, at most maximum.
std::optional<uint32_t> ReadNumber(std::string_view text, uint32_t maximum);
// Exactly count hex byte pairs separated by blanks.
std::optional<std::vector<uint8_t>> ReadHexBytes(std::string_view text, std::size_t count);
// yes/no, 1/0, in any case.
std::optional<uint8_t> ReadFlag(std::string_view text);
// A byte as a number, or as AttributeText names it, in any case.
std::optional<uint8_t> ReadAttribute(std::string_view text);
// The inverse of Quoted: the text between the quotes, or what is wrong with it in *refusal
// (a backslash that starts no escape, no closing quote, text behind it).
std::optional<std::string> ReadQuoted(std::string_view text, std::string* refusal);

// A value as a line gives it, without blanks around it and without its note: a note is
// " (" outside quotes up to a ")" that ends the line. Nothing when a " (" opens a note that
// does not close the line ("3 (note) and then 5", "3 (note").
std::optional<std::string_view> WithoutNote(std::string_view value);
// Blanks, tabs and a CR at the ends of a text gone.
std::string_view Trimmed(std::string_view text);

}  // namespace cfg
