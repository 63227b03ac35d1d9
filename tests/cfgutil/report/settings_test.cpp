// The table of settings as the reader and the printer use it: a table of value cases (the
// report's text, the bytes it stores or the refusal and its message), a cut report for
// every kind of value, and every line of the table as printed read back as no change.
#include "cfgutil/report/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/report/print_report.h"
#include "cfgutil/report/report_reader.h"

namespace {

using Changes = std::vector<std::pair<std::size_t, uint8_t>>;

// The factory area, loaded as from a file of this layout.
void LoadFactory(cfg::AreaLayout layout) {
  cfg::configArea = cfg::kBuiltInImage.area;
  cfg::areaLayout = layout;
  cfg::signatureOffset = layout == cfg::AreaLayout::LongLayout ? cfg::kLongSignatureOffset
                                                               : cfg::kShortSignatureOffset;
}

const uint8_t* Bytes(const cfg::ConfigArea& area) {
  return reinterpret_cast<const uint8_t*>(&area);
}

// Reads text as --apply reads a report onto the area as it stands.
std::vector<cfg::ReportRefusal> Apply(const std::string& text) {
  return cfg::ApplyReportLines(cfg::ReportLines(text), cfg::EndsInsideALine(text));
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

Changes PathBytes(const std::string& path) {
  Changes changes{{0, static_cast<uint8_t>(path.size())}};
  for (std::size_t i = 0; i < path.size(); ++i)
    changes.emplace_back(1 + i, static_cast<uint8_t>(path[i]));
  return changes;
}

struct ValueCase {
  const char* what;
  std::string text;  // the report, line ends included
  Changes changes;   // the area's bytes that change, when it is taken
  int line = 0;      // the refused line, 0 when it is taken
  std::string message = {};
  cfg::AreaLayout layout = cfg::AreaLayout::LongLayout;
};

constexpr std::size_t kColors = 90;
constexpr std::size_t kKeys = 185;

// clang-format off
const ValueCase kValueCases[] = {
    // Stored exactly as given.
    {"a count", "pageLayers = 3\n", {{74, 3}}},
    {"animation entries off the step of 100", "animationEntries = 250\n", {{72, 0xFA}, {73, 0}}},
    {"the lowest animation entries", "animationEntries = 200\n", {{72, 0xC8}, {73, 0}}},
    {"any video mode", "videoMode = 0x1234\n", {{68, 0x34}, {69, 0x12}}},
    {"any flag byte", "snowCheck = 0xFE\n", {{67, 0xFE}}},
    {"a flag by name", "resetColorsAtEnd = no\n", {{82, 0}}},
    {"a blinking colour on black", "colorSet.color.05 = 0x8F\n", {{kColors + 5, 0x8F}}},
    {"a blinking colour by name", "colorSet.monochrome.00 = yellow on blue, blinking\n",
     {{kColors + 56, 0x9E}}},
    {"carried bytes", "carried.76 = 01 02 03 04 05 06\n",
     {{76, 1}, {77, 2}, {78, 3}, {79, 4}, {80, 5}, {81, 6}}},
    {"a help path worked as the screen works it", "helpPath = c:\\tools\n", PathBytes("C:\\TOOLS\\")},
    {"a quoted help path", "helpPath = \"C:\\\\TOOLS\\\\\"\n", PathBytes("C:\\TOOLS\\")},
    {"the help path's bytes, stored exactly", "helpPath.bytes = 03 61 62 63" + Repeated(" 00", 61) + "\n",
     {{0, 3}, {1, 'a'}, {2, 'b'}, {3, 'c'}}},
    {"a key by names", "command.05 = <CtrlK><F5>\n",
     {{kKeys + 32, 3}, {kKeys + 33, 0x0B}, {kKeys + 34, 0}, {kKeys + 35, 0x3F}}},
    {"a key in bytes", "command.05 = bytes 02 00 85\n", {{kKeys + 34, 0x85}}},
    {"the plain keys < ? >, named by their bytes", "command.05 = bytes 03 3C 3F 3E\n",
     {{kKeys + 32, 3}, {kKeys + 33, 0x3C}, {kKeys + 34, 0x3F}, {kKeys + 35, 0x3E}}},
    {"plain keys that name no key", "command.05 = <!>\n",
     {{kKeys + 32, 3}, {kKeys + 33, '<'}, {kKeys + 34, '!'}, {kKeys + 35, '>'}}},
    {"two keys swapped in one report", "command.05 = <AltB>\ncommand.06 = <AltA>\n",
     {{kKeys + 34, 0x30}, {kKeys + 42, 0x1E}}},
    {"two scan codes swapped", "ctrlUpScan = 0x50\nctrlDownScan = 0x48\n", {{65, 0x50}, {66, 0x48}}},
    {"a line with its note", "pageLayers = 1 (8192 bytes)\n", {{74, 1}}},
    {"the file's own value", "pageLayers = 8\n", {}},
    {"the file's own help path, typed otherwise, on the short layout", "helpPath = .\n", {}, 0, {},
     cfg::AreaLayout::ShortLayout},
    // Refused by the closed list, each with a value that is taken.
    {"page layers past 8", "pageLayers = 9\n", {}, 1, "pageLayers takes 1 to 8, as pageLayers = 8"},
    {"animation entries below 200", "animationEntries = 199\n", {}, 1,
     "animationEntries takes 200 to 16000, as animationEntries = 16000"},
    {"animation entries past 16000", "animationEntries = 16001\n", {}, 1,
     "animationEntries takes 200 to 16000, as animationEntries = 16000"},
    {"a key another command has", "command.05 = <AltB>\n", {}, 1,
     "command.05 and command.06 would share the key <AltB>: give command.05 a key that no other "
     "command has"},
    {"a shift key's scan code", "ctrlUpScan = 0x2A\n", {}, 1,
     "ctrlUpScan takes a make code 0x01 to 0x7F that is no Shift, Ctrl or Alt key's (0x1D, "
     "0x2A, 0x36, 0x38), as ctrlUpScan = 0x48"},
    {"a release code", "ctrlDownScan = 0x80\n", {}, 1,
     "ctrlDownScan takes a make code 0x01 to 0x7F that is no Shift, Ctrl or Alt key's (0x1D, "
     "0x2A, 0x36, 0x38), as ctrlDownScan = 0x48"},
    {"equal scan codes", "# codes\nctrlUpScan = 0x50\n", {}, 2,
     "ctrlUpScan and ctrlDownScan cannot be the same code: give one of them another, as "
     "ctrlUpScan = 0x48 and ctrlDownScan = 0x50"},
    {"a key past its slot", "command.05 = <F1><F2><F3>\n", {}, 1,
     "a command's key is at most 4 bytes, an extended key taking 2 (<CtrlK><F5> takes 3)"},
    {"more keys than the slot holds, whatever their names mean", "command.05 = <?><?><?><?><?>\n",
     {}, 1, "a command's key is at most 4 bytes, an extended key taking 2 (<CtrlK><F5> takes 3)"},
    {"a plain letter", "command.05 = a\n", {}, 1,
     "a command's key has no letter, digit, Esc, Enter or Backspace of its own, which the editor "
     "takes itself: with Ctrl or Alt it does (<CtrlK>, <AltA>)"},
    {"a help path past 64 characters", "helpPath = " + std::string(65, 'A') + "\n", {}, 1,
     "the help path takes at most 64 characters, as helpPath = C:\\QV\\HELP\\"},
    {"a help path's length byte past 64", "helpPath.bytes = 41" + Repeated(" 41", 64) + "\n", {}, 1,
     "a help path's length byte is 0x00 to 0x40 (64), the first of the 65 bytes"},
    // Lines that do not parse.
    {"a name for several codes: only keys that are taken", "command.05 = <?>\n", {}, 1,
     "<?> stands for more than one key: give its bytes, as command.05 = bytes 03 3C 3F 3E or "
     "command.05 = bytes 02 00 01 or command.05 = bytes 02 00 02 or command.05 = bytes 02 00 03"},
    {"a name for several codes behind another key, too long for any of them",
     "command.05 = <F1><F2><?>\n", {}, 1,
     "<?> stands for more than one key, and none of them makes a key a command can have: a "
     "command's key is at most 4 bytes, an extended key taking 2 (<CtrlK><F5> takes 3)"},
    {"F11's two codes", "command.05 = <F11>\n", {}, 1,
     "<F11> stands for more than one key: give its bytes, as command.05 = bytes 02 00 85 or "
     "command.05 = bytes 02 00 98"},
    {"a name no key has", "command.05 = <Nope>\n", {}, 1,
     "no key is named <Nope> (the nearest name is <Home>)"},
    {"a name in the wrong case", "command.05 = <ctrlk><f5>\n", {}, 1,
     "no key is named <ctrlk> (key names are case-sensitive: <CtrlK>)"},
    {"Ctrl-Break's 00h 00h", "command.05 = bytes 02 00 00\n", {}, 1,
     "00h 00h is Ctrl-Break, which no command can have (an extended key is 00h and its code, as "
     "bytes 02 00 3B for <F1>)"},
    {"a lone 00h", "command.05 = bytes 01 00\n", {}, 1,
     "the key ends in a 00h with no code behind it (an extended key is 00h and its code, as bytes "
     "02 00 3B for <F1>)"},
    {"a backslash inside quotes", "helpPath = \"C:\\TOOLS\"\n", {}, 1,
     "inside quotes a backslash is written \\\\ (\"C:\\\\TOOLS\\\\\"), a quote \\\" and a byte "
     "\\xNN; or give the text without quotes (C:\\TOOLS\\)"},
    {"no closing quote", "helpPath = \"C:\\\\TOOLS\n", {}, 1, "a quoted text ends in a quote"},
    {"a control byte in the help path", "helpPath = \"A\\x07\"\n", {}, 1,
     "the help path takes no control characters"},
    {"a number too wide for its field", "pageLayers = 65536\n", {}, 1,
     "a number is decimal or 0x hex, at most 65535"},
    {"a byte too wide", "colorSet.color.00 = 0x100\n", {}, 1,
     "a colour is a byte (0x4F) or named as --print names it (white on red, white on red, "
     "blinking)"},
    {"an empty number", "pageLayers =\n", {}, 1, "no value given: write a number, as 3 or 0x03"},
    {"an empty path", "helpPath = \n", {}, 1,
     "no value given: write \".\" or \"\" for the current directory"},
    {"an empty key", "command.05 = \n", {}, 1, "no value given: write none for no key"},
    {"text after a note", "pageLayers = 3 (note) and then 5\n", {}, 1,
     "a note is \" (...)\" closing the line; nothing may follow it, and it ends in \")\""},
    {"a note that does not close", "pageLayers = 3 (note\n", {}, 1,
     "a note is \" (...)\" closing the line; nothing may follow it, and it ends in \")\""},
    {"a cut line", "pageLayers = 2\ncolorSet.color.05 = 0x1", {}, 2,
     "the report ends inside this line, which has no line end: a cut report? (--print ends every "
     "line)"},
    // What describes the build is checked, not applied.
    {"the other layout", "layout = short\n", {}, 1, "the file has the long layout"},
    {"another offset", "areaOffset = 0x14DAB\n", {}, 1, "the file's areaOffset is 0x161B7"},
    {"another marker", "layoutMarker = 0A 21 24 25 5E 26 21 23 24 28 41\n", {}, 1,
     "the file's layoutMarker is 0A 21 24 25 5E 26 21 23 24 28 40"},
    {"a factory key", "command.01.bytes = 02 00 48 00 00, 02 00 49\n", {}, 1,
     "the factory key is the file's own and never changes: command.01.bytes = 02 00 48 00 00, 02 "
     "00 48"},
    {"a help path on the short layout", "helpPath = C:\\\n", {}, 1,
     "the short layout has no help directory setting: helpPath stays \"\"",
     cfg::AreaLayout::ShortLayout},
    {"a command on the short layout", "command.05 = <F1>\n", {}, 1,
     "the short layout holds no command keys", cfg::AreaLayout::ShortLayout},
};
// clang-format on

TEST(SettingsTable, EachValueIsStoredExactlyOrRefusedWithAValueThatIsTaken) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.what);
    LoadFactory(c.layout);
    const std::vector<cfg::ReportRefusal> refusals = Apply(c.text);
    std::vector<uint8_t> expected(Bytes(cfg::kBuiltInImage.area),
                                  Bytes(cfg::kBuiltInImage.area) + sizeof(cfg::ConfigArea));
    if (c.line == 0) {
      EXPECT_TRUE(refusals.empty()) << (refusals.empty() ? "" : refusals[0].rule);
      for (const auto& [offset, value] : c.changes) expected[offset] = value;
    } else {
      ASSERT_EQ(refusals.size(), 1u);
      EXPECT_EQ(refusals[0].line, c.line);
      EXPECT_EQ(refusals[0].rule, c.message);
    }
    EXPECT_EQ(std::vector<uint8_t>(Bytes(cfg::configArea),
                                   Bytes(cfg::configArea) + sizeof(cfg::ConfigArea)),
              expected);
  }
}

