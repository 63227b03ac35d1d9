// Output to a terminal that does not read: sending never blocks, even on a blocking
// descriptor (whose flags stay as they were), what waits goes out in order once it reads,
// and the way out's drain gives up in bounded time.
#include "platform/tty/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace pc::term {
namespace {

std::string ReadAll(int fd) {
  std::string all;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
  return all;
}

TEST(TerminalOutput, ABlockingDescriptorThatIsNotReadHoldsNothingUp) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);  // the test's own end
  TerminalOutput out(pipeFds[1]);
  std::string bytes;
  for (int i = 0; bytes.size() < 200000; ++i) bytes += std::to_string(i) + ' ';

  const auto start = std::chrono::steady_clock::now();
  out.Send(bytes);  // far more than the pipe holds
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_TRUE(out.Waiting());
  EXPECT_EQ(fcntl(pipeFds[1], F_GETFL) & O_NONBLOCK, 0);  // the descriptor as it was

  // It reads again: the rest goes out, in order.
  std::string arrived;
  while (out.Waiting()) {
    arrived += ReadAll(pipeFds[0]);
    out.Flush();
  }
  arrived += ReadAll(pipeFds[0]);
  EXPECT_EQ(arrived, bytes);

  // The way out waits a bounded time, then gives up on it until it reads again.
  out.Send(bytes);
  const auto drainStart = std::chrono::steady_clock::now();
  EXPECT_FALSE(out.Drain(50));
  EXPECT_LT(std::chrono::steady_clock::now() - drainStart, std::chrono::milliseconds(500));
  EXPECT_TRUE(out.Stalled());
  EXPECT_FALSE(out.Waiting());
  out.Send("dropped while stalled");
  EXPECT_FALSE(out.ReadsAgain());
  ReadAll(pipeFds[0]);
  EXPECT_TRUE(out.ReadsAgain());
  out.Send("again");
  EXPECT_EQ(ReadAll(pipeFds[0]), "again");
  close(pipeFds[0]);
  close(pipeFds[1]);
}

}  // namespace
}  // namespace pc::term
