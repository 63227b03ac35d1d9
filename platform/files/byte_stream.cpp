// Standard input and output as byte streams: read(2) and write(2) behind a ppoll that the
// break signal wakes, write(2) until every byte is taken.
#include "platform/files/byte_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/break/break_flag.h"

namespace pc {
namespace {

// Waits until the descriptor is ready for events (POLLIN, POLLOUT) or a break is
// requested; false for the break.
bool WaitUntilReady(int descriptor, short events) {
  // SIGINT is held from the test of the flag until ppoll waits, so that a break that comes
  // in between still wakes the wait instead of being noticed only when the descriptor is
  // ready.
  sigset_t interrupt, unheld;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &unheld);
  bool ready = false;
  while (!ready && !breakPending) {
    pollfd waiting{descriptor, events, 0};
    ready = ppoll(&waiting, 1, nullptr, &unheld) >= 0 || errno != EINTR;
  }
  sigprocmask(SIG_SETMASK, &unheld, nullptr);
  return ready;
}

// Writes every byte to the descriptor, however many calls that takes. With untilBreak,
// a break request ends the wait for a reader that takes nothing (a pager left open, a
// stalled consumer): false with EINTR. A blocking write is restarted after the signal, so
// the wait is ppoll's; once ppoll says the pipe has room, a write takes at least a part.
bool WriteWhole(int descriptor, std::string_view bytes, bool untilBreak, int* hostError) {
  while (!bytes.empty()) {
    if (untilBreak && !WaitUntilReady(descriptor, POLLOUT)) {
      *hostError = EINTR;
      return false;
    }
    ssize_t put = write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) {  // a non-blocking descriptor: wait until it takes more
      if (!untilBreak) {  // else the wait at the top of the loop
        pollfd waiting{descriptor, POLLOUT, 0};
        poll(&waiting, 1, -1);
      }
      continue;
    }
    if (put <= 0) {
      *hostError = put < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

bool ReadStandardInput(char* buffer, std::size_t size, std::size_t* got, int* hostError) {
  for (;;) {
    if (!WaitUntilReady(STDIN_FILENO, POLLIN)) {
      *hostError = EINTR;
      return false;
    }
    ssize_t count = read(STDIN_FILENO, buffer, size);
    if (count >= 0) {
      *got = static_cast<std::size_t>(count);
      return true;
    }
    // A descriptor left non-blocking by another program has nothing after all: wait again.
    if (errno == EINTR || errno == EAGAIN) continue;
    *hostError = errno;
    return false;
  }
}

bool WriteStandardOutput(std::string_view bytes, int* hostError) {
  return WriteWhole(STDOUT_FILENO, bytes, true, hostError);
}

StreamFault StandardStreamFault(int descriptor, int hostError) {
  if (hostError != EBADF && hostError != EISDIR) return StreamFault::kNone;
  if (fcntl(descriptor, F_GETFL) < 0) return StreamFault::kClosed;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) return StreamFault::kFolder;
  return hostError == EBADF ? StreamFault::kOtherWayOnly : StreamFault::kNone;
}

void StderrWrite(std::string_view bytes) {
  int lost = 0;
  WriteWhole(STDERR_FILENO, bytes, false, &lost);
}

void EndOnBrokenPipe() {
  std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace pc