// A share of one key that the file holds already is the file's own: a report that leaves
// those commands alone is taken, and one that gives a third command the key is refused on
// its own line, naming it.
TEST(SettingsTable, AShareTheFileHadIsNotBlamedOnTheLine) {
  LoadFactory(cfg::AreaLayout::LongLayout);
  cfg::configArea.commandKeys[5] = cfg::configArea.commandKeys[4];  // command.06 = <AltA>
  const cfg::ConfigArea shared = cfg::configArea;
  EXPECT_TRUE(Apply("command.07 = <F1><F2>\n").empty());
  EXPECT_EQ(cfg::configArea.commandKeys[6].keySlot[0], 4);

  cfg::configArea = shared;
  const auto refusals = Apply("pageLayers = 2\ncommand.07 = <AltA>\n");
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].line, 2);
  EXPECT_EQ(refusals[0].rule,
            "command.07 and command.05 would share the key <AltA>: give command.07 a key that no "
            "other command has");
}

// Every kind of value, its line cut one character short and without its line end, as a
// pipe closed early leaves it: refused, and nothing stored; the whole line is taken.
TEST(SettingsTable, ACutLineOfEveryKindOfValueIsRefused) {
  // An area whose every setting differs from the factory's where a report may change it.
  LoadFactory(cfg::AreaLayout::LongLayout);
  cfg::ConfigArea changed = cfg::kBuiltInImage.area;
  ASSERT_TRUE(
      Apply("videoMode = 0x0207\nsnowCheck = 1\nhelpPath = C:\\QV\npageLayers = 7\n"
            "animationEntries = 1234\nresetColorsAtEnd = 0\nctrlUpScan = 0x11\n"
            "carried.70 = 12 34\ncommand.05 = <ShiftF1>\ncommand.06.bytes = 01 21 30 00 00, "
            "02 00 30\n" +
            [] {
              std::string colours;
              for (const cfg::SettingLine& line : cfg::SettingLines())
                if (line.name.starts_with("colorSet.")) colours += line.name + " = 0xF1\n";
              return colours;
            }())
          .empty());
  changed = cfg::configArea;
  std::set<const cfg::ValueForm*> forms;
  for (const cfg::SettingLine& line : cfg::SettingLines()) {
    // One line of each kind, the lines of the file's own facts included.
    if (!forms.insert(line.setting->form).second &&
        cfg::HeldValue(changed, line) == cfg::HeldValue(cfg::kBuiltInImage.area, line))
      continue;
    SCOPED_TRACE(line.name);
    const std::string whole = cfg::ReportLine(changed, line);
    const std::string value = whole.substr(0, whole.find(" ("));
    LoadFactory(cfg::AreaLayout::LongLayout);
    const auto refusals = Apply("# part of a report\n" + value.substr(0, value.size() - 1));
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].line, 2);
    EXPECT_EQ(std::memcmp(&cfg::configArea, &cfg::kBuiltInImage.area, sizeof(cfg::ConfigArea)), 0);
    EXPECT_TRUE(Apply("# part of a report\n" + whole + "\n").empty());
    EXPECT_EQ(cfg::HeldValue(cfg::configArea, line), cfg::HeldValue(changed, line));
  }
  EXPECT_GE(forms.size(), 12u);
}

