// Writes to a terminal that never block and are bounded in time, so that a terminal that
// stopped reading cannot hold the program, and the monotonic clock that bounds them. All of
// it is async-signal-safe: the signal handlers put the terminal back with these.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace pc::term {

// How long the writes on a way out may wait for the terminal, together.
constexpr int kBoundedWriteMs = 300;

// write(2) without ever blocking: the bytes the terminal takes now; -1 with errno when it
// takes none (EAGAIN: full). A blocking descriptor is made non-blocking for the call.
// Async-signal-safe.
ssize_t WriteNow(int fd, const char* data, std::size_t length);

// Writes until everything is out, the terminal is gone, or `budgetMs` passed without the
// terminal taking the rest. Returns true when everything went out. Async-signal-safe.
bool WriteAll(int fd, const char* data, std::size_t length, int budgetMs = kBoundedWriteMs);
inline bool WriteAll(int fd, std::string_view text, int budgetMs = kBoundedWriteMs) {
  return WriteAll(fd, text.data(), text.size(), budgetMs);
}

// Milliseconds of the monotonic clock. Async-signal-safe.
long long MonotonicMs();

}  // namespace pc::term
