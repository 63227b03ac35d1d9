// The virtual PC's frontend on a real terminal: gathers host input into scan codes, shows
// the displayed screen memory as frames of changed cells, rings the bell for the speaker,
// keeps time, and answers signals, with every terminal mode undone on the way out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/keyboard_protocol.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/tty_mode.h"

namespace pc::term {

// How the environment says the terminal draws: truecolour from COLORTERM, UTF-8 from the
// first of LC_ALL, LC_CTYPE and LANG that is set.
RenderOptions OptionsFromEnvironment();

class TerminalFrontend : public Frontend {
 public:
  // REQUIRES: inFd and outFd are terminals.
  TerminalFrontend(int inFd, int outFd);

  void Poll(int timeoutMs) override;
  uint64_t Millis() override;
  void Sleep(int milliseconds) override;
  void Tone(int hz) override;
  // True where the kitty protocol reports real keys, where TERM names a terminal of the
  // xterm family (which sends Ctrl+Up as CSI 1;5A), and once a Ctrl+Up or Ctrl+Down came.
  bool DistinctCtrlArrows() override;
  void Start() override;
  void Stop(int exitCode) override;

  // The terminating signal that ended the program, 0 when it ended on its own.
  int TerminatingSignal() const { return terminatingSignal_; }

 private:
  void EnterModes();
  // Waits up to `milliseconds` for input or a signal, decodes and posts what came, and
  // keeps the blink and the Esc timeout going. Returns true when events were posted.
  bool Wait(int milliseconds);
  bool ReadInput();
  bool Post(const std::vector<InputEvent>& events);
  // Posts the releases of the last whole key now; true when there were any.
  bool ReleaseHeldKey();
  void HandleSignals();
  void CheckSize();
  void Render();
  bool BlinkHidden();
  void FinishScreen();
  void DrainInput();

  int inFd_, outFd_;
  UndoStack undo_;
  RenderOptions options_;
  Renderer renderer_;
  InputDecoder decoder_;
  KeyboardProtocol protocol_;
  std::chrono::steady_clock::time_point epoch_;
  uint64_t lastFrame_ = 0;
  bool framed_ = false;
  bool blinkHidden_ = false;  // the blink phase of the last frame
  uint64_t escDeadline_ = 0;
  // A terminal that reports presses only sends a key whole; the break codes of the last
  // one wait for a short hold, so that a program polling the shift flags sees the key while
  // it is down. Empty when no releases wait.
  std::vector<uint8_t> heldKey_;
  uint64_t releaseAt_ = 0;
  bool tooSmall_ = false;
  int columns_ = 0, rows_ = 0;
  int toneHz_ = 0;
  uint64_t lastBell_ = 0;
  bool belled_ = false;
  int terminatingSignal_ = 0;
  bool started_ = false;
  bool xtermFamily_ = false;  // from TERM, at construction
  bool ctrlArrowSeen_ = false;
};

}  // namespace pc::term
