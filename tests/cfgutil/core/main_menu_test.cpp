// Headless sessions of the whole utility from its banner to the end: the prompt, the main
// menu as it is drawn, the dispatch of its lines in both layouts, the highlight after an
// editor returns, the keyboard vector, Ctrl-Break, and the start-up video modes.
#include "cfgutil/core/main_menu.h"

#include <string>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "core_fixture.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "support/screen_session.h"
#include "tools/demo_file.h"

namespace {

std::vector<int> picks;
template <int Line>
void RecordPick() {
  picks.push_back(Line);
}
// An editor that opens a window over the menu and closes it again.
void WindowedEditor() {
  picks.push_back(8);
  cfg::OpenWindow(20, 10, 50, 12, 0x07);
  pc::Write("working");
  cfg::CloseWindows(1);
}
// The utility's own lines, each running an editor that notes its line.
std::vector<cfg::MainMenuLine> RecordingMenu() {
  std::vector<cfg::MainMenuLine> menu(cfg::kMainMenu.begin(), cfg::kMainMenu.end());
  menu[2].editor = RecordPick<3>;
  menu[3].editor = RecordPick<4>;
  menu[4].editor = RecordPick<5>;
  menu[5].editor = RecordPick<6>;
  menu[6].editor = RecordPick<7>;
  menu[7].editor = WindowedEditor;
  menu[8].editor = RecordPick<9>;
  return menu;
}
const std::vector<cfg::MainMenuLine> kRecordingMenu = RecordingMenu();
int CfgutilRecordingPicks() {
  return cfg::CfgutilMainWith(std::nullopt, kRecordingMenu);
}

using cfgtest::TrimRight;
using screen_test::CellText;

// The menu's interior spans columns 12..42; its line n stands on screen row 3 + n.
constexpr int kMenuLeft = 12;
constexpr int kMenuRight = 42;
bool Highlighted(const pc::HeadlessSession& s, int line) {
  return s.AttrAt(kMenuLeft, 3 + line) == 0x70 && s.AttrAt(kMenuRight, 3 + line) == 0x70;
}
int HighlightedLine(const pc::HeadlessSession& s) {
  for (int line = 1; line <= 11; ++line)
    if (Highlighted(s, line)) return line;
  return 0;
}

class MainMenuTest : public cfgtest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    picks.clear();
  }
};

TEST_F(MainMenuTest, BannerPromptAndMenu) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  pc::HeadlessSession s;
  std::string menuScreen, menuAttrs;
  bool hooked = false;
  s.Then([&] {
     EXPECT_EQ(TrimRight(s.Row(1)), "Quorvel Configuration Utility.");
     EXPECT_NE(TrimRight(s.Row(2)), "");  // the maker's notice
     EXPECT_EQ(TrimRight(s.Row(3)), "For use with Quorvel version 3.00 only.");
     EXPECT_EQ(TrimRight(s.Row(4)), "");
     EXPECT_EQ(s.Row(5), "Modify file [QUORVEL]: " + std::string(57, ' '));
     for (int column = 29; column <= 34; ++column)  // " 3.00 " bright only on the version
       EXPECT_EQ(s.AttrAt(column, 3), column >= 30 && column <= 33 ? 0x0F : 0x07) << column;
     EXPECT_EQ(s.AttrAt(13, 5), 0x07);  // "["
     EXPECT_EQ(s.AttrAt(14, 5), 0x0F);  // "Q"
     EXPECT_EQ(s.AttrAt(20, 5), 0x0F);  // "L"
     EXPECT_EQ(s.AttrAt(21, 5), 0x07);  // "]"
     EXPECT_EQ(pc::WhereX(), 24);
   })
      .Type("\r")
      .Then([&] {
        EXPECT_EQ(s.CharAt(11, 3), 0xDA);
        EXPECT_EQ(s.CharAt(43, 3), 0xBF);
        EXPECT_EQ(s.CharAt(11, 15), 0xC0);
        EXPECT_EQ(s.CharAt(43, 15), 0xD9);
        EXPECT_EQ(CellText(s, 12, 4, 31), " Quorvel Configuration Utility ");
        EXPECT_EQ(CellText(s, 12, 12, 31), "     Defaults" + std::string(18, ' '));
        EXPECT_EQ(CellText(s, 12, 13, 31), "     Quit/Save" + std::string(17, ' '));
        EXPECT_EQ(CellText(s, 12, 14, 31), std::string(31, ' '));
        EXPECT_EQ(HighlightedLine(s), 3);
        EXPECT_EQ(TrimRight(s.Row(1)), "");  // the screen behind the menu is blank
        hooked = pc::GetIntVec(pc::kKeyboardInterrupt) != cfgtest::vectorBefore;
        menuScreen = s.Screen();
        menuAttrs = s.Attributes();
      })
      .Type("\x1b")
      .Then([&] {
        EXPECT_EQ(s.Screen(), menuScreen);
        EXPECT_EQ(s.Attributes(), menuAttrs);
      })
      .Type("q");
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(hooked);
  EXPECT_EQ(cfgtest::vectorAfter, cfgtest::vectorBefore);
  EXPECT_TRUE(s.Tones().empty());
  EXPECT_FALSE(s.CursorShapes().empty());
  EXPECT_EQ(s.CursorShapes().back().startLine, 0x06);  // the end shows the underline cursor
  EXPECT_EQ(s.CursorShapes().back().endLine, 0x07);
}

