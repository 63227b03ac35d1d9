// Headless sessions of the colour sets editor inside the whole utility: the explanation and
// the set menu, Esc at each level, and edits of single items that reach the editor file
// through Quit/Save at their set's byte and nowhere else.
#include "cfgutil/colors/colors_screen.h"

#include "cfgutil/colors/working_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cfgutil/colors/working_set.h"
#include "cfgutil/core/config_area.h"
#include "cfgutil/core/core_fixture.h"
#include "cfgutil/core/main_menu.h"
#include "cfgutil/screen/screen_session.h"
#include "platform/key_codes.h"
#include "tools/demo_file.h"

namespace {

using cfgtest::TrimRight;
using screen_test::CellText;

constexpr pc::KeyPress kUp{pc::kScanUp, true};
constexpr pc::KeyPress kDown{pc::kScanDown, true};
constexpr pc::KeyPress kRight{pc::kScanRight, true};

// The three sets in the area: colour at +90, black and white at +118, monochrome at +146.
constexpr uint32_t kColorSet = 90, kBlackWhiteSet = 118, kMonochromeSet = 146;

class ColorsScreenTest : public cfgtest::CoreTest {
 protected:
  // Opens QUORVEL.EXE at the prompt and picks "Colors" in the main menu.
  static void OpenColors(pc::HeadlessSession& s) { s.Type("\r").Type("c"); }
};

TEST_F(ColorsScreenTest, EscAtTheSetMenuChangesNothing) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const auto original = ReadFile("QUORVEL.EXE");
  pc::HeadlessSession s;
  std::string menuScreen, menuAttrs;
  std::vector<uint8_t> areaBefore;
  s.Type("\r").Then([&] {
    menuScreen = s.Screen();
    menuAttrs = s.Attributes();
    areaBefore.assign(cfg::AreaBytes(), cfg::AreaBytes() + cfg::kLongAreaSize);
  });
  s.Type("c").Then([&] {
    EXPECT_EQ(TrimRight(s.Row(21)),
              "Quorvel holds three complete sets of configurable colors.  Which set is used");
    EXPECT_EQ(TrimRight(s.Row(22)),
              "depends on the initial screen mode specified.  If the screen mode is set to");
    EXPECT_EQ(TrimRight(s.Row(23)),
              "to default, Quorvel will decide at run-time which set to use.  The sets are");
    EXPECT_EQ(TrimRight(s.Row(24)),
              "for color, CGA users with one-color (composite) monitors, and monochrome users.");
    EXPECT_EQ(TrimRight(s.Row(25)), "Please select the color set to edit.");
    EXPECT_EQ(CellText(s, 10, 7, 18), " Select Color Set ");
    EXPECT_EQ(CellText(s, 10, 9, 8), "   Color");
    EXPECT_EQ(CellText(s, 10, 11, 13), "   Monochrome");
    EXPECT_EQ(s.CharAt(9, 6), 0xDA);  // the menu's frame
  });
  s.Type("\x1b").Then([&] {
    EXPECT_EQ(s.Screen(), menuScreen);  // explanation cleared, set menu closed
    EXPECT_EQ(s.Attributes(), menuAttrs);
    EXPECT_EQ(std::memcmp(cfg::AreaBytes(), areaBefore.data(), areaBefore.size()), 0);
    EXPECT_FALSE(cfg::changesMade);
  });
  s.Type("q");  // nothing changed, so no question
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(s.Screen().find("Save changes?"), std::string::npos);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
}

TEST_F(ColorsScreenTest, ColorThenEscCopiesTheSetOutAndBackUnchanged) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const auto original = ReadFile("QUORVEL.EXE");
  pc::HeadlessSession s;
  OpenColors(s);
  s.Type("c").Then([&] {
    EXPECT_EQ(CellText(s, 12, 8, 15), "    Edit Colors");
    EXPECT_EQ(std::memcmp(cfg::workingSet, cfg::configArea.colorSets[0], cfg::kColorSetSize), 0);
    EXPECT_EQ(TrimRight(s.Row(21)), "");  // the explanation went at the first return
  });
  s.Type("\x1b").Then([&] {
    EXPECT_EQ(CellText(s, 10, 7, 18), " Select Color Set ");  // one level up
    EXPECT_FALSE(cfg::changesMade);
  });
  s.Type("\x1b").Type("q");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(s.Screen().find("Save changes?"), std::string::npos);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
}

