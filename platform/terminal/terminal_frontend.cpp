// The terminal frontend's life: start, waiting for input, frames, the bell, signals, and
// the way out (see terminal_frontend.h).
#include "platform/terminal/terminal_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "platform/tty/background_erase.h"
#include "platform/tty/signals.h"

namespace pc::term {
namespace {

// A busy program gets at most this many frames a second.
constexpr int kFrameIntervalMs = 16;
// The PC blinks at about 2 Hz: a quarter second shown, a quarter second hidden.
constexpr int kBlinkHalfPeriodMs = 250;
// The two tones of an error beep come closer than this; they make one bell.
constexpr int kBellSpacingMs = 100;
// How long after the device attributes request an answer may still come: a slow link
// takes a few hundred ms. A terminal that answered another part of the request sooner
// has shown its pace: its answer is awaited a few times that long (and a little more).
constexpr int kAnswerWaitMs = 1000;
constexpr int kAnswerPaceFactor = 4;
constexpr int kAnswerPaceSlackMs = 20;
// The rest of a paste that the program ended in is read and dropped until its end mark or
// a silence, up to bounds that no real paste reaches (minutes of a slow link). One that
// was cut off for going on too long is most likely a start mark without an end, and what
// follows it the user's keys (Ctrl-C again and again): its rest gets a few seconds.
constexpr int kPasteDrainMs = 120000;
constexpr int kCutPasteDrainMs = 3000;
constexpr std::size_t kPasteDrainBytes = 64u << 20;
// A paste that sends nothing for this long while we wait for it has lost its end mark.
constexpr int kPasteSilenceMs = 1000;
// A paste that goes on longer than this while the program runs is taken for a start mark
// whose end never comes: what follows are keys again, so that Ctrl-C and Esc work.
constexpr int kPasteLongestMs = 5000;
// How long the way out's last bytes may wait for the terminal.
constexpr int kEndWriteMs = 300;
// A storm of resizes is taken as one when it settles for this long.
constexpr int kResizeSettleMs = 30;
// The program's screen is the terminal's alternate screen (xterm's 1049: the shell's screen
// is saved and comes back at the end).
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
// Debian's xterm sends Alt+key as the key with the eighth bit set (eightBitInput), which in
// a UTF-8 terminal is a letter of its own (Alt+A as "\u00e1"). While the program runs, Alt
// and Meta send Esc before the key (metaSendsEscape 1036, altSendsEscape 1039); the user's
// own setting is saved first and put back at the end (XTSAVE, XTRESTORE). Terminals that
// know neither mode ignore them.
constexpr std::string_view kAltSendsEscapeOn = "\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr std::string_view kAltSendsEscapeRestore = "\x1b[?1036;1039r";
// Bracketed paste (DECSET 2004): the terminal marks pasted text (see the input decoder).
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// Keypad-transmit (terminfo's smkx and rmkx): the cursor keys (DECCKM) and the numeric
// keypad (DECKPAM) in application mode, in which terminals send every editing key as a key
// (st sends Delete as ESC [ P, Insert and Ctrl+End as editing commands otherwise) and the
// keypad's keys apart from the main keyboard's (ESC O 5 k for Ctrl with the keypad's "+").
constexpr std::string_view kKeypadTransmitOn = "\x1b[?1h\x1b=";
constexpr std::string_view kKeypadTransmitOff = "\x1b[?1l\x1b>";
// The screen needs this much of the terminal.
constexpr const char kTooSmallNotice[] = "Please enlarge the terminal to 80 x 25.";

bool RowBlank(const uint8_t* screen, int row) {
  for (int column = 0; column < kScreenColumns; ++column) {
    if (!ShowsBlank(screen[(row * kScreenColumns + column) * 2])) return false;
  }
  return true;
}

// The columns of a row up to its last one that is not blank.
int RowEnd(const uint8_t* screen, int row) {
  int end = kScreenColumns;
  while (end > 0 && ShowsBlank(screen[(row * kScreenColumns + end - 1) * 2])) --end;
  return end;
}

// The terminal opened once more: a file description of our own, whose non-blocking flag
// the shell (sharing standard output's) never sees. -1 when it cannot be opened (another
// user's terminal after su, for one).
int OpenOwnDescriptor(int fd) {
  const char* name = ttyname(fd);
  return name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Terminals whose TERM starts so send the arrows with Ctrl as CSI 1;5A and 1;5B (xterm's
// modifier parameter). The Linux console, the vt100 family and others send a plain arrow.
constexpr const char* kXtermFamily[] = {
    "xterm", "tmux",    "screen", "rxvt", "alacritty", "foot",    "kitty",   "wezterm",
    "st",    "konsole", "gnome",  "vte",  "iterm",     "contour", "ghostty", "mintty",
};

bool StartsWithAny(const char* term, const auto& names) {
  if (term == nullptr) return false;
  for (const char* name : names)
    if (std::strncmp(term, name, std::strlen(name)) == 0) return true;
  return false;
}

bool InXtermFamily(const char* term) {
  return StartsWithAny(term, kXtermFamily);
}

// Terminals that know no keypad-transmit mode (their terminfo entries have no smkx). The
// Linux console's application keypad sends its codes whatever Num Lock says, so that the
// digits of the keypad would be lost for the cursor keys that Num Lock off gives there.
constexpr const char* kNoKeypadTransmit[] = {"linux"};

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

// The video BIOS keeps the cursor on the screen, and the shape's hide bit is part of the
// style, so the hardware cursor maps across as it stands.
CursorState CurrentCursor() {
  const CursorShape shape = GetCursorShape();
  return {CursorColumn(), CursorRow(), StyleForShape(shape.startLine, shape.endLine)};
}

}  // namespace

RenderOptions OptionsFromEnvironment() {
  RenderOptions options;
  options.depth = ColourDepthFromEnvironment();
  options.charset = CharsetFromEnvironment();
  options.backgroundErase = TerminalErasesInBackground(std::getenv("TERM"));
  return options;
}

TerminalFrontend::TerminalFrontend(int inFd, int outFd)
    : inFd_(inFd),
      ownFd_(OpenOwnDescriptor(outFd)),
      out_(ownFd_ >= 0 ? ownFd_ : outFd),
      undo_(inFd, out_.Fd()),
      options_(OptionsFromEnvironment()),
      renderer_(options_),
      epoch_(std::chrono::steady_clock::now()),
      xtermFamily_(InXtermFamily(std::getenv("TERM"))),
      keypadTransmit_(!StartsWithAny(std::getenv("TERM"), kNoKeypadTransmit)) {
  decoder_.SetCharset(options_.charset);
}

bool TerminalFrontend::DistinctCtrlArrows() {
  return protocol_.Active() || xtermFamily_ || keyRules_.CtrlArrowSeen();
}

TerminalFrontend::~TerminalFrontend() {
  if (ownFd_ >= 0) close(ownFd_);
}

uint64_t TerminalFrontend::Millis() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - epoch_)
                                   .count());
}

void TerminalFrontend::EnterModes() {
  undo_.EnterRawMode();
  // Pushed first, so that the alternate screen is left last, after the modes it holds.
  undo_.PushOutput(kAlternateScreenOn, kAlternateScreenOff);
  undo_.PushOutput(kAltSendsEscapeOn, kAltSendsEscapeRestore);
  // On the way out: default colours, the terminal's own cursor shape, the cursor shown.
  undo_.PushOutput("", "\x1b[0m\x1b[0 q\x1b[?25h");
  if (keypadTransmit_) undo_.PushOutput(kKeypadTransmitOn, kKeypadTransmitOff);
  undo_.PushOutput(kPasteOn, kPasteOff);
  // A frame cut off inside the line-drawing set must not leave the shell drawing lines.
  if (options_.charset != HostCharset::kUtf8) undo_.PushOutput("", "\x1b(B");
  if (protocol_.Active()) undo_.PushOutput(kKeyboardPush, kKeyboardPop);
}

void TerminalFrontend::Start() {
  termios shell;
  if (tcgetattr(inFd_, &shell) == 0) keyRules_.SetSuspendKey(SuspendKey(shell));
  InstallSignalHandlers(&undo_);
  EnterModes();
  CheckSize();
  renderer_.Invalidate();
  started_ = true;
}

bool TerminalFrontend::CheckSize() {
  const int columnsBefore = columns_, rowsBefore = rows_;
  winsize size{};
  if (ioctl(out_.Fd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  } else {
    columns_ = kScreenColumns;  // a terminal that does not say is taken to be big enough
    rows_ = kScreenRows;
  }
  const bool tooSmall = columns_ < kScreenColumns || rows_ < kScreenRows;
  if (tooSmall && !tooSmall_) {
    std::string notice = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    notice += kTooSmallNotice;
    out_.Send(notice);
  }
  tooSmall_ = tooSmall;
  if (columns_ == columnsBefore && rows_ == rowsBefore) return false;
  renderer_.Invalidate();
  return true;
}

bool TerminalFrontend::BlinkHidden() {
  return (Millis() / kBlinkHalfPeriodMs) % 2 == 1;
}

void TerminalFrontend::Render() {
  if (tooSmall_ || out_.Gone()) return;
  const uint8_t* screen = DisplayedScreen();
  if (screen == nullptr) return;
  if (out_.Stalled()) {
    // Nothing reaches a terminal that does not read; once it reads again, it gets the
    // whole screen.
    if (!out_.ReadsAgain()) return;
    renderer_.Invalidate();
  }
  // One frame at a time: while the last one is still going out, the changes wait (and
  // join the next frame) rather than pile up behind it.
  if (!out_.Flush()) {
    frameOwed_ = true;
    lastFrame_ = Millis();  // a busy program tries again at the frame rate, not at once
    return;
  }
  frameOwed_ = false;
  // Mode 7 may be set (or left) while the program runs.
  const bool monochrome = VideoMode() == kMonoTextMode;
  if (monochrome != options_.monochrome) {
    options_.monochrome = monochrome;
    renderer_.SetOptions(options_);
  }
  blinkHidden_ = BlinkHidden();
  std::string frame;
  renderer_.Frame(screen, CurrentCursor(), blinkHidden_, &frame);
  out_.Send(frame);
  lastFrame_ = Millis();
  framed_ = true;
}

void TerminalFrontend::Apply(const std::vector<KeyAction>& actions, bool* posted) {
  for (const KeyAction& action : actions) {
    switch (action.kind) {
      case KeyAction::Kind::kScanCodes:
        for (uint8_t code : action.codes) PostScanCode(code);
        break;
      case KeyAction::Kind::kCharacter:
        PostCharacter(action.character);
        break;
      case KeyAction::Kind::kBreak:
        RequestBreak();
        brokeUnseen_ = true;
        break;
      case KeyAction::Kind::kBell:
        out_.Send("\a");
        continue;  // nothing the program sees
      case KeyAction::Kind::kSuspend:
        // What came after the key in the same read was typed for the shell, blind.
        Suspend();
        break;
    }
    *posted = true;
  }
}

bool TerminalFrontend::Post(const std::vector<InputEvent>& events) {
  bool posted = false;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::kKey: {
        std::vector<KeyAction> actions;
        keyRules_.Take(e.key, {Millis(), !tooSmall_, ctrlCIsBreak}, &actions);
        Apply(actions, &posted);
        if (!actions.empty() && actions.back().kind == KeyAction::Kind::kSuspend) return true;
        break;
      }
      case InputEvent::Kind::kKittyFlags:
        NoteAnswer();
        if (protocol_.OnProtocolAnswer()) {
          out_.Drain(kEndWriteMs);  // the push must not land inside a frame still going out
          undo_.PushOutput(kKeyboardPush, kKeyboardPop);
          decoder_.SetRealEvents(true);
        }
        break;
      case InputEvent::Kind::kDeviceAttributes:
        NoteAnswer();
        protocol_.OnDeviceAttributes();
        break;
    }
  }
  return posted;
}

