// The terminal frontend's stop and continue: the suspend key or SIGTSTP gives the terminal
// back as the shell had it and stops; on continuing, what was typed meanwhile is dropped
// and the screen is drawn anew. The other signals are taken here too.
#include "platform/pc/machine.h"
#include "platform/terminal/terminal_frontend.h"

namespace pc::term {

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

}  // namespace pc::term
