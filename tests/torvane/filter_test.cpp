// The filter "torvane -" run whole: standard input in, the converted bytes alone on
// standard output, messages on standard error; pieces that reach it in separate reads,
// an input of many megabytes in memory that stays flat, failures and a break.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/torvane_process.h"

namespace {

using torvane_test::ChildOptions;
using torvane_test::ErrorsApart;
using torvane_test::kCapture;
using torvane_test::kConverted;
using torvane_test::Sauce;
using torvane_test::ScratchDir;
using torvane_test::TorvaneProcess;

TEST(Filter, WritesTheConvertedBytesAndNothingElse) {
  struct Case {
    const char* what;
    std::string input, output;
  };
  const Case cases[] = {
      {"a capture", kCapture, kConverted},
      {"an empty input", "", ""},
      {"the tail and its SAUCE record", kCapture + "\x1a^[" + Sauce(21),
       kConverted + "\x1a^[" + Sauce(19)},
      {"beyond the file mode's 32,766 bytes", std::string(40000, '^') + "[",
       std::string(39999, '^') + "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    TorvaneProcess child(dir.path(), {"-"}, ErrorsApart());
    child.SendReadingOutput(c.input);
    EXPECT_EQ(child.Finish(), 0);
    EXPECT_EQ(child.output(), c.output);
    EXPECT_EQ(child.errors(), "");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
  }
}

TEST(Filter, APairOrARecordSplitBetweenReadsIsStillWhole) {
  const std::string input = "ab^[c^^[d\x1a^[" + Sauce(9);
  const std::string output =
      "ab\x1b"
      "c^\x1b"
      "d\x1a^[" +
      Sauce(7);
  // Cut before, inside and after the pairs, at the 1Ah and inside the record.
  for (std::size_t cut : {2u, 3u, 4u, 6u, 7u, 9u, 10u, 11u, 12u, 100u}) {
    ScratchDir dir;
    TorvaneProcess child(dir.path(), {"-"}, ErrorsApart());
    child.Send(input.substr(0, cut));
    ASSERT_TRUE(child.WaitUntilInputTaken()) << cut;
    child.Send(input.substr(cut));
    EXPECT_EQ(child.Finish(), 0) << cut;
    EXPECT_EQ(child.output(), output) << "cut at " << cut;
  }
}

// Rows of ANSI art as a capture holds them: about one byte in four is part of a pair.
std::string Rows(std::size_t bytes, std::string* converted) {
  const std::string row = "^[[0;1;33m\xdb\xdb\xb2\xb1^[[44m\xb0 text^[[0m^M^J";
  const std::string rowConverted = "\x1b[0;1;33m\xdb\xdb\xb2\xb1\x1b[44m\xb0 text\x1b[0m\r\n";
  std::string input;
  input.reserve(bytes + row.size());
  converted->clear();
  while (input.size() < bytes) {
    input += row;
    *converted += rowConverted;
  }
  return input;
}

TEST(Filter, ManyMegabytesThroughAPipeInFlatMemory) {
  long peak[2] = {};
  const std::size_t sizes[2] = {1u << 20, 48u << 20};
  for (int i = 0; i < 2; ++i) {
    std::string converted;
    const std::string input = Rows(sizes[i], &converted);
    ScratchDir dir;
    TorvaneProcess child(dir.path(), {"-"}, ErrorsApart());
    child.SendReadingOutput(input);
    peak[i] = child.PeakMemoryKb();  // the input is all sent, and not yet ended
    ASSERT_EQ(child.Finish(), 0);
    ASSERT_EQ(child.output().size(), converted.size());
    EXPECT_TRUE(child.output() == converted);
  }
  ASSERT_GT(peak[0], 0);
  // 48 times the input, and not a megabyte more memory.
  EXPECT_LT(peak[1] - peak[0], 1024) << peak[0] << " KiB, then " << peak[1] << " KiB";
}

TEST(Filter, AFailedWriteIsReportedWithItsCode) {
  // A full disk, and output beyond the file-size limit (1 KiB blocks), which would
  // otherwise end the filter by its signal.
  // The program's own texts too: a --help that did not reach its reader is no success, and
  // no failure of a file either: it ends with 1, as cfgutil's does.
  const struct {
    const char* run;
    int status;
  } runs[] = {{"torvane - < in.ans > /dev/full 2> errors.txt", 61},
              {"ulimit -f 1; torvane - < in.ans > out.ans 2> errors.txt", 61},
              {"torvane --help > /dev/full 2> errors.txt", 1},
              {"torvane --version > /dev/full 2> errors.txt", 1}};
  for (const auto& [run, want] : runs) {
    SCOPED_TRACE(run);
    ScratchDir dir;
    dir.Write("in.ans", std::string(4096, 'a') + kCapture);
    const std::string line = "cd " + dir.path() + " && PATH=" + QV_BUILD_DIR + ":$PATH && " + run;
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), want);
    EXPECT_EQ(dir.Read("errors.txt"), "torvane: standard output: disk full (error 61)\n");
  }
}

