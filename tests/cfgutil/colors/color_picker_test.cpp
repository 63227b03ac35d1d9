// The colour picker: the blinking mark on the grid cell of the value, the arrow keys with
// their wrap rules and the blink bit, Enter and Esc (no cancel) and when changesMade is set,
// the title's column, the key line, and the two windows it opens and closes.
#include "cfgutil/colors/color_picker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cfgutil/area/changes.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/colors/working_set.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/key_codes.h"
#include "support/screen_session.h"

namespace {

using screen_test::CellText;

constexpr pc::KeyPress kUp{pc::kScanUp, true};
constexpr pc::KeyPress kDown{pc::kScanDown, true};
constexpr pc::KeyPress kLeft{pc::kScanLeft, true};
constexpr pc::KeyPress kRight{pc::kScanRight, true};
constexpr pc::KeyPress kHome{pc::kScanHome, true};
constexpr pc::KeyPress kEnter{pc::kScanEnter};
constexpr pc::KeyPress kEsc{pc::kScanEsc};
constexpr pc::KeyPress kX{0x2D};  // the "x" key

// Runs the picker on the Window Border byte of workingSet, in the window sample.
struct Outcome {
  uint8_t value;
  bool changesMade;
  uint8_t lastKey;
};
Outcome RunPicker(uint8_t start, const std::vector<pc::KeyPress>& keys,
                  bool changesBefore = false) {
  pc::HeadlessSession session;
  for (const pc::KeyPress& key : keys) session.Press(key);
  Outcome outcome{};
  screen_test::RunInSession(session, [&] {
    cfg::changesMade = changesBefore;
    cfg::itemTitle = "A Window Border";
    cfg::workingSet[cfg::kEditWindowBorder] = start;
    cfg::ColorPicker(&cfg::workingSet[cfg::kEditWindowBorder], cfg::kWindowSample);
    outcome = {cfg::workingSet[cfg::kEditWindowBorder], cfg::changesMade, cfg::lastKey};
  });
  return outcome;
}

// The cells of the screen whose blink bit is set, as (column, row).
std::vector<std::pair<int, int>> BlinkingCells(const pc::HeadlessSession& s) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= pc::kScreenRows; ++row)
    for (int column = 1; column <= pc::kScreenColumns; ++column)
      if (s.AttrAt(column, row) & 0x80) cells.emplace_back(column, row);
  return cells;
}

TEST(ColorPicker, MarksTheValuesGridCellByBlinkAlone) {
  struct Case {
    uint8_t value;
    int column, row;
  };
  const Case cases[] = {
      {0x4F, 15, 20},
      {0x00, 3, 5},
      {0x8F, 3, 20},  // a blinking value stands where 0Fh does
      {0x7A, 24, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    pc::HeadlessSession s;
    std::vector<std::pair<int, int>> marked, afterMove;
    std::pair<int, int> markedCell;
    s.Then([&] {
       marked = BlinkingCells(s);
       markedCell = {s.CharAt(c.column, c.row), s.AttrAt(c.column, c.row)};
     })
        .Press(kDown)
        .Then([&] { afterMove = BlinkingCells(s); });
    s.Press(kUp).Press(kEnter);
    screen_test::RunInSession(s, [&] {
      cfg::itemTitle = "A Window Border";
      cfg::workingSet[cfg::kEditWindowBorder] = c.value;
      cfg::ColorPicker(&cfg::workingSet[cfg::kEditWindowBorder], cfg::kWindowSample);
    });
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{c.column, c.row}}));
    // The mark is the grid's own lower half block in the value's colours, blinking.
    EXPECT_EQ(markedCell, (std::pair<int, int>{0xDC, (c.value & 0x7F) | 0x80}));
    // The mark moves one row down with the foreground, wrapping from 15 to 0, and the cell
    // it left blinks no more.
    const int nextRow = c.row == 20 ? 5 : c.row + 1;
    EXPECT_EQ(afterMove, (std::vector<std::pair<int, int>>{{c.column, nextRow}}));
  }
}

