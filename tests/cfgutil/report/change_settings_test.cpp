// cfgutil --set and --apply on editor files: a table of --set cases (each with the bytes it
// changes, or its refusal with the file's bytes and time kept), and the round trip of the
// report, --print's text applied onto a factory file, over areas the editors' own functions
// make and over hand-patched ones.
#include "cfgutil/report/change_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/numeric_fields.h"
#include "cfgutil/colors/color_picker.h"
#include "cfgutil/keys/capture_key.h"
#include "cfgutil/options/help_directory.h"
#include "cfgutil/options/keyboard_customize.h"
#include "cfgutil/options/screen_mode.h"
#include "cfgutil/report/print_report.h"
#include "cfgutil/report/report_reader.h"
#include "report_fixture.h"
#include "tools/demo_file.h"

namespace {

using reporttest::kLongArea;
using reporttest::kShortArea;

class ChangeSettingsTest : public reporttest::ReportTest {
 protected:
  static timespec ModificationTime(const char* name) {
    struct stat info {};
    stat(name, &info);
    return info.st_mtim;
  }
};

struct SetCase {
  const char* what;
  cfg::AreaLayout layout;
  std::vector<std::string> settings;
  int status;
  // The area's bytes that change, with their new values; none for a refusal.
  std::vector<std::pair<uint32_t, uint8_t>> changes;
};

// clang-format off
const SetCase kSetCases[] = {
    {"a number", cfg::AreaLayout::LongLayout, {"pageLayers=3"}, 0, {{74, 3}}},
    {"a number in hex", cfg::AreaLayout::LongLayout, {"pageLayers=0x2"}, 0, {{74, 2}}},
    {"animation entries off the screen's step of 100, stored as given",
     cfg::AreaLayout::LongLayout, {"animationEntries=250"}, 0, {{72, 0xFA}, {73, 0x00}}},
    {"a report line with its note", cfg::AreaLayout::LongLayout,
     {"pageLayers = 1 (8192 bytes)"}, 0, {{74, 1}}},
    {"a flag as no", cfg::AreaLayout::LongLayout, {"resetColorsAtEnd=no"}, 0, {{82, 0}}},
    {"a flag as 1", cfg::AreaLayout::ShortLayout, {"snowCheck=1"}, 0, {{67, 1}}},
    {"a video mode", cfg::AreaLayout::LongLayout, {"videoMode=7"}, 0, {{68, 7}, {69, 0}}},
    {"a help path worked as typed", cfg::AreaLayout::LongLayout, {"helpPath=c:\\qv"}, 0,
     {{0, 6}, {1, 'C'}, {2, ':'}, {3, '\\'}, {4, 'Q'}, {5, 'V'}, {6, '\\'}}},
    {"a help path's letter in UTF-8 stored as the PC's letter, as typed on the screen",
     cfg::AreaLayout::LongLayout, {"helpPath=caf\u00E9"}, 0,
     {{0, 5}, {1, 'C'}, {2, 'A'}, {3, 'F'}, {4, 0x82}, {5, '\\'}}},
    {"a colour by name", cfg::AreaLayout::LongLayout,
     {"colorSet.color.00=yellow on blue"}, 0, {{90, 0x1E}}},
    {"a colour as a byte", cfg::AreaLayout::ShortLayout,
     {"colorSet.monochrome.03=0x70"}, 0, {{146 + 3, 0x70}}},
    {"the carried colour byte, blinking", cfg::AreaLayout::LongLayout,
     {"colorSet.color.27=0x8F"}, 0, {{90 + 27, 0x8F}}},
    {"carried bytes", cfg::AreaLayout::LongLayout, {"carried.70=AB CD"}, 0,
     {{70, 0xAB}, {71, 0xCD}}},
    {"scan codes", cfg::AreaLayout::LongLayout, {"ctrlUpScan=0x11", "ctrlDownScan=31"}, 0,
     {{65, 0x11}, {66, 31}}},
    {"a key by names, one taken from another command", cfg::AreaLayout::LongLayout,
     {"command.05=<CtrlK><F5>", "command.30=none"}, 0,
     {{185 + 4 * 8, 3}, {185 + 4 * 8 + 1, 0x0B}, {185 + 4 * 8 + 2, 0x00},
      {185 + 4 * 8 + 3, 0x3F}, {185 + 29 * 8, 0}}},
    {"a key in the bytes form", cfg::AreaLayout::LongLayout, {"command.45=bytes 02 00 85"}, 0,
     {{185 + 44 * 8 + 2, 0x85}}},
    {"a video mode the menu does not offer, stored as given", cfg::AreaLayout::LongLayout,
     {"videoMode=0x0104"}, 0, {{68, 4}, {69, 1}}},
    {"a flag byte other than 0 and 1", cfg::AreaLayout::LongLayout, {"snowCheck=2"}, 0,
     {{67, 2}}},
    {"a blinking colour on another background than the file's", cfg::AreaLayout::LongLayout,
     {"colorSet.color.00=white on red, blinking"}, 0, {{90, 0xCF}}},
    {"a help path of 64 characters, without the closing backslash it has no room for",
     cfg::AreaLayout::LongLayout, {"helpPath=" + std::string(64, 'a')}, 0,
     [] {
       std::vector<std::pair<uint32_t, uint8_t>> bytes{{0, 64}};
       for (uint32_t i = 1; i <= 64; ++i) bytes.emplace_back(i, 'A');
       return bytes;
     }()},
    {"a value that is the file's own", cfg::AreaLayout::LongLayout, {"pageLayers=8"}, 0, {}},
    // Refused, nothing written.
    {"page layers out of range", cfg::AreaLayout::LongLayout, {"pageLayers=9"}, 1, {}},
    {"animation entries below 200", cfg::AreaLayout::LongLayout, {"animationEntries=199"}, 1, {}},
    {"a flag that is no flag", cfg::AreaLayout::LongLayout, {"snowCheck=maybe"}, 1, {}},
    {"a help path past 64 characters", cfg::AreaLayout::LongLayout,
     {"helpPath=" + std::string(65, 'A')}, 1, {}},
    {"a help path with a control byte", cfg::AreaLayout::LongLayout,
     {"helpPath=\"A\\x07\""}, 1, {}},
    {"a help path with a letter the PC has not", cfg::AreaLayout::LongLayout,
     {"helpPath=C:\\\u65E5"}, 1, {}},
    // An empty value (a shell variable that was never set) is no path and no key: --print
    // writes "" and none for those.
    {"an empty help path", cfg::AreaLayout::LongLayout, {"helpPath="}, 1, {}},
    {"an empty key", cfg::AreaLayout::LongLayout, {"command.05 = "}, 1, {}},
    {"a help path on the short layout", cfg::AreaLayout::ShortLayout, {"helpPath=C:\\"}, 1, {}},
    {"a key another command has", cfg::AreaLayout::LongLayout, {"command.05=<AltB>"}, 1, {}},
    {"a name for two codes", cfg::AreaLayout::LongLayout, {"command.05=<F11>"}, 1, {}},
    {"a letter as a key", cfg::AreaLayout::LongLayout, {"command.05=a"}, 1, {}},
    {"a key too long", cfg::AreaLayout::LongLayout, {"command.05=<F1><F2><F3>"}, 1, {}},
    {"a command on the short layout", cfg::AreaLayout::ShortLayout, {"command.05=<F1>"}, 1, {}},
    {"equal scan codes", cfg::AreaLayout::LongLayout, {"ctrlUpScan=0x50"}, 1, {}},
    {"a shift key's scan code", cfg::AreaLayout::LongLayout, {"ctrlUpScan=0x2A"}, 1, {}},
    {"the other layout", cfg::AreaLayout::ShortLayout, {"layout=long"}, 1, {}},
    {"another offset", cfg::AreaLayout::LongLayout, {"areaOffset=0x14DAB"}, 1, {}},
    {"an unknown name", cfg::AreaLayout::LongLayout, {"pagelayers=2"}, 1, {}},
    {"a name given twice", cfg::AreaLayout::LongLayout, {"pageLayers=2", "pageLayers=3"}, 1, {}},
    {"one good and one bad: neither", cfg::AreaLayout::LongLayout,
     {"pageLayers=2", "animationEntries=99999"}, 1, {}},
    {"a factory key changed", cfg::AreaLayout::LongLayout,
     {"command.01.bytes=02 00 48 00 00, 02 00 49"}, 1, {}},
};
// clang-format on

TEST_F(ChangeSettingsTest, SetChangesOnlyItsBytesOrRefusesAndLeavesTheFile) {
  for (const SetCase& c : kSetCases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> before = demo::MakeEditorFile(c.layout);
    WriteFile("QUORVEL.EXE", before);
    const timespec time = ModificationTime("QUORVEL.EXE");
    EXPECT_EQ(cfg::ChangeSettings("quorvel", c.settings, "--set"), c.status);
    std::vector<uint8_t> expected = before;
    const uint32_t area = c.layout == cfg::AreaLayout::LongLayout ? kLongArea : kShortArea;
    for (const auto& [offset, value] : c.changes) expected[area + offset] = value;
    EXPECT_EQ(reporttest::DifferingOffsets(ReadFile("QUORVEL.EXE"), expected),
              std::vector<std::size_t>{});
    if (c.changes.empty()) {
      const timespec after = ModificationTime("QUORVEL.EXE");
      EXPECT_EQ(after.tv_sec, time.tv_sec);
      EXPECT_EQ(after.tv_nsec, time.tv_nsec);
    }
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// --- The round trip ----------------------------------------------------------------------

// The text of the area as --print writes it.
std::string ReportOf(const cfg::ConfigArea& area, cfg::AreaLayout layout) {
  cfg::configArea = area;
  cfg::areaLayout = layout;
  cfg::signatureOffset = layout == cfg::AreaLayout::LongLayout ? cfg::kLongSignatureOffset
                                                               : cfg::kShortSignatureOffset;
  return cfg::AreaReport();
}

// An area the screens can make from the factory one, through the editors' own rules.
cfg::ConfigArea ScreenMadeArea(std::mt19937& random, bool isLong) {
  cfg::ConfigArea area = cfg::kBuiltInImage.area;
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  area.videoMode = cfg::NormalisedVideoMode(static_cast<uint16_t>(pick(9)));
  area.snowCheck = static_cast<uint8_t>(pick(2));
  area.resetColorsAtEnd = static_cast<uint8_t>(pick(2));
  for (const cfg::NumericField& field : cfg::kNumericFields)
    cfg::StoreValue(
        area, field,
        cfg::RoundUpToStep(
            field, static_cast<uint16_t>(field.minimum + pick(field.maximum - field.minimum + 1))));
  do {
    area.ctrlUpScan = static_cast<uint8_t>(pick(256));
    area.ctrlDownScan = static_cast<uint8_t>(pick(256));
  } while (!cfg::CanLearnScanCode(area.ctrlUpScan) || !cfg::CanLearnScanCode(area.ctrlDownScan) ||
           area.ctrlUpScan == area.ctrlDownScan);
  for (auto& set : area.colorSets)
    for (int position = 0; position + 1 < cfg::kColorSetSize; ++position)
      if (pick(3) == 0) {
        const auto to = static_cast<uint8_t>(pick(256));
        if (cfg::PickerCanMake(set[position], to)) set[position] = to;
      }
  if (!isLong) return area;
  std::string path;
  std::string typed;
  for (int i = pick(40); i > 0; --i) typed += static_cast<char>(0x20 + pick(0x5F));
  if (cfg::WorkHelpLine(typed, &path) == cfg::HelpLine::kPath)
    cfg::StoreHelpPath(area.helpPath, path);
  // Keys: each command in turn gets a random key the capture makes, kept unless another
  // command has it (the screen would not keep such a table).
  for (int change = pick(20); change > 0; --change) {
    std::string keys;
    for (int i = pick(3); i > 0; --i) {
      if (pick(2) == 0)
        keys += std::string{'\0', static_cast<char>(1 + pick(255))};
      else
        keys += static_cast<char>(1 + pick(255));
    }
    if (!cfg::CaptureCanMake(keys)) continue;
    bool taken = false;
    for (const cfg::CommandKeyGroup& group : area.commandKeys)
      if (cfg::TextOf(group.keySlot) == keys) taken = true;
    if (!taken) cfg::StoreText(area.commandKeys[pick(cfg::kCommandCount)].keySlot, keys);
  }
  return area;
}

// Applies --print's text of area onto a factory file of its layout and compares the areas.
void ExpectRoundTrip(const cfg::ConfigArea& area, cfg::AreaLayout layout) {
  const std::string report = ReportOf(area, layout);
  test_support::WriteBytes("QUORVEL.EXE", demo::MakeEditorFile(layout));
  ASSERT_EQ(cfg::ChangeSettings("QUORVEL.EXE", cfg::ReportLines(report), "report"), 0) << report;
  const std::vector<uint8_t> file = test_support::ReadBytes("QUORVEL.EXE");
  const bool isLong = layout == cfg::AreaLayout::LongLayout;
  const uint32_t place = isLong ? kLongArea : kShortArea;
  const std::size_t size = isLong ? cfg::kLongAreaSize : cfg::kShortAreaSize;
  EXPECT_EQ(std::memcmp(file.data() + place, &area, size), 0) << report;
}

TEST_F(ChangeSettingsTest, ThePrintedReportOfAScreenMadeAreaMakesThatAreaOnAFactoryFile) {
  std::mt19937 random(19);
  for (int round = 0; round < 60; ++round) {
    const bool isLong = round % 3 != 0;
    SCOPED_TRACE(round);
    ExpectRoundTrip(ScreenMadeArea(random, isLong),
                    isLong ? cfg::AreaLayout::LongLayout : cfg::AreaLayout::ShortLayout);
  }
}

TEST_F(ChangeSettingsTest, CarriedBytesAndBytesBehindLengthsComeThroughTheRoundTrip) {
  std::mt19937 random(17);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    cfg::ConfigArea area = ScreenMadeArea(random, true);
    auto* bytes = reinterpret_cast<uint8_t*>(&area);
    auto patch = [&](std::size_t offset) { bytes[offset] = static_cast<uint8_t>(random()); };
    for (const std::size_t offset : {70, 71, 76, 77, 78, 79, 80, 81, 83, 84, 85, 86, 87, 88, 89})
      patch(offset);
    for (int set = 0; set < 3; ++set)
      area.colorSets[set][cfg::kCarriedColorPosition] = static_cast<uint8_t>(random());
    for (int i = cfg::TextLength(area.helpPath) + 1; i <= cfg::kHelpPathCapacity; ++i)
      area.helpPath[i] = static_cast<uint8_t>(random());
    for (cfg::CommandKeyGroup& group : area.commandKeys) {
      for (int i = cfg::TextLength(group.keySlot) + 1; i <= cfg::kKeySlotCapacity; ++i)
        group.keySlot[i] = static_cast<uint8_t>(random());
      for (int i = cfg::TextLength(group.defaultKey) + 1; i <= cfg::kDefaultKeyCapacity; ++i)
        group.defaultKey[i] = static_cast<uint8_t>(random());
    }
    ExpectRoundTrip(area, cfg::AreaLayout::LongLayout);
  }
}

// An area whose values a file may hold and the list of refusals does not refuse: any
// attribute byte (blinking on any background), animation entries off the screen's step,
// any video mode and flag byte, carried bytes patched by hand, the bytes behind lengths.
cfg::ConfigArea HeldByAFile(std::mt19937& random, bool isLong) {
  cfg::ConfigArea area = ScreenMadeArea(random, isLong);
  auto* bytes = reinterpret_cast<uint8_t*>(&area);
  const auto byte = [&random] { return static_cast<uint8_t>(random()); };
  for (auto& set : area.colorSets)
    for (uint8_t& attribute : set) attribute = byte();
  area.videoMode = static_cast<uint16_t>(random());
  area.snowCheck = byte();
  area.resetColorsAtEnd = byte();
  cfg::StoreValue(area, cfg::kAnimationEntriesField, static_cast<uint16_t>(200 + random() % 15801));
  for (const std::size_t offset : {70, 71, 76, 77, 78, 79, 80, 81, 83, 84, 85, 86, 87, 88, 89})
    bytes[offset] = byte();
  if (!isLong) return area;
  for (int i = cfg::TextLength(area.helpPath) + 1; i <= cfg::kHelpPathCapacity; ++i)
    area.helpPath[i] = byte();
  for (cfg::CommandKeyGroup& group : area.commandKeys)
    for (int i = cfg::TextLength(group.keySlot) + 1; i <= cfg::kKeySlotCapacity; ++i)
      group.keySlot[i] = byte();
  return area;
}

TEST_F(ChangeSettingsTest, AnAreaAFileMayHoldIsCopiedExactlyByItsReport) {
  std::mt19937 random(23);
  for (int round = 0; round < 60; ++round) {
    const bool isLong = round % 3 != 0;
    SCOPED_TRACE(round);
    ExpectRoundTrip(HeldByAFile(random, isLong),
                    isLong ? cfg::AreaLayout::LongLayout : cfg::AreaLayout::ShortLayout);
  }
}

// The same as a user runs it: cfgutil --print A | cfgutil --apply - B, B a factory file.
TEST_F(ChangeSettingsTest, PrintOfOneFileAppliedToAnotherMakesItsAreaByteForByte) {
  std::mt19937 random(29);
  const std::string cfgutil = std::string(QV_BUILD_DIR) + "/cfgutil";
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const cfg::AreaLayout layout =
        round % 4 == 3 ? cfg::AreaLayout::ShortLayout : cfg::AreaLayout::LongLayout;
    const bool isLong = layout == cfg::AreaLayout::LongLayout;
    const uint32_t place = isLong ? kLongArea : kShortArea;
    const std::size_t size = isLong ? cfg::kLongAreaSize : cfg::kShortAreaSize;
    const cfg::ConfigArea area = HeldByAFile(random, isLong);
    std::vector<uint8_t> a = demo::MakeEditorFile(layout);
    std::memcpy(a.data() + place, &area, size);
    WriteFile("A.EXE", a);
    WriteFile("B.EXE", demo::MakeEditorFile(layout));
    const int status = std::system(
        (cfgutil + " --print A.EXE | " + cfgutil + " --apply - B.EXE 2>stderr.txt").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << test_support::ReadText("stderr.txt");
    EXPECT_EQ(ReadFile("B.EXE"), a);
  }
}

// A whole report edited in one place: the line that was edited decides, whether it is a
// setting's line or the line of its whole field's bytes; two edits that disagree are refused.
TEST_F(ChangeSettingsTest, AnEditedBytesLineOfAWholeReportIsAppliedAsItsSettingsLine) {
  struct Edit {
    const char* what;
    std::vector<std::pair<std::string, std::string>> replaced;  // a line's start, its new text
    int status;
    std::vector<std::pair<uint32_t, uint8_t>> changes;
  };
  const Edit edits[] = {
      {"the key's bytes",
       {{"command.05.bytes = ", "command.05.bytes = 01 21 1E 00 00, 02 00 1E"}},
       0,
       {{185 + 4 * 8, 1}, {185 + 4 * 8 + 1, 0x21}}},
      {"the key's name",
       {{"command.05 = ", "command.05 = !"}},
       0,
       {{185 + 4 * 8, 1}, {185 + 4 * 8 + 1, 0x21}}},
      {"both, alike",
       {{"command.05.bytes = ", "command.05.bytes = 01 21 1E 00 00, 02 00 1E"},
        {"command.05 = ", "command.05 = !"}},
       0,
       {{185 + 4 * 8, 1}, {185 + 4 * 8 + 1, 0x21}}},
      {"both, to different keys",
       {{"command.05.bytes = ", "command.05.bytes = 01 21 1E 00 00, 02 00 1E"},
        {"command.05 = ", "command.05 = #"}},
       1,
       {}},
      {"the help path's bytes",
       {{"helpPath.bytes = ", "helpPath.bytes = 02 41 5C" + Repeated(" 00", 62)}},
       0,
       {{0, 2}, {1, 'A'}, {2, '\\'}}},
      {"the help path and its bytes, apart",
       {{"helpPath.bytes = ", "helpPath.bytes = 02 41 5C" + Repeated(" 00", 62)},
        {"helpPath = ", "helpPath = B:\\"}},
       1,
       {}},
  };
  const std::vector<uint8_t> factory = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  const std::string report = ReportOf(cfg::kBuiltInImage.area, cfg::AreaLayout::LongLayout);
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    std::vector<std::string> lines = cfg::ReportLines(report);
    for (const auto& [start, text] : edit.replaced)
      for (std::string& line : lines)
        if (line.starts_with(start)) line = text;
    WriteFile("QUORVEL.EXE", factory);
    EXPECT_EQ(cfg::ChangeSettings("QUORVEL.EXE", lines, "report"), edit.status);
    std::vector<uint8_t> expected = factory;
    for (const auto& [offset, value] : edit.changes) expected[kLongArea + offset] = value;
    EXPECT_EQ(reporttest::DifferingOffsets(ReadFile("QUORVEL.EXE"), expected),
              std::vector<std::size_t>{});
  }
}

TEST_F(ChangeSettingsTest, ApplyNamesTheReportAndTheLineAndKeepsAReadOnlyFile) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  WriteFile("R.TXT", std::vector<uint8_t>{'#', ' ', 'x', '\n', '\n', 'p', 'a', 'g', 'e', 'L',
                                          'a', 'y', 'e', 'r',  's',  ' ', '=', ' ', '0', '\n'});
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg::ApplyReport("R.TXT", "QUORVEL.EXE"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cfgutil: R.TXT, line 3: pageLayers takes 1 to 8, as pageLayers = 8\n"
            "cfgutil: nothing was written\n");

