// The life of a program on the virtual PC: exit codes, Halt, exit procedures, the end of a
// spent script, the power-on state of every run, and the start-up video mode.
#include "platform/pc/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/timer.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

// Exit procedures are plain functions without arguments, so the order in which they ran is
// collected in this global; each test clears it first.
std::vector<int> ran;
void ExitA() {
  ran.push_back(1);
}
void ExitB() {
  ran.push_back(2);
}
void HaltingExit() {
  // Recorded before Halt, which does not come back here.
  ran.push_back(3);
  Halt(42);
}

void HaltInside() {
  Halt(7);
}
// Puts another call between the program and Halt, so that Halt has to abandon several frames, not
// just return from one.
void CallsHaltInside() {
  HaltInside();
}

TEST(Program, EveryWayOutRunsTheExitProceduresNewestFirst) {
  struct Case {
    const char* name;
    ProgramMain main;
    int exitCode;
  };
  // The last two cases never return by themselves. One waits in ReadKey, the other only polls the
  // shift flags, so the end of the script must be noticed in a call that does not wait, too.
  const Case kCases[] = {
      {"return",
       +[] {
         AddExitProc(ExitA);
         AddExitProc(ExitB);
         return 3;
       },
       3},
      {"Halt from deep inside",
       +[]() -> int {
         AddExitProc(ExitA);
         AddExitProc(ExitB);
         CallsHaltInside();
         return 0;
       },
       7},
      {"script spent while waiting",
       +[]() -> int {
         AddExitProc(ExitA);
         AddExitProc(ExitB);
         for (;;) ReadKey();
       },
       kScriptSpent},
      {"script spent in a busy loop",
       +[]() -> int {
         AddExitProc(ExitA);
         AddExitProc(ExitB);
         for (;;) BiosReadShiftFlags();
       },
       kScriptSpent},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    HeadlessSession session;
    EXPECT_EQ(session.Run(c.main), c.exitCode);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  }
}

TEST(Program, AnExitProcedureThatHaltsSetsTheCodeAndTheRestStillRun) {
  ran.clear();
  HeadlessSession session;
  int code = session.Run(+[] {
    AddExitProc(ExitA);
    // Runs second of three. Its Halt replaces the exit code 0 by 42 but does not start the
    // procedures over: B, this one, then A give 2, 3, 1.
    AddExitProc(HaltingExit);
    AddExitProc(ExitB);
    return 0;
  });
  EXPECT_EQ(code, 42);
  EXPECT_EQ(ran, (std::vector<int>{2, 3, 1}));
}

TEST(Program, ScriptSpentComesAboutTenVirtualSecondsAfterTheLastInput) {
  static uint64_t lastKeyAt = 0;
  static uint64_t endedAt = 0;
  HeadlessSession session;
  session.Wait(3000).Type("k");
  int code = session.Run(+[]() -> int {
    // The loop below never returns, so an exit procedure is the one place where the program can
    // note its end time.
    AddExitProc(+[] { endedAt = Millis(); });
    ReadKey();
    lastKeyAt = Millis();
    for (;;) Delay(100);
  });
  EXPECT_EQ(code, kScriptSpent);
  EXPECT_GE(lastKeyAt, 3000u);
  // The range leaves room around ten seconds, as the loop advances in steps of 100 ms.
  EXPECT_GE(endedAt - lastKeyAt, 9900u);
  EXPECT_LE(endedAt - lastKeyAt, 10200u);
}

// Serves only as a recognizable address: the second run checks that the vector is back at the BIOS
// handler.
void NoisyHook() {}

TEST(Program, NothingOfOneRunLeaksIntoTheNext) {
  HeadlessSession first;
  first.Type("zz");  // left in the buffer and the queue
  first.Run(+[] {
    TextAttr = 0x4F;
    Window(10, 10, 20, 20);
    Write("dirty");
    SetIntVec(kKeyboardInterrupt, NoisyHook);
    SetCursorShape(0x20, 0);
    SetBreakHandler(+[] {});
    BiosShiftFlags() = kAltHeld;
    while (!KeyPressed()) {
    }
    return 0;
  });

  HeadlessSession second;
  int code = second.Run(+[] {
    // Tested inside the program before it writes anything, so this is the state it starts with.
    // Clean gives 1, so that an ordinary exit code of 0 cannot pass for success.
    bool clean = TextAttr == 0x07 && CurrentWindow().left == 1 && CurrentWindow().bottom == 25 &&
                 GetIntVec(kKeyboardInterrupt) == &BiosKeyboardHandler &&
                 (GetCursorShape().startLine & kCursorOffBit) == 0 && BiosShiftFlags() == 0 &&
                 !BiosKeyWaiting() && WhereX() == 1 && WhereY() == 1;
    return clean ? 1 : 0;
  });
  EXPECT_EQ(code, 1);
  // Columns 10 to 14 of row 10 are where the first run wrote "dirty".
  EXPECT_EQ(second.Row(10).substr(9, 5), "     ");
}

TEST(Program, StartupVideoModeChoosesTheScreenMemory) {
  struct Case {
    int mode;  // -1: leave it to the session's default
    uint8_t shownMode;
    uint16_t segment;
  };
  constexpr Case kCases[] = {
      {-1, 3, kColorSegment},
      {7, 7, kMonoSegment},
      {2, 2, kColorSegment},
      {0x13, 3, kColorSegment},  // a graphics mode is put into mode 3
  };
  static uint16_t segment = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    HeadlessSession session;
    if (c.mode >= 0) session.SetStartupVideoMode(static_cast<uint8_t>(c.mode));
    int mode = session.Run(+[] {
      // Compares addresses: the segment is the one whose memory the display shows, not one derived
      // from the mode number.
      segment = DisplayedScreen() == ScreenMemory(kMonoSegment) ? kMonoSegment : kColorSegment;
      Write("X");
      return static_cast<int>(VideoMode());
    });
    EXPECT_EQ(mode, c.shownMode);
    EXPECT_EQ(segment, c.segment);
    EXPECT_EQ(session.CharAt(1, 1), 'X') << "the console writes where the display looks";
  }
}

TEST(Program, EnvironmentChoosesTheModeWhenNoSessionDid) {
  struct Case {
    const char* value;
    int mode;
  };
  // A value that is not a number, or is empty, falls back to mode 3.
  constexpr Case kCases[] = {{"7", 7}, {"3", 3}, {"seven", 3}, {"", 3}};
  for (const Case& c : kCases) {
    setenv("PC_VIDEO_MODE", c.value, 1);
    HeadlessSession frontend;  // attached directly, as the terminal attaches itself
    EXPECT_EQ(RunProgram(
                  frontend, +[] { return static_cast<int>(VideoMode()); }),
              c.mode)
        << c.value;
  }
  // The environment belongs to the whole process, so a value left behind would reach the tests
  // that run later.
  unsetenv("PC_VIDEO_MODE");
}

}  // namespace
}  // namespace pc
