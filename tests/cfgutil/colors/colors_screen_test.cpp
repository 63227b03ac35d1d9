// Headless sessions of the colour sets editor as the main menu runs it, on the built-in area:
// the explanation and the set menu, Esc at each level, and edits of single items that reach
// the area at their set's byte and nowhere else.
#include "cfgutil/colors/colors_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cfgutil/area/changes.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/colors/working_set.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "support/screen_session.h"

namespace {

using screen_test::CellText;
using screen_test::TrimRight;

constexpr pc::KeyPress kUp{pc::kScanUp, true};
constexpr pc::KeyPress kDown{pc::kScanDown, true};
constexpr pc::KeyPress kRight{pc::kScanRight, true};

// The offsets in the area at which it differs from the built-in one.
std::vector<int> ChangedAreaBytes() {
  const auto* now = reinterpret_cast<const uint8_t*>(&cfg::configArea);
  const auto* built = reinterpret_cast<const uint8_t*>(&cfg::kBuiltInImage.area);
  std::vector<int> offsets;
  for (int i = 0; i < cfg::kLongAreaSize; ++i)
    if (now[i] != built[i]) offsets.push_back(i);
  return offsets;
}

// The three sets in the area: colour at +90, black and white at +118, monochrome at +146.
constexpr int kColorSet = 90, kBlackWhiteSet = 118, kMonochromeSet = 146;

// Runs ColorsScreen as the main menu does: on the built-in area, from a blank screen with
// the whole screen as the text window, and changesMade clear.
int windowsLeft = -1;
void RunColors(pc::HeadlessSession& s) {
  screen_test::RunInSession(s, [] {
    cfg::ResetConfigArea();
    cfg::changesMade = false;
    pc::ClrScr();
    cfg::ColorsScreen();
    windowsLeft = screen_test::OpenWindowCount();
  });
}

TEST(ColorsScreen, EscAtTheSetMenuChangesNothing) {
  pc::HeadlessSession s;
  s.Then([&] {
    EXPECT_EQ(TrimRight(s.Row(21)),
              "Quorvel holds three complete sets of configurable colors.  Which set is used");
    EXPECT_EQ(TrimRight(s.Row(22)),
              "depends on the initial screen mode specified.  If the screen mode is set to");
    EXPECT_EQ(TrimRight(s.Row(23)),
              "to default, Quorvel will decide at run-time which set to use.  The sets are");
    EXPECT_EQ(TrimRight(s.Row(24)),
              "for color, CGA users with one-color (composite) monitors, and monochrome users.");
    EXPECT_EQ(TrimRight(s.Row(25)), "Please select the color set to edit.");
    EXPECT_EQ(s.AttrAt(1, 21), 0x07);
    EXPECT_EQ(CellText(s, 10, 7, 18), " Select Color Set ");
    EXPECT_EQ(CellText(s, 10, 9, 8), "   Color");
    EXPECT_EQ(CellText(s, 10, 11, 13), "   Monochrome");
    EXPECT_EQ(s.CharAt(9, 6), 0xDA);  // the menu's frame
  });
  s.Type("\x1b");
  RunColors(s);
  // The explanation is cleared and the set menu closed: the screen is blank in plain text.
  for (int row = 1; row <= pc::kScreenRows; ++row) {
    EXPECT_EQ(TrimRight(s.Row(row)), "") << row;
    for (int column = 1; column <= pc::kScreenColumns; ++column)
      ASSERT_EQ(s.AttrAt(column, row), 0x07) << column << "," << row;
  }
  EXPECT_EQ(windowsLeft, 0);
  EXPECT_EQ(ChangedAreaBytes(), std::vector<int>{});
  EXPECT_FALSE(cfg::changesMade);
  ASSERT_FALSE(s.CursorShapes().empty());
  EXPECT_EQ(s.CursorShapes().back().startLine, 0x06);  // the underline cursor is back
}

TEST(ColorsScreen, ColorThenEscCopiesTheSetOutAndBackUnchanged) {
  pc::HeadlessSession s;
  s.Type("c").Then([&] {
    EXPECT_EQ(CellText(s, 12, 8, 15), "    Edit Colors");
    EXPECT_EQ(std::memcmp(cfg::workingSet, cfg::configArea.colorSets[0], cfg::kColorSetSize), 0);
    EXPECT_EQ(TrimRight(s.Row(21)), "");  // the explanation went at the first return
  });
  s.Type("\x1b").Then([&] {
    EXPECT_EQ(screen_test::OpenWindowCount(), 1);  // one level up: the set menu
    EXPECT_EQ(CellText(s, 10, 7, 18), " Select Color Set ");
  });
  s.Type("\x1b");
  RunColors(s);
  EXPECT_EQ(windowsLeft, 0);
  EXPECT_EQ(ChangedAreaBytes(), std::vector<int>{});
  EXPECT_FALSE(cfg::changesMade);
}

TEST(ColorsScreen, AnEditedItemChangesItsSetsByteAndNoOther) {
  struct Edit {
    const char* name;
    std::string menuKeys;  // set, group, item
    std::vector<pc::KeyPress> moves;
    int set;
    int position;
    uint8_t value;
  };
  const Edit edits[] = {
      // "P Ruler Color" sets byte 26, out of the letters' order; byte 27 is no item's.
      {"Monochrome ruler", "mep", {kDown}, kMonochromeSet, cfg::kEditRulerColor, 0x70},
      // "C Highlighted File" sets byte 25, "D Directory Name" byte 24.
      {"highlighted file", "cdc", {kRight}, kColorSet, cfg::kDirectoryHighlightedFile, 0x0B},
      {"directory name", "bdd", {kDown}, kBlackWhiteSet, cfg::kDirectoryDirectoryName, 0x00},
      {"window border", "cea", {kUp, kUp, kRight}, kColorSet, cfg::kEditWindowBorder, 0x5D},
      {"help title", "mpa", {kRight}, kMonochromeSet, cfg::kHelpWindowTitle, 0x1F},
      {"main help text", "bmb", {kDown}, kBlackWhiteSet, cfg::kMainHelpHighlightedText, 0x00},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    pc::HeadlessSession s;
    s.Type(e.menuKeys);
    for (const pc::KeyPress& key : e.moves) s.Press(key);
    s.Type("\r\x1b\x1b\x1b");
    RunColors(s);
    EXPECT_EQ(windowsLeft, 0);
    EXPECT_EQ(ChangedAreaBytes(), std::vector<int>{e.set + e.position});
    EXPECT_EQ(cfg::AreaBytes()[e.set + e.position], e.value);
    EXPECT_TRUE(cfg::changesMade);
  }
}

TEST(ColorsScreen, AnotherSetStartsFromItsOwnStoredBytes) {
  pc::HeadlessSession s;
  s.Type("cea").Press(kUp).Type("\r\x1b\x1b");  // Color: Window Border 4Fh -> 4Eh
  s.Then([&] { EXPECT_EQ(cfg::configArea.colorSets[0][cfg::kEditWindowBorder], 0x4E); });
  s.Type("bea").Then([&] {
    // From the Black & White set, not from the colour set just edited.
    EXPECT_EQ(cfg::workingSet[cfg::kEditWindowBorder], 0x0F);
    EXPECT_EQ(CellText(s, 7, 4, 13), "Window Border");
  });
  s.Press(kUp).Type("\r").Then([&] {
    // The item menu is back with the same item highlighted.
    EXPECT_EQ(CellText(s, 4, 4, 15), "A Window Border");
    EXPECT_EQ(s.AttrAt(5, 4), 0x70);
  });
  s.Type("\x1b\x1b\x1b");
  RunColors(s);
  EXPECT_EQ(ChangedAreaBytes(), (std::vector<int>{kColorSet + cfg::kEditWindowBorder,
                                                  kBlackWhiteSet + cfg::kEditWindowBorder}));
  EXPECT_EQ(cfg::configArea.colorSets[1][cfg::kEditWindowBorder], 0x0E);
}

}  // namespace
