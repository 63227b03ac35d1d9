// Non-blocking output with a stall limit (see terminal_output.h).
#include "platform/tty/terminal_output.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/tty/tty_mode.h"

namespace pc::term {

void TerminalOutput::Send(std::string_view bytes) {
  if (stalled_ || gone_ || bytes.empty()) return;
  if (pending_.empty()) since_ = MonotonicMs();
  pending_.append(bytes);
  Flush();
}

bool TerminalOutput::Flush() {
  std::size_t sent = 0;
  while (sent < pending_.size()) {
    const ssize_t n = WriteNow(fd_, pending_.data() + sent, pending_.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      since_ = MonotonicMs();
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      gone_ = true;
      pending_.clear();
      return true;
    }
  }
  pending_.erase(0, sent);
  if (!pending_.empty() && MonotonicMs() >= StallAt()) {
    // The rest of a frame cut off: the next one after the stall is drawn whole.
    stalled_ = true;
    pending_.clear();
  }
  return pending_.empty();
}

bool TerminalOutput::Drain(int budgetMs) {
  // A terminal that keeps reading (a slow link) gets the budget anew for what it took, up
  // to four times over.
  const long long last = MonotonicMs() + 4LL * budgetMs;
  while (!Flush()) {
    const long long left = std::min(since_ + budgetMs, last) - MonotonicMs();
    if (left <= 0) {
      stalled_ = true;  // given up on: nothing more until it reads again
      pending_.clear();
      return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  return !stalled_ && !gone_;
}

bool TerminalOutput::ReadsAgain() {
  if (!stalled_) return true;
  pollfd p{fd_, POLLOUT, 0};
  if (poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) stalled_ = false;
  return !stalled_;
}

}  // namespace pc::term
