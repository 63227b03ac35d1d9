// Raw mode and the undo stack of terminal modes (see tty_mode.h).
#include "platform/tty/tty_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace pc::term {
namespace {

bool DeviceOf(int fd, dev_t* device) {
  struct stat s;
  if (fd < 0 || fstat(fd, &s) != 0 || !S_ISCHR(s.st_mode)) return false;
  *device = s.st_rdev;
  return true;
}

}  // namespace

UndoStack::UndoStack(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
  inKnown_ = DeviceOf(inFd, &inDevice_);
  outKnown_ = DeviceOf(outFd, &outDevice_);
}

int UndoStack::Reach(int fd, int other, dev_t device, bool known) {
  if (!known) return fd;
  const int candidates[] = {fd, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, other};
  for (int candidate : candidates) {
    dev_t d;
    if (DeviceOf(candidate, &d) && d == device) return candidate;
  }
  return -1;
}

bool UndoStack::EnterRawMode(bool keepOutputProcessing) {
  struct termios before;
  const sig_atomic_t n = count_;
  if (tcgetattr(inFd_, &before) != 0 || n >= kCapacity) return false;
  struct termios raw = before;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  if (!keepOutputProcessing) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Reads return what is there at once; poll(2) does the waiting.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // The way back is counted before the terminal changes: a signal that comes the moment
  // raw mode is on finds it (putting back settings still in force is harmless).
  Entry& e = entries_[n];
  e.isTermios = true;
  e.saved = before;
  e.length = 0;
  // The entry is whole before a signal handler can see it counted.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  count_ = n + 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // TCSANOW: waiting for the output to drain could wait for ever on a terminal that does
  // not read.
  if (tcsetattr(inFd_, TCSANOW, &raw) != 0) {
    count_ = n;
    return false;
  }
  return true;
}

void UndoStack::PushOutput(std::string_view enter, std::string_view undo) {
  // A mode with no room for its way back is not entered at all.
  const sig_atomic_t n = count_;
  if (n >= kCapacity) return;
  Entry& e = entries_[n];
  e.isTermios = false;
  e.length = undo.size() < kMaxUndoBytes ? undo.size() : kMaxUndoBytes;
  std::memcpy(e.bytes, undo.data(), e.length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // Counted before the terminal is told: a signal right after the mode is on finds its way
  // back (undoing a mode not yet entered does nothing).
  count_ = n + 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  WriteOut(enter.data(), enter.size());
}

void UndoStack::UndoAll() {
  const long long deadline = MonotonicMs() + kUndoWriteMs;
  for (;;) {
    const sig_atomic_t n = count_;
    if (n <= 0) return;
    // Taken off first: a signal handler that runs from here on never undoes it again (a
    // second pop of the keyboard protocol would take one of the shell's own entries).
    count_ = n - 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const Entry& e = entries_[n - 1];
    if (e.isTermios) {
      const int fd = InputFd();
      if (fd >= 0) tcsetattr(fd, TCSANOW, &e.saved);
    } else {
      const int fd = OutputFd();
      const long long left = deadline - MonotonicMs();
      if (fd >= 0) WriteAll(fd, e.bytes, e.length, left > 0 ? static_cast<int>(left) : 0);
    }
  }
}

void UndoStack::WriteOut(const char* data, std::size_t length) const {
  const int fd = OutputFd();
  if (fd >= 0) WriteAll(fd, data, length, kUndoWriteMs);
}

void UndoStack::DropInput() const {
  const int fd = InputFd();
  if (fd >= 0) tcflush(fd, TCIFLUSH);
}

}  // namespace pc::term
