// The report of cfgutil --print: the start-up's checks on a file opened for reading only,
// then one line per setting of the area, section by section.
#include "cfgutil/core/print_report.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/fatal_status.h"
#include "cfgutil/area/numeric_fields.h"
#include "cfgutil/area/video_modes.h"
#include "cfgutil/colors/color_items.h"
#include "cfgutil/core/startup_messages.h"
#include "cfgutil/core/target_name.h"
#include "cfgutil/keys/command_rows.h"
#include "cfgutil/keys/key_name.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace cfg {
namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Bytes as two-digit hex numbers with a blank between them: "02 00 48".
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

// A text of the area in double quotes; a quote, a backslash and any byte outside printable
// ASCII are escaped, so that every line stays one line of plain text.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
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

// The sixteen colours of the PC's text attribute, by number.
constexpr const char* kColorNames[16] = {"black",     "blue",          "green",       "cyan",
                                         "red",       "magenta",       "brown",       "light grey",
                                         "dark grey", "light blue",    "light green", "light cyan",
                                         "light red", "light magenta", "yellow",      "white"};

// "white on red", with ", blinking" for bit 7.
std::string AttributeText(uint8_t attribute) {
  std::string text =
      std::string(kColorNames[attribute & 0x0F]) + " on " + kColorNames[(attribute >> 4) & 0x07];
  if (attribute & 0x80) text += ", blinking";
  return text;
}

void Line(std::string& out, const std::string& name, const std::string& value) {
  out += name + " = " + value + "\n";
}

// --- The sections, in the order of the report ---------------------------------------------

void LayoutSection(std::string& out) {
  const bool isLong = areaLayout == AreaLayout::LongLayout;
  Line(out, "layout", isLong ? "long" : "short");
  Line(out, "signatureOffset", Hex(signatureOffset, 5));
  Line(out, "versionTagOffset", Hex(signatureOffset + kSignatureSize, 5));
  Line(out, "areaOffset", Hex(signatureOffset + kAreaDistance, 5));
  Line(out, "areaSize", std::to_string(AreaSize()));
}

// Any word that is none of the modes counts as FFh.
std::string ModeText(uint16_t mode) {
  const VideoModeName* known = FindVideoMode(mode);
  return Hex(mode, 4) + " (" + (known != nullptr ? known->meaning : "unknown, the editor decides") +
         ")";
}

std::string YesNo(uint8_t value) {
  return std::to_string(value) + (value == 1 ? " (yes)" : value == 0 ? " (no)" : " (unknown)");
}

void SettingsSection(std::string& out) {
  Line(out, "videoMode", ModeText(configArea.videoMode));
  Line(out, "snowCheck", YesNo(configArea.snowCheck));
  const std::string_view path = TextOf(configArea.helpPath);
  Line(out, "helpPath",
       Quoted(path) + (path.empty() ? " (current directory)" : "") +
           (configArea.helpPath[0] > kHelpPathCapacity
                ? " (length byte " + std::to_string(configArea.helpPath[0]) + ")"
                : ""));
  for (const NumericField& field : kNumericFields) {
    const uint16_t value = ValueOf(configArea, field);
    Line(out, field.name,
         std::to_string(value) + " (" + std::to_string(uint32_t{value} * field.unitBytes) +
             " bytes)");
  }
  Line(out, "resetColorsAtEnd", YesNo(configArea.resetColorsAtEnd));
  Line(out, "ctrlUpScan",
       Hex(configArea.ctrlUpScan, 2) + " (" + std::to_string(configArea.ctrlUpScan) + ")");
  Line(out, "ctrlDownScan",
       Hex(configArea.ctrlDownScan, 2) + " (" + std::to_string(configArea.ctrlDownScan) + ")");
}

// The bytes the utility carries through without a meaning, so that a diff shows them too.
void CarriedSection(std::string& out) {
  Line(out, "carried.70", HexBytes(configArea.reserved70, sizeof configArea.reserved70));
  Line(out, "carried.76", HexBytes(configArea.reserved76, sizeof configArea.reserved76));
  Line(out, "carried.83", HexBytes(configArea.reserved83, sizeof configArea.reserved83));
}