// The text of line n of a menu table.
std::string LineOf(const cfg::MainMenuBytes& table, int n) {
  const uint8_t* entry = table.data() + (n - 1) * cfg::kMainMenuStride;
  return std::string(reinterpret_cast<const char*>(entry + 1), entry[0]);
}
// A line as its entry holds it: a selectable line behind the "?".
std::string Stored(const cfg::MenuLine& line) {
  std::string stored(line.selectable ? 1 : 0, '?');
  return stored.append(line.text);
}

TEST(MainMenuLines, TheShortLayoutBlanksTheLinesItDoesNotOffer) {
  const cfg::MainMenuBytes longTable =
      cfg::MakeMainMenuTable(cfg::kMainMenu, cfg::AreaLayout::LongLayout);
  const cfg::MainMenuBytes shortTable =
      cfg::MakeMainMenuTable(cfg::kMainMenu, cfg::AreaLayout::ShortLayout);
  for (int n = 1; n <= static_cast<int>(cfg::kMainMenu.size()); ++n) {
    EXPECT_EQ(LineOf(longTable, n), Stored(cfg::kMainMenu[n - 1].line)) << n;
    const bool blank = n == 3 || n == 7;  // the command keys and the help directory
    EXPECT_EQ(LineOf(shortTable, n), blank ? " " : Stored(cfg::kMainMenu[n - 1].line)) << n;
  }
  EXPECT_EQ(LineOf(longTable, 11), "");  // the end entry
  EXPECT_EQ(longTable.back(), 0);

  // Another menu's lines: the flag alone decides, and a text too long is cut to its entry.
  std::vector<cfg::MainMenuLine> lines(cfg::kMainMenu.begin(), cfg::kMainMenu.end());
  lines[4].inShortLayout = false;
  lines[5].line.text = "    A line of thirty-five letters";
  const cfg::MainMenuBytes other = cfg::MakeMainMenuTable(lines, cfg::AreaLayout::ShortLayout);
  EXPECT_EQ(LineOf(other, 5), " ");
  EXPECT_EQ(LineOf(other, 6), Stored(lines[5].line).substr(0, 29));
  EXPECT_EQ(LineOf(other, 7), " ");  // the cut text does not run into the next line
}

TEST_F(MainMenuTest, HotLettersInBothLayouts) {
  struct Case {
    cfg::AreaLayout layout;
    std::vector<int> picked;
  };
  const Case cases[] = {
      {cfg::AreaLayout::LongLayout, {3, 4, 5, 6, 7, 8, 9}},
      {cfg::AreaLayout::ShortLayout, {4, 5, 6, 8, 9}},  // E and H do nothing
  };
  for (const Case& c : cases) {
    picks.clear();
    WriteFile("QUORVEL.EXE", demo::MakeEditorFile(c.layout));
    pc::HeadlessSession s;
    s.Type("\reksc").Type("hmdQ");
    EXPECT_EQ(Run(s, CfgutilRecordingPicks), 0);
    EXPECT_EQ(picks, c.picked);
  }
}

