// What the virtual PC needs from whatever shows it: a place to gather host input, a
// clock, the speaker, the cursor-shape calls if it wants them, and the end of the program.
// The terminal frontend (terminal/) and the headless frontend (headless/) implement it.
#pragma once

#include <cstdint>

namespace pc {

class Frontend {
 public:
  virtual ~Frontend() = default;

  // The program has reached a poll point (a key read or test, a shift-flag read, a delay)
  // with no hardware event queued. Gather host input and queue it with PostScanCode /
  // PostCharacter. timeoutMs > 0 means the program is waiting: show the screen now and
  // block up to that long for input; kBlockingWaitMs (machine.h) is a blocking key read,
  // which polls again until a key came, so a frontend may block until input or a signal
  // instead. timeoutMs == 0 means it is busy: show the screen only if a frame is due (at
  // most about 60 a second) and do not block.
  virtual void Poll(int timeoutMs) = 0;

  // Milliseconds since the program started (virtual under the headless frontend).
  virtual uint64_t Millis() = 0;
  // Lets time pass while the program delays; input keeps arriving.
  virtual void Sleep(int milliseconds) = 0;

  // The speaker: a tone of hz, or silence for 0.
  virtual void Tone(int hz) = 0;

  // The program called the video BIOS set-cursor-shape service (interrupt 10h, function
  // 01h). The screen shows the shape by itself; a frontend that records the calls (the
  // headless one, for tests) overrides this.
  virtual void CursorShapeCalled(uint8_t /*startLine*/, uint8_t /*endLine*/) {}

  // Whether the user can press Ctrl with the grey Up and Down arrows as keys of their own
  // (a host that sends Ctrl+Up as a plain Up cannot). A PC keyboard always can.
  virtual bool DistinctCtrlArrows() { return true; }

  // Called once when the program starts (after the machine is in its power-on state) and
  // once when it ends, with its exit code, after its exit procedures ran.
  virtual void Start() = 0;
  virtual void Stop(int exitCode) = 0;
};

}  // namespace pc
