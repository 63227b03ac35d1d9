// Signal handlers and the self-pipe of the terminal frontend (see signals.h).
#include "platform/tty/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/break/break_flag.h"
#include "platform/files/ending_signals.h"
#include "platform/tty/tty_mode.h"

namespace pc::term {
namespace {

int selfPipe[2] = {-1, -1};
UndoStack* crashUndo = nullptr;
volatile sig_atomic_t terminateSignal = 0;
volatile sig_atomic_t terminateTaken = 0;  // the program took it up and is on its way out
// How long a terminating signal waits for the program to take it up at a poll point.
constexpr unsigned kTerminateGraceSeconds = 1;
volatile sig_atomic_t stopFlag = 0;
volatile sig_atomic_t resumedFlag = 0;
volatile sig_atomic_t resizedFlag = 0;

void Wake() {
  const char byte = 0;
  [[maybe_unused]] ssize_t n = write(selfPipe[1], &byte, 1);
}

[[noreturn]] void RestoreAndDie(int signal) {
  if (crashUndo != nullptr) {
    crashUndo->UndoAll();
    crashUndo->WriteOut("\r\n", 2);
    // What the terminal still sends (the answer to the start-up query, typed keys) must not
    // reach the shell.
    crashUndo->DropInput();
  }
  std::signal(signal, SIG_DFL);
  // Inside its own handler the signal is blocked; unblocked, it ends the process here.
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signal);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void OnTerminate(int signal) {
  // The program picks the first one up at its next poll point and ends in order. One that
  // keeps computing and never polls does not keep the user from ending it: the watchdog
  // ends it a second later, a second signal (or one while it is on its way out) at once.
  if (terminateSignal != 0) RestoreAndDie(signal);
  terminateSignal = signal;
  alarm(kTerminateGraceSeconds);
  Wake();
}

// SIGALRM is the watchdog's own while a terminating signal waits; any other time it came
// from outside, and ends the program as the other terminating signals do.
void OnAlarm(int signal) {
  if (terminateSignal == 0) {
    OnTerminate(signal);
  } else if (terminateTaken == 0) {
    RestoreAndDie(terminateSignal);
  }
}

void OnCrash(int signal) {
  RestoreAndDie(signal);
}

void OnStop(int) {
  stopFlag = 1;
  Wake();
}
// A read or a mode change from the background stops the process, as it must, with nothing
// to give back: the terminal is another job's. Sent to the program in the foreground (kill
// -TTIN), it stops it as SIGTSTP does, the terminal given back first.
void OnTerminalStop(int signal) {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  if (foreground == -1 || foreground == getpgrp()) {
    OnStop(signal);
    return;
  }
  struct sigaction own {};
  sigaction(signal, nullptr, &own);
  std::signal(signal, SIG_DFL);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);  // stops here until continued
  sigprocmask(SIG_BLOCK, &just, nullptr);
  sigaction(signal, &own, nullptr);
}
void OnContinue(int) {
  resumedFlag = 1;
  Wake();
}
void OnResize(int) {
  resizedFlag = 1;
  Wake();
}
// An interrupt from outside is the user's break, as Ctrl-Break is.
void OnInterrupt(int) {
  RequestBreak();
  Wake();
}

// What each signal that the program meets does. `crash`: one-shot, and may come again
// inside its own handler.
struct Handled {
  int signal;
  void (*handler)(int);
  bool crash;
};
constexpr Handled kHandled[] = {
    {SIGTERM, OnTerminate, false}, {SIGHUP, OnTerminate, false}, {SIGQUIT, OnTerminate, false},
    {SIGINT, OnInterrupt, false},  {SIGTSTP, OnStop, false},     {SIGCONT, OnContinue, false},
    {SIGTTIN, OnTerminalStop, false}, {SIGTTOU, OnTerminalStop, false},
    {SIGWINCH, OnResize, false},   {SIGALRM, OnAlarm, false},    {SIGSEGV, OnCrash, true},
    {SIGBUS, OnCrash, true},       {SIGFPE, OnCrash, true},      {SIGILL, OnCrash, true},
    {SIGABRT, OnCrash, true},
    // A trap instruction and a refused system call are faults of the program itself: the
    // terminal is put back at once, as for a crash.
    {SIGTRAP, OnCrash, true},      {SIGSYS, OnCrash, true},
};
// Every other signal whose default action ends the process (the table the save holds back,
// pc::kEndingSignals, and the real-time signals) ends the program in order, as SIGTERM does,
// unless the parent set it to be ignored.
bool HasOwnRow(int signal) {
  for (const Handled& h : kHandled) {
    if (h.signal == signal) return true;
  }
  return false;
}
// Each signal's handler before ours, by signal number (NSIG covers the real-time ones).
struct sigaction previous[NSIG];
bool replaced[NSIG];
bool installed = false;

void SetHandler(const Handled& h) {
  struct sigaction action {};
  action.sa_handler = h.handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | (h.crash ? static_cast<int>(SA_RESETHAND | SA_NODEFER) : 0);
  sigaction(h.signal, &action, nullptr);
}

// The handler before ours is kept for the end. `keepIgnored`: a signal that the parent set
// to be ignored (nohup, a shell's trap, SIGPIPE for a program that writes to pipes) stays
// ignored.
void Install(const Handled& h, bool keepIgnored) {
  sigaction(h.signal, nullptr, &previous[h.signal]);
  replaced[h.signal] = true;
  if (keepIgnored && previous[h.signal].sa_handler == SIG_IGN) return;
  SetHandler(h);
}

// A program that calls exit() itself leaves through here: the terminal is put back too.
void RestoreAtExit() {
  if (crashUndo != nullptr) crashUndo->UndoAll();
}

}  // namespace

