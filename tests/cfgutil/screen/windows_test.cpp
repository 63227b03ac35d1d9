// The pop-up window stack: saving and restoring what windows cover, the frame's place, the
// text window, TextAttr and cursor, and closing several windows in one screen write.
#include "cfgutil/screen/windows.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>

#include <array>
#include <cstring>

#include "cfgutil/screen/screen.h"
#include "platform/pc/video.h"
#include "support/screen_session.h"

namespace {

using screen_test::Copy;
using screen_test::FillPattern;
using screen_test::Screen;
using Corners = std::array<int, 4>;  // left, top, right, bottom

Corners CornersOf(const pc::TextWindow& w) {
  return {w.left, w.top, w.right, w.bottom};
}
// A PopupWindow keeps its size rather than its right and bottom corners, so these are worked out:
// left 2 and width 78 give right 79.
Corners InteriorOf(const cfg::PopupWindow& w) {
  return {w.left, w.top, w.left + w.width - 1, w.top + w.height - 1};
}

// A stand-in for screen memory on its own page. While armed the page is read-only: the
// first write faults, is counted together with the number of windows still open at that
// moment, and then goes through. Every write, even of unchanged bytes, is seen.
class ScreenWriteWatch {
 public:
  // An 80 x 25 screen takes 4000 bytes, two a cell, so it fits in this one page.
  static constexpr std::size_t kPage = 4096;

  // mprotect needs a page-aligned address and works on whole pages. mmap gives both, and no other
  // data shares the page. A failed mapping becomes nullptr, which the tests check through Buffer()
  // before they use the watch.
  ScreenWriteWatch() {
    void* p = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    page_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
  }
  ~ScreenWriteWatch() {
    Disarm();
    if (page_ != nullptr) munmap(page_, kPage);
  }
  uint8_t* Buffer() const { return page_; }

  // The handler goes in before the page turns read-only, so no write can fault while the old
  // handler is still in place. The counters start afresh, so one watch can be armed several times
  // in a test.
  void Arm() {
    faults_ = 0;
    windowsAtFirstWrite_ = -1;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    // With SA_SIGINFO the handler receives the siginfo_t, whose si_addr tells which address was
    // written.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous_);
    mprotect(page_, kPage, PROT_READ);
  }
  // The reverse order of Arm: the page is writable again before the handler that knows about it
  // goes away.
  void Disarm() {
    mprotect(page_, kPage, PROT_READ | PROT_WRITE);
    sigaction(SIGSEGV, &previous_, nullptr);
  }
  static int Faults() { return faults_; }
  // Runs action armed; the number of writes that faulted.
  template <class Action>
  int FaultsDuring(Action action) {
    // The result is 0 or 1, however much the action writes, because the first fault unlocks the
    // page for the rest of the action.
    Arm();
    action();
    Disarm();
    return Faults();
  }
  static int WindowsAtFirstWrite() { return windowsAtFirstWrite_; }

 private:
  // Returning from the handler runs the faulting instruction again. For the watched page it then
  // succeeds, because the page has been made writable; without that step the same write would
  // fault without end.
  static void OnFault(int, siginfo_t* info, void*) {
    auto* at = static_cast<uint8_t*>(info->si_addr);
    if (at < page_ || at >= page_ + kPage) {
      sigaction(SIGSEGV, &previous_, nullptr);  // not ours: fault again, the old way
      return;
    }
    if (faults_ == 0) windowsAtFirstWrite_ = screen_test::OpenWindowCount();
    faults_ = faults_ + 1;
    mprotect(page_, kPage, PROT_READ | PROT_WRITE);
  }