// The printer's entry for a report of some settings: the chosen lines and the lines that
// describe the build, which --apply checks; applied to the area it was made against, it
// makes the changed area.
TEST(SettingsTable, AReportOfTheChangedSettingsMakesTheChangedArea) {
  LoadFactory(cfg::AreaLayout::LongLayout);
  ASSERT_TRUE(Apply("pageLayers = 3\ncolorSet.color.05 = 0x8F\ncommand.05 = <ShiftF1>\n").empty());
  const cfg::ConfigArea changed = cfg::configArea;
  const std::string report = cfg::ReportOfChangesSince(cfg::kBuiltInImage.area);
  EXPECT_EQ(report,
            "layout = long\n"
            "signatureOffset = 0x1614E\n"
            "versionTagOffset = 0x161B2\n"
            "areaOffset = 0x161B7\n"
            "areaSize = 705\n"
            "pageLayers = 3 (24576 bytes)\n"
            "colorSet.color.05 = 0x8F (white on black, blinking; Edit Screen, F Cursor "
            "Coordinates)\n"
            "layoutMarker = 0A 21 24 25 5E 26 21 23 24 28 40\n"
            "command.05 = <ShiftF1> (default <AltA>; Change color attributes)\n"
            "command.05.bytes = 02 00 54 00 00, 02 00 1E\n");
  LoadFactory(cfg::AreaLayout::LongLayout);
  EXPECT_TRUE(Apply(report).empty());
  EXPECT_EQ(std::memcmp(&cfg::configArea, &changed, sizeof changed), 0);
}

}  // namespace
