// The signals a terminal program meets: terminating ones, a crash, stop and continue, a
// window resize and an outside interrupt. Handlers only set flags and write a byte to a
// self-pipe that wakes the frontend's poll(2); only the crash path, a second terminating
// signal, and a terminating signal that the program did not pick up within a second (an
// alarm(2) watchdog) restore the terminal right there, with write(2), poll(2) and
// tcsetattr alone, and then die of the signal.
#pragma once

#include <csignal>

namespace pc::term {

class UndoStack;

// Installs the handlers; `undo` is what a crash, or an exit() past the frontend, undoes.
// Returns false when the self-pipe cannot be made.
bool InstallSignalHandlers(UndoStack* undo);
// Puts the previous handlers back.
void RemoveSignalHandlers();

// The read end of the self-pipe, for poll(2).
int SignalPipe();

struct PendingSignals {
  // A signal that ends the program in order (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE,
  // SIGALRM from outside and the others whose default ends the process, as
  // platform/files/ending_signals.h lists them), reported once; 0 when none came.
  int terminate = 0;
  bool stop = false;     // SIGTSTP, SIGTTIN or SIGTTOU
  bool resumed = false;  // SIGCONT
  bool resized = false;  // SIGWINCH
};
// Takes (and clears) what arrived since the last call, and empties the self-pipe.
PendingSignals TakeSignals();

// Stops the process as SIGTSTP would have, until SIGCONT; the handler is back afterwards.
void StopProcess();

// Dies of `signal` with its default action (the exit status the parent expects).
[[noreturn]] void DieOfSignal(int signal);

}  // namespace pc::term
