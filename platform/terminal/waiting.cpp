// The terminal frontend's waiting loop: the program polls or sleeps, the frontend sleeps in
// poll(2) on the terminal, the signal pipe and (while output waits) the terminal taking
// output, and keeps its timers: the Esc timeout, the held key's release, the end of a
// paste that lost its end mark, the settling of a storm of resizes, the blink, the stall of
// a terminal that stopped reading. What the terminal sent goes through the decoder and the
// key rules to the PC.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/terminal/terminal_frontend.h"

namespace pc::term {
namespace {

// A busy program gets at most this many frames a second.
constexpr int kFrameIntervalMs = 16;
// A paste that goes on longer than this while the program runs is taken for a start mark
// whose end never comes: what follows are keys again, so that Ctrl-C and Esc work.
constexpr int kPasteLongestMs = 5000;

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace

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

bool TerminalFrontend::Post(const std::vector<InputEvent>& events) {
  bool posted = false;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::kKey: {
        std::vector<KeyAction> actions;
        keyRules_.Take(e.key, {Millis(), !tooSmall_, ctrlCIsBreak, ReadingLine()}, &actions);
        Apply(actions, &posted);
        if (!actions.empty() && actions.back().kind == KeyAction::Kind::kSuspend) return true;
        break;
      }
      case InputEvent::Kind::kKittyFlags:
      case InputEvent::Kind::kDeviceAttributes:
      case InputEvent::Kind::kModeReport:
      case InputEvent::Kind::kPaletteReport:
        OnTerminalAnswer(e);
        break;
    }
  }
  return posted;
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

void TerminalFrontend::Gone() {
  terminatingSignal_ = SIGHUP;
  EndProgramFromFrontend(128 + SIGHUP);
}

}  // namespace pc::term