void TerminalFrontend::NoteAnswer() {
  if (answerSeen_) return;
  answerSeen_ = true;
  firstAnswerAt_ = Millis();
}

bool TerminalFrontend::ReadInput(bool* posted) {
  char buffer[512];
  for (bool first = true;; first = false) {
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    // poll(2) said there is input: nothing to read (raw mode returns at once) is the end
    // of the terminal, as is an error such as EIO.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
    if (n < 0 || (n == 0 && first)) return false;
    if (n == 0) break;
    lastInput_ = Millis();
    std::vector<InputEvent> events;
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), &events);
    *posted = Post(events) || *posted;
    if (n < static_cast<ssize_t>(sizeof buffer)) break;
  }
  if (decoder_.Pending()) escDeadline_ = Millis() + decoder_.PendingTimeoutMs();
  if (!decoder_.InPaste()) {
    pasteSince_ = 0;
  } else if (pasteSince_ == 0) {
    pasteSince_ = std::max<uint64_t>(Millis(), 1);
  }
  return true;
}

void TerminalFrontend::Gone() {
  terminatingSignal_ = SIGHUP;
  EndProgramFromFrontend(128 + SIGHUP);
}

bool TerminalFrontend::Wait(int milliseconds) {
  const bool untilInput = milliseconds == kUntilInput;
  const uint64_t deadline =
      untilInput ? UINT64_MAX : Millis() + static_cast<uint64_t>(std::max(milliseconds, 0));
  bool posted = false;
  for (;;) {
    const uint64_t now = Millis();
    uint64_t until = deadline;
    if (decoder_.Pending()) until = std::min(until, escDeadline_);
    if (keyRules_.Holding()) until = std::min(until, keyRules_.ReleaseAt());
    if (resizePending_) until = std::min(until, resizeAt_);
    if (decoder_.InPaste()) {
      until = std::min({until, lastInput_ + kPasteSilenceMs, pasteSince_ + kPasteLongestMs});
    }
    if (renderer_.HasBlinkingCells() && !tooSmall_ && !out_.Stalled()) {
      until = std::min(until, (now / kBlinkHalfPeriodMs + 1) * kBlinkHalfPeriodMs);
    }
    if (out_.Waiting()) {
      // The stall is found by the clock, not by an event.
      const long long stallIn = out_.StallAt() - MonotonicMs();
      until = std::min(until, now + static_cast<uint64_t>(std::max(stallIn, 0LL)));
    }
    // While output waits (or the terminal stalled), its taking more wakes us as well.
    const bool watchOutput = out_.Waiting() || (out_.Stalled() && !out_.Gone());
    pollfd fds[3] = {{inFd_, POLLIN, 0}, {SignalPipe(), POLLIN, 0}, {out_.Fd(), POLLOUT, 0}};
    const int timeout =
        until == UINT64_MAX ? -1 : (until > now ? static_cast<int>(until - now) : 0);
    const int ready = poll(fds, watchOutput ? 3 : 2, timeout);
    bool signalled = false;
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      const unsigned resumes = resumes_;
      HandleSignals();
      signalled = true;
      // The input that poll(2) saw was dropped on the way back: nothing is to be read.
      if (resumes_ != resumes) continue;
    }
    if (ready > 0 && fds[0].revents != 0 && !signalled && Readable(SignalPipe())) {
      // A signal came as the wait ended (the continue signal of a stop, whose handler runs
      // only as the process goes on): it is taken first, on the next round, as what the
      // wait saw may have been typed while the program was stopped.
      continue;
    }
    if (ready > 0 && fds[0].revents != 0) {
      // A terminal that went away reports POLLHUP or POLLERR, and a Linux pty POLLIN with
      // them, whose read then returns nothing, again and again.
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) Gone();
      if (!ReadInput(&posted)) Gone();
    }
    if (watchOutput && ready > 0 && fds[2].revents != 0) {
      if (out_.Stalled()) {
        // It reads again: the whole screen, since a cut-off frame left it in a state no
        // diff starts from.
        if (out_.ReadsAgain()) {
          renderer_.Invalidate();
          Render();
        }
      } else if (out_.Flush() && frameOwed_) {
        Render();
      }
    }
    if (out_.Waiting()) out_.Flush();  // a stall is found here
    const uint64_t after = Millis();
    if (decoder_.Pending() && after >= escDeadline_) {
      std::vector<InputEvent> events;
      decoder_.Expire(&events);
      posted = Post(events) || posted;
    }
    if (keyRules_.Holding() && after >= keyRules_.ReleaseAt()) {
      std::vector<KeyAction> releases;
      keyRules_.ReleaseHeld(&releases);
      Apply(releases, &posted);
    }
    // Only when the terminal had nothing more to read just now: a program that was busy for
    // a while has the rest of the paste still waiting in the terminal.
    if (decoder_.InPaste() && ready == 0 && after >= lastInput_ + kPasteSilenceMs) {
      decoder_.EndPaste();
    }
    if (decoder_.InPaste() && after >= pasteSince_ + kPasteLongestMs) {
      decoder_.CutPaste();
      pasteSince_ = 0;
    }
    if (resizePending_ && after >= resizeAt_) {
      resizePending_ = false;
      const bool wasSmall = tooSmall_;
      // The same size again (a storm of signals, or one without a change) sends nothing.
      if (CheckSize()) {
        if (wasSmall && !tooSmall_) out_.Send("\x1b[0m\x1b[2J");
        Render();
      }
    }
    // The blink timer: a new phase resends the blinking cells (and whatever else changed).
    if (renderer_.HasBlinkingCells() && BlinkHidden() != blinkHidden_) Render();
    // A break is the program's to see; the other signals are handled here.
    if (signalled && breakPending && tooSmall_) brokeUnseen_ = true;
    if (posted || after >= deadline || (untilInput && signalled && breakPending)) return posted;
  }
}

