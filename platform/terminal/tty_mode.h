// The terminal modes we change (raw input, cursor, keyboard protocol) kept on an undo
// stack, undone newest first on every way out. The stack lives in fixed storage so that
// the crash path can undo it with write(2) and tcsetattr alone.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string_view>

namespace pc::term {

class UndoStack {
 public:
  // Terminal settings are kept for inFd; mode bytes are written to outFd.
  UndoStack(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {}
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;

  // Raw mode: no echo, no line editing, no signals from keys (Ctrl-C and Ctrl-Z are keys
  // of the PC), no output processing unless kept (for a program that writes "\n" as its
  // line break). The settings before go on the stack.
  bool EnterRawMode(bool keepOutputProcessing = false);
  // Sends `enter` now and pushes `undo` (at most kMaxUndoBytes) for the way out.
  void PushOutput(std::string_view enter, std::string_view undo);
  // Undoes every entry, newest first. Async-signal-safe.
  void UndoAll();

  static constexpr std::size_t kMaxUndoBytes = 32;

 private:
  struct Entry {
    bool isTermios;
    struct termios saved;
    char bytes[kMaxUndoBytes];
    std::size_t length;
  };
  static constexpr int kCapacity = 8;
  Entry entries_[kCapacity] = {};
  volatile sig_atomic_t count_ = 0;
  int inFd_;
  int outFd_;
};

// write(2) until everything is out (or the terminal is gone). Async-signal-safe.
void WriteAll(int fd, const char* data, std::size_t length);
inline void WriteAll(int fd, std::string_view text) {
  WriteAll(fd, text.data(), text.size());
}

}  // namespace pc::term
