// How long a key test or shift-flag read with nothing to report waits for the host. A
// program that busy-waits (tests a key, reads the shift flags, tests again) can only be
// moved on by something from outside once its own passes stop changing anything: then the
// test may wait for input, a signal or the frontend's own timers for as long as it takes.
// A pass that changed the screen, read the clock or delayed, or took in a hardware event,
// keeps the short wait, so a loop that draws (a counter, an animation) runs as before. A
// pass may hold several tests (the shift flags, then the key buffer three times over), so
// only a run of tests that all found everything as it was counts as a loop at rest.
#include <array>
#include <cstring>

#include "platform/pc/machine.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

// Tests in a row that found nothing moved before the next may sleep: more than one pass of
// any of the programs' waiting loops holds.
constexpr int kStillTestsBeforeSleep = 8;

// What the program can see change between two tests without any input.
struct Seen {
  std::array<uint8_t, kScreenBytes> colorMemory{};
  std::array<uint8_t, kScreenBytes> monoMemory{};
  uint8_t videoMode = 0;
  CursorShape cursorShape{0, 0};
  int cursorColumn = -1;
  int cursorRow = -1;
};

struct IdleTests {
  Seen last;
  bool lastValid = false;  // no test yet since the power-on
  int stillTests = 0;      // tests in a row that found nothing moved
  bool moved = false;      // the clock was read, a delay ran or an event came since the last
};
IdleTests idle;

void Look(Seen* seen) {
  std::memcpy(seen->colorMemory.data(), ScreenMemory(kColorSegment), kScreenBytes);
  std::memcpy(seen->monoMemory.data(), ScreenMemory(kMonoSegment), kScreenBytes);
  seen->videoMode = VideoMode();
  seen->cursorShape = GetCursorShape();
  seen->cursorColumn = CursorColumn();
  seen->cursorRow = CursorRow();
}

bool Same(const Seen& a, const Seen& b) {
  return a.colorMemory == b.colorMemory && a.monoMemory == b.monoMemory &&
         a.videoMode == b.videoMode && a.cursorShape.startLine == b.cursorShape.startLine &&
         a.cursorShape.endLine == b.cursorShape.endLine && a.cursorColumn == b.cursorColumn &&
         a.cursorRow == b.cursorRow;
}

}  // namespace

int IdleTestWaitMs() {
  Seen now;
  Look(&now);
  const bool still = idle.lastValid && !idle.moved && Same(now, idle.last);
  idle.stillTests = still ? idle.stillTests + 1 : 0;
  idle.last = now;
  idle.lastValid = true;
  idle.moved = false;
  return idle.stillTests >= kStillTestsBeforeSleep ? kBlockingWaitMs : kIdleTestWaitMs;
}

void NoteProgramMoved() {
  idle.moved = true;
}

void ResetIdleTests() {
  idle = IdleTests{};
}

}  // namespace pc
