// Output to the terminal that never holds the program up: bytes go out without blocking,
// what the terminal has not taken yet waits here until it reads on, and a terminal that
// took nothing for kStallMs is given up on (what waits is dropped) until it reads again.
#pragma once

#include <string>
#include <string_view>

namespace pc::term {

class TerminalOutput {
 public:
  // fd: the terminal, written without blocking whatever its file status flags say.
  explicit TerminalOutput(int fd) : fd_(fd) {}

  int Fd() const { return fd_; }

  // Queues the bytes behind what waits and sends what the terminal takes now. Dropped while
  // the terminal is stalled or gone.
  void Send(std::string_view bytes);
  // Sends more of what waits. Call when the terminal can take more (POLLOUT) or at any
  // time; this is also where a stall is found. True when nothing waits any more.
  bool Flush();
  // Waits for what waits to go out (the way out): up to budgetMs without the terminal
  // taking any, 4 x budgetMs in all, after which the terminal counts as stalled. True when
  // everything went out.
  bool Drain(int budgetMs);

  // Bytes wait for the terminal: poll it for POLLOUT.
  bool Waiting() const { return !pending_.empty(); }
  // When the wait turns into a stall, in MonotonicMs; meaningful while Waiting().
  long long StallAt() const { return since_ + kStallMs; }
  // The terminal took nothing for kStallMs; nothing is sent until ReadsAgain().
  bool Stalled() const { return stalled_; }
  // True when a stalled terminal can take bytes again (ends the stall).
  bool ReadsAgain();
  // Writes fail for good (the terminal hung up).
  bool Gone() const { return gone_; }

  static constexpr int kStallMs = 3000;

 private:
  int fd_;
  std::string pending_;
  long long since_ = 0;  // when the terminal last took bytes, or the wait began
  bool stalled_ = false;
  bool gone_ = false;
};

}  // namespace pc::term
