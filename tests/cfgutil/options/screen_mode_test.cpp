// The screen mode editor: the current setting as the menu shows it, the normalisation of
// unknown modes, the picks with and without the snow question, the beeps and extended keys
// at the question, its writes to row 1, and Esc at both places.
#include "cfgutil/options/screen_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfgutil/screen/screen.h"
#include "options_session.h"
#include "platform/pc/key_codes.h"

namespace {

using options_test::After;
using options_test::kBeepHz;
using options_test::RunEditor;
using options_test::TonesOf;
using options_test::TrimRight;
using screen_test::CellText;

constexpr int kCurrentSettingRow = 9;  // the menu's third entry (its interior starts at row 7)
constexpr int kQuestionRow = 9;        // the snow question's one-line window

TEST(NormalisedVideoMode, KeepsTheThreeModesAndMakesEveryOtherWordTheDefault) {
  struct Case {
    uint16_t stored, kept;
  };
  constexpr Case kCases[] = {{2, 2},    {3, 3},         {7, 7},         {0xFF, 0xFF},  {1, 0xFF},
                             {0, 0xFF}, {0x0207, 0xFF}, {0xFFFF, 0xFF}, {0x0103, 0xFF}};
  for (const Case& c : kCases) EXPECT_EQ(cfg::NormalisedVideoMode(c.stored), c.kept) << c.stored;
}

TEST(ScreenModeScreen, MenuPicksSnowQuestionAndEsc) {
  const pc::KeyPress kAltRightBracket{0x1B, false, pc::kModAlt};  // extended code 1Bh, "Esc"
  struct Case {
    const char* name;
    uint16_t storedMode;
    uint8_t storedSnow;
    std::vector<pc::KeyPress> atQuestion;  // extended keys before typedAfter
    const char* typed;                     // the menu's key, then the answer (if any)
    const char* typedAfter;
    const char* shownSetting;
    uint16_t mode;
    uint8_t snow;
    bool changed;
    int beeps;
  };
  const Case kCases[] = {
      {"mono shown, Esc", 7, 0, {}, "\x1b", "", "Monochrome", 7, 0, false, 0},
      {"b&w shown", 2, 0, {}, "\x1b", "", "Black & White", 2, 0, false, 0},
      {"mode 1 is the default, stored even after Esc",
       1,
       0,
       {},
       "\x1b",
       "",
       "Default Mode",
       0xFF,
       0,
       false,
       0},
      {"0207h is no 7", 0x0207, 0, {}, "\x1b", "", "Default Mode", 0xFF, 0, false, 0},
      {"Color and yes", 0xFF, 0, {}, "cy", "", "Default Mode", 3, 1, true, 0},
      {"Monochrome asks nothing", 3, 1, {}, "m", "", "Color", 7, 1, true, 0},
      {"Default and no", 3, 1, {}, "dN", "", "Color", 0xFF, 0, true, 0},
      {"Esc at the question changes nothing", 3, 0, {}, "d\x1b", "", "Color", 3, 0, false, 0},
      {"Q beeps each time", 3, 0, {}, "bqq", "n", "Color", 2, 0, true, 2},
      {"Alt+2 and Alt+F7 are no answer",
       3,
       1,
       {screen_test::kAlt2, screen_test::kAltF7},
       "b",
       "y",
       "Color",
       2,
       1,
       true,
       2},
      {"Alt+] is no Esc", 7, 0, {kAltRightBracket}, "c", "y", "Monochrome", 3, 1, true, 1},
      {"Enter on the menu picks Default", 2, 0, {}, "\rn", "", "Black & White", 0xFF, 0, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    std::string setting;
    s.Then([&] { setting = CellText(s, 21, kCurrentSettingRow, 31); });
    s.Type(c.typed);
    for (const pc::KeyPress& key : c.atQuestion) s.Press(key);
    s.Type(c.typedAfter);
    const After after = RunEditor(s, cfg::ScreenModeScreen, [&] {
      cfg::configArea.videoMode = c.storedMode;
      cfg::configArea.snowCheck = c.storedSnow;
    });
    const std::string shown = std::string("Current setting: ") + c.shownSetting;
    // The entry, then the blank column at the menu's right edge.
    EXPECT_EQ(setting.substr(0, shown.size() + 1), shown + " ");
    EXPECT_EQ(after.area.videoMode, c.mode);
    EXPECT_EQ(after.area.snowCheck, c.snow);
    EXPECT_EQ(after.changesMade, c.changed);
    EXPECT_EQ(TonesOf(s, kBeepHz), c.beeps);
    EXPECT_EQ(after.windowsOpen, 0);
    // The explanation is gone and the menu's window closed: the screen is blank again.
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(screen_test::CellText(s, 1, row, 80).find_first_not_of(' '), std::string::npos)
          << row;
  }
}

TEST(ScreenModeScreen, ExplanationMenuQuestionAndItsWritesToRowOne) {
  pc::HeadlessSession s;
  std::vector<std::string> explanation;
  std::string title, firstChoice;
  uint8_t corner = 0;
  s.Then([&] {
    for (int row = 19; row <= 25; ++row) explanation.push_back(TrimRight(s.Row(row)));
    title = CellText(s, 21, 7, 23);
    firstChoice = CellText(s, 21, 11, 9);
    corner = s.CharAt(19, 6);
  });
  s.Type("c");
  options_test::Hold(s, 50);
  std::string question, rowOne;
  std::vector<uint8_t> rowOneAttrs;
  s.Then([&] {
    question = CellText(s, 5, kQuestionRow, 58);
    rowOne = CellText(s, 1, 1, 41);
    for (int column = 1; column <= 41; ++column) rowOneAttrs.push_back(s.AttrAt(column, 1));
  });
  s.Type("y");
  RunEditor(s, cfg::ScreenModeScreen, [] {
    // Row 1 marked, so that the question's writes show.
    for (int column = 1; column <= 80; ++column) pc::Write('x');
  });

  const std::vector<std::string> kExplanation = {
      "Quorvel allows monochrome and CGA users with black & white monitors to see",
      "prompts and displays better by using an alternate color sets.  In order for",
      "Quorvel to know which color set to use, you must specify a selection above.",
      "",
      "The Default mode makes Quorvel decide at run-time which display mode to use.",
      "This is the normal setting unless you absolutely know the machine setup the",
      "program will always run on.",
  };
  EXPECT_EQ(explanation, kExplanation);
  EXPECT_EQ(title, "Set Initial Screen Mode");
  EXPECT_EQ(firstChoice, "  Default");
  EXPECT_EQ(corner, 0xDA);  // the frame's corner: interior from column 20, row 7
  const std::string kQuestion = "Are you seeing hashing or snow on your monitor? (Y/N) ";
  EXPECT_EQ(question, kQuestion + "    ");
  EXPECT_EQ(rowOne, std::string(40, ' ') + "x");
  for (int column = 1; column <= 40; ++column) EXPECT_EQ(rowOneAttrs[column - 1], 0x0F) << column;
  EXPECT_EQ(rowOneAttrs[40], 0x07);
}

}  // namespace
