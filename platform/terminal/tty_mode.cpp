// Raw mode and the undo stack of terminal modes (see tty_mode.h).
#include "platform/terminal/tty_mode.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc::term {

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // hung up: nothing more can reach it
    }
  }
}

bool UndoStack::EnterRawMode(bool keepOutputProcessing) {
  struct termios before;
  if (tcgetattr(inFd_, &before) != 0 || count_ >= kCapacity) return false;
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
  if (tcsetattr(inFd_, TCSADRAIN, &raw) != 0) return false;
  Entry& e = entries_[count_];
  e.isTermios = true;
  e.saved = before;
  e.length = 0;
  count_ = count_ + 1;
  return true;
}

void UndoStack::PushOutput(std::string_view enter, std::string_view undo) {
  WriteAll(outFd_, enter);
  if (count_ >= kCapacity) return;
  Entry& e = entries_[count_];
  e.isTermios = false;
  e.length = undo.size() < kMaxUndoBytes ? undo.size() : kMaxUndoBytes;
  std::memcpy(e.bytes, undo.data(), e.length);
  count_ = count_ + 1;
}

void UndoStack::UndoAll() {
  while (count_ > 0) {
    const Entry& e = entries_[count_ - 1];
    if (e.isTermios) {
      tcsetattr(inFd_, TCSADRAIN, &e.saved);
    } else {
      WriteAll(outFd_, e.bytes, e.length);
    }
    count_ = count_ - 1;
  }
}

}  // namespace pc::term
