// The report reader: each line is resolved to its setting in the table, read by the
// setting's value form, compared with the file's value and held to the setting's rule. The
// lines work on a copy of the area, which replaces the area only when every line was taken.
#include "cfgutil/report/report_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/report/settings.h"
#include "cfgutil/report/value_forms.h"

namespace cfg {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBytesSuffix = ".bytes";

// A line of the report once its name is known.
struct Given {
  int line;
  std::string_view value;
};

struct Work {
  ConfigArea area;         // the area as the lines change it
  const ConfigArea& file;  // the area as loaded
  bool isLong;
  std::vector<ReportRefusal> refusals;
  // The line that changed each command's key (by number from 1), and each scan code.
  std::array<int, kCommandCount + 1> keyLine{};
  int upScanLine = 0;
  int downScanLine = 0;
};

void Refuse(Work& work, int line, std::string rule) {
  work.refusals.push_back({line, std::move(rule)});
}

// The value part of a line as --print writes it for an area.
std::string PrintedValue(const ConfigArea& area, const SettingLine& line) {
  const std::string printed = line.setting->form->print(area, line);
  return std::string(WithoutNote(printed).value_or(printed));
}

std::string CommandLineName(int command) {
  return "command." + std::string(command < 10 ? "0" : "") + std::to_string(command);
}

bool IsCommandKey(const SettingLine& line) {
  return line.name.starts_with("command.");
}

// Notes which line changed a key or a scan code, for the checks of the whole area.
void NoteChange(Work& work, const SettingLine& line, int lineNumber) {
  if (IsCommandKey(line)) {
    const int n = line.number;
    if (TextOf(work.area.commandKeys[n - 1].keySlot) !=
        TextOf(work.file.commandKeys[n - 1].keySlot))
      work.keyLine[n] = lineNumber;
  } else if (line.name == "ctrlUpScan") {
    work.upScanLine = lineNumber;
  } else if (line.name == "ctrlDownScan") {
    work.downScanLine = lineNumber;
  }
}

// One line. twinLine is the line of the setting's whole field (helpPath.bytes beside
// helpPath, command.05.bytes beside command.05), 0 when the report gives none: that line
// was applied first, and a setting line as the file has it leaves the field to it.
void ApplyLine(Work& work, const SettingLine& line, const Given& given, int twinLine) {
  const Setting& setting = *line.setting;
  if (!InThisLayout(line))
    return Refuse(work, given.line,
                  std::string("the short layout holds no ") +
                      (IsCommandKey(line) ? "command keys" : "layout marker"));
  const std::optional<std::string_view> value = WithoutNote(given.value);
  if (!value)
    return Refuse(work, given.line,
                  "a note is \" (...)\" closing the line; nothing may follow it, and it ends in "
                  "\")\"");
  if (value->empty())
    return Refuse(work, given.line, std::string("no value given: write ") + setting.form->example);
  // The file's own value as printed is no change, even where a name stands for more than
  // one key string; so is the value the whole field's line made.
  if (*value == PrintedValue(work.file, line) || *value == PrintedValue(work.area, line)) return;
  const Reading reading = setting.form->read(*value, line);
  if (!reading.refusal.empty()) return Refuse(work, given.line, reading.refusal);
  const std::string loaded = HeldValue(work.file, line);
  const std::string now = HeldValue(work.area, line);
  if (reading.value == loaded || reading.value == now) return;
  if (twinLine != 0 && now != loaded)
    return Refuse(work, given.line,
                  line.name + " and " + line.name + std::string(kBytesSuffix) + " (line " +
                      std::to_string(twinLine) + ") were both changed, to different values");
  if (setting.use == Use::kLongApplied && !work.isLong)
    return Refuse(work, given.line,
                  "the short layout has no help directory setting: " + line.name + " stays " +
                      PrintedValue(work.file, line));
  if (setting.refuse != nullptr) {
    std::string rule = setting.refuse(reading.value, line, work.file);
    if (!rule.empty()) return Refuse(work, given.line, std::move(rule));
  }
  if (setting.use == Use::kChecked)
    return Refuse(work, given.line, line.name + " describes the file and is not changed");
  StoreValueOf(work.area, line, reading.value);
  NoteChange(work, line, given.line);
}

// The checks of the area the whole report makes, on the settings the report changed: the
// scan codes differ, and no two commands share a key (a share the file had already, of
// commands the report leaves alone, is the file's own business).
void CheckWhole(Work& work) {
  const int scanLine = std::max(work.upScanLine, work.downScanLine);
  if (scanLine != 0 && work.area.ctrlUpScan == work.area.ctrlDownScan)
    Refuse(work, scanLine,
           "ctrlUpScan and ctrlDownScan cannot be the same code: give one of them another, as "
           "ctrlUpScan = 0x48 and ctrlDownScan = 0x50");
  for (int a = 1; a <= kCommandCount; ++a) {
    if (work.keyLine[a] == 0) continue;
    const std::string_view key = TextOf(work.area.commandKeys[a - 1].keySlot);
    for (int b = 1; b <= kCommandCount; ++b) {
      if (b == a || key != TextOf(work.area.commandKeys[b - 1].keySlot)) continue;
      Refuse(work, work.keyLine[a],
             CommandLineName(a) + " and " + CommandLineName(b) + " would share the key " +
                 ReportKeyName(key) + ": give " + CommandLineName(a) +
                 " a key that no other command has");
      break;
    }
  }
}

}  // namespace