  // A report from an endless device is refused once it passes any report's length.
  const std::string endless =
      std::string(QV_BUILD_DIR) + "/cfgutil --apply - QUORVEL.EXE </dev/zero 2>stderr.txt";
  const int status = std::system(endless.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(test_support::ReadText("stderr.txt"),
            "cfgutil: standard input: longer than any report (1048576 bytes at most); nothing "
            "was written\n");

  const std::vector<uint8_t> before = ReadFile("QUORVEL.EXE");
  ASSERT_EQ(chmod("QUORVEL.EXE", 0444), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg::ChangeSettings("QUORVEL.EXE", {"pageLayers=2"}, "--set"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cfgutil: QUORVEL.EXE: cannot be opened for writing (Permission denied); nothing "
            "was written\n");
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), before);
}

// Reports as they come to --apply: saved by an editor that writes a byte order mark and CRLF
// line ends, from a pipe or a FIFO (the shell's <(cfgutil --print A) is one), empty, or from
// someone else with escape sequences in a name, which the message must not send raw to the
// user's terminal.
TEST_F(ChangeSettingsTest, ApplyTakesReportsFromEditorsPipesAndFifos) {
  const std::vector<uint8_t> factory = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  WriteFile("QUORVEL.EXE", factory);
  const std::string report = "\xEF\xBB\xBFpageLayers = 2\r\nsnowCheck = yes \r\n";
  WriteFile("R.TXT", std::vector<uint8_t>(report.begin(), report.end()));
  EXPECT_EQ(cfg::ApplyReport("R.TXT", "QUORVEL.EXE"), 0);
  std::vector<uint8_t> expected = factory;
  expected[kLongArea + 74] = 2;
  expected[kLongArea + 67] = 1;
  EXPECT_EQ(reporttest::DifferingOffsets(ReadFile("QUORVEL.EXE"), expected),
            std::vector<std::size_t>{});

  const std::string cfgutil = std::string(QV_BUILD_DIR) + "/cfgutil";
  const auto run = [](const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  WriteFile("QUORVEL.EXE", factory);
  ASSERT_EQ(mkfifo("R.FIFO", 0600), 0);
  EXPECT_EQ(run("(timeout 10 sh -c \"printf 'pageLayers = 3\\n' >R.FIFO\" &); " + cfgutil +
                " --apply R.FIFO QUORVEL.EXE 2>stderr.txt"),
            0);
  EXPECT_EQ(test_support::ReadText("stderr.txt"), "");
  EXPECT_EQ(run("printf 'pageLayers = 4\\n' | " + cfgutil + " --apply /dev/stdin QUORVEL.EXE"), 0);
  expected = factory;
  expected[kLongArea + 74] = 4;
  EXPECT_EQ(reporttest::DifferingOffsets(ReadFile("QUORVEL.EXE"), expected),
            std::vector<std::size_t>{});
  EXPECT_EQ(run(cfgutil + " --apply /dev/null QUORVEL.EXE 2>stderr.txt"), 0);
  EXPECT_EQ(test_support::ReadText("stderr.txt"), "");
  EXPECT_EQ(run(cfgutil + " --apply . QUORVEL.EXE 2>stderr.txt"), 1);
  EXPECT_EQ(test_support::ReadText("stderr.txt"), "cfgutil: .: Is a directory\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg::ChangeSettings("QUORVEL.EXE",
                                {"\x1B]0;x\a\x9B"
                                 "2J = 1"},
                                "--set"),
            1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cfgutil: --set, line 1: no setting is named \"\\x1B]0;x\\x07\\x9B2J\" (the names "
            "are those cfgutil --print writes)\n"
            "cfgutil: nothing was written\n");
  EXPECT_EQ(reporttest::DifferingOffsets(ReadFile("QUORVEL.EXE"), expected),
            std::vector<std::size_t>{});
}

