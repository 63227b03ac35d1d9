// The report reader: each line is resolved to the field it names, read in the value forms
// of report_values.h, and held to the rule of the screen that edits the field, through that
// screen's own functions. The lines work on a copy of the area, which replaces the area
// only when every line was taken.
#include "cfgutil/core/report_reader.h"

#include <algorithm>
#include <compare>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <span>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/numeric_fields.h"
#include "cfgutil/colors/color_picker.h"
#include "cfgutil/core/report_values.h"
#include "cfgutil/keys/capture_key.h"
#include "cfgutil/keys/key_name.h"
#include "cfgutil/options/help_directory.h"
#include "cfgutil/options/keyboard_customize.h"
#include "cfgutil/options/screen_mode.h"
#include "platform/files/dos_file.h"
#include "platform/text/host_text.h"

namespace cfg {
namespace {

enum class Kind {
  kLayout,
  kSignatureOffset,
  kVersionTagOffset,
  kAreaOffset,
  kAreaSize,
  kLayoutMarker,
  kVideoMode,
  kSnowCheck,
  kHelpPath,
  kHelpPathBytes,
  kNumeric,
  kResetColors,
  kCtrlUpScan,
  kCtrlDownScan,
  kCarried,
  kColor,
  kCommand,
  kCommandBytes,
};

struct FixedName {
  std::string_view name;
  Kind kind;
  int index = 0;
};
constexpr FixedName kFixedNames[] = {
    {report_name::kLayout, Kind::kLayout},
    {report_name::kSignatureOffset, Kind::kSignatureOffset},
    {report_name::kVersionTagOffset, Kind::kVersionTagOffset},
    {report_name::kAreaOffset, Kind::kAreaOffset},
    {report_name::kAreaSize, Kind::kAreaSize},
    {report_name::kLayoutMarker, Kind::kLayoutMarker},
    {report_name::kVideoMode, Kind::kVideoMode},
    {report_name::kSnowCheck, Kind::kSnowCheck},
    {report_name::kHelpPath, Kind::kHelpPath},
    {report_name::kHelpPathBytes, Kind::kHelpPathBytes},
    {report_name::kResetColorsAtEnd, Kind::kResetColors},
    {report_name::kCtrlUpScan, Kind::kCtrlUpScan},
    {report_name::kCtrlDownScan, Kind::kCtrlDownScan},
};

// What a name stands for: its kind and, for the numbered ones, which field (a numeric
// field, a carried field, a colour set 1..3, a command 1..65) and which colour position.
struct Target {
  Kind kind;
  int index = 0;
  int position = 0;
  auto operator<=>(const Target&) const = default;
};

std::optional<int> TwoDigits(std::string_view text, int lowest, int highest) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
    return std::nullopt;
  const int n = (text[0] - '0') * 10 + (text[1] - '0');
  if (n < lowest || n > highest) return std::nullopt;
  return n;
}

std::optional<Target> Resolve(std::string_view name) {
  for (const FixedName& fixed : kFixedNames)
    if (fixed.name == name) return Target{fixed.kind, fixed.index};
  for (int i = 0; i < static_cast<int>(std::size(kNumericFields)); ++i)
    if (name == kNumericFields[i].name) return Target{Kind::kNumeric, i};
  for (int i = 0; i < static_cast<int>(std::size(kCarriedFields)); ++i)
    if (name == kCarriedFields[i].name) return Target{Kind::kCarried, i};
  if (name.starts_with(report_name::kColorSetPrefix)) {
    name.remove_prefix(report_name::kColorSetPrefix.size());
    for (int set = 1; set <= 3; ++set) {
      const std::string_view key = kColorSetKeys[set - 1];
      if (name.size() != key.size() + 3 || !name.starts_with(key) || name[key.size()] != '.')
        continue;
      if (const auto position = TwoDigits(name.substr(key.size() + 1), 0, kColorSetSize - 1))
        return Target{Kind::kColor, set, *position};
    }
    return std::nullopt;
  }
  if (name.starts_with(report_name::kCommandPrefix)) {
    name.remove_prefix(report_name::kCommandPrefix.size());
    const bool bytes = name.ends_with(report_name::kBytesSuffix);
    if (bytes) name.remove_suffix(report_name::kBytesSuffix.size());
    if (const auto command = TwoDigits(name, 1, kCommandCount))
      return Target{bytes ? Kind::kCommandBytes : Kind::kCommand, *command};
  }
  return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The value without a trailing note: everything from the first " (" on.
std::string_view WithoutNote(std::string_view value) {
  const std::size_t note = value.find(" (");
  return Trimmed(note == std::string_view::npos ? value : value.substr(0, note));
}

// The key strings that each name stands for, found by naming every plain byte and every
// extended code as the report names them, through the commands screen's own KeyName.
const std::map<std::string, std::vector<std::string>>& KeyPieces() {
  static const std::map<std::string, std::vector<std::string>> pieces = [] {
    std::map<std::string, std::vector<std::string>> map;
    for (int byte = 1; byte <= 0xFF; ++byte) {
      const std::string key(1, static_cast<char>(byte));
      map[ReportKeyName(key)].push_back(key);
    }
    for (int code = 0; code <= 0xFF; ++code) {
      const std::string key{'\0', static_cast<char>(code)};
      map[ReportKeyName(key)].push_back(key);
    }
    return map;
  }();
  return pieces;
}

struct Work {
  ConfigArea area;          // the area as the lines change it
  const ConfigArea& file;   // the area as loaded
  bool isLong;
  std::vector<ReportRefusal> refusals;
  int line = 0;             // the line being worked
  int commandLine = 0;      // the line of the last command key that changed
  int scanLine = 0;         // the line of the last scan code that changed
  // The line of the whole field's bytes (helpPath.bytes, command.NN.bytes) when the report
  // gives them as well as the setting being worked; 0 when it does not.
  int wholeLine = 0;
};

// Records the refusal of the line being worked; false, for the caller to return.
bool Refuse(Work& work, std::string rule) {
  work.refusals.push_back({work.line, std::move(rule)});
  return false;
}

// A setting whose whole field's bytes the report gives too (a whole --print report edited in
// one place): a setting line as the file has it leaves the field to the bytes line, and two
// lines that were both edited must agree. True when the line is done with.
bool LeftToTheBytesLine(Work& work, bool lineAsLoaded, bool bytesChangedIt,
                        const std::string& name, bool* refused) {
  *refused = false;
  if (work.wholeLine == 0) return false;
  if (lineAsLoaded) return true;
  if (!bytesChangedIt) return false;
  *refused = true;
  return Refuse(work, name + " and " + name + std::string(report_name::kBytesSuffix) +
                          " (line " + std::to_string(work.wholeLine) +
                          ") were both changed, to different values");
}

uint8_t* Bytes(ConfigArea& area) {
  return reinterpret_cast<uint8_t*>(&area);
}

// --- Keys -----------------------------------------------------------------------------

std::string KeyBytesText(const std::string& keys) {
  return HexBytes(reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
}

// "none", the bytes form "bytes 02 00 1E" (the KeySlot's length byte, then its keys), or
// key names as the commands screen shows them: "<CtrlK><F5>", "!".
bool ReadKeys(Work& work, std::string_view value, int command, std::string* keys) {
  keys->clear();
  if (value == "none") return true;
  constexpr std::string_view kBytesForm = "bytes ";
  if (value.starts_with(kBytesForm)) {
    const std::string_view digits = Trimmed(value.substr(kBytesForm.size()));
    const std::size_t count = (digits.size() + 1) / 3;
    const auto bytes = ReadHexBytes(digits, count);
    if (!bytes || bytes->empty() || (*bytes)[0] != bytes->size() - 1)
      return Refuse(work, "\"bytes\" takes the key's length byte and then that many bytes in "
                          "hex, as in bytes 02 00 85");
    keys->assign(bytes->begin() + 1, bytes->end());
    return true;
  }
  const auto& pieces = KeyPieces();
  std::size_t at = 0;
  while (at < value.size()) {
    const std::map<std::string, std::vector<std::string>>::value_type* found = nullptr;
    for (const auto& entry : pieces)
      if (value.substr(at).starts_with(entry.first) &&
          (found == nullptr || entry.first.size() > found->first.size()))
        found = &entry;
    if (found == nullptr) return Refuse(work, "no key is named so");
    if (found->second.size() > 1) {
      std::string codes;
      constexpr std::size_t kCodesShown = 4;
      for (std::size_t i = 0; i < found->second.size() && i < kCodesShown; ++i)
        codes += (i == 0 ? "" : ", ") + KeyBytesText(found->second[i]);
      if (found->second.size() > kCodesShown) codes += ", ...";
      const std::string one = *keys + found->second.front();
      return Refuse(work, found->first + " stands for more than one code (" + codes +
                       "); give the bytes instead, as in " + CommandSettingName(command) + " = bytes " +
                       Hex(static_cast<unsigned>(one.size()), 2).substr(2) + " " +
                       KeyBytesText(one));
    }
    *keys += found->second.front();
    at += found->first.size();
  }
  return true;
}

// A command's key changed from the file's must be one the capture makes.
bool CheckCapturable(Work& work, std::string_view keys) {
  if (!CaptureCanMake(keys))
    return Refuse(work, "the capture takes no such key: at most 4 bytes (an extended key takes "
                        "2), and no letter, digit, Esc, Enter or Backspace");
  work.commandLine = work.line;
  return true;
}

bool RequireLong(Work& work, const char* what) {
  return work.isLong || Refuse(work, std::string("the short layout holds no ") + what);
}

// --- The help path ------------------------------------------------------------------------

// A path the Help Directory screen can store: typed characters only, worked as the screen
// works a typed line ("." or nothing for the current directory).
bool WorkedHelpPath(Work& work, std::string_view text, std::string* path) {
  for (unsigned char c : text)
    if (c < 0x20) return Refuse(work, "the Help Directory line takes no control characters");
  path->clear();
  if (text.empty() || text == ".") return true;
  if (WorkHelpLine(text, path) == HelpLine::kTooLong)
    return Refuse(work, "the help path takes at most 64 characters, a closing \"\\\" included");
  return true;
}

// A path typed on the Help Directory screen comes through the PC's keyboard in code page
// 437; the report's text is the host's UTF-8, so each of its letters becomes the PC's letter
// as the keyboard would type it ("é" 82h), and a character the PC has no letter for (a CJK
// one) could never have been typed. Bytes given as escapes ("\x82") are taken as they are.
bool TypedOnThePc(Work& work, std::string_view raw, std::string* typed) {
  *typed = pc::HostTextToPc(raw);
  if (std::count(typed->begin(), typed->end(), '?') != std::count(raw.begin(), raw.end(), '?'))
    return Refuse(work, "the Help Directory line takes only characters that the PC has "
                        "(a byte of its own as \\xNN in quotes)");
  return true;
}

bool ApplyHelpPath(Work& work, std::string_view hostText) {
  if (WithoutNote(hostText).empty())
    return Refuse(work, "no path given: \".\" or \"\" is the current directory");
  std::string typed;
  if (!TypedOnThePc(work, hostText, &typed)) return false;
  const std::string_view raw = typed;
  std::string_view rest;
  std::string text;
  if (raw.starts_with("\"")) {
    const auto quoted = ReadQuoted(raw, &rest);
    if (!quoted || !(Trimmed(rest).empty() || Trimmed(rest).starts_with("(")))
      return Refuse(work, "a quoted path must end in a quote, escaped as --print escapes it");
    text = *quoted;
  } else {
    text = std::string(WithoutNote(raw));
  }
  const std::span<uint8_t> field = work.area.helpPath;
  if (text == TextOf(field)) return true;
  const std::string_view loaded = TextOf(work.file.helpPath);
  bool refused = false;
  if (LeftToTheBytesLine(work, text == loaded, TextOf(field) != loaded,
                         report_name::kHelpPath, &refused))
    return !refused;
  std::string path;
  if (!WorkedHelpPath(work, text, &path)) return false;
  if (path == TextOf(field)) return true;
  if (!RequireLong(work, "help directory setting")) return false;
  StoreHelpPath(field, path);
  return true;
}

bool ApplyHelpPathBytes(Work& work, std::string_view value) {
  const auto bytes = ReadHexBytes(value, sizeof ConfigArea::helpPath);
  if (!bytes) return Refuse(work, "the help path field is 65 bytes in hex");
  const std::span<const uint8_t> field(*bytes);
  const std::span<const uint8_t> loaded = work.file.helpPath;
  if (field[0] != loaded[0] || TextOf(field) != TextOf(loaded)) {
    std::string path;
    if (!WorkedHelpPath(work, TextOf(field), &path)) return false;
    if (field[0] > kHelpPathCapacity || path != TextOf(field))
      return Refuse(work, "the path in these bytes is none the Help Directory screen stores");
    if (!RequireLong(work, "help directory setting")) return false;
  }
  std::memcpy(work.area.helpPath, bytes->data(), bytes->size());
  return true;
}

// --- One line -------------------------------------------------------------------------------

// A command's two fields whole: the factory key must stay the file's (the bytes behind its
// length may change), and a key that changes must be one the capture makes.
bool ApplyCommandBytes(Work& work, int command, std::string_view value) {
  if (!RequireLong(work, "command keys")) return false;
  const std::size_t comma = value.find(',');
  const auto slot = ReadHexBytes(Trimmed(value.substr(0, comma)), sizeof(CommandKeyGroup::keySlot));
  const auto factory =
      comma == std::string_view::npos
          ? std::nullopt
          : ReadHexBytes(Trimmed(value.substr(comma + 1)), sizeof(CommandKeyGroup::defaultKey));
  if (!slot || !factory)
    return Refuse(work, "a command's bytes are its key field (5 bytes), a comma, and its "
                        "factory key field (3 bytes), in hex");
  CommandKeyGroup& group = work.area.commandKeys[command - 1];
  const CommandKeyGroup& loaded = work.file.commandKeys[command - 1];
  const std::span<const uint8_t> newFactory(*factory);
  if (newFactory[0] != loaded.defaultKey[0] || TextOf(newFactory) != TextOf(loaded.defaultKey))
    return Refuse(work, "the factory key is the file's own and never changes: " +
                            HexBytes(loaded.defaultKey, sizeof loaded.defaultKey) +
                            " (the bytes behind its length may)");
  const std::span<const uint8_t> newSlot(*slot);
  if (newSlot[0] != loaded.keySlot[0] || TextOf(newSlot) != TextOf(loaded.keySlot)) {
    if (newSlot[0] > kKeySlotCapacity) return Refuse(work, "a key's length byte is 0 to 4");
    if (!CheckCapturable(work, TextOf(newSlot))) return false;
  }
  std::memcpy(group.keySlot, slot->data(), slot->size());
  std::memcpy(group.defaultKey, factory->data(), factory->size());
  return true;
}

bool Number(Work& work, std::string_view value, uint32_t maximum, uint32_t* number) {
  const auto read = ReadNumber(value, maximum);
  if (!read) return Refuse(work, "a number is decimal or 0x hex, at most " + std::to_string(maximum));
  *number = *read;
  return true;
}

bool CheckFact(Work& work, std::string_view value, uint32_t fact, const char* what) {
  uint32_t number = 0;
  if (!Number(work, value, 0xFFFFFFFF, &number)) return false;
  return number == fact || Refuse(work, std::string("the file's ") + what + " is " + Hex(fact, 5));
}

bool ApplyLine(Work& work, const Target& target, std::string_view raw) {
  const std::string_view value = WithoutNote(raw);
  ConfigArea& area = work.area;
  uint32_t number = 0;
  switch (target.kind) {
    case Kind::kLayout:
      return value == (work.isLong ? "long" : "short") ||
             Refuse(work, std::string("the file has the ") + (work.isLong ? "long" : "short") +
                              " layout");
    case Kind::kSignatureOffset:
      return CheckFact(work, value, signatureOffset, "signature");
    case Kind::kVersionTagOffset:
      return CheckFact(work, value, signatureOffset + kSignatureSize, "version tag");
    case Kind::kAreaOffset:
      return CheckFact(work, value, signatureOffset + kAreaDistance, "area");
    case Kind::kAreaSize:
      if (!Number(work, value, 0xFFFF, &number)) return false;
      return number == static_cast<uint32_t>(AreaSize()) ||
             Refuse(work, "the file's area is " + std::to_string(AreaSize()) + " bytes");
    case Kind::kLayoutMarker: {
      if (!RequireLong(work, "layout marker")) return false;
      const auto bytes = ReadHexBytes(value, sizeof area.layoutMarker);
      return (bytes && std::memcmp(bytes->data(), work.file.layoutMarker, bytes->size()) == 0) ||
             Refuse(work, "the file's marker is " +
                              HexBytes(work.file.layoutMarker, sizeof area.layoutMarker));
    }
    case Kind::kVideoMode: {
      if (!Number(work, value, 0xFFFF, &number)) return false;
      const auto mode = static_cast<uint16_t>(number);
      if (mode != work.file.videoMode && NormalisedVideoMode(mode) != mode)
        return Refuse(work, "the Screen mode menu offers 0x00FF (default), 2, 3 and 7");
      area.videoMode = mode;
      return true;
    }
    case Kind::kSnowCheck:
    case Kind::kResetColors: {
      uint8_t ConfigArea::*const byte = target.kind == Kind::kSnowCheck
                                            ? &ConfigArea::snowCheck
                                            : &ConfigArea::resetColorsAtEnd;
      std::optional<uint8_t> flag = ReadFlag(value);
      // A hand-patched byte other than 0 and 1 stays as the file holds it.
      const uint8_t loaded = work.file.*byte;
      if (!flag && ReadNumber(value, 0xFF) == std::optional<uint32_t>(loaded)) flag = loaded;
      if (!flag) return Refuse(work, "a flag is yes or no, 1 or 0");
      area.*byte = *flag;
      return true;
    }
    case Kind::kHelpPath:
      return ApplyHelpPath(work, raw);
    case Kind::kHelpPathBytes:
      return ApplyHelpPathBytes(work, value);
    case Kind::kNumeric: {
      const NumericField& field = kNumericFields[target.index];
      if (!Number(work, value, 0xFFFF, &number)) return false;
      auto stored = static_cast<uint16_t>(number);
      if (stored != ValueOf(work.file, field)) {
        if (!InRange(field, number))
          return Refuse(work, std::string("the Memory usage screen takes ") + field.name +
                                  " of " + std::to_string(field.minimum) + " to " +
                                  std::to_string(field.maximum));
        stored = RoundUpToStep(field, stored);
      }
      StoreValue(area, field, stored);
      return true;
    }
    case Kind::kCtrlUpScan:
    case Kind::kCtrlDownScan: {
      if (!Number(work, value, 0xFF, &number)) return false;
      const auto code = static_cast<uint8_t>(number);
      uint8_t ConfigArea::*const byte =
          target.kind == Kind::kCtrlUpScan ? &ConfigArea::ctrlUpScan : &ConfigArea::ctrlDownScan;
      if (code != work.file.*byte) {
        if (!CanLearnScanCode(code))
          return Refuse(work, "Keyboard customize learns make codes 0x01 to 0x7F, no shift key's");
        work.scanLine = work.line;
      }
      area.*byte = code;
      return true;
    }
    case Kind::kCarried: {
      const CarriedField& field = kCarriedFields[target.index];
      const auto bytes = ReadHexBytes(value, field.size);
      if (!bytes)
        return Refuse(work, std::string(field.name) + " is " + std::to_string(field.size) +
                                " bytes in hex");
      std::memcpy(Bytes(area) + field.offset, bytes->data(), field.size);
      return true;
    }
    case Kind::kColor: {
      const auto attribute = ReadAttribute(value);
      if (!attribute)
        return Refuse(work, "a colour is a byte (0x4F) or named as --print names it "
                            "(white on red, blinking)");
      const uint8_t loaded = work.file.colorSets[target.index - 1][target.position];
      if (target.position != kCarriedColorPosition && !PickerCanMake(loaded, *attribute))
        return Refuse(work, "the colour picker blinks only a colour that blinked, on its "
                            "background");
      area.colorSets[target.index - 1][target.position] = *attribute;
      return true;
    }
    case Kind::kCommand: {
      if (!RequireLong(work, "command keys")) return false;
      if (value.empty()) return Refuse(work, "no key given: none is no key");
      const std::span<uint8_t> slot = area.commandKeys[target.index - 1].keySlot;
      // The name the slot has is no change, even where the name stands for several codes.
      if (value == ReportKeyName(TextOf(slot)))
        return true;
      const std::string_view loaded = TextOf(work.file.commandKeys[target.index - 1].keySlot);
      bool refused = false;
      if (LeftToTheBytesLine(work, value == ReportKeyName(loaded), TextOf(slot) != loaded,
                             CommandSettingName(target.index), &refused))
        return !refused;
      std::string keys;
      if (!ReadKeys(work, value, target.index, &keys)) return false;
      if (keys == TextOf(slot)) return true;
      if (!CheckCapturable(work, keys)) return false;
      StoreText(slot, keys);
      return true;
    }
    case Kind::kCommandBytes:
      return ApplyCommandBytes(work, target.index, value);
  }
  return false;
}

// The checks of the whole table that the screens make on leaving: no two commands share a
// key once one was changed, and the two scan codes differ once one was learnt.
void CheckWhole(Work& work) {
  if (work.scanLine != 0 && work.area.ctrlUpScan == work.area.ctrlDownScan)
    work.refusals.push_back({work.scanLine, "ctrlUpScan and ctrlDownScan cannot be the same"});
  if (work.commandLine == 0) return;
  for (int a = 1; a <= kCommandCount; ++a) {
    for (int b = a + 1; b <= kCommandCount; ++b) {
      const std::string_view keyA = TextOf(work.area.commandKeys[a - 1].keySlot);
      if (keyA != TextOf(work.area.commandKeys[b - 1].keySlot)) continue;
      const std::string text = CommandSettingName(a) + " and " + CommandSettingName(b) +
                               " would share the key " + ReportKeyName(keyA);
      work.refusals.push_back(
          {work.commandLine,
           text + " (the commands screen keeps no table with duplicate values)"});
      return;
    }
  }
}

}  // namespace

std::vector<std::string> ReportLines(std::string_view text) {
  std::vector<std::string> lines;
  // Editors that save UTF-8 may put a byte order mark in front, as they may end lines in CR LF.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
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

std::vector<ReportRefusal> ApplyReportLines(const std::vector<std::string>& lines) {
  Work work{configArea, configArea, areaLayout == AreaLayout::LongLayout, {}};
  struct Given {
    int line;
    std::string_view value;
  };
  // Each field once, then in a fixed order: the whole-field bytes before the settings that
  // change part of the same field.
  std::map<Target, Given> given;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    work.line = static_cast<int>(i + 1);
    const std::string_view line = Trimmed(lines[i]);
    if (line.empty() || line.starts_with("#")) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      work.refusals.push_back({work.line, "a line is name = value"});
      continue;
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    const auto target = Resolve(name);
    if (!target) {
      work.refusals.push_back(
          {work.line, "no setting is named " + Quoted(name) +
                          " (the names are those cfgutil --print writes)"});
      continue;
    }
    const auto [place, fresh] = given.try_emplace(*target, Given{work.line, Trimmed(line.substr(equals + 1))});
    if (!fresh)
      work.refusals.push_back({work.line, std::string(name) + " is given twice (first on line " +
                                              std::to_string(place->second.line) + ")"});
  }
  for (const bool wholeFields : {true, false}) {
    for (const auto& [target, value] : given) {
      const bool whole = target.kind == Kind::kHelpPathBytes || target.kind == Kind::kCommandBytes;
      if (whole != wholeFields) continue;
      work.line = value.line;
      work.wholeLine = 0;
      if (target.kind == Kind::kCommand || target.kind == Kind::kHelpPath) {
        const auto bytesLine = given.find(
            {target.kind == Kind::kCommand ? Kind::kCommandBytes : Kind::kHelpPathBytes,
             target.index});
        if (bytesLine != given.end()) work.wholeLine = bytesLine->second.line;
      }
      ApplyLine(work, target, value.value);
    }
  }
  if (work.refusals.empty()) CheckWhole(work);
  if (work.refusals.empty()) configArea = work.area;
  std::sort(work.refusals.begin(), work.refusals.end(),
            [](const ReportRefusal& a, const ReportRefusal& b) { return a.line < b.line; });
  return work.refusals;
}

}  // namespace cfg
