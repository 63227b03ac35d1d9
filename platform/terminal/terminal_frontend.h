// The virtual PC's frontend on a real terminal: gathers host input into scan codes, shows
// the displayed screen memory as frames of changed cells, rings the bell for the speaker,
// keeps time, and answers signals, with every terminal mode undone on the way out. It
// sleeps in poll(2) while the program waits for a key, and a terminal that hangs up or
// stops reading ends or pauses the frames instead of holding the program.
//
// One class, its jobs in files of their own: terminal_frontend.cpp wires the parts, starts
// and ends; modes.cpp the terminal's modes; waiting.cpp the waiting loop and its timers;
// frames.cpp the frames (through the view, view.h), the terminal's size and the bell;
// query_handshake.cpp the keyboard-protocol handshake; suspend.cpp stop and continue and
// the signals. The parts that hold no terminal of their own are apart: the environment
// (environment.h), the key rules (key_rules.h), the handshake's state
// (tty/keyboard_protocol.h), the drain at the end and the last screen as text
// (end_drain.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/frontend.h"
#include "platform/terminal/clock.h"
#include "platform/terminal/environment.h"
#include "platform/terminal/key_rules.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/view.h"
#include "platform/tty/input_decoder.h"
#include "platform/tty/keyboard_protocol.h"
#include "platform/tty/signals.h"
#include "platform/tty/terminal_output.h"
#include "platform/tty/tty_mode.h"

namespace pc::term {

class TerminalFrontend : public Frontend {
 public:
  // REQUIRES: inFd and outFd are terminals.
  TerminalFrontend(int inFd, int outFd);
  ~TerminalFrontend() override;

  void Poll(int timeoutMs) override;
  uint64_t Millis() override { return clock_.Now(); }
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
  TerminalFrontend(int inFd, int outFd, const std::optional<TerminfoEntry>& entry);
  // How long the way out's last bytes (and a push amid frames) may wait for the terminal.
  static constexpr int kEndWriteMs = 300;
  // The PC blinks at about 2 Hz: a quarter second shown, a quarter second hidden.
  static constexpr int kBlinkHalfPeriodMs = 250;
  // A storm of resizes is taken as one when it settles for this long.
  static constexpr int kResizeSettleMs = 30;

  // The modes (modes.cpp).
  void EnterModes();

  // The waiting loop (waiting.cpp). Waits up to `milliseconds` (kUntilInput: until events
  // are posted or a signal came) for input, a signal or the terminal taking output; decodes
  // and posts what came, and keeps the blink, the Esc timeout, held keys and resizes going.
  // Returns true when events were posted.
  static constexpr int kUntilInput = -1;
  bool Wait(int milliseconds);
  // Reads what the terminal sent; false when it is gone (end of file, an error).
  bool ReadInput(bool* posted);
  // The terminal went away: the same end as a hangup.
  [[noreturn]] void Gone();
  bool Post(const std::vector<InputEvent>& events);
  // Does what the key rules said; *posted when the program got something.
  void Apply(const std::vector<KeyAction>& actions, bool* posted);

  // The handshake (query_handshake.cpp). Sends the keyboard-protocol and device-attributes
  // queries, once, when the program first reads keys: a program that ends without reading
  // any never asked.
  void AskTerminal();
  void OnTerminalAnswer(const InputEvent& answer);

  // Stop and continue (suspend.cpp).
  // Gives the terminal back as the shell had it and stops until continued.
  void Suspend();
  // Continued: the terminal is ours again; what was typed meanwhile was typed blind, for
  // the shell or for a stopped screen, and is dropped; the screen is drawn anew.
  void Resume();
  void HandleSignals();
  void Act(PendingSignals signals);

  // The frames (frames.cpp, with the bell).
  // Takes the terminal's size; true when it differs from the one the frames are drawn for.
  bool CheckSize();
  void Render();
  bool BlinkHidden();

  int inFd_;
  // A descriptor of its own on the terminal: non-blocking without touching the flags the
  // shell shares, and still there when the program closes 0, 1 or 2. -1 when the terminal
  // could not be opened again (outFd is used then).
  int ownFd_;
  TerminalOutput out_;
  UndoStack undo_;
  RenderOptions options_;
  TerminalTraits traits_;
  Renderer renderer_;
  View view_;  // which rows of the screen show, and where
  Clock clock_;
  InputDecoder decoder_;
  KeyRules keyRules_;
  KeyboardProtocol protocol_;
  // The frames.
  uint64_t lastFrame_ = 0;
  bool framed_ = false;
  bool frameOwed_ = false;    // a frame was skipped while the last one was still going out
  bool blinkHidden_ = false;  // the blink phase of the last frame
  bool tooSmall_ = false;
  bool brokeUnseen_ = false;  // a break came while only the notice showed
  int columns_ = 0, rows_ = 0;
  // The waiting loop's timers.
  uint64_t pasteSince_ = 0;     // when the open paste began; 0 while none is open
  bool resizePending_ = false;  // a SIGWINCH came; the size is read when the storm settles
  uint64_t resizeAt_ = 0;
  uint64_t escDeadline_ = 0;
  uint64_t lastInput_ = 0;  // when the terminal last sent bytes
  // The bell.
  int toneHz_ = 0;
  uint64_t lastBell_ = 0;
  bool belled_ = false;
  int terminatingSignal_ = 0;
  bool synchronizedOutput_ = false;  // the terminal answered that it has mode 2026
  bool started_ = false;
  unsigned resumes_ = 0;  // counts the returns from a stop
};

}  // namespace pc::term