  // The state is static because a signal handler gets no object to work on. It follows that only
  // one watch can exist at a time.
  static inline uint8_t* page_ = nullptr;
  static inline struct sigaction previous_ {};
  // Volatile, since the handler changes these while ordinary code is running that reads them
  // afterwards.
  static inline volatile int faults_ = 0;
  static inline volatile int windowsAtFirstWrite_ = -1;
};

// The interior 2..79 by 2..24 is the largest possible: its frame takes columns 1 and 80 and rows 1
// and 25. The state is collected inside the session and compared after it.
TEST(OpenWindow, LargestWindowSavesTheWholeScreenAndCloseRestoresIt) {
  pc::HeadlessSession session;
  Screen before{}, afterClose{};
  cfg::PopupWindow opened{};
  pc::TextWindow insideWindow{}, afterWindow{};
  int insideX = 0, insideY = 0, afterX = 0, afterY = 0;
  uint8_t insideAttr = 0, afterAttr = 0;
  bool stackEmpty = false;
  screen_test::RunInSession(session, [&] {
    FillPattern(cfg::VideoBuffer);
    before = Copy(cfg::VideoBuffer);
    // An attribute and a cursor place that differ from what the new window starts with, so that a
    // restore that did not happen would show.
    pc::TextAttr = 0x1E;
    pc::GotoXY(10, 5);
    cfg::OpenWindow(2, 2, 79, 24, 0x07);
    // A copy, because the window is closed before its fields are checked.
    opened = *cfg::TopWindow();
    insideWindow = pc::CurrentWindow();
    insideX = pc::WhereX();
    insideY = pc::WhereY();
    insideAttr = pc::TextAttr;
    pc::Write("inside");
    cfg::CloseWindows(1);
    afterClose = Copy(cfg::VideoBuffer);
    afterWindow = pc::CurrentWindow();
    afterX = pc::WhereX();
    afterY = pc::WhereY();
    afterAttr = pc::TextAttr;
    stackEmpty = cfg::windowStack.empty() && cfg::TopWindow() == nullptr;
  });
  // 80 x 25 cells of two bytes each, the frame included.
  EXPECT_EQ(opened.savedCells.size(), 4000u);
  EXPECT_EQ(opened.width, 78);
  EXPECT_EQ(opened.height, 23);
  EXPECT_EQ(opened.cursorX, 10);
  EXPECT_EQ(opened.cursorY, 5);
  EXPECT_EQ(opened.savedAttr, 0x1E);
  EXPECT_EQ(opened.menu.table, nullptr);
  EXPECT_EQ(CornersOf(insideWindow), (Corners{2, 2, 79, 24}));
  // The cursor counts from the text window's corner: 1,1 here is column 2, row 2 of the screen.
  EXPECT_EQ(insideX, 1);
  EXPECT_EQ(insideY, 1);
  EXPECT_EQ(insideAttr, 0x07);

  EXPECT_EQ(afterClose, before);
  EXPECT_EQ(CornersOf(afterWindow), (Corners{1, 1, 80, 25}));
  EXPECT_EQ(afterX, 10);
  EXPECT_EQ(afterY, 5);
  EXPECT_EQ(afterAttr, 0x1E);
  EXPECT_TRUE(stackEmpty);
}

TEST(OpenWindow, FrameLiesOnTheRingAroundTheInterior) {
  pc::HeadlessSession session;
  Screen before{};
  std::size_t savedSize = 0;
  screen_test::RunInSession(session, [&] {
    FillPattern(cfg::VideoBuffer);
    before = Copy(cfg::VideoBuffer);
    // An interior of one row, 58 columns wide. The frame adds one cell on each side, which makes
    // 60 x 3 cells, or 360 bytes.
    cfg::OpenWindow(5, 9, 62, 9, 0x07);
    savedSize = cfg::TopWindow()->savedCells.size();
  });
  EXPECT_EQ(savedSize, 360u);  // 60 x 3 cells
  EXPECT_EQ(session.CharAt(4, 8), 0xDA);
  EXPECT_EQ(session.CharAt(63, 8), 0xBF);
  EXPECT_EQ(session.CharAt(4, 9), 0xB3);
  EXPECT_EQ(session.CharAt(5, 9), ' ');
  EXPECT_EQ(session.CharAt(62, 9), ' ');
  EXPECT_EQ(session.CharAt(63, 9), 0xB3);
  EXPECT_EQ(session.CharAt(4, 10), 0xC0);
  EXPECT_EQ(session.CharAt(63, 10), 0xD9);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool covered = row >= 8 && row <= 10 && column >= 4 && column <= 63;
      // Columns and rows count from 1, and a cell is its character followed by its attribute:
      // column 4, row 8 lies at 7 * 160 + 3 * 2 = 1126.
      const auto at = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2);
      if (covered) {
        EXPECT_EQ(session.AttrAt(column, row), 0x07) << column << "," << row;
      } else {
        // ASSERT stops at the first stray cell; 1820 cells lie outside the window.
        ASSERT_EQ(session.CharAt(column, row), before[at]) << column << "," << row;
        ASSERT_EQ(session.AttrAt(column, row), before[at + 1]) << column << "," << row;
      }
    }
  }
}

TEST(OpenWindow, RefusedWithoutScreenAddressOrOffTheScreen) {
  struct Case {
    bool screenSet;
    int16_t left, top, right, bottom;
    bool message;
  };
  constexpr Case kCases[] = {
      {false, 5, 5, 20, 10, true},  // the main program has not filled the address yet
      {true, 1, 5, 20, 10, false},  // the frame would lie left of the screen
      {true, 5, 5, 80, 10, false},  // ... right of it
      {true, 5, 1, 20, 10, false},  // ... above it
      {true, 5, 5, 20, 25, false},  // ... below it
      {true, 20, 5, 5, 10, false},  // corners out of order
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    Screen before{}, after{};
    bool noWindow = false;
    pc::TextWindow textWindow{};
    uint8_t attr = 0;
    screen_test::RunInSession(session, [&] {
      if (!c.screenSet) cfg::VideoBuffer = nullptr;
      pc::TextAttr = 0x1E;
      // Read through DisplayedScreen, since VideoBuffer is null in the first case.
      before = Copy(pc::DisplayedScreen());
      cfg::OpenWindow(c.left, c.top, c.right, c.bottom, 0x07);
      after = Copy(pc::DisplayedScreen());
      noWindow = cfg::windowStack.empty() && cfg::TopWindow() == nullptr;
      textWindow = pc::CurrentWindow();
      attr = pc::TextAttr;
    });
    const auto label = testing::Message() << c.left << "," << c.top << "," << c.right << ","
                                          << c.bottom << " screen " << c.screenSet;
    EXPECT_TRUE(noWindow) << label;
    EXPECT_EQ(CornersOf(textWindow), (Corners{1, 1, 80, 25})) << label;
    EXPECT_EQ(attr, 0x1E) << label;
    // The case with a message writes to the screen itself, so only the others can be compared with
    // the picture from before.
    if (c.message) {
      EXPECT_EQ(session.Row(1).substr(0, 24), "Screen not initialized. ") << label;
    } else {
      EXPECT_EQ(after, before) << label;
    }
  }
}

