// The report of cfgutil --print: the start-up's checks on a file opened for reading only,
// then one line per setting of the area, section by section.
#include "cfgutil/core/print_report.h"

#include <cerrno>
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
#include "cfgutil/area/startup_check.h"
#include "cfgutil/area/startup_messages.h"
#include "cfgutil/area/video_modes.h"
#include "cfgutil/colors/color_items.h"
#include "cfgutil/core/report_values.h"
#include "cfgutil/keys/command_rows.h"
#include "cfgutil/keys/key_name.h"
#include "platform/files/dos_file.h"

namespace cfg {
namespace {

void Line(std::string& out, const std::string& name, const std::string& value) {
  out += name + " = " + value + "\n";
}

// --- The sections, in the order of the report ---------------------------------------------

void LayoutSection(std::string& out) {
  const bool isLong = areaLayout == AreaLayout::LongLayout;
  Line(out, report_name::kLayout, isLong ? "long" : "short");
  Line(out, report_name::kSignatureOffset, Hex(signatureOffset, 5));
  Line(out, report_name::kVersionTagOffset, Hex(signatureOffset + kSignatureSize, 5));
  Line(out, report_name::kAreaOffset, Hex(signatureOffset + kAreaDistance, 5));
  Line(out, report_name::kAreaSize, std::to_string(AreaSize()));
}

// Any word that is none of the modes counts as FFh.
std::string ModeText(uint16_t mode) {
  const VideoModeName* known = FindVideoMode(mode);
  return Hex(mode, 4) + " (" + (known != nullptr ? known->meaning : "unknown, the editor decides") +
         ")";
}

void SettingsSection(std::string& out) {
  Line(out, report_name::kVideoMode, ModeText(configArea.videoMode));
  Line(out, report_name::kSnowCheck, YesNo(configArea.snowCheck));
  const std::string_view path = TextOf(configArea.helpPath);
  Line(out, report_name::kHelpPath,
       Quoted(path) + (path.empty() ? " (current directory)" : "") +
           (configArea.helpPath[0] > kHelpPathCapacity
                ? " (length byte " + std::to_string(configArea.helpPath[0]) + ")"
                : ""));
  // The field whole, the bytes behind the path included, which the editor never reads but
  // which an exact copy of the area carries.
  Line(out, report_name::kHelpPathBytes, HexBytes(configArea.helpPath, sizeof configArea.helpPath));
  for (const NumericField& field : kNumericFields) {
    const uint16_t value = ValueOf(configArea, field);
    Line(out, field.name,
         std::to_string(value) + " (" + std::to_string(uint32_t{value} * field.unitBytes) +
             " bytes)");
  }
  Line(out, report_name::kResetColorsAtEnd, YesNo(configArea.resetColorsAtEnd));
  Line(out, report_name::kCtrlUpScan,
       Hex(configArea.ctrlUpScan, 2) + " (" + std::to_string(configArea.ctrlUpScan) + ")");
  Line(out, report_name::kCtrlDownScan,
       Hex(configArea.ctrlDownScan, 2) + " (" + std::to_string(configArea.ctrlDownScan) + ")");
}

// The bytes the utility carries through without a meaning, so that a diff shows them too.
void CarriedSection(std::string& out) {
  for (const CarriedField& field : kCarriedFields)
    Line(out, field.name, HexBytes(AreaBytes() + field.offset, field.size));
}

// What the colour screens call a set byte: its group and item ("Edit Screen, A Window
// Border"); the byte that no screen edits is carried through.
std::string ColorItemName(int position) {
  for (const ColorItemGroup& group : kColorItemGroups)
    for (std::size_t i = 0; i < group.count; ++i)
      if (group.items[i].position == position)
        return std::string(group.name) + ", " + group.items[i].name;
  return "carried through";
}

void ColorSection(std::string& out) {
  for (int set = kColorSetColor; set <= kColorSetMonochrome; ++set) {
    for (int position = 0; position < kColorSetSize; ++position) {
      const uint8_t attribute = ColorAt(set, position);
      Line(out, ColorSettingName(set, position),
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

// A key string's name, as the report writes it; a length byte above the field's room is
// read clamped to it.
std::string KeyText(std::span<const uint8_t> field) {
  return ReportKeyName(TextOf(field));
}

void CommandSection(std::string& out) {
  Line(out, report_name::kLayoutMarker,
       HexBytes(configArea.layoutMarker, sizeof configArea.layoutMarker));
  for (int command = 1; command <= kCommandCount; ++command) {
    const CommandKeyGroup& group = CommandGroup(command);
    const std::string name = CommandSettingName(command);
    std::string value = KeyText(group.keySlot);
    value += " (default ";
    value += KeyText(group.defaultKey);
    value += "; ";
    value += CommandName(command);
    value += ")";
    Line(out, name, value);
    // Both fields whole: the bytes behind each key's length too.
    Line(out, name + std::string(report_name::kBytesSuffix),
         HexBytes(group.keySlot, sizeof group.keySlot) + ", " +
             HexBytes(group.defaultKey, sizeof group.defaultKey));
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

void WriteOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int WriteReport() {
  CloseTargetFile();
  WriteOut(AreaReport());
  return StandardOutputStatus();
}

// The text conversion of a file that is no editor file of this version: one line that says
// so and why, then every byte as a hex dump of 16 bytes a line with the offset in front and
// the printable ASCII behind, so that a diff still shows where two such files differ.
int WriteHexDump(const std::string& hostPath, const StartupCheck& check) {
  pc::DosFile file;
  int hostError = 0;
  if (!pc::OpenHostFileForReading(hostPath, &file, &hostError)) return StartupRefusalStatus(check);
  std::string head = "# not a Quorvel " + ExpectedVersionText() + " editor file (" + check.message +
                     "); its bytes:\n";
  WriteOut(head);
  uint8_t bytes[16];
  uint32_t offset = 0;
  for (;;) {
    std::size_t got = 0;
    if (!pc::ReadBlock(file, bytes, sizeof bytes, &got, &hostError)) {
      pc::Close(file);
      std::fprintf(stderr, "%s\n", FatalErrorReport(hostError).c_str());
      return FatalExitStatus(hostError);
    }
    if (got == 0) break;
    char line[96];
    int used = std::snprintf(line, sizeof line, "%08X:", offset);
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      used += i < got ? std::snprintf(line + used, sizeof line - used, " %02X", bytes[i])
                      : std::snprintf(line + used, sizeof line - used, "   ");
    used += std::snprintf(line + used, sizeof line - used, "  ");
    for (std::size_t i = 0; i < got; ++i)
      line[used++] = bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
    line[used++] = '\n';
    WriteOut({line, static_cast<std::size_t>(used)});
    offset += static_cast<uint32_t>(got);
  }
  pc::Close(file);
  return StandardOutputStatus();
}

}  // namespace

int StandardOutputStatus() {
  // A failed write of the stream's own leaves its error flag set even where the flush that
  // follows has nothing left to write; errno is still the write's.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "cfgutil: standard output: %s\n", std::strerror(errno));
  return 1;
}

int StartupRefusalStatus(const StartupCheck& check) {
  std::fprintf(stderr, "%s\n", check.message.c_str());
  return check.outcome == StartupOutcome::kHostError ? FatalExitStatus(check.hostError) : 1;
}

std::string AreaReport() {
  std::string out;
  for (const Section& section : kSections)
    if (!section.longOnly || areaLayout == AreaLayout::LongLayout) section.write(out);
  return out;
}

int PrintReport(std::string_view typedName) {
  const StartupCheck check = CheckEditorFile(typedName, FileAccess::kReadOnly, Progress::kSilent);
  return check.Ready() ? WriteReport() : StartupRefusalStatus(check);
}

int PrintStandardInputReport() {
  const StartupCheck check = CheckStandardInput();
  return check.Ready() ? WriteReport() : StartupRefusalStatus(check);
}

int PrintTextConversion(const std::string& hostPath) {
  const StartupCheck check = CheckHostFile(hostPath);
  if (check.Ready()) return WriteReport();
  // A file that cannot be read at all is no file to show; any other is shown as bytes.
  if (check.outcome == StartupOutcome::kNotFound || check.outcome == StartupOutcome::kHostError)
    return StartupRefusalStatus(check);
  CloseTargetFile();
  return WriteHexDump(hostPath, check);
}

}  // namespace cfg
