// The table of the report's settings and the value forms its records name: facts of the
// file, numbers, flags, the help path, bytes, colours and keys. Every form's reader takes
// what its printer writes; a value a file holds is printed as it stands, so that the
// printed line reads back as the same bytes.
#include "cfgutil/report/settings.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <span>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/numeric_fields.h"
#include "cfgutil/area/video_modes.h"
#include "cfgutil/colors/color_items.h"
#include "cfgutil/keys/command_rows.h"
#include "cfgutil/options/help_directory.h"
#include "cfgutil/options/keyboard_customize.h"
#include "cfgutil/report/key_values.h"
#include "cfgutil/report/value_forms.h"
#include "platform/pc/console.h"
#include "platform/text/host_text.h"

namespace cfg {
namespace {

const uint8_t* Bytes(const ConfigArea& area) {
  return reinterpret_cast<const uint8_t*>(&area);
}
uint8_t* Bytes(ConfigArea& area) {
  return reinterpret_cast<uint8_t*>(&area);
}
std::span<const uint8_t> Field(const ConfigArea& area, const SettingLine& line) {
  return {Bytes(area) + PlaceOf(line), line.setting->size};
}
std::span<uint8_t> Field(ConfigArea& area, const SettingLine& line) {
  return {Bytes(area) + PlaceOf(line), line.setting->size};
}

// Numbers as values: little-endian, as wide as the field (or four bytes for an offset).
std::string Word(uint32_t value, std::size_t size) {
  std::string bytes(size, '\0');
  std::memcpy(bytes.data(), &value, size);
  return bytes;
}
uint32_t NumberOf(std::string_view value) {
  uint32_t number = 0;
  std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
  return number;
}

Reading Number(std::string_view text, std::size_t size) {
  const uint32_t maximum = size >= 4 ? 0xFFFFFFFF : (1u << (8 * size)) - 1;
  const auto number = ReadNumber(text, maximum);
  if (!number) return {{}, "a number is decimal or 0x hex, at most " + std::to_string(maximum)};
  return {Word(*number, size), {}};
}

// --- Facts of the file: its layout and where the area stands ----------------------------

bool IsLong() {
  return areaLayout == AreaLayout::LongLayout;
}

std::string PrintLayout(const ConfigArea&, const SettingLine&) {
  return IsLong() ? "long" : "short";
}
Reading ReadLayout(std::string_view text, const SettingLine&) {
  if (text == "long" || text == "short") return {std::string(text), {}};
  return {{}, "the layout is long or short"};
}
std::string HeldLayout(const ConfigArea& area, const SettingLine& line) {
  return PrintLayout(area, line);
}
std::string LayoutRule(std::string_view, const SettingLine&, const ConfigArea&) {
  return std::string("the file has the ") + (IsLong() ? "long" : "short") + " layout";
}

// An offset's record holds its distance from the signature in place of a place.
uint32_t OffsetOf(const SettingLine& line) {
  return signatureOffset + static_cast<uint32_t>(line.setting->offset);
}
std::string PrintOffset(const ConfigArea&, const SettingLine& line) {
  return Hex(OffsetOf(line), 5);
}
Reading ReadOffset(std::string_view text, const SettingLine&) {
  return Number(text, 4);
}
std::string HeldOffset(const ConfigArea&, const SettingLine& line) {
  return Word(OffsetOf(line), 4);
}
std::string OffsetRule(std::string_view, const SettingLine& line, const ConfigArea&) {
  return "the file's " + line.name + " is " + Hex(OffsetOf(line), 5);
}

std::string PrintAreaSize(const ConfigArea&, const SettingLine&) {
  return std::to_string(AreaSize());
}
Reading ReadAreaSize(std::string_view text, const SettingLine&) {
  return Number(text, 4);
}
std::string HeldAreaSize(const ConfigArea&, const SettingLine&) {
  return Word(static_cast<uint32_t>(AreaSize()), 4);
}
std::string AreaSizeRule(std::string_view, const SettingLine&, const ConfigArea&) {
  return "the file's areaSize is " + std::to_string(AreaSize());
}

// --- Numbers and flags --------------------------------------------------------------------

Reading ReadWord(std::string_view text, const SettingLine& line) {
  return Number(text, line.setting->size);
}

// Any word that is none of the modes counts as FFh.
std::string PrintVideoMode(const ConfigArea& area, const SettingLine& line) {
  const auto mode = static_cast<uint16_t>(NumberOf(HeldValue(area, line)));
  const VideoModeName* known = FindVideoMode(mode);
  return Hex(mode, 4) + " (" + (known != nullptr ? known->meaning : "unknown, the editor decides") +
         ")";
}

std::string PrintFlag(const ConfigArea& area, const SettingLine& line) {
  return YesNo(Field(area, line)[0]);
}
// yes/no, 1/0, or any byte as a number: a hand-patched flag is carried as it stands.
Reading ReadFlagByte(std::string_view text, const SettingLine&) {
  if (const auto flag = ReadFlag(text)) return {std::string(1, static_cast<char>(*flag)), {}};
  if (const auto byte = ReadNumber(text, 0xFF))
    return {std::string(1, static_cast<char>(*byte)), {}};
  return {{}, "a flag is yes or no, 1 or 0 (or the byte a file holds, up to 255)"};
}

const NumericField& CountField(const SettingLine& line) {
  for (const NumericField& field : kNumericFields)
    if (field.offset == line.setting->offset) return field;
  return kNumericFields[0];
}
std::string PrintCount(const ConfigArea& area, const SettingLine& line) {
  const NumericField& field = CountField(line);
  const uint16_t value = ValueOf(area, field);
  return std::to_string(value) + " (" + std::to_string(uint32_t{value} * field.unitBytes) +
         " bytes)";
}
// The Memory usage screen's range; a count inside it is stored as given, off its step of
// 100 too, as a file may hold it.
std::string CountRule(std::string_view value, const SettingLine& line, const ConfigArea&) {
  const NumericField& field = CountField(line);
  if (InRange(field, NumberOf(value))) return {};
  return line.name + " takes " + std::to_string(field.minimum) + " to " +
         std::to_string(field.maximum) + ", as " + line.name + " = " +
         std::to_string(field.maximum);
}

std::string PrintScanCode(const ConfigArea& area, const SettingLine& line) {
  const uint8_t code = Field(area, line)[0];
  return Hex(code, 2) + " (" + std::to_string(code) + ")";
}
std::string ScanCodeRule(std::string_view value, const SettingLine& line, const ConfigArea&) {
  if (CanLearnScanCode(static_cast<uint8_t>(value[0]))) return {};
  return line.name + " takes a make code 0x01 to 0x7F that is no Shift, Ctrl or Alt key's " +
         "(0x1D, 0x2A, 0x36, 0x38), as " + line.name + " = 0x48";
}

// --- Bytes --------------------------------------------------------------------------------

std::string PrintBytes(const ConfigArea& area, const SettingLine& line) {
  return HexBytes(Field(area, line).data(), line.setting->size);
}
Reading ReadBytes(std::string_view text, const SettingLine& line) {
  const auto bytes = ReadHexBytes(text, line.setting->size);
  if (!bytes)
    return {{},
            line.name + " is " + std::to_string(line.setting->size) +
                " bytes in hex, with a blank between them, as --print writes it"};
  return {std::string(bytes->begin(), bytes->end()), {}};
}
std::string MarkerRule(std::string_view, const SettingLine& line, const ConfigArea& file) {
  return "the file's layoutMarker is " + PrintBytes(file, line);
}

// --- The help path ----------------------------------------------------------------------

std::string PrintHelpPath(const ConfigArea& area, const SettingLine&) {
  const std::string_view path = TextOf(area.helpPath);
  return Quoted(path) + (path.empty() ? " (current directory)" : "") +
         (area.helpPath[0] > kHelpPathCapacity
              ? " (length byte " + std::to_string(area.helpPath[0]) + ")"
              : "");
}

// A path typed on the Help Directory screen comes through the PC's keyboard in code page
// 437; the report's text is the host's UTF-8, so each of its letters becomes the PC's letter
// as the keyboard would type it ("é" 82h), and a character the PC has no letter for (a CJK
// one) could never have been typed. Bytes given as escapes ("\x82") are taken as they are.
// The path is then worked as the screen works a typed line: trailing blanks go, "." is the
// current directory, letters are upper-cased and a closing "\" is added where it fits (a
// path of 64 characters stays without it, as a file may hold it).
Reading ReadHelpPath(std::string_view text, const SettingLine&) {
  const std::string typed = pc::HostTextToPc(text);
  if (std::count(typed.begin(), typed.end(), '?') != std::count(text.begin(), text.end(), '?'))
    return {{},
            "the help path takes only characters that the PC has (a byte of its own as "
            "\\xNN in quotes)"};
  std::string path = typed;
  if (typed.starts_with('"')) {
    std::string refusal;
    const auto quoted = ReadQuoted(typed, &refusal);
    if (!quoted) return {{}, refusal};
    path = *quoted;
  }
  for (const unsigned char c : path)
    if (c < 0x20) return {{}, "the help path takes no control characters"};
  if (path.empty()) return {};
  std::string worked;
  if (WorkHelpLine(path, &worked) == HelpLine::kTooLong) {
    // No room for the closing "\": the path as the field would hold it, or too long.
    worked = path;
    while (worked.ends_with(' ')) worked.pop_back();
    for (char& c : worked) c = pc::UpCase(c);
  }
  return {worked, {}};
}
std::string HeldHelpPath(const ConfigArea& area, const SettingLine&) {
  return std::string(TextOf(area.helpPath));
}
void StoreHelpPathValue(ConfigArea& area, const SettingLine&, std::string_view value) {
  StoreHelpPath(area.helpPath, std::string(value));
}
std::string HelpPathRule(std::string_view value, const SettingLine&, const ConfigArea&) {
  if (value.size() <= static_cast<std::size_t>(kHelpPathCapacity)) return {};
  return "the help path takes at most 64 characters, as helpPath = C:\\QV\\HELP\\";
}
// The field whole is stored as given, its path held to the same rules.
std::string HelpPathBytesRule(std::string_view value, const SettingLine&, const ConfigArea&) {
  if (static_cast<uint8_t>(value[0]) > kHelpPathCapacity)
    return "a help path's length byte is 0x00 to 0x40 (64), the first of the 65 bytes";
  for (const unsigned char c :
       TextOf(std::span(reinterpret_cast<const uint8_t*>(value.data()), value.size())))
    if (c < 0x20) return "the help path takes no control characters (bytes 00 to 1F)";
  return {};
}

// --- Colours ------------------------------------------------------------------------------

// What the colour screens call a set byte: its group and item ("Edit Screen, A Window
// Border"); the byte that no screen edits is carried through.
std::string ColorItemName(int position) {
  for (const ColorItemGroup& group : kColorItemGroups)
    for (std::size_t i = 0; i < group.count; ++i)
      if (group.items[i].position == position)
        return std::string(group.name) + ", " + group.items[i].name;
  return "carried through";
}
std::string PrintColor(const ConfigArea& area, const SettingLine& line) {
  const uint8_t attribute = Field(area, line)[0];
  return Hex(attribute, 2) + " (" + AttributeText(attribute) + "; " + ColorItemName(line.number) +
         ")";
}
// Any attribute byte, a blinking one on any background included: the editor shows what the
// file holds.
Reading ReadColor(std::string_view text, const SettingLine&) {
  if (const auto attribute = ReadAttribute(text))
    return {std::string(1, static_cast<char>(*attribute)), {}};
  return {{},
          "a colour is a byte (0x4F) or named as --print names it (white on red, "
          "white on red, blinking)"};
}

// --- Command keys -------------------------------------------------------------------------

std::string_view CommandName(int command) {
  for (const CommandRow& row : CommandRows)
    if (row.command == command) return row.name;
  return {};
}
std::string PrintKey(const ConfigArea& area, const SettingLine& line) {
  const CommandKeyGroup& group = area.commandKeys[line.number - 1];
  return ReportKeyName(TextOf(group.keySlot)) + " (default " +
         ReportKeyName(TextOf(group.defaultKey)) + "; " + std::string(CommandName(line.number)) +
         ")";
}
Reading ReadKey(std::string_view text, const SettingLine& line) {
  return ReadKeyValue(text, line.name);
}
std::string HeldKey(const ConfigArea& area, const SettingLine& line) {
  return std::string(TextOf(area.commandKeys[line.number - 1].keySlot));
}
void StoreKey(ConfigArea& area, const SettingLine& line, std::string_view value) {
  StoreText(area.commandKeys[line.number - 1].keySlot, value);
}
std::string KeyRule(std::string_view value, const SettingLine&, const ConfigArea&) {
  return KeyRefusal(value);
}

// Both fields whole: the key field (5 bytes), a comma, the factory key field (3 bytes).
constexpr std::size_t kSlotSize = sizeof CommandKeyGroup::keySlot;
constexpr std::size_t kFactorySize = sizeof CommandKeyGroup::defaultKey;
std::string PrintCommandBytes(const ConfigArea& area, const SettingLine& line) {
  const CommandKeyGroup& group = area.commandKeys[line.number - 1];
  return HexBytes(group.keySlot, kSlotSize) + ", " + HexBytes(group.defaultKey, kFactorySize);
}
Reading ReadCommandBytes(std::string_view text, const SettingLine&) {
  const std::size_t comma = text.find(',');
  const auto slot = ReadHexBytes(Trimmed(text.substr(0, comma)), kSlotSize);
  const auto factory = comma == std::string_view::npos
                           ? std::nullopt
                           : ReadHexBytes(Trimmed(text.substr(comma + 1)), kFactorySize);
  if (!slot || !factory)
    return {{},
            "a command's bytes are its key field (5 bytes), a comma, and its factory key "
            "field (3 bytes), in hex, as 02 00 48 00 00, 02 00 48"};
  return {std::string(slot->begin(), slot->end()) + std::string(factory->begin(), factory->end()),
          {}};
}
std::span<const uint8_t> Part(std::string_view value, std::size_t from, std::size_t size) {
  return {reinterpret_cast<const uint8_t*>(value.data()) + from, size};
}
// The factory key is the file's own (the bytes behind its length may change); a key that
// changes keeps the rule of every key.
std::string CommandBytesRule(std::string_view value, const SettingLine& line,
                             const ConfigArea& file) {
  const CommandKeyGroup& loaded = file.commandKeys[line.number - 1];
  const auto factory = Part(value, kSlotSize, kFactorySize);
  if (factory[0] != loaded.defaultKey[0] || TextOf(factory) != TextOf(loaded.defaultKey))
    return "the factory key is the file's own and never changes: " + line.name + " = " +
           HexBytes(Part(value, 0, kSlotSize).data(), kSlotSize) + ", " +
           HexBytes(loaded.defaultKey, kFactorySize);
  const auto slot = Part(value, 0, kSlotSize);
  if (slot[0] == loaded.keySlot[0] && TextOf(slot) == TextOf(loaded.keySlot)) return {};
  if (slot[0] > kKeySlotCapacity)
    return "a command's key is at most 4 bytes: its length byte is 00 to 04";
  return KeyRefusal(TextOf(slot));
}

// --- The forms and the table --------------------------------------------------------------

constexpr const char* kNumberExample = "a number, as 3 or 0x03";
constexpr const char* kBytesExample = "its bytes in hex, as --print writes them";

constexpr ValueForm kLayoutForm{PrintLayout, ReadLayout, HeldLayout, nullptr, "long or short"};
constexpr ValueForm kOffsetForm{PrintOffset, ReadOffset, HeldOffset, nullptr, kNumberExample};
constexpr ValueForm kAreaSizeForm{PrintAreaSize, ReadAreaSize, HeldAreaSize, nullptr,
                                  kNumberExample};
constexpr ValueForm kVideoModeForm{PrintVideoMode, ReadWord, nullptr, nullptr, kNumberExample};
constexpr ValueForm kFlagForm{PrintFlag, ReadFlagByte, nullptr, nullptr, "yes or no"};
constexpr ValueForm kHelpPathForm{PrintHelpPath, ReadHelpPath, HeldHelpPath, StoreHelpPathValue,
                                  "\".\" or \"\" for the current directory"};
constexpr ValueForm kBytesForm{PrintBytes, ReadBytes, nullptr, nullptr, kBytesExample};
constexpr ValueForm kCountForm{PrintCount, ReadWord, nullptr, nullptr, kNumberExample};
constexpr ValueForm kScanCodeForm{PrintScanCode, ReadWord, nullptr, nullptr, kNumberExample};
constexpr ValueForm kColorForm{PrintColor, ReadColor, nullptr, nullptr,
                               "a byte or a name, as 0x4F or white on red"};
constexpr ValueForm kKeyForm{PrintKey, ReadKey, HeldKey, StoreKey, "none for no key"};
constexpr ValueForm kCommandBytesForm{PrintCommandBytes, ReadCommandBytes, nullptr, nullptr,
                                      kBytesExample};

#define AREA_FIELD(field) offsetof(ConfigArea, field), sizeof ConfigArea::field
constexpr std::size_t kColorSets = offsetof(ConfigArea, colorSets);
constexpr std::size_t kCommandKeys = offsetof(ConfigArea, commandKeys);

// clang-format off
constexpr Setting kSettings[] = {
    // name, count, first, suffix, alongside, offset, size, stride, form, refuse, use, longOnly, wholeField
    {"layout", 1, 0, "", false, 0, 0, 0, &kLayoutForm, LayoutRule, Use::kChecked, false, false},
    // An offset's distance from the signature stands where the place would.
    {"signatureOffset", 1, 0, "", false, 0, 0, 0, &kOffsetForm, OffsetRule, Use::kChecked, false, false},
    {"versionTagOffset", 1, 0, "", false, kSignatureSize, 0, 0, &kOffsetForm, OffsetRule, Use::kChecked, false, false},
    {"areaOffset", 1, 0, "", false, kAreaDistance, 0, 0, &kOffsetForm, OffsetRule, Use::kChecked, false, false},
    {"areaSize", 1, 0, "", false, 0, 0, 0, &kAreaSizeForm, AreaSizeRule, Use::kChecked, false, false},
    {"videoMode", 1, 0, "", false, AREA_FIELD(videoMode), 0, &kVideoModeForm, nullptr, Use::kApplied, false, false},
    {"snowCheck", 1, 0, "", false, AREA_FIELD(snowCheck), 0, &kFlagForm, nullptr, Use::kApplied, false, false},
    {"helpPath", 1, 0, "", false, AREA_FIELD(helpPath), 0, &kHelpPathForm, HelpPathRule, Use::kLongApplied, false, false},
    // The field whole, the bytes behind the path included, which the editor never reads but
    // which an exact copy of the area carries.
    {"helpPath.bytes", 1, 0, "", false, AREA_FIELD(helpPath), 0, &kBytesForm, HelpPathBytesRule, Use::kLongApplied, false, true},
    {"pageLayers", 1, 0, "", false, AREA_FIELD(pageLayers), 0, &kCountForm, CountRule, Use::kApplied, false, false},
    {"animationEntries", 1, 0, "", false, AREA_FIELD(animationEntries), 0, &kCountForm, CountRule, Use::kApplied, false, false},
    {"resetColorsAtEnd", 1, 0, "", false, AREA_FIELD(resetColorsAtEnd), 0, &kFlagForm, nullptr, Use::kApplied, false, false},
    {"ctrlUpScan", 1, 0, "", false, AREA_FIELD(ctrlUpScan), 0, &kScanCodeForm, ScanCodeRule, Use::kApplied, false, false},
    {"ctrlDownScan", 1, 0, "", false, AREA_FIELD(ctrlDownScan), 0, &kScanCodeForm, ScanCodeRule, Use::kApplied, false, false},
    // The bytes the utility carries through without a meaning, so that a diff shows them too.
    {"carried.70", 1, 0, "", false, AREA_FIELD(reserved70), 0, &kBytesForm, nullptr, Use::kApplied, false, false},
    {"carried.76", 1, 0, "", false, AREA_FIELD(reserved76), 0, &kBytesForm, nullptr, Use::kApplied, false, false},
    {"carried.83", 1, 0, "", false, AREA_FIELD(reserved83), 0, &kBytesForm, nullptr, Use::kApplied, false, false},
    // The colour sets by number from 1: the area's field table calls them the sets for
    // colour, black-and-white (one-colour composite) and monochrome displays.
    {"colorSet.color.", kColorSetSize, 0, "", false, kColorSets, 1, 1, &kColorForm, nullptr, Use::kApplied, false, false},
    {"colorSet.blackAndWhite.", kColorSetSize, 0, "", false, kColorSets + kColorSetSize, 1, 1, &kColorForm, nullptr, Use::kApplied, false, false},
    {"colorSet.monochrome.", kColorSetSize, 0, "", false, kColorSets + 2 * kColorSetSize, 1, 1, &kColorForm, nullptr, Use::kApplied, false, false},
    {"layoutMarker", 1, 0, "", false, AREA_FIELD(layoutMarker), 0, &kBytesForm, MarkerRule, Use::kChecked, true, false},
    {"command.", kCommandCount, 1, "", false, kCommandKeys, kSlotSize, sizeof(CommandKeyGroup), &kKeyForm, KeyRule, Use::kApplied, true, false},
    // Both fields whole: the bytes behind each key's length too.
    {"command.", kCommandCount, 1, ".bytes", true, kCommandKeys, sizeof(CommandKeyGroup), sizeof(CommandKeyGroup), &kCommandBytesForm, CommandBytesRule, Use::kApplied, true, true},
};
// clang-format on
#undef AREA_FIELD

std::string LineName(const Setting& setting, int number) {
  if (setting.count == 1) return std::string(setting.name);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string(setting.name) + digits + std::string(setting.suffix);
}

std::vector<SettingLine> Expanded() {
  std::vector<SettingLine> lines;
  for (std::size_t i = 0; i < std::size(kSettings); ++i) {
    const Setting& setting = kSettings[i];
    if (setting.alongside) continue;  // printed with the record before it
    const bool withNext = i + 1 < std::size(kSettings) && kSettings[i + 1].alongside;
    for (int n = setting.first; n < setting.first + setting.count; ++n) {
      lines.push_back({&setting, n, LineName(setting, n)});
      if (withNext) lines.push_back({&kSettings[i + 1], n, LineName(kSettings[i + 1], n)});
    }
  }
  return lines;
}

}  // namespace

const std::vector<SettingLine>& SettingLines() {
  static const std::vector<SettingLine> lines = Expanded();
  return lines;
}

const SettingLine* FindSettingLine(std::string_view name) {
  static const std::map<std::string, const SettingLine*, std::less<>> byName = [] {
    std::map<std::string, const SettingLine*, std::less<>> map;
    for (const SettingLine& line : SettingLines()) map[line.name] = &line;
    return map;
  }();
  const auto found = byName.find(name);
  return found == byName.end() ? nullptr : found->second;
}

std::size_t PlaceOf(const SettingLine& line) {
  return line.setting->offset +
         static_cast<std::size_t>(line.number - line.setting->first) * line.setting->stride;
}

std::string HeldValue(const ConfigArea& area, const SettingLine& line) {
  if (line.setting->form->held != nullptr) return line.setting->form->held(area, line);
  const std::span<const uint8_t> field = Field(area, line);
  return {reinterpret_cast<const char*>(field.data()), field.size()};
}

void StoreValueOf(ConfigArea& area, const SettingLine& line, std::string_view value) {
  if (line.setting->form->store != nullptr) return line.setting->form->store(area, line, value);
  std::memcpy(Field(area, line).data(), value.data(), std::min(value.size(), line.setting->size));
}

bool InThisLayout(const SettingLine& line) {
  return !line.setting->longOnly || IsLong();
}

}  // namespace cfg