TEST(CloseWindows, OverlappingWindowsComeBackInOneScreenWrite) {
  pc::HeadlessSession session;
  ScreenWriteWatch watch;
  ASSERT_NE(watch.Buffer(), nullptr);
  Screen before{}, after{};
  // Start values that no expected result equals; -2 also differs from the -1 the watch reports
  // when nothing was written.
  int faults = -1, windowsAtWrite = -2;
  bool stackEmpty = false;
  screen_test::RunInSession(session, [&] {
    // The windows now draw into the watched page instead of the session's own screen. It is armed
    // only around the closing, so the writes made by opening do not count.
    cfg::VideoBuffer = watch.Buffer();
    FillPattern(cfg::VideoBuffer);
    before = Copy(cfg::VideoBuffer);
    cfg::OpenWindow(10, 5, 40, 15, 0x07);
    // Something drawn in the first window that the second then covers in part.
    cfg::CellAddress(cfg::VideoBuffer, 30, 10)[0] = 'X';
    cfg::OpenWindow(25, 8, 60, 20, 0x07);
    faults = watch.FaultsDuring([] { cfg::CloseWindows(2); });
    windowsAtWrite = ScreenWriteWatch::WindowsAtFirstWrite();
    after = Copy(cfg::VideoBuffer);
    stackEmpty = cfg::windowStack.empty() && cfg::TopWindow() == nullptr;
  });
  EXPECT_EQ(after, before);
  EXPECT_EQ(faults, 1);
  // This is the check that tells one write from two, as the fault count stops at 1. Closing the
  // windows one after the other, each with its own write, would find at least one still open at
  // the first.
  EXPECT_EQ(windowsAtWrite, 0) << "the screen was written while a window was still open";
  EXPECT_TRUE(stackEmpty);
}

TEST(CloseWindows, NothingToCloseLeavesScreenMemoryUnwritten) {
  pc::HeadlessSession session;
  ScreenWriteWatch watch;
  ASSERT_NE(watch.Buffer(), nullptr);
  int faultsNoneOpen = -1, faultsCountZero = -1, faultsNegative = -1;
  screen_test::RunInSession(session, [&] {
    cfg::VideoBuffer = watch.Buffer();
    faultsNoneOpen = watch.FaultsDuring([] { cfg::CloseWindows(1); });
    // One window stays open, so the counts 0 and -3 have something they could close by mistake.
    cfg::OpenWindow(10, 5, 40, 15, 0x07);
    faultsCountZero = watch.FaultsDuring([] { cfg::CloseWindows(0); });
    faultsNegative = watch.FaultsDuring([] { cfg::CloseWindows(-3); });
  });
  EXPECT_EQ(faultsNoneOpen, 0);
  EXPECT_EQ(faultsCountZero, 0);
  EXPECT_EQ(faultsNegative, 0);
}

TEST(CloseWindows, ClosingOneOfTwoMakesTheOlderTheTextWindowAgain) {
  pc::HeadlessSession session;
  Corners first{}, top{};
  pc::TextWindow textWindow{};
  int x = 0, y = 0, openAfterTen = -1;
  uint8_t attr = 0;
  screen_test::RunInSession(session, [&] {
    cfg::OpenWindow(10, 5, 40, 15, 0x07);
    first = InteriorOf(*cfg::TopWindow());
    // Set after the first window opened and before the second, so these belong to the older window
    // and must return when the newer one closes. Cursor 3,4 is column 12, row 8 of the screen.
    pc::GotoXY(3, 4);
    pc::TextAttr = 0x0F;
    cfg::OpenWindow(25, 8, 60, 20, 0x07);
    cfg::CloseWindows(1);
    top = InteriorOf(*cfg::TopWindow());
    textWindow = pc::CurrentWindow();
    x = pc::WhereX();
    y = pc::WhereY();
    attr = pc::TextAttr;
    // One window is left at this point; the count beyond it must simply empty the stack.
    cfg::CloseWindows(10);  // more than are open
    openAfterTen = screen_test::OpenWindowCount();
  });
  EXPECT_EQ(top, first);
  EXPECT_EQ(CornersOf(textWindow), (Corners{10, 5, 40, 15}));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(attr, 0x0F);
  EXPECT_EQ(openAfterTen, 0);
}

}  // namespace