void TerminalFrontend::AskTerminal() {
  if (protocol_.Asked()) return;
  out_.Send(kKeyboardQuery);
  protocol_.QuerySent();
  querySentAt_ = Millis();
}

void TerminalFrontend::Poll(int timeoutMs) {
  HandleSignals();
  // The program reads keys: now it needs to know how the terminal sends them.
  AskTerminal();
  // A waiting program is shown at once; a busy one at the frame rate.
  if (timeoutMs >= kBlockingWaitMs || Millis() - lastFrame_ >= kFrameIntervalMs || !framed_) {
    Render();
  }
  // A blocking key read polls again and again until a key came: here it sleeps until then
  // (or a signal) instead of waking each slice.
  Wait(timeoutMs >= kBlockingWaitMs ? kUntilInput : timeoutMs);
}

void TerminalFrontend::Sleep(int milliseconds) {
  HandleSignals();
  // A pause long enough to see is shown now; short ones in a loop at the frame rate.
  if (milliseconds >= kFrameIntervalMs || Millis() - lastFrame_ >= kFrameIntervalMs) Render();
  const uint64_t deadline = Millis() + static_cast<uint64_t>(std::max(milliseconds, 0));
  for (uint64_t now = Millis(); now < deadline; now = Millis()) {
    Wait(static_cast<int>(deadline - now));
  }
}