TEST_F(MainMenuTest, ShortLayoutHidesAndSkipsTwoLines) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::ShortLayout));
  pc::HeadlessSession s;
  std::vector<int> lines;
  const auto note = [&] { lines.push_back(HighlightedLine(s)); };
  s.Type("\r").Then([&] {
    EXPECT_EQ(CellText(s, 12, 6, 31), std::string(31, ' '));   // line 3
    EXPECT_EQ(CellText(s, 12, 10, 31), std::string(31, ' '));  // line 7
    EXPECT_EQ(CellText(s, 12, 9, 12), "     Colors ");
  });
  s.Then(note);
  s.Press({pc::kScanDown, true}).Press({pc::kScanDown, true}).Then(note);  // 4 -> 5 -> 6
  s.Press({pc::kScanDown, true}).Then(note);                               // skips 7
  s.Press({pc::kScanUp, true}).Press({pc::kScanUp, true}).Then(note);      // 8 -> 6 -> 5
  s.Press({pc::kScanUp, true}).Press({pc::kScanUp, true}).Then(note);      // 4, wraps to 10
  s.Press({pc::kScanDown, true}).Then(note);                               // wraps to 4
  s.Type("q");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(lines, (std::vector<int>{4, 6, 8, 5, 10, 4}));
}

TEST_F(MainMenuTest, HighlightReturnsToTheEditorsLine) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  pc::HeadlessSession s;
  std::string before;
  s.Type("\r");
  for (int i = 0; i < 5; ++i) s.Press({pc::kScanDown, true});
  s.Then([&] { before = s.Screen(); }).Type("\r").Then([&] {
    EXPECT_EQ(picks, std::vector<int>{8});
    EXPECT_EQ(HighlightedLine(s), 8);
    EXPECT_EQ(s.Screen(), before);  // the editor's window is gone, the menu as it was
  });
  s.Type("q");
  EXPECT_EQ(Run(s, CfgutilRecordingPicks), 0);
}

// An editor after which the menu cannot open its window again: it closes every window and
// takes the screen address away.
void LoseTheScreen() {
  cfg::CloseWindows(10);
  cfg::VideoBuffer = nullptr;
}
int CfgutilLosingTheScreen() {
  std::vector<cfg::MainMenuLine> menu(cfg::kMainMenu.begin(), cfg::kMainMenu.end());
  menu[3].editor = LoseTheScreen;
  return cfg::CfgutilMainWith(std::nullopt, menu);
}

// A menu whose window cannot open answers -1 at once; the loop must not take that for Esc
// and ask again for ever, but end as a menu without a window does.
TEST_F(MainMenuTest, AMenuThatCannotOpenEndsThePhase) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const auto original = ReadFile("QUORVEL.EXE");
  pc::HeadlessSession s;
  s.Type("\rk");
  EXPECT_EQ(Run(s, CfgutilLosingTheScreen), 0);
  EXPECT_EQ(TrimRight(s.Row(1)), "Screen not initialized.");
  EXPECT_EQ(TrimRight(s.Row(2)), "N_W");
  EXPECT_EQ(cfgtest::vectorAfter, cfgtest::vectorBefore);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
}

TEST_F(MainMenuTest, CtrlBreakInTheMenuPutsTheVectorBack) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const auto original = ReadFile("QUORVEL.EXE");
  pc::HeadlessSession s;
  s.Type("\r").Then([] { cfg::changesMade = true; }).Type("\x03");
  EXPECT_EQ(Run(s), 255);
  EXPECT_NE(s.Screen().find("^C"), std::string::npos) << s.Screen();
  EXPECT_EQ(cfgtest::vectorAfter, cfgtest::vectorBefore);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
}

TEST_F(MainMenuTest, StartupVideoModes) {
  struct Case {
    uint8_t startMode;
    uint8_t modeInMenu;
    uint16_t segment;
  };
  const Case cases[] = {{3, 3, pc::kColorSegment},
                        {7, 7, pc::kMonoSegment},
                        {2, 2, pc::kColorSegment},
                        {0x13, 3, pc::kColorSegment}};  // a graphics mode becomes text mode 3
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startMode);
    pc::HeadlessSession s;
    s.SetStartupVideoMode(c.startMode);
    s.Type("\r").Then([&] {
      EXPECT_EQ(pc::VideoMode(), c.modeInMenu);
      EXPECT_EQ(cfg::videoSegment, c.segment);
      EXPECT_EQ(cfg::VideoBuffer, pc::ScreenMemory(c.segment));
      EXPECT_NE(s.Row(4).find("Quorvel Configuration Utility"), std::string::npos);
    });
    s.Type("q");
    EXPECT_EQ(Run(s), 0);
  }
}

}  // namespace