TEST(ColorPicker, ArrowKeysWrapAndOnlyUpAndDownKeepTheBlinkBit) {
  struct Case {
    uint8_t start;
    std::vector<pc::KeyPress> keys;
    uint8_t end;
  };
  const Case cases[] = {
      {0x40, {kUp}, 0x4F},            // foreground 0 - 1 wraps to 15
      {0x4F, {kDown}, 0x40},          // 15 + 1 wraps to 0
      {0x7F, {kRight}, 0x0F},         // background 7 + 1 wraps to 0
      {0x0F, {kLeft}, 0x7F},          // 0 - 1 wraps to 7
      {0x8F, {kUp}, 0x8E},            // Up keeps the blink bit
      {0x8F, {kDown}, 0x80},          // and so does Down
      {0x8F, {kRight}, 0x1F},         // Right clears it
      {0x8F, {kLeft}, 0x7F},          // and so does Left
      {0x8F, {kRight, kLeft}, 0x0F},  // so going there and back is a change
      {0x25, {kHome, kX}, 0x25},      // other keys do nothing
      {0x25, {kDown, kDown, kRight, kRight, kRight}, 0x57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.start} << " to " << int{c.end});
    std::vector<pc::KeyPress> keys = c.keys;
    keys.push_back(kEnter);
    const Outcome outcome = RunPicker(c.start, keys);
    EXPECT_EQ(outcome.value, c.end);
    EXPECT_EQ(outcome.changesMade, c.end != c.start);
  }
}