bool InstallSignalHandlers(UndoStack* undo) {
  if (selfPipe[0] < 0 && pipe2(selfPipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  [[maybe_unused]] static const bool atExitRegistered = std::atexit(RestoreAtExit) == 0;
  crashUndo = undo;
  terminateSignal = 0;
  terminateTaken = 0;
  stopFlag = 0;
  resumedFlag = 0;
  resizedFlag = 0;
  for (const Handled& h : kHandled) Install(h, false);
  const sigset_t ending = EndingSignalSet();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&ending, signal) == 1 && !HasOwnRow(signal)) {
      Install({signal, OnTerminate, false}, true);
    }
  }
  installed = true;
  return true;
}

void RemoveSignalHandlers() {
  if (!installed) return;
  alarm(0);  // a watchdog still running would end the process by the default action
  for (int signal = 1; signal < NSIG; ++signal) {
    if (replaced[signal]) sigaction(signal, &previous[signal], nullptr);
    replaced[signal] = false;
  }
  installed = false;
  crashUndo = nullptr;
}

int SignalPipe() {
  return selfPipe[0];
}

PendingSignals TakeSignals() {
  char sink[64];
  while (selfPipe[0] >= 0 && read(selfPipe[0], sink, sizeof sink) > 0) {
  }
  PendingSignals p;
  // Reported once; the signal stays noted, so that another one ends the process at once.
  if (terminateSignal != 0 && terminateTaken == 0) {
    p.terminate = terminateSignal;
    terminateTaken = 1;
    alarm(0);
  }
  p.stop = stopFlag != 0;
  stopFlag = 0;
  p.resumed = resumedFlag != 0;
  resumedFlag = 0;
  p.resized = resizedFlag != 0;
  resizedFlag = 0;
  return p;
}

void StopProcess() {
  std::signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here again after SIGCONT.
  // Ours again; the handler from before the program stays the one put back at the end.
  for (const Handled& h : kHandled) {
    if (h.signal == SIGTSTP) SetHandler(h);
  }
}

void DieOfSignal(int signal) {
  std::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace pc::term