void TerminalFrontend::Tone(int hz) {
  if (hz > 0 && toneHz_ == 0) {
    const uint64_t now = Millis();
    if (!belled_ || now - lastBell_ >= kBellSpacingMs) {
      out_.Send("\a");
      lastBell_ = now;
      belled_ = true;
    }
  }
  toneHz_ = hz;
}

void TerminalFrontend::Suspend() {
  // The program sees every key it was given let go, so that no key (nor Ctrl, which real
  // events report on its own) stays down while the user is away.
  std::vector<KeyAction> releases;
  keyRules_.LetGoAll(&releases);
  bool posted = false;
  Apply(releases, &posted);
  // Leave the terminal as the shell wants it while we are stopped, come back to ours.
  out_.Send("\x1b[0m\x1b[25;1H\r\n");
  out_.Drain(kEndWriteMs);
  undo_.UndoAll();
  StopProcess();
  // The continue signal noted this same resumption; what else came meanwhile is taken as
  // usual.
  PendingSignals meanwhile = TakeSignals();
  meanwhile.stop = false;
  meanwhile.resumed = true;
  Act(meanwhile);
}

void TerminalFrontend::Resume() {
  ++resumes_;
  undo_.UndoAll();
  undo_.DropInput();
  decoder_.Discard();
  EnterModes();
  tooSmall_ = false;  // whatever the terminal shows now, the notice too is redrawn
  CheckSize();
  renderer_.Invalidate();
  Render();
}

