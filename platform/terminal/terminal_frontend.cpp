// The terminal frontend wired from its parts (see terminal_frontend.h): its own descriptor
// on the terminal, the environment's traits, the start, and the way out.
#include "platform/terminal/terminal_frontend.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "platform/terminal/end_drain.h"
#include "platform/terminal/environment.h"
#include "platform/tty/signals.h"

namespace pc::term {
namespace {

// The terminal opened once more: a file description of our own, whose non-blocking flag
// the shell (sharing standard output's) never sees. -1 when it cannot be opened (another
// user's terminal after su, for one).
int OpenOwnDescriptor(int fd) {
  const char* name = ttyname(fd);
  return name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

// TERM's entry is read once, for both the drawing options and the traits.
TerminalFrontend::TerminalFrontend(int inFd, int outFd)
    : TerminalFrontend(inFd, outFd, TerminfoFor(std::getenv("TERM"))) {}

TerminalFrontend::TerminalFrontend(int inFd, int outFd, const std::optional<TerminfoEntry>& entry)
    : inFd_(inFd),
      ownFd_(OpenOwnDescriptor(outFd)),
      out_(ownFd_ >= 0 ? ownFd_ : outFd),
      undo_(inFd, out_.Fd()),
      options_(OptionsFromEnvironment(entry)),
      traits_(TraitsFromEnvironment(entry)),
      renderer_(options_) {
  decoder_.SetCharset(options_.charset);
}

TerminalFrontend::~TerminalFrontend() {
  if (ownFd_ >= 0) close(ownFd_);
}

bool TerminalFrontend::DistinctCtrlArrows() {
  return protocol_.Active() || traits_.xtermFamily || keyRules_.CtrlArrowSeen();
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

void TerminalFrontend::Stop(int) {
  if (!started_) return;
  out_.Drain(kEndWriteMs);  // the frame still going out, so that the last one follows it
  Render();
  // A terminal without an alternate screen shows the frames on its own: it is left clear
  // (and the text below comes out at its top).
  out_.Send("\x1b[0m\x1b[H\x1b[2J");
  out_.Drain(kEndWriteMs);
  DrainInput(inFd_, clock_, decoder_, protocol_);
  undo_.UndoAll();
  // The text goes out once the terminal's own settings are back: its line ends as those
  // want them.
  termios settings{};
  const bool newlineMapped = tcgetattr(out_.Fd(), &settings) == 0 && (settings.c_oflag & OPOST) &&
                             (settings.c_oflag & ONLCR);
  // A program that ended on its own with text on its screen (a start-up failure, a save
  // that failed, a fatal error) leaves that text for the user to read once the shell's
  // screen is back. A break leaves what a signal leaves, the shell's screen as it was, with
  // only the "^C" line: the program's screen then is whatever it showed when the user gave
  // up on it, with the "^C" written into its window.
  const std::string_view lineEnd = newlineMapped ? "\n" : "\r\n";
  std::string lastText;
  if (terminatingSignal_ == 0 && EndedByBreak()) {
    lastText = std::string("^C").append(lineEnd);
  } else if (terminatingSignal_ == 0 && !(tooSmall_ && brokeUnseen_)) {
    lastText = ScreenAsText(DisplayedScreen(), options_.charset, lineEnd);
  }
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