// The sets by number, as the report names them: the area's field table calls them the sets
// for colour, black-and-white (one-colour composite) and monochrome displays.
constexpr const char* kColorSetKeys[] = {"color", "blackAndWhite", "monochrome"};

// What the colour screens call a set byte: its group and item ("Edit Screen, A Window
// Border"); the byte that no screen edits is carried through.
std::string ColorItemName(int position) {
  for (const ColorItemGroup& group : kColorItemGroups)
    for (std::size_t i = 0; i < group.count; ++i)
      if (group.items[i].position == position)
        return std::string(group.name) + ", " + (group.items[i].entry + 1);  // behind the "?"
  return "carried through";
}

void ColorSection(std::string& out) {
  for (int set = kColorSetColor; set <= kColorSetMonochrome; ++set) {
    for (int position = 0; position < kColorSetSize; ++position) {
      const uint8_t attribute = ColorAt(set, position);
      char name[48];
      std::snprintf(name, sizeof name, "colorSet.%s.%02d", kColorSetKeys[set - 1], position);
      Line(out, name,
           Hex(attribute, 2) + " (" + AttributeText(attribute) + "; " + ColorItemName(position) +
               ")");
    }
  }
}

// What the commands screen calls a command.
std::string_view CommandName(int command) {
  for (const CommandRow& row : CommandRows)
    if (row.command == command) return row.name;
  return {};
}

// A key string's name, as the commands screen shows it; a length byte above the field's
// room is read clamped to it. A plain key from 7Fh up is named by its character, which goes
// out as the glyph the screen shows (UTF-8), so that no byte of the file reaches the
// reader's terminal raw, where 9Bh, for one, can start a control sequence.
std::string KeyText(std::span<const uint8_t> field) {
  std::string text;
  for (const char c : KeyName(TextOf(field))) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x7F)
      text += c;
    else
      text += pc::Cp437ToUtf8(code);
  }
  return text.empty() ? "none" : text;
}

void CommandSection(std::string& out) {
  Line(out, "layoutMarker", HexBytes(configArea.layoutMarker, sizeof configArea.layoutMarker));
  for (int command = 1; command <= kCommandCount; ++command) {
    const CommandKeyGroup& group = CommandGroup(command);
    char name[32];
    std::snprintf(name, sizeof name, "command.%02d", command);
    std::string value = KeyText(group.keySlot);
    value += " (default ";
    value += KeyText(group.defaultKey);
    value += "; ";
    value += CommandName(command);
    value += "; bytes ";
    value += HexBytes(group.keySlot, sizeof group.keySlot);
    value += ", ";
    value += HexBytes(group.defaultKey, sizeof group.defaultKey);
    value += ")";
    Line(out, name, value);
  }
}

struct Section {
  void (*write)(std::string& out);
  bool longOnly;
};
constexpr Section kSections[] = {
    {LayoutSection, false}, {SettingsSection, false}, {CarriedSection, false},
    {ColorSection, false},  {CommandSection, true},
};

// A start-up refusal: the start-up's own words, on standard error.
int Refuse(std::string_view message) {
  CloseTargetFile();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  return 1;
}

}  // namespace

std::string AreaReport() {
  std::string out;
  for (const Section& section : kSections)
    if (!section.longOnly || areaLayout == AreaLayout::LongLayout) section.write(out);
  return out;
}

int PrintReport(std::string_view typedName) {
  ResetConfigArea();
  ResetTargetFile();
  const TargetName target = ApplyTargetNameRules(typedName);
  if (!target.isExe) return Refuse(kNotExeMessage);

  int hostError = 0;
  if (!pc::OpenForReading(target.name, &targetFile, &hostError)) return Refuse(kNotFoundMessage);
  if (!ProbeConfigArea()) return Refuse(VersionMessage());
  switch (ReadConfigArea(&hostError)) {
    case LoadResult::Loaded:
      break;
    case LoadResult::ShortRead:
      if (hostError != 0) {
        CloseTargetFile();
        std::fprintf(stderr, "%s\n", FatalErrorReport(hostError).c_str());
        return FatalExitStatus(hostError);
      }
      return Refuse(kShortAreaMessage);
    case LoadResult::WrongMarker:
      return Refuse(VersionMessage());
  }
  CloseTargetFile();

  const std::string report = AreaReport();
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace cfg