void TerminalFrontend::HandleSignals() {
  Act(TakeSignals());
}

void TerminalFrontend::Act(PendingSignals p) {
  if (p.stop) {
    Suspend();  // and back
  } else if (p.resumed) {
    Resume();
  }
  if (p.resized && !resizePending_) {
    resizePending_ = true;
    resizeAt_ = Millis() + kResizeSettleMs;
  }
  if (p.terminate != 0) {
    terminatingSignal_ = p.terminate;
    EndProgramFromFrontend(128 + p.terminate);
  }
}

std::string TerminalFrontend::LastScreenAsText(std::string_view lineEnd) const {
  // A program that ended on its own with text on its screen (a start-up failure, a save
  // that failed, a fatal error) leaves that text for the user to read once the shell's
  // screen is back: the rows from the first to the last with text, as lines, without
  // colours, glyphs as the locale shows them. A screen the user never saw (the terminal
  // too small for it) that the user ended by a break leaves nothing.
  const uint8_t* screen = DisplayedScreen();
  if (screen == nullptr || terminatingSignal_ != 0 || (tooSmall_ && brokeUnseen_)) return {};
  int first = 0, last = kScreenRows - 1;
  while (first <= last && RowBlank(screen, first)) ++first;
  while (last >= first && RowBlank(screen, last)) --last;
  std::string text;
  for (int row = first; row <= last; ++row) {
    const int end = RowEnd(screen, row);
    // A raw control byte would act on the terminal: every cell goes out as its glyph.
    for (int column = 0; column < end; ++column) {
      AppendGlyph(text, screen[(row * kScreenColumns + column) * 2], options_.charset);
    }
    text += lineEnd;
  }
  return text;
}