std::vector<std::string> ReportLines(std::string_view text) {
  std::vector<std::string> lines;
  // Editors that save UTF-8 may put a byte order mark in front, as they may end lines in CR LF.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool EndsInsideALine(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return !text.empty() && !text.ends_with('\n');
}

std::vector<ReportRefusal> ApplyReportLines(const std::vector<std::string>& lines,
                                            bool lastLineCut) {
  Work work{configArea, configArea, areaLayout == AreaLayout::LongLayout, {}};
  // Each setting once, then in the table's order, the whole fields before the settings
  // that change a part of one.
  std::map<const SettingLine*, Given> given;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    if (lastLineCut && i + 1 == lines.size()) {
      Refuse(work, number,
             "the report ends inside this line, which has no line end: a cut report? (--print "
             "ends every line)");
      continue;
    }
    const std::string_view line = Trimmed(lines[i]);
    if (line.empty() || line.starts_with("#")) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      Refuse(work, number, "a line is name = value");
      continue;
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    const SettingLine* setting = FindSettingLine(name);
    if (setting == nullptr) {
      Refuse(
          work, number,
          "no setting is named " + Quoted(name) + " (the names are those cfgutil --print writes)");
      continue;
    }
    const auto [place, fresh] = given.try_emplace(setting, Given{number, line.substr(equals + 1)});
    if (!fresh)
      Refuse(work, number,
             std::string(name) + " is given twice (first on line " +
                 std::to_string(place->second.line) + ")");
  }
  for (const bool wholeFields : {true, false}) {
    for (const auto& [setting, value] : given) {
      if (setting->setting->wholeField != wholeFields) continue;
      int twinLine = 0;
      if (!wholeFields)
        if (const SettingLine* twin = FindSettingLine(setting->name + std::string(kBytesSuffix)))
          if (const auto found = given.find(twin); found != given.end())
            twinLine = found->second.line;
      ApplyLine(work, *setting, value, twinLine);
    }
  }
  if (work.refusals.empty()) CheckWhole(work);
  if (work.refusals.empty()) configArea = work.area;
  std::stable_sort(work.refusals.begin(), work.refusals.end(),
                   [](const ReportRefusal& a, const ReportRefusal& b) { return a.line < b.line; });
  return work.refusals;
}

}  // namespace cfg