// A stream that is itself at fault is said to be so: closed, a folder, open the other way.
TEST(Filter, AClosedOrFolderStreamIsNamedForWhatItIs) {
  struct Case {
    const char* run;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"torvane - <&- 2> errors.txt", 51, "standard input is closed (error 51)"},
      {"torvane - < in.ans >&- 2> errors.txt", 51, "standard output is closed (error 51)"},
      {"torvane --help >&- 2> errors.txt", 1, "standard output is closed (error 51)"},
      {"torvane - < sub 2> errors.txt", 75, "standard input is a folder (error 75)"},
      {"torvane - < in.ans 1< sub 2> errors.txt", 51, "standard output is a folder (error 51)"},
      {"torvane - 0> in.ans 2> errors.txt", 51,
       "standard input is open for writing only (error 51)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    ScratchDir dir;
    dir.Write("in.ans", kCapture);
    ASSERT_EQ(mkdir(dir.PathOf("sub").c_str(), 0755), 0);
    const std::string line = "cd " + dir.path() + " && PATH=" + QV_BUILD_DIR + ":$PATH && " + c.run;
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(dir.Read("errors.txt"), std::string("torvane: ") + c.message + "\n");
  }
}

TEST(Filter, AReaderThatGoesAwayEndsItBySigpipe) {
  ScratchDir dir;
  dir.Write("in.ans", std::string(1 << 20, 'a'));
  const std::string line = "cd " + dir.path() + " && " + QV_BUILD_DIR +
                           "/torvane - < in.ans 2> errors.txt | head -c 1 > /dev/null;"
                           " exit ${PIPESTATUS[0]}";
  const int status = std::system(("bash -c '" + line + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGPIPE);
  EXPECT_EQ(dir.Read("errors.txt"), "");
}

TEST(Filter, ABreakWhileItWaitsForInputEndsIt) {
  ScratchDir dir;
  TorvaneProcess child(dir.path(), {"-"}, ErrorsApart());
  child.Send("^[[1m");
  ASSERT_TRUE(child.WaitFor("\x1b[1m"));
  kill(child.pid(), SIGINT);
  EXPECT_EQ(child.Finish(), 255);
  EXPECT_EQ(child.output(), "\x1b[1m");
  EXPECT_EQ(child.errors(), "");
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A reader that takes nothing (a pager left open, a stalled consumer) does not hold a
// break back: the filter ends with 255 while its output still waits to be read.
TEST(Filter, ABreakWhileItWaitsForTheReaderEndsIt) {
  ScratchDir dir;
  ChildOptions options = ErrorsApart();
  options.outputHeld = true;
  TorvaneProcess child(dir.path(), {"-"}, options);
  child.Send("^[[1m");
  // Until the child has read its input and sleeps in the write that follows (the harness's
  // own wait for the input to be taken would read the output and so free the write).
  const std::string proc = "/proc/" + std::to_string(child.pid());
  const auto blockedInWrite = [&] {
    const std::string io = ReadFileText(proc + "/io");
    const std::size_t at = io.find("rchar: ");
    return at != std::string::npos && std::stol(io.substr(at + 7)) >= 5 &&
           ReadFileText(proc + "/stat").find(") S ") != std::string::npos;
  };
  for (int tries = 0; tries < 200 && !blockedInWrite(); ++tries) usleep(10'000);
  ASSERT_TRUE(blockedInWrite());
  kill(child.pid(), SIGINT);
  siginfo_t end{};
  for (int tries = 0; tries < 200 && end.si_pid == 0; ++tries) {
    ASSERT_EQ(waitid(P_PID, child.pid(), &end, WEXITED | WNOHANG | WNOWAIT), 0);
    if (end.si_pid == 0) usleep(10'000);
  }
  EXPECT_NE(end.si_pid, 0) << "the break waited for the reader";
  EXPECT_EQ(child.Finish(), 255);
  EXPECT_EQ(child.errors(), "");
}

}  // namespace