// What the messages of the command line say, as a user sees them on standard error.
TEST_F(ChangeSettingsTest, MessagesNameTheFileTheLineAndAValueThatIsTaken) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const std::vector<uint8_t> before = ReadFile("QUORVEL.EXE");
  const std::string cut = "pageLayers = 2\ncolorSet.color.05 = 0x1";
  WriteFile("CUT.TXT", std::vector<uint8_t>(cut.begin(), cut.end()));
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--set pageLayers=2 QV/QUORVEL.EXE", 1, "cfgutil: QV/QUORVEL.EXE: File not found.\n"},
      {"--apply CUT.TXT qv/quorvel", 1, "cfgutil: qv/quorvel: File not found.\n"},
      {"--print QV/QUORVEL.EXE", 1, "cfgutil: QV/QUORVEL.EXE: File not found.\n"},
      {"--apply CUT.TXT QUORVEL.EXE", 1,
       "cfgutil: CUT.TXT, line 2: the report ends inside this line, which has no line end: a cut "
       "report? (--print ends every line)\ncfgutil: nothing was written\n"},
      {"--set 'command.07=<AltA>' QUORVEL.EXE", 1,
       "cfgutil: --set, line 1: command.07 and command.05 would share the key <AltA>: give "
       "command.07 a key that no other command has\ncfgutil: nothing was written\n"},
      // A --set value has no line end and is whole.
      {"--set animationEntries=250 QUORVEL.EXE", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const int status = std::system(
        (std::string(QV_BUILD_DIR) + "/cfgutil " + c.arguments + " </dev/null 2>stderr.txt")
            .c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(test_support::ReadText("stderr.txt"), c.message);
  }
  std::vector<uint8_t> expected = before;
  expected[kLongArea + 72] = 0xFA;
  expected[kLongArea + 73] = 0x00;
  EXPECT_EQ(reporttest::DifferingOffsets(ReadFile("QUORVEL.EXE"), expected),
            std::vector<std::size_t>{});
}

