// The terminal modes we change (raw input, cursor, keyboard protocol, bracketed paste) kept
// on an undo stack, undone newest first on every way out. The stack lives in fixed storage
// so that a signal path can undo it with write(2), poll(2) and tcsetattr alone, and every
// write to the terminal here is bounded in time, so that a terminal that stopped reading
// cannot hold the program.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/tty/bounded_write.h"

namespace pc::term {

class UndoStack {
 public:
  // Terminal settings are kept for the terminal of inFd; mode bytes go to the terminal of
  // outFd. When the program closes one of those descriptors, the undo goes through whichever
  // of 0, 1 and 2 still leads to the same terminal.
  UndoStack(int inFd, int outFd);
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;

  // Raw mode: no echo, no line editing, no signals from keys (Ctrl-C and Ctrl-Z are keys
  // of the PC), no output processing unless kept (for a program that writes "\n" as its
  // line break). The settings before go on the stack.
  bool EnterRawMode(bool keepOutputProcessing = false);
  // Pushes `undo` (at most kMaxUndoBytes) for the way out, then sends `enter`; on a full
  // stack neither.
  void PushOutput(std::string_view enter, std::string_view undo);
  // Undoes every entry, newest first, each once even when a signal handler comes in
  // between and undoes the rest. Async-signal-safe; its writes together take at most
  // kUndoWriteMs.
  void UndoAll();

  // Bytes for the terminal on the way out (bounded as UndoAll's). Async-signal-safe.
  void WriteOut(const char* data, std::size_t length) const;
  // Drops what the terminal sent and nobody read. Async-signal-safe.
  void DropInput() const;

  static constexpr std::size_t kMaxUndoBytes = 32;
  static constexpr int kUndoWriteMs = kBoundedWriteMs;

 private:
  struct Entry {
    bool isTermios;
    struct termios saved;
    char bytes[kMaxUndoBytes];
    std::size_t length;
  };
  // The first of `fd`, 0, 1, 2 and `other` that is still the terminal `device`; -1 when
  // none is.
  static int Reach(int fd, int other, dev_t device, bool known);
  int InputFd() const { return Reach(inFd_, outFd_, inDevice_, inKnown_); }
  int OutputFd() const { return Reach(outFd_, inFd_, outDevice_, outKnown_); }

  static constexpr int kCapacity = 12;
  Entry entries_[kCapacity] = {};
  // Counted down before an entry is acted on, and up only after it is complete.
  volatile sig_atomic_t count_ = 0;
  int inFd_;
  int outFd_;
  dev_t inDevice_ = 0, outDevice_ = 0;
  bool inKnown_ = false, outKnown_ = false;
};

}  // namespace pc::term
