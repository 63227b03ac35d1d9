// Every signal that would end a program on the terminal: the terminal comes back as it was
// (settings, modes, cursor), the exit procedures run where the program ends in order, and
// the process then dies of that same signal; one that the parent ignores stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/pty_child.h"

namespace {

using namespace pty_test;

struct SignalCase {
  int signal;
  bool inOrder;  // the program is ended at its next poll point, exit procedures and all
};

TEST(TerminalSignals, EverySignalThatEndsTheProgramRestoresTheTerminalFirst) {
  const SignalCase kCases[] = {
      {SIGTERM, true},  {SIGHUP, true},   {SIGQUIT, true}, {SIGUSR1, true},   {SIGUSR2, true},
      {SIGPIPE, true},  {SIGALRM, true},  {SIGXCPU, true}, {SIGXFSZ, true},   {SIGVTALRM, true},
      {SIGPROF, true},  {SIGPOLL, true},  {SIGPWR, true},  {SIGSTKFLT, true}, {SIGRTMIN, true},
      {SIGRTMAX, true}, {SIGTRAP, false}, {SIGSYS, false}, {SIGSEGV, false},  {SIGABRT, false},
  };
  for (const SignalCase& c : kCases) {
    SCOPED_TRACE(strsignal(c.signal));
    int exitProcs[2];
    ASSERT_EQ(pipe(exitProcs), 0);
    PtyChild child;
    ASSERT_TRUE(child.Start(EchoKeys, exitProcs[1]));
    close(exitProcs[1]);
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    const std::size_t mark = seen.size();
    ASSERT_EQ(kill(child.pid, c.signal), 0);
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
    const std::string end = seen.substr(mark);
    EXPECT_NE(end.find("\x1b[?2004l"), std::string::npos) << end;
    EXPECT_NE(end.find("\x1b[?25h"), std::string::npos) << end;
    EXPECT_NE(end.find("\x1b[?1036;1039r\x1b[?1049l"), std::string::npos) << end;
    char ran = 0;
    EXPECT_EQ(read(exitProcs[0], &ran, 1) == 1, c.inOrder);
    close(exitProcs[0]);
  }
}

// A signal the parent set to be ignored (as nohup does) is no reason to end.
TEST(TerminalSignals, ASignalTheParentIgnoresStaysIgnored) {
  signal(SIGUSR1, SIG_IGN);  // inherited by the child across fork
  PtyChild child;
  const bool started = child.Start(EchoKeys);
  signal(SIGUSR1, SIG_DFL);
  ASSERT_TRUE(started);
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  ASSERT_EQ(kill(child.pid, SIGUSR1), 0);
  Send(child.master, "a");
  EXPECT_TRUE(ReadUntil(child.master, &seen, "K61")) << seen;
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
}

}  // namespace