// Ctrl-C at a terminal while --apply waits for the rest of its report is a break: status
// 255, as every break of the utility, and the file as it was; so for a report on standard
// input, in a FIFO (the shell's <(...) or one made by mkfifo) and in a FIFO that no writer
// has opened yet.
TEST_F(ChangeSettingsTest, ABreakWhileTheReportIsReadEndsWith255AndWritesNothing) {
  const std::vector<uint8_t> before = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  WriteFile("QUORVEL.EXE", before);
  ASSERT_EQ(mkfifo("report.fifo", 0600), 0);
  struct Case {
    const char* what;
    const char* report;  // --apply's REPORT
    bool written;        // part of the report written, its writer still there
  };
  const Case cases[] = {
      {"standard input", "-", true},
      {"a FIFO", "report.fifo", true},
      {"a FIFO without a writer", "report.fifo", false},
  };
  const std::string program = std::string(QV_BUILD_DIR) + "/cfgutil";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool standardInput = std::string_view(c.report) == "-";
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (standardInput) dup2(input[0], STDIN_FILENO);
      close(input[0]);
      close(input[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      execl(program.c_str(), "cfgutil", "--apply", c.report, "QUORVEL.EXE",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    int writer = input[1];
    if (!standardInput) {
      close(input[1]);
      // Opening for reading and writing does not wait for the reader.
      writer = c.written ? open("report.fifo", O_RDWR) : -1;
    }
    if (c.written) {
      const std::string part = "pageLayers = 2\n";
      ASSERT_EQ(write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    }
    // Until the program waits for more: its interrupt signal taken as a break by then.
    for (int i = 0; i < 200; ++i) {
      char state = 0;
      if (FILE* stat = std::fopen(("/proc/" + std::to_string(child) + "/stat").c_str(), "r")) {
        std::fscanf(stat, "%*d %*s %c", &state);
        std::fclose(stat);
      }
      if (state == 'S') break;
      usleep(10000);
    }
    usleep(50000);
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    if (writer >= 0) close(writer);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), before);
  }
}

TEST_F(ChangeSettingsTest, ASaveTheDiskDoesNotTakeEndsWithStatusOneAndTheFileAsItWas) {
  const std::vector<uint8_t> before = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  WriteFile("QUORVEL.EXE", before);
  // A file-size limit of 512-byte blocks that ends inside the area: the write stops part-way
  // and the bytes it wrote are put back.
  const std::string command = "ulimit -f " + std::to_string(kLongArea / 512 + 1) + "; " +
                              QV_BUILD_DIR +
                              "/cfgutil --set pageLayers=2 --set carried.76='00 "
                              "00 00 00 00 00' QUORVEL.EXE 2>stderr.txt";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The message, then the reason in a line a script's user can act on.
  EXPECT_EQ(test_support::ReadText("stderr.txt"),
            "Error saving configuration data.\nThe disk did not take the whole area.\n");
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), before);
}