// One item edited and saved: the keys after "Colors", the set's place in the area, the byte
// of the set that must change and its new value.
struct Edit {
  const char* name;
  std::string menuKeys;  // set, group, item
  std::vector<pc::KeyPress> moves;
  uint32_t set;
  int position;
  uint8_t value;
};

void ExpectSavedAt(const std::vector<uint8_t>& original, const std::vector<uint8_t>& saved,
                   std::vector<std::size_t> offsets) {
  EXPECT_EQ(cfgtest::DifferingOffsets(original, saved), offsets);
}

TEST_F(ColorsScreenTest, AnEditedItemIsSavedAtItsSetsByteInBothLayouts) {
  const Edit edits[] = {
      // "P Ruler Color" sets byte 26, out of the letters' order; byte 27 is no item's.
      {"Monochrome ruler", "mep", {kDown}, kMonochromeSet, 26, 0x70},
      // "C Highlighted File" sets byte 25 (and "D Directory Name" byte 24).
      {"highlighted file", "cdc", {kRight}, kColorSet, 25, 0x0B},
      {"window border", "cea", {kUp, kUp, kRight}, kColorSet, 0, 0x5D},
      {"main help text", "bmb", {kDown}, kBlackWhiteSet, 21, 0x00},
  };
  struct Layout {
    cfg::AreaLayout layout;
    uint32_t area;
  };
  const Layout layouts[] = {{cfg::AreaLayout::LongLayout, cfgtest::kLongArea},
                            {cfg::AreaLayout::ShortLayout, cfgtest::kShortArea}};
  for (const Layout& l : layouts) {
    for (const Edit& e : edits) {
      SCOPED_TRACE(e.name);
      WriteFile("QUORVEL.EXE", demo::MakeEditorFile(l.layout));
      const auto original = ReadFile("QUORVEL.EXE");
      pc::HeadlessSession s;
      OpenColors(s);
      s.Type(e.menuKeys);
      for (const pc::KeyPress& key : e.moves) s.Press(key);
      s.Type("\r\x1b\x1b\x1b").Then([&] { EXPECT_TRUE(cfg::changesMade); }).Type("qy");
      EXPECT_EQ(Run(s), 0);
      const auto saved = ReadFile("QUORVEL.EXE");
      ExpectSavedAt(original, saved, {l.area + e.set + e.position});
      ASSERT_GT(saved.size(), l.area + e.set + e.position);
      EXPECT_EQ(saved[l.area + e.set + e.position], e.value);
    }
  }
}

TEST_F(ColorsScreenTest, AnotherSetStartsFromItsOwnStoredBytes) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const auto original = ReadFile("QUORVEL.EXE");
  pc::HeadlessSession s;
  OpenColors(s);
  s.Type("cea").Press(kUp).Type("\r\x1b\x1b");  // Color: Window Border 4Fh -> 4Eh
  s.Then([&] { EXPECT_EQ(cfg::configArea.colorSets[0][0], 0x4E); });  // already back
  s.Type("bea").Then([&] {
    EXPECT_EQ(cfg::workingSet[0], 0x0F);  // from the Black & White set, not from Color
    EXPECT_EQ(CellText(s, 7, 4, 13), "Window Border");
  });
  s.Press(kUp).Type("\r");
  s.Then([&] {
    // The item menu is back with the same item highlighted.
    EXPECT_EQ(CellText(s, 4, 4, 15), "A Window Border");
    EXPECT_EQ(s.AttrAt(5, 4), 0x70);
  });
  s.Type("\x1b\x1b\x1bqy");
  EXPECT_EQ(Run(s), 0);
  ExpectSavedAt(original, ReadFile("QUORVEL.EXE"),
                {cfgtest::kLongArea + kColorSet, cfgtest::kLongArea + kBlackWhiteSet});
}

}  // namespace
