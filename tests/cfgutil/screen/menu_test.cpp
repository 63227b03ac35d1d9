// Pop-up menus: size and drawing of a menu, the highlight moving and wrapping over titles
// and blanks, hot keys, Esc, re-entering a menu that is still open, and the fatal states.
#include "cfgutil/screen/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/key_codes.h"
#include "support/screen_session.h"

namespace {

// Shaped like the main menu: a 29-character title, a blank, eight selectable entries.
constexpr auto kMainLikeTable = cfg::MakeMenuTable<30>({{"Quorvel Configuration Utility"},
                                                        {" "},
                                                        {"    Editor Configuration", true},
                                                        {"    Keyboard customize", true},
                                                        {"    Screen mode", true},
                                                        {"    Colors", true},
                                                        {"    Help Directory", true},
                                                        {"    Memory usage", true},
                                                        {"    Defaults", true},
                                                        {"    Quit/Save", true}});

constexpr pc::KeyPress kUp{pc::kScanUp, true};
constexpr pc::KeyPress kDown{pc::kScanDown, true};
constexpr pc::KeyPress kLeft{pc::kScanLeft, true};

TEST(MakeMenuTable, LaysOutLengthPrefixedEntriesAndTheEmptyEnd) {
  static_assert(kMainLikeTable.size() == 30 * 11);
  EXPECT_EQ(kMainLikeTable[0], 29);
  EXPECT_EQ(kMainLikeTable[1], 'Q');
  EXPECT_EQ(kMainLikeTable[30], 1);
  EXPECT_EQ(kMainLikeTable[31], ' ');
  EXPECT_EQ(kMainLikeTable[8 * 30], 13);  // "?    Defaults"
  EXPECT_EQ(kMainLikeTable[10 * 30], 0);
  EXPECT_EQ(kMainLikeTable[10 * 30 + 1], 0);
}

TEST(PopupMenu, MainMenuShapeFillsColumns12To42Rows4To14) {
  pc::HeadlessSession session;
  int16_t result = 0;
  cfg::PopupWindow window{};
  uint8_t attrAfterDraw = 0;
  std::vector<uint8_t> highlightRow, rowBelow;
  session.Then([&] {
    for (int column = 12; column <= 42; ++column) {
      highlightRow.push_back(session.AttrAt(column, 6));
      rowBelow.push_back(session.AttrAt(column, 7));
    }
  });
  session.Type("\x1b");
  screen_test::RunInSession(session, [&] {
    cfg::DrawMenu(12, 4, 0x07, kMainLikeTable.data(), 30);
    attrAfterDraw = pc::TextAttr;
    cfg::CloseWindows(1);
    result = cfg::PopupMenu(12, 4, 0x07, kMainLikeTable.data(), 30);
    window = *cfg::TopWindow();
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(attrAfterDraw, 0x0F);
  EXPECT_EQ(window.left, 12);
  EXPECT_EQ(window.top, 4);
  EXPECT_EQ(window.width, 31);
  EXPECT_EQ(window.height, 11);
  EXPECT_EQ(window.menu.item, 3);
  EXPECT_EQ(window.menu.stride, 30);
  EXPECT_EQ(session.CharAt(11, 3), 0xDA);
  EXPECT_EQ(session.CharAt(43, 3), 0xBF);
  EXPECT_EQ(session.CharAt(11, 15), 0xC0);
  EXPECT_EQ(session.CharAt(43, 15), 0xD9);
  EXPECT_EQ(screen_test::CellText(session, 11, 4, 33), "\xB3 Quorvel Configuration Utility \xB3");
  EXPECT_EQ(session.AttrAt(13, 4), 0x0F);  // a title is bright throughout
  EXPECT_EQ(session.AttrAt(41, 4), 0x0F);
  EXPECT_EQ(screen_test::CellText(session, 11, 14, 33), "\xB3" + std::string(31, ' ') + "\xB3");

  // The highlight bar covers the whole interior row of entry 3 and nothing else.
  ASSERT_EQ(highlightRow.size(), 31u);
  EXPECT_EQ(highlightRow[0], 0x70);   // the leading blank, plain before
  EXPECT_EQ(highlightRow[5], 0x78);   // the bright hot letter E
  EXPECT_EQ(highlightRow[6], 0x70);   // "ditor", plain
  EXPECT_EQ(highlightRow[30], 0x70);  // the spare column
  EXPECT_EQ(rowBelow[0], 0x07);
  EXPECT_EQ(session.AttrAt(12, 6), 0x07);  // removed again after Esc
}

TEST(PopupMenu, SelectableEntryShowsBrightBlanksAndHotLetterThenPlainText) {
  pc::HeadlessSession session;
  session.Type("\x1b");
  screen_test::RunInSession(session,
                            [] { cfg::PopupMenu(12, 4, 0x07, kMainLikeTable.data(), 30); });
  EXPECT_EQ(screen_test::CellText(session, 12, 12, 13), "     Defaults");
  // Column 12 the plain leading blank, 13-16 the bright blanks, 17 the bright "D", then
  // "efaults" and the spare column plain.
  const uint8_t kAttrs[] = {0x07, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x07,
                            0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(session.AttrAt(12 + i, 12), kAttrs[i]) << 12 + i;
}

TEST(PopupMenu, KeysMoveWrapAndPick) {
  struct Case {
    const char* name;
    std::vector<pc::KeyPress> keys;  // then Enter, unless the keys finish the menu
    const char* typed;
    int16_t result;
    int16_t itemAfter;
  };
  const Case kCases[] = {
      {"Enter takes the first selectable entry", {}, "\r", 3, 3},
      {"Up from the first wraps past title and blank", {kUp}, "\r", 10, 10},
      {"Down from the last wraps to entry 3", {kUp, kDown}, "\r", 3, 3},
      {"Down moves one entry", {kDown, kDown}, "\r", 5, 5},
      {"other extended keys are ignored", {kLeft}, "\r", 3, 3},
      {"keys that are no hot key are ignored", {}, "xz1\r", 3, 3},
      {"lower-case hot key, taken at once", {kDown}, "d", 9, 4},
      {"upper-case hot key", {}, "Q", 10, 3},
      {"Esc", {kDown}, "\x1b", -1, 4},
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    for (const pc::KeyPress& key : c.keys) session.Press(key);
    session.Type(c.typed);
    int16_t result = 0, item = 0;
    screen_test::RunInSession(session, [&] {
      result = cfg::PopupMenu(12, 4, 0x07, kMainLikeTable.data(), 30);
      item = cfg::TopWindow()->menu.item;
    });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(item, c.itemAfter) << c.name;
  }
}

TEST(PopupMenu, BlankedEntriesAreSkippedAndTheirHotKeysDead) {
  auto table = kMainLikeTable;  // callers blank entries of their tables between calls
  for (int entry : {3, 7}) {
    table[(entry - 1) * 30] = 1;
    table[(entry - 1) * 30 + 1] = ' ';
  }
  pc::HeadlessSession session;
  std::vector<int16_t> results;
  int16_t firstItem = 0;
  session.Then([&] { firstItem = cfg::TopWindow()->menu.item; });
  session.Type("EH\r");                                 // dead hot keys, then entry 4
  session.Press(kDown).Press(kDown).Type("\r");         // 4 -> 5 -> 6
  session.Press(kDown).Type("\r");                      // 6 -> 8, over 7
  session.Press(kUp).Press(kUp).Press(kUp).Type("\r");  // 8 -> 6 -> 5 -> 4
  session.Press(kUp).Type("\r");                        // 4 wraps to 10
  screen_test::RunInSession(session, [&] {
    for (int i = 0; i < 5; ++i) results.push_back(cfg::PopupMenu(12, 4, 0x07, table.data(), 30));
  });
  EXPECT_EQ(firstItem, 4);
  EXPECT_EQ(results, (std::vector<int16_t>{4, 6, 8, 4, 10}));
}

TEST(PopupMenu, SameTableAgainKeepsHighlightWithoutRedrawOtherTableOpensOnTop) {
  constexpr auto kOtherTable = cfg::MakeMenuTable<17>({{"  One", true}, {"  Two", true}});
  pc::HeadlessSession session;
  int16_t first = 0, second = 0, third = 0;
  int windowsAfterSecond = 0, windowsAfterThird = 0;
  uint8_t markAfterSecond = 0;
  uint8_t barAttrDuringSecond = 0, oldBarAttrDuringSecond = 0, cursorLineDuringSecond = 0;
  session.Press(kDown).Press(kDown).Type("\r");
  session.Then([&] {
    barAttrDuringSecond = session.AttrAt(12, 8);     // entry 5
    oldBarAttrDuringSecond = session.AttrAt(12, 6);  // entry 3
    cursorLineDuringSecond = session.CursorShapes().back().startLine;
  });
  session.Type("\rT");
  screen_test::RunInSession(session, [&] {
    first = cfg::PopupMenu(12, 4, 0x07, kMainLikeTable.data(), 30);
    // A mark inside the menu that a redraw would wipe out.
    cfg::CellAddress(cfg::VideoBuffer, 40, 13)[0] = 'Z';
    cfg::ShowCursor();  // as a screen run from the menu leaves it; showing the menu hides it
    second = cfg::PopupMenu(12, 4, 0x07, kMainLikeTable.data(), 30);
    markAfterSecond = cfg::CellAddress(cfg::VideoBuffer, 40, 13)[0];
    windowsAfterSecond = screen_test::OpenWindowCount();
    third = cfg::PopupMenu(50, 4, 0x07, kOtherTable.data(), 17);
    windowsAfterThird = screen_test::OpenWindowCount();
  });
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(barAttrDuringSecond, 0x70);
  EXPECT_EQ(oldBarAttrDuringSecond, 0x07);
  EXPECT_EQ(markAfterSecond, 'Z');
  EXPECT_EQ(cursorLineDuringSecond, 0xFF);
  EXPECT_EQ(windowsAfterSecond, 1);
  EXPECT_EQ(third, 2);
  EXPECT_EQ(windowsAfterThird, 2);
  EXPECT_EQ(screen_test::CellText(session, 51, 5, 5), "  Two");
}

TEST(RunMenu, EndsTheProgramWithoutWindowOrSelectableEntry) {
  constexpr auto kNothingSelectable = cfg::MakeMenuTable<10>({{"Title"}, {" "}});
  enum class Top { kNone, kMenu, kPlainWindow };
  struct Case {
    Top top;
    const char* shown;
  };
  for (const Case c :
       {Case{Top::kNone, "N_W"}, Case{Top::kMenu, "N_O"}, Case{Top::kPlainWindow, "N_O"}}) {
    pc::HeadlessSession session;
    bool returned = false;
    const int exitCode = screen_test::RunInSession(session, [&] {
      if (c.top == Top::kMenu) cfg::DrawMenu(12, 4, 0x07, kNothingSelectable.data(), 10);
      if (c.top == Top::kPlainWindow) cfg::OpenWindow(30, 5, 60, 15, 0x07);  // holds no menu
      pc::Window(1, 1, 80, 25);
      pc::GotoXY(1, 20);
      cfg::RunMenu();
      returned = true;
    });
    EXPECT_EQ(exitCode, 0) << c.shown;
    EXPECT_FALSE(returned) << c.shown;
    EXPECT_EQ(session.Row(20).substr(0, 4), std::string(c.shown) + " ") << c.shown;
  }
}

TEST(PopupMenu, WithoutScreenAddressSaysItCouldNotOpen) {
  pc::HeadlessSession session;
  int16_t result = 0;
  bool noWindow = false;
  screen_test::RunInSession(session, [&] {
    cfg::VideoBuffer = nullptr;
    result = cfg::PopupMenu(12, 4, 0x07, kMainLikeTable.data(), 30);
    noWindow = cfg::TopWindow() == nullptr;
  });
  EXPECT_EQ(result, cfg::kMenuNotOpened);
  EXPECT_TRUE(noWindow);
  EXPECT_EQ(session.Row(1).substr(0, 23), "Screen not initialized.");
}

}  // namespace
