// Out of memory: the converter run in a child of the test whose heap refuses every large
// block, as a host under a tight memory limit does, ends with the general message and 7.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "support/torvane_process.h"
#include "torvane/converter.h"

namespace {

// Set in the child only: from then on a block this large is refused.
bool heapSpent = false;
constexpr std::size_t kLargestBlock = 8192;

}  // namespace

// The test binary's heap: the usual one, which refuses large blocks once heapSpent is set.
void* operator new(std::size_t size) {
  if (heapSpent && size >= kLargestBlock) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

using torvane_test::ScratchDir;

TEST(OutOfMemory, TheLoadThatFindsNoMemoryEndsWithCode7) {
  ScratchDir dir;
  const std::string capture(20000, 'a');
  dir.Write("big.ans", capture);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    if (chdir(dir.path().c_str()) != 0) _exit(100);
    char program[] = "torvane", name[] = "big.ans";
    char* argv[] = {program, name, nullptr};
    heapSpent = true;
    _exit(torvane::TorvaneMain(2, argv));
  }
  close(output[1]);
  std::string shown;
  char buffer[512];
  for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(shown.rfind("\nConverting file: big.ans\n\nLoading, I just ran into error 7 ,", 0), 0u)
      << shown;
  EXPECT_EQ(dir.Read("big.ans"), capture);
}

}  // namespace
