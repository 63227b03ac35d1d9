// The forms in which a report of the area writes its values, and reads them back: numbers in
// hex, byte runs, quoted texts, colour attributes by name, yes/no flags. cfgutil --print
// writes them; cfgutil --set and --apply read them (and the forms a person types).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfgutil/area/config_area.h"

namespace cfg {

// The names of the report's single lines, which --print writes and the reader reads.
namespace report_name {
inline constexpr const char* kLayout = "layout";
inline constexpr const char* kSignatureOffset = "signatureOffset";
inline constexpr const char* kVersionTagOffset = "versionTagOffset";
inline constexpr const char* kAreaOffset = "areaOffset";
inline constexpr const char* kAreaSize = "areaSize";
inline constexpr const char* kLayoutMarker = "layoutMarker";
inline constexpr const char* kVideoMode = "videoMode";
inline constexpr const char* kSnowCheck = "snowCheck";
inline constexpr const char* kHelpPath = "helpPath";
inline constexpr const char* kHelpPathBytes = "helpPath.bytes";
inline constexpr const char* kResetColorsAtEnd = "resetColorsAtEnd";
inline constexpr const char* kCtrlUpScan = "ctrlUpScan";
inline constexpr const char* kCtrlDownScan = "ctrlDownScan";
// The numbered lines: "colorSet.color.00", "command.05" and "command.05.bytes".
inline constexpr std::string_view kColorSetPrefix = "colorSet.";
inline constexpr std::string_view kCommandPrefix = "command.";
inline constexpr std::string_view kBytesSuffix = ".bytes";
}  // namespace report_name

// "colorSet.color.00": a colour set (1..3) and a position in it.
std::string ColorSettingName(int set, int position);
// "command.05": a command by number (1..65).
std::string CommandSettingName(int command);

// The bytes the utility carries through without a meaning, as the report names them.
struct CarriedField {
  const char* name;
  std::size_t offset;  // from the area's +0
  std::size_t size;
};
inline constexpr CarriedField kCarriedFields[] = {
    {"carried.70", offsetof(ConfigArea, reserved70), sizeof ConfigArea::reserved70},
    {"carried.76", offsetof(ConfigArea, reserved76), sizeof ConfigArea::reserved76},
    {"carried.83", offsetof(ConfigArea, reserved83), sizeof ConfigArea::reserved83},
};

// The colour sets by number from 1, as the report names them: the area's field table calls
// them the sets for colour, black-and-white (one-colour composite) and monochrome displays.
inline constexpr const char* kColorSetKeys[] = {"color", "blackAndWhite", "monochrome"};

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
// The inverse of Quoted; *rest gets what follows the closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::string_view* rest);

}  // namespace cfg