TEST_F(ChangeSettingsTest, AnyFileTakesItsOwnReportAndWritesNothing) {
  // Every byte of the area at random but the long layout's marker: values no screen makes,
  // length bytes past their fields, keys that share a name. Its own report is no change.
  std::mt19937 random(3);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const cfg::AreaLayout layout =
        round % 2 == 0 ? cfg::AreaLayout::LongLayout : cfg::AreaLayout::ShortLayout;
    const bool isLong = layout == cfg::AreaLayout::LongLayout;
    cfg::ConfigArea area = cfg::kBuiltInImage.area;
    auto* bytes = reinterpret_cast<uint8_t*>(&area);
    const auto size = static_cast<std::size_t>(isLong ? cfg::kLongAreaSize : cfg::kShortAreaSize);
    for (std::size_t i = 0; i < size; ++i)
      if (i < offsetof(cfg::ConfigArea, layoutMarker) ||
          i >= offsetof(cfg::ConfigArea, commandKeys))
        bytes[i] = static_cast<uint8_t>(random());
    std::vector<uint8_t> file = demo::MakeEditorFile(layout);
    std::memcpy(file.data() + (isLong ? kLongArea : kShortArea), bytes,
                isLong ? cfg::kLongAreaSize : cfg::kShortAreaSize);
    WriteFile("QUORVEL.EXE", file);
    const timespec time = ModificationTime("QUORVEL.EXE");
    EXPECT_EQ(
        cfg::ChangeSettings("QUORVEL.EXE", cfg::ReportLines(ReportOf(area, layout)), "report"), 0);
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);
    EXPECT_EQ(ModificationTime("QUORVEL.EXE").tv_nsec, time.tv_nsec);
  }
}

}  // namespace
