// The report reader: each line is resolved to the field it names, read in the value forms
// of report_values.h, and held to the rule of the screen that edits the field, through that
// screen's own functions. The lines work on a copy of the area, which replaces the area
// only when every line was taken.
#include "cfgutil/core/report_reader.h"

#include <algorithm>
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
    {"layout", Kind::kLayout},
    {"signatureOffset", Kind::kSignatureOffset},
    {"versionTagOffset", Kind::kVersionTagOffset},
    {"areaOffset", Kind::kAreaOffset},
    {"areaSize", Kind::kAreaSize},
    {"layoutMarker", Kind::kLayoutMarker},
    {"videoMode", Kind::kVideoMode},
    {"snowCheck", Kind::kSnowCheck},
    {"helpPath", Kind::kHelpPath},
    {"helpPath.bytes", Kind::kHelpPathBytes},
    {"resetColorsAtEnd", Kind::kResetColors},
    {"ctrlUpScan", Kind::kCtrlUpScan},
    {"ctrlDownScan", Kind::kCtrlDownScan},
};

// What a name stands for: its kind and, for the numbered ones, which field (a numeric
// field, a carried field, a colour set 1..3, a command 1..65) and which colour position.
struct Target {
  Kind kind;
  int index = 0;
  int position = 0;
  bool operator<(const Target& other) const {
    if (kind != other.kind) return kind < other.kind;
    if (index != other.index) return index < other.index;
    return position < other.position;
  }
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
  constexpr std::string_view kColorPrefix = "colorSet.";
  if (name.starts_with(kColorPrefix)) {
    name.remove_prefix(kColorPrefix.size());
    for (int set = 1; set <= 3; ++set) {
      const std::string_view key = kColorSetKeys[set - 1];
      if (name.size() != key.size() + 3 || !name.starts_with(key) || name[key.size()] != '.')
        continue;
      if (const auto position = TwoDigits(name.substr(key.size() + 1), 0, kColorSetSize - 1))
        return Target{Kind::kColor, set, *position};
    }
    return std::nullopt;
  }
  constexpr std::string_view kCommandPrefix = "command.";
  if (name.starts_with(kCommandPrefix)) {
    name.remove_prefix(kCommandPrefix.size());
    constexpr std::string_view kBytesSuffix = ".bytes";
    const bool bytes = name.ends_with(kBytesSuffix);
    if (bytes) name.remove_suffix(kBytesSuffix.size());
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

// The key strings the commands screen names by each name, found by naming every plain byte
// and every extended code with the screen's own KeyName.
const std::map<std::string, std::vector<std::string>>& KeyPieces() {
  static const std::map<std::string, std::vector<std::string>> pieces = [] {
    std::map<std::string, std::vector<std::string>> map;
    for (int byte = 1; byte <= 0xFF; ++byte) {
      const std::string key(1, static_cast<char>(byte));
      map[KeyName(key)].push_back(key);
    }
    for (int code = 0; code <= 0xFF; ++code) {
      const std::string key{'\0', static_cast<char>(code)};
      map[KeyName(key)].push_back(key);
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
};

class Refused {};  // no value: the line's refusal is already recorded

[[noreturn]] void Refuse(Work& work, std::string rule) {
  work.refusals.push_back({work.line, std::move(rule)});
  throw Refused{};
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
std::string ReadKeys(Work& work, std::string_view value, int command) {
  if (value == "none") return {};
  constexpr std::string_view kBytesForm = "bytes ";
  if (value.starts_with(kBytesForm)) {
    const std::string_view digits = Trimmed(value.substr(kBytesForm.size()));
    const std::size_t count = (digits.size() + 1) / 3;
    const auto bytes = ReadHexBytes(digits, count);
    if (!bytes || bytes->empty() || (*bytes)[0] != bytes->size() - 1)
      Refuse(work, "\"bytes\" takes the key's length byte and then that many bytes in hex, "
                   "as in bytes 02 00 85");
    return std::string(bytes->begin() + 1, bytes->end());
  }
  const auto& pieces = KeyPieces();
  std::string keys;
  std::size_t at = 0;
  while (at < value.size()) {
    const std::map<std::string, std::vector<std::string>>::value_type* found = nullptr;
    for (const auto& entry : pieces)
      if (value.substr(at).starts_with(entry.first) &&
          (found == nullptr || entry.first.size() > found->first.size()))
        found = &entry;
    if (found == nullptr) Refuse(work, "no key is named so");
    if (found->second.size() > 1) {
      std::string codes;
      constexpr std::size_t kCodesShown = 4;
      for (std::size_t i = 0; i < found->second.size() && i < kCodesShown; ++i)
        codes += (i == 0 ? "" : ", ") + KeyBytesText(found->second[i]);
      if (found->second.size() > kCodesShown) codes += ", ...";
      char example[16];
      std::snprintf(example, sizeof example, "command.%02d", command);
      const std::string one = keys + found->second.front();
      Refuse(work, found->first + " stands for more than one code (" + codes +
                       "); give the bytes instead, as in " + example + " = bytes " +
                       Hex(static_cast<unsigned>(one.size()), 2).substr(2) + " " +
                       KeyBytesText(one));
    }
    keys += found->second.front();
    at += found->first.size();
  }
  return keys;
}

// A command's key changed from the file's must be one the capture makes.
void CheckCapturable(Work& work, std::string_view keys) {
  if (!CaptureCanMake(keys))
    Refuse(work, "the capture takes no such key: at most 4 bytes (an extended key takes 2), "
                 "and no letter, digit, Esc, Enter or Backspace");
  work.commandLine = work.line;
}

void RequireLong(Work& work, const char* what) {
  if (!work.isLong) Refuse(work, std::string("the short layout holds no ") + what);
}

// --- The help path ------------------------------------------------------------------------

// A path the Help Directory screen can store: typed characters only, worked as the screen
// works a typed line ("." or nothing for the current directory).
std::string WorkedHelpPath(Work& work, std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20) Refuse(work, "the Help Directory line takes no control characters");
  if (text.empty() || text == ".") return {};
  std::string path;
  if (WorkHelpLine(text, &path) == HelpLine::kTooLong)
    Refuse(work, "the help path takes at most 64 characters, a closing \"\\\" included");
  return path;
}

void ApplyHelpPath(Work& work, std::string_view raw) {
  std::string_view rest;
  std::string text;
  if (raw.starts_with("\"")) {
    const auto quoted = ReadQuoted(raw, &rest);
    if (!quoted || !(Trimmed(rest).empty() || Trimmed(rest).starts_with("(")))
      Refuse(work, "a quoted path must end in a quote, escaped as --print escapes it");
    text = *quoted;
  } else {
    text = std::string(WithoutNote(raw));
  }
  const std::span<uint8_t> field = work.area.helpPath;
  if (text == TextOf(field)) return;
  const std::string path = WorkedHelpPath(work, text);
  if (path == TextOf(field)) return;
  RequireLong(work, "help directory setting");
  StoreHelpPath(field, path);
}

void ApplyHelpPathBytes(Work& work, std::string_view value) {
  const auto bytes = ReadHexBytes(value, sizeof ConfigArea::helpPath);
  if (!bytes) Refuse(work, "the help path field is 65 bytes in hex");
  const std::span<const uint8_t> field(*bytes);
  const std::span<const uint8_t> loaded = work.file.helpPath;
  if (field[0] != loaded[0] || TextOf(field) != TextOf(loaded)) {
    const std::string path = WorkedHelpPath(work, TextOf(field));
    if (field[0] > kHelpPathCapacity || path != TextOf(field))
      Refuse(work, "the path in these bytes is none the Help Directory screen stores");
    RequireLong(work, "help directory setting");
  }
  std::memcpy(work.area.helpPath, bytes->data(), bytes->size());
}

// --- One line -------------------------------------------------------------------------------

uint32_t Number(Work& work, std::string_view value, uint32_t maximum) {
  const auto number = ReadNumber(value, maximum);
  if (!number)
    Refuse(work, "a number is decimal or 0x hex, at most " + std::to_string(maximum));
  return *number;
}

void CheckFact(Work& work, std::string_view value, uint32_t fact, const char* what) {
  if (Number(work, value, 0xFFFFFFFF) != fact)
    Refuse(work, std::string("the file's ") + what + " is " + Hex(fact, 5));
}

void ApplyLine(Work& work, const Target& target, std::string_view raw) {
  const std::string_view value = WithoutNote(raw);
  ConfigArea& area = work.area;
  switch (target.kind) {
    case Kind::kLayout:
      if (value != (work.isLong ? "long" : "short"))
        Refuse(work, std::string("the file has the ") + (work.isLong ? "long" : "short") +
                         " layout");
      return;
    case Kind::kSignatureOffset:
      return CheckFact(work, value, signatureOffset, "signature");
    case Kind::kVersionTagOffset:
      return CheckFact(work, value, signatureOffset + kSignatureSize, "version tag");
    case Kind::kAreaOffset:
      return CheckFact(work, value, signatureOffset + kAreaDistance, "area");
    case Kind::kAreaSize:
      if (Number(work, value, 0xFFFF) != static_cast<uint32_t>(AreaSize()))
        Refuse(work, "the file's area is " + std::to_string(AreaSize()) + " bytes");
      return;
    case Kind::kLayoutMarker: {
      RequireLong(work, "layout marker");
      const auto bytes = ReadHexBytes(value, sizeof area.layoutMarker);
      if (!bytes || std::memcmp(bytes->data(), work.file.layoutMarker, bytes->size()) != 0)
        Refuse(work, "the file's marker is " +
                         HexBytes(work.file.layoutMarker, sizeof area.layoutMarker));
      return;
    }
    case Kind::kVideoMode: {
      const auto mode = static_cast<uint16_t>(Number(work, value, 0xFFFF));
      if (mode != work.file.videoMode && NormalisedVideoMode(mode) != mode)
        Refuse(work, "the Screen mode menu offers 0x00FF (default), 2, 3 and 7");
      area.videoMode = mode;
      return;
    }
    case Kind::kSnowCheck:
    case Kind::kResetColors: {
      const auto flag = ReadFlag(value);
      if (!flag) Refuse(work, "a flag is yes or no, 1 or 0");
      (target.kind == Kind::kSnowCheck ? area.snowCheck : area.resetColorsAtEnd) = *flag;
      return;
    }
    case Kind::kHelpPath:
      return ApplyHelpPath(work, raw);
    case Kind::kHelpPathBytes:
      return ApplyHelpPathBytes(work, value);
    case Kind::kNumeric: {
      const NumericField& field = kNumericFields[target.index];
      const auto n = Number(work, value, 0xFFFF);
      if (n == ValueOf(work.file, field)) return StoreValue(area, field, static_cast<uint16_t>(n));
      if (!InRange(field, n))
        Refuse(work, std::string("the Memory usage screen takes ") + field.name + " of " +
                         std::to_string(field.minimum) + " to " + std::to_string(field.maximum));
      return StoreValue(area, field, RoundUpToStep(field, static_cast<uint16_t>(n)));
    }
    case Kind::kCtrlUpScan:
    case Kind::kCtrlDownScan: {
      const auto code = static_cast<uint8_t>(Number(work, value, 0xFF));
      uint8_t& stored = target.kind == Kind::kCtrlUpScan ? area.ctrlUpScan : area.ctrlDownScan;
      const uint8_t loaded =
          target.kind == Kind::kCtrlUpScan ? work.file.ctrlUpScan : work.file.ctrlDownScan;
      if (code != loaded) {
        if (!CanLearnScanCode(code))
          Refuse(work, "Keyboard customize learns make codes 0x01 to 0x7F, no shift key's");
        work.scanLine = work.line;
      }
      stored = code;
      return;
    }
    case Kind::kCarried: {
      const CarriedField& field = kCarriedFields[target.index];
      const auto bytes = ReadHexBytes(value, field.size);
      if (!bytes) Refuse(work, std::string(field.name) + " is " + std::to_string(field.size) +
                               " bytes in hex");
      std::memcpy(Bytes(area) + field.offset, bytes->data(), field.size);
      return;
    }
    case Kind::kColor: {
      const auto attribute = ReadAttribute(value);
      if (!attribute)
        Refuse(work, "a colour is a byte (0x4F) or named as --print names it "
                     "(white on red, blinking)");
      const uint8_t loaded = work.file.colorSets[target.index - 1][target.position];
      if (target.position != kCarriedColorPosition && !PickerCanMake(loaded, *attribute))
        Refuse(work, "the colour picker blinks only a colour that blinked, on its background");
      area.colorSets[target.index - 1][target.position] = *attribute;
      return;
    }
    case Kind::kCommand: {
      RequireLong(work, "command keys");
      const std::span<uint8_t> slot = area.commandKeys[target.index - 1].keySlot;
      // The name the slot has is no change, even where the name stands for several codes.
      if (value == (TextLength(slot) == 0 ? std::string("none") : KeyName(TextOf(slot)))) return;
      const std::string keys = ReadKeys(work, value, target.index);
      if (keys == TextOf(slot)) return;
      CheckCapturable(work, keys);
      StoreText(slot, keys);
      return;
    }
    case Kind::kCommandBytes: {
      RequireLong(work, "command keys");
      const std::size_t comma = value.find(',');
      const auto slot = ReadHexBytes(Trimmed(value.substr(0, comma)), sizeof(CommandKeyGroup::keySlot));
      const auto factory =
          comma == std::string_view::npos
              ? std::nullopt
              : ReadHexBytes(Trimmed(value.substr(comma + 1)), sizeof(CommandKeyGroup::defaultKey));
      if (!slot || !factory)
        Refuse(work, "a command's bytes are its key field (5 bytes), a comma, and its factory "
                     "key field (3 bytes), in hex");
      CommandKeyGroup& group = area.commandKeys[target.index - 1];
      const CommandKeyGroup& loaded = work.file.commandKeys[target.index - 1];
      const std::span<const uint8_t> newFactory(*factory);
      if (newFactory[0] != loaded.defaultKey[0] || TextOf(newFactory) != TextOf(loaded.defaultKey))
        Refuse(work, "the factory key is the file's own and never changes: " +
                         HexBytes(loaded.defaultKey, sizeof loaded.defaultKey) +
                         " (the bytes behind its length may)");
      const std::span<const uint8_t> newSlot(*slot);
      if (newSlot[0] != loaded.keySlot[0] || TextOf(newSlot) != TextOf(loaded.keySlot)) {
        if (newSlot[0] > kKeySlotCapacity) Refuse(work, "a key's length byte is 0 to 4");
        CheckCapturable(work, TextOf(newSlot));
      }
      std::memcpy(group.keySlot, slot->data(), slot->size());
      std::memcpy(group.defaultKey, factory->data(), factory->size());
      return;
    }
  }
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
      char text[96];
      std::snprintf(text, sizeof text, "command.%02d and command.%02d would share the key %s", a,
                    b, keyA.empty() ? "none" : KeyName(keyA).c_str());
      work.refusals.push_back(
          {work.commandLine,
           std::string(text) + " (the commands screen keeps no table with duplicate values)"});
      return;
    }
  }
}

}  // namespace

std::vector<std::string> ReportLines(std::string_view text) {
  std::vector<std::string> lines;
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
          {work.line, "no setting is named \"" + std::string(name) +
                          "\" (the names are those cfgutil --print writes)"});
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
      try {
        ApplyLine(work, target, value.value);
      } catch (const Refused&) {
      }
    }
  }
  if (work.refusals.empty()) CheckWhole(work);
  if (work.refusals.empty()) configArea = work.area;
  std::sort(work.refusals.begin(), work.refusals.end(),
            [](const ReportRefusal& a, const ReportRefusal& b) { return a.line < b.line; });
  return work.refusals;
}

}  // namespace cfg
