// The simple option editors run from their main menu lines on both layouts: the values
// they set reach the editor file through Quit/Save at their offsets, and nothing else of
// the file changes. The short layout offers no help directory.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cfgutil/area/config_area.h"
#include "core_fixture.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

class OptionEditorsTest : public cfgtest::CoreTest {};

// Ctrl down, the key, a moment held, both up, as a person presses the chord.
void CtrlChord(pc::HeadlessSession& s, uint8_t make) {
  s.Scan({0x1D, make});
  for (int i = 0; i < 20; ++i) s.Scan({});
  s.Scan({static_cast<uint8_t>(make | 0x80), 0x9D});
  for (int i = 0; i < 20; ++i) s.Scan({});
}

TEST_F(OptionEditorsTest, EveryEditorsValuesReachTheFileAtTheirOffsets) {
  struct Case {
    const char* name;
    cfg::AreaLayout layout;
    uint32_t area;
    std::map<std::size_t, uint8_t> changed;  // offset in the area -> byte written
  };
  const std::map<std::size_t, uint8_t> kBoth = {
      {65, 0x11},  // ctrlUpScan: Ctrl+W
      {66, 0x1F},  // ctrlDownScan: Ctrl+S
      {67, 1},     // snowCheck
      {68, 3},     // videoMode 0003h (built-in 00FFh)
      {72, 0x2C},  // animationEntries 300 = 012Ch (built-in 3E80h)
      {73, 0x01},  // (its high byte)
      {74, 2},     // pageLayers 0002h
      {82, 0},     // resetColorsAtEnd
  };
  std::map<std::size_t, uint8_t> withHelp = kBoth;
  const std::string kPath = "C:\\TOOLS\\";
  withHelp[0] = static_cast<uint8_t>(kPath.size());
  for (std::size_t i = 0; i < kPath.size(); ++i) withHelp[1 + i] = static_cast<uint8_t>(kPath[i]);
  const Case kCases[] = {
      {"long layout", cfg::AreaLayout::LongLayout, cfgtest::kLongArea, withHelp},
      {"short layout", cfg::AreaLayout::ShortLayout, cfgtest::kShortArea, kBoth},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes original = demo::MakeEditorFile(c.layout);
    WriteFile("QUORVEL.EXE", original);
    pc::HeadlessSession s;
    s.Type("\r");           // the default file name
    s.Type("scy");          // Screen mode: Color, snow seen
    s.Type("my2\r300\rn");  // Memory usage: 2 layers, 300 entries
    s.Type("dn");           // Defaults: no reset
    if (c.layout == cfg::AreaLayout::LongLayout) s.Type("hc:\\tools\r");
    s.Type("k ");  // Keyboard customize
    CtrlChord(s, 0x11);
    CtrlChord(s, 0x1F);
    s.Type("\r");
    s.Type("qy");
    EXPECT_EQ(Run(s), 0);

    const Bytes saved = ReadFile("QUORVEL.EXE");
    std::vector<std::size_t> expected;
    for (const auto& [offset, byte] : c.changed) {
      if (original[c.area + offset] != byte) expected.push_back(c.area + offset);
      EXPECT_EQ(saved[c.area + offset], byte) << "+" << offset;
    }
    EXPECT_EQ(cfgtest::DifferingOffsets(original, saved), expected);
  }
}

// A help path patched into the file by hand, with CR, LF and BEL in it: the help window
// shows it as the characters it holds, in its one line, and nothing moves, scrolls or
// rings; a long one is cut with a mark. Enter leaves it, and the file, as they were.
TEST_F(OptionEditorsTest, AHandPatchedHelpPathIsShownNotObeyed) {
  struct Case {
    const char* name;
    std::string path;
    std::string shown;  // from column 10 of row 9, in code page 437
  };
  const Case kCases[] = {
      {"control bytes", "C:\\\r\n\r\n\r\n\aX\\", "Current Path is: C:\\\r\n\r\n\r\n\aX\\"},
      {"50 characters", std::string(49, 'D') + "\\",
       "Current Path is: " + std::string(42, 'D') + "\xAF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    original[cfgtest::kLongArea] = static_cast<uint8_t>(c.path.size());
    std::copy(c.path.begin(), c.path.end(), original.begin() + cfgtest::kLongArea + 1);
    WriteFile("QUORVEL.EXE", original);
    pc::HeadlessSession s;
    std::vector<std::string> frame, inside;
    s.Type("\rh").Then([&] {
      for (int row = 6; row <= 15; ++row) {
        frame.push_back(screen_test::CellText(s, 9, row, 1) + screen_test::CellText(s, 71, row, 1));
        inside.push_back(cfgtest::TrimRight(screen_test::CellText(s, 10, row, 61)));
      }
    });
    s.Type("\rq");
    EXPECT_EQ(Run(s), 0);
    ASSERT_EQ(inside.size(), 10u);
    // The frame stands whole: corners, and the sides on every row between them.
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(frame[i], i == 0 ? "\xDA\xBF" : i == 9 ? "\xC0\xD9" : "\xB3\xB3") << i;
    EXPECT_EQ(inside[0], std::string(61, '\xC4'));
    EXPECT_EQ(inside[1], "Change Directory for Help File:");
    EXPECT_EQ(inside[3], c.shown);
    EXPECT_EQ(inside[6], "or press [ENTER] to leave unchanged:");
    EXPECT_TRUE(s.Tones().empty());
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
  }
}

}  // namespace
