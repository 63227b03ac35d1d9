// Non-blocking, time-bounded writes and the monotonic clock (see bounded_write.h).
#include "platform/tty/bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace pc::term {

long long MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ssize_t WriteNow(int fd, const char* data, std::size_t length) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  const bool blocking = (flags & O_NONBLOCK) == 0;
  // The flag belongs to the open file description, which duplicated descriptors share, so it is
  // set only around the write.
  if (blocking) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  ssize_t n;
  do {
    n = write(fd, data, length);
  } while (n < 0 && errno == EINTR);
  // Restoring the flags may change errno, which WriteAll reads to tell a full terminal from one
  // that is gone.
  const int saved = errno;
  if (blocking) fcntl(fd, F_SETFL, flags);
  errno = saved;
  return n;
}

bool WriteAll(int fd, const char* data, std::size_t length, int budgetMs) {
  const long long deadline = MonotonicMs() + budgetMs;
  while (length > 0) {
    const ssize_t n = WriteNow(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0 || errno != EAGAIN) return false;  // hung up: nothing more can reach it
    // All waits share one deadline: with a budget of 300 and 120 ms gone, poll gets 180.
    const long long left = deadline - MonotonicMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    // The result is not needed: ready, timed out or interrupted, the loop tries the write again
    // before checking the clock.
    poll(&p, 1, static_cast<int>(left));
  }
  return true;
}

}  // namespace pc::term
