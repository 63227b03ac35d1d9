// The settings of the report, one record each: its name, where it stands in the area, how
// its value prints, how it is read back, and which new values are refused. cfgutil --print
// writes a line by the record, and cfgutil --set and --apply read one by the same record,
// so that every printed line reads back as the bytes it was printed from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cfgutil/area/config_area.h"

namespace cfg {

struct Setting;

// One line of the report: a setting, and its number for the numbered ones (a colour
// position 0..27, a command 1..65).
struct SettingLine {
  const Setting* setting;
  int number;
  std::string name;  // "pageLayers", "colorSet.color.05", "command.05.bytes"
};

// A value as the reader takes it: the bytes the setting holds (in the form of the record's
// Held), or why the text is none of the value's forms.
struct Reading {
  std::string value;
  std::string refusal;  // empty when the text was read
};

// How a kind of value prints and is read. A setting's value, as compared and stored, is
// the bytes of its place unless Held and Store say otherwise (the help path is its text,
// a command's key its key string, the layout and the offsets the file's own facts).
struct ValueForm {
  // The value part of the line, its note included: "0x4F (white on red; ...)".
  std::string (*print)(const ConfigArea& area, const SettingLine& line);
  Reading (*read)(std::string_view text, const SettingLine& line);
  std::string (*held)(const ConfigArea& area, const SettingLine& line);  // null: the place's bytes
  void (*store)(ConfigArea& area, const SettingLine& line, std::string_view value);  // null: them
  const char* example;  // a value in this form, for the message about an empty value
};

// What a line does with a value that differs from the file's.
enum class Use {
  kApplied,      // stored, unless its rule refuses it
  kChecked,      // describes the editor build (layout, offsets, marker): always refused
  kLongApplied,  // stored in the long layout; in the short one checked, as it has no screen
};

// The refusal of a new value (the rule's own words, which name a value that is taken), or
// nothing. file is the area as loaded, for the words of a fact.
using Rule = std::string (*)(std::string_view value, const SettingLine& line,
                             const ConfigArea& file);

struct Setting {
  std::string_view name;    // the whole name, or the part in front of the two-digit number
  int count;                // 1, or the numbered settings' count
  int first;                // the first number
  std::string_view suffix;  // behind the number (".bytes")
  // Printed for each number right behind the record before it (command.01, command.01.bytes,
  // command.02, ...); the two share their numbering.
  bool alongside;
  std::size_t offset;  // where the first number's value stands, from the area's +0
  std::size_t size;    // its bytes; 0 for a fact of the file that stands nowhere in the area
  std::size_t stride;  // from one number to the next
  const ValueForm* form;
  Rule refuse;  // null: every value that reads is taken
  Use use;
  bool longOnly;    // stands in the long layout only (the marker and the command keys)
  bool wholeField;  // the bytes of a field whole, read before the setting that names a part
};

// The table, in the order of the report.
const std::vector<SettingLine>& SettingLines();
// The line of a name; null for a name the report has none of.
const SettingLine* FindSettingLine(std::string_view name);
// Where a line's value stands in an area.
std::size_t PlaceOf(const SettingLine& line);

// The value a line has in an area, as its reader gives it.
std::string HeldValue(const ConfigArea& area, const SettingLine& line);
void StoreValueOf(ConfigArea& area, const SettingLine& line, std::string_view value);
// Whether the line stands in the report of the file now loaded (areaLayout).
bool InThisLayout(const SettingLine& line);

}  // namespace cfg
