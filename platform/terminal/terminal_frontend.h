// The virtual PC's frontend on a real terminal: gathers host input into scan codes, shows
// the displayed screen memory as frames of changed cells, rings the bell for the speaker,
// keeps time, and answers signals, with every terminal mode undone on the way out. It
// sleeps in poll(2) while the program waits for a key, and a terminal that hangs up or
// stops reading ends or pauses the frames instead of holding the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/frontend.h"
#include "platform/terminal/key_rules.h"
#include "platform/terminal/renderer.h"
#include "platform/tty/input_decoder.h"
#include "platform/tty/keyboard_protocol.h"
#include "platform/tty/signals.h"
#include "platform/tty/terminal_output.h"
#include "platform/tty/tty_mode.h"

namespace pc::term {

// How the environment says the terminal draws: no colour when NO_COLOR is set and not
// empty, else truecolour from COLORTERM; the charset from the locale (the first of LC_ALL,
// LC_CTYPE and LANG that is set); erasing in the background from TERM's terminfo entry.
RenderOptions OptionsFromEnvironment();

class TerminalFrontend : public Frontend {
 public:
  // REQUIRES: inFd and outFd are terminals.
  TerminalFrontend(int inFd, int outFd);
  ~TerminalFrontend() override;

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
  // Waits up to `milliseconds` (kUntilInput: until events are posted or a signal came) for
  // input, a signal or the terminal taking output; decodes and posts what came, and keeps
  // the blink, the Esc timeout, held keys and resizes going. Returns true when events were
  // posted.
  static constexpr int kUntilInput = -1;
  bool Wait(int milliseconds);
  // Reads what the terminal sent; false when it is gone (end of file, an error).
  bool ReadInput(bool* posted);
  // The terminal went away: the same end as a hangup.
  [[noreturn]] void Gone();
  bool Post(const std::vector<InputEvent>& events);
  // Does what the key rules said; *posted when the program got something.
  void Apply(const std::vector<KeyAction>& actions, bool* posted);
  void HandleSignals();
  void Act(PendingSignals signals);
  // Gives the terminal back as the shell had it and stops until continued.
  void Suspend();
  // Continued: the terminal is ours again; what was typed meanwhile was typed blind, for
  // the shell or for a stopped screen, and is dropped; the screen is drawn anew.
  void Resume();
  // Takes the terminal's size; true when it differs from the one the frames are drawn for.
  bool CheckSize();
  void Render();
  bool BlinkHidden();
  // Sends the keyboard-protocol and device-attributes queries, once, when the program
  // first reads keys: a program that ends without reading any never asked.
  void AskTerminal();
  // The first answer to the queries came: the terminal's pace.
  void NoteAnswer();
  // Until when the end waits for the device attributes answer.
  uint64_t AnswerDueBy() const;
  // The text the program's last screen leaves for the shell's screen ("" for none).
  std::string LastScreenAsText(std::string_view lineEnd) const;
  void DrainInput();

  int inFd_;
  // A descriptor of its own on the terminal: non-blocking without touching the flags the
  // shell shares, and still there when the program closes 0, 1 or 2. -1 when the terminal
  // could not be opened again (outFd is used then).
  int ownFd_;
  TerminalOutput out_;
  UndoStack undo_;
  RenderOptions options_;
  Renderer renderer_;
  InputDecoder decoder_;
  KeyRules keyRules_;
  KeyboardProtocol protocol_;
  std::chrono::steady_clock::time_point epoch_;
  uint64_t lastFrame_ = 0;
  bool framed_ = false;
  bool frameOwed_ = false;  // a frame was skipped while the last one was still going out
  uint64_t querySentAt_ = 0;
  bool answerSeen_ = false;  // the terminal answered a part of the queries
  uint64_t firstAnswerAt_ = 0;
  uint64_t pasteSince_ = 0;     // when the open paste began; 0 while none is open
  bool resizePending_ = false;  // a SIGWINCH came; the size is read when the storm settles
  uint64_t resizeAt_ = 0;
  bool blinkHidden_ = false;  // the blink phase of the last frame
  uint64_t escDeadline_ = 0;
  uint64_t lastInput_ = 0;  // when the terminal last sent bytes
  bool tooSmall_ = false;
  bool brokeUnseen_ = false;  // a break came while only the notice showed
  int columns_ = 0, rows_ = 0;
  int toneHz_ = 0;
  uint64_t lastBell_ = 0;
  bool belled_ = false;
  int terminatingSignal_ = 0;
  bool started_ = false;
  bool xtermFamily_ = false;    // from TERM, at construction
  bool keypadTransmit_ = true;  // from TERM: the terminal has the mode
  unsigned resumes_ = 0;        // counts the returns from a stop
};

}  // namespace pc::term