TEST(ColorPicker, EnterAndEscBothKeepTheValueAndChangesMadeOnlyOnADifference) {
  struct Case {
    const char* name;
    std::vector<pc::KeyPress> keys;
    bool changesBefore;
    uint8_t end;
    bool changesAfter;
  };
  const Case cases[] = {
      {"Enter at once", {kEnter}, false, 0x4F, false},
      {"Esc at once", {kEsc}, false, 0x4F, false},
      {"away and back, Enter", {kUp, kLeft, kRight, kDown, kEnter}, false, 0x4F, false},
      {"away and back, Esc", {kDown, kDown, kUp, kUp, kEsc}, false, 0x4F, false},
      {"Esc after a move is no cancel", {kRight, kEsc}, false, 0x5F, true},
      {"an earlier change stays", {kEnter}, true, 0x4F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = RunPicker(0x4F, c.keys, c.changesBefore);
    EXPECT_EQ(outcome.value, c.end);
    EXPECT_EQ(outcome.changesMade, c.changesAfter);
    EXPECT_EQ(outcome.lastKey, c.keys.back().make == pc::kScanEsc ? 0x1B : 0x0D);
  }
}

TEST(ColorPicker, TheSampleFollowsEveryMoveBeforeTheNextKey) {
  pc::HeadlessSession s;
  std::vector<uint8_t> border, statusLine;
  const auto look = [&] {
    border.push_back(s.AttrAt(49, 5));       // the sample window's left border
    statusLine.push_back(s.AttrAt(29, 18));  // "(31,17)" of the status line under it
  };
  s.Then(look).Press(kUp).Then(look).Press(kRight).Then(look).Press(kEnter);
  screen_test::RunInSession(s, [&] {
    cfg::itemTitle = "A Window Border";
    cfg::workingSet[cfg::kEditWindowBorder] = 0x4F;
    cfg::workingSet[cfg::kEditCursorCoordinates] = 0x0C;
    cfg::ColorPicker(&cfg::workingSet[cfg::kEditWindowBorder], cfg::kWindowSample);
  });
  EXPECT_EQ(border, (std::vector<uint8_t>{0x4F, 0x4E, 0x5E}));
  // A window item's picker draws the status line once, when it opens.
  EXPECT_EQ(statusLine, (std::vector<uint8_t>{0x0C, 0x0C, 0x0C}));
}

TEST(ColorPicker, TitleIsCentredAsIfItStillHadItsLetter) {
  struct Case {
    const char* title;
    int screenColumn;  // the grid window's interior starts at column 2
    std::string shown;
  };
  const Case cases[] = {
      {"O Function Set Highlight", 3, "Function Set Highlight"},  // window column 2
      {"A Normal Text", 8, "Normal Text"},                        // window column 7
      {"A Window Border", 7, "Window Border"},                    // window column 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    pc::HeadlessSession s;
    s.Then([&] {
       const int length = static_cast<int>(c.shown.size());
       EXPECT_EQ(CellText(s, c.screenColumn, 4, length), c.shown);
       EXPECT_EQ(s.CharAt(c.screenColumn - 1, 4), ' ');
       EXPECT_EQ(s.CharAt(c.screenColumn + length, 4), ' ');
       for (int i = 0; i < length; ++i) EXPECT_EQ(s.AttrAt(c.screenColumn + i, 4), 0x0F);
     }).Press(kEnter);
    screen_test::RunInSession(s, [&] {
      cfg::itemTitle = c.title;
      cfg::ColorPicker(&cfg::workingSet[cfg::kEditFunctionSetHighlight], cfg::kStatusTextSample);
    });
  }
}

TEST(ColorPicker, OpensTwoWindowsWithTheKeyLineAndClosesThem) {
  pc::HeadlessSession s;
  screen_test::Screen before{};
  int windowsBefore = 0, windowsWhileOpen = 0, windowsAfter = 0;
  s.Then([&] {
     windowsWhileOpen = screen_test::OpenWindowCount();
     EXPECT_EQ(s.CharAt(28, 3), 0xDA);  // the preview window's frame
     EXPECT_EQ(s.CharAt(79, 19), 0xD9);
     EXPECT_EQ(s.CharAt(1, 3), 0xDA);  // the grid window's frame
     EXPECT_EQ(s.CharAt(26, 22), 0xD9);
     EXPECT_EQ(s.CharAt(1, 22), 0xC0);
     EXPECT_EQ(CellText(s, 2, 22, 24), "\x18\x19\x1b\x1a Moves - ENTER Saves");
     for (int column = 2; column <= 25; ++column) {
       const bool bright = column <= 5 || (column >= 15 && column <= 19);
       EXPECT_EQ(s.AttrAt(column, 22), bright ? 0x0F : 0x07) << column;
     }
   })
      .Press(kRight)
      .Press(kEnter);
  screen_test::RunInSession(s, [&] {
    screen_test::FillPattern(cfg::VideoBuffer);
    cfg::OpenWindow(3, 3, 28, 20, 0x07);  // an item menu's place under the picker
    before = screen_test::Copy(cfg::VideoBuffer);
    windowsBefore = screen_test::OpenWindowCount();
    cfg::itemTitle = "A Window Border";
    cfg::ColorPicker(&cfg::workingSet[cfg::kEditWindowBorder], cfg::kWindowSample);
    windowsAfter = screen_test::OpenWindowCount();
    EXPECT_EQ(screen_test::Copy(cfg::VideoBuffer), before);
  });
  EXPECT_EQ(windowsWhileOpen, windowsBefore + 2);
  EXPECT_EQ(windowsAfter, windowsBefore);
}

TEST(ColorPicker, WithoutAScreenReturnsAtOnce) {
  pc::HeadlessSession s;
  s.Press(kDown).Press(kEnter);
  static int windows = -1;
  static bool keysLeft = false;
  cfg::workingSet[cfg::kEditWindowBorder] = 0x4F;
  s.Run([] {
    cfg::ResetScreenLibrary();  // no screen address: no window can open
    cfg::itemTitle = "A Window Border";
    cfg::ColorPicker(&cfg::workingSet[cfg::kEditWindowBorder], cfg::kWindowSample);
    windows = screen_test::OpenWindowCount();
    screen_test::DeliverPendingEvents();
    keysLeft = pc::KeyPressed();
    return 0;
  });
  EXPECT_EQ(cfg::workingSet[cfg::kEditWindowBorder], 0x4F);
  EXPECT_EQ(windows, 0);
  EXPECT_TRUE(keysLeft);
}

}  // namespace