uint64_t TerminalFrontend::AnswerDueBy() const {
  uint64_t window = kAnswerWaitMs;
  if (answerSeen_) {
    window = std::min<uint64_t>(
        window, (firstAnswerAt_ - querySentAt_) * kAnswerPaceFactor + kAnswerPaceSlackMs);
  }
  return querySentAt_ + window;
}

void TerminalFrontend::DrainInput() {
  // Neither the answer to the device attributes request, which may still be on its way,
  // nor the rest of a paste the program ended in is the shell's input. What is there is
  // read; more is waited for only while the answer is due or the paste goes on, and the
  // wait ends the moment the answer or the paste's end mark comes.
  const uint64_t start = Millis();
  const uint64_t answerBy = AnswerDueBy();
  uint64_t lastBytes = start;
  std::size_t dropped = 0;
  for (;;) {
    const uint64_t now = Millis();
    const uint64_t drainBy = start + (decoder_.InPaste() ? kPasteDrainMs : kCutPasteDrainMs);
    if (now >= drainBy || dropped >= kPasteDrainBytes) return;
    uint64_t until = now;
    if (protocol_.Awaiting()) until = std::max(until, answerBy);
    if (decoder_.PasteOpen()) {
      until = std::max(until, std::min<uint64_t>(lastBytes + kPasteSilenceMs, drainBy));
    }
    pollfd fd{inFd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(until - now)) <= 0) return;
    if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return;
    char buffer[4096];
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    if (n <= 0) return;
    dropped += static_cast<std::size_t>(n);
    lastBytes = Millis();
    std::vector<InputEvent> events;
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), &events);
    for (const InputEvent& e : events) {
      if (e.kind == InputEvent::Kind::kDeviceAttributes) protocol_.OnDeviceAttributes();
    }
  }
}

void TerminalFrontend::Stop(int) {
  if (!started_) return;
  out_.Drain(kEndWriteMs);  // the frame still going out, so that the last one follows it
  Render();
  // A terminal without an alternate screen shows the frames on its own: it is left clear
  // (and the text below comes out at its top).
  out_.Send("\x1b[0m\x1b[H\x1b[2J");
  out_.Drain(kEndWriteMs);
  DrainInput();
  undo_.UndoAll();
  // The text goes out once the terminal's own settings are back: its line ends as those
  // want them.
  termios settings{};
  const bool newlineMapped = tcgetattr(out_.Fd(), &settings) == 0 && (settings.c_oflag & OPOST) &&
                             (settings.c_oflag & ONLCR);
  const std::string lastText = LastScreenAsText(newlineMapped ? "\n" : "\r\n");
  if (!lastText.empty()) {
    out_.Send(lastText);
    out_.Drain(kEndWriteMs);
  }
  // Whatever else the terminal sent (keys typed ahead, the rest of an answer) is not the
  // shell's input either.
  undo_.DropInput();
  RemoveSignalHandlers();
  started_ = false;
}

}  // namespace pc::term
