// Test support: a child process on a pseudo-terminal of its own (a program run with
// RunInTerminal, or another program the child starts), and what the tests do with that
// terminal: answer its queries, read its output, send keys, compare its settings and see
// what it left for the shell.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/program.h"
#include "platform/pc/timer.h"
#include "platform/terminal/terminal.h"
#include "platform/tty/keyboard_protocol.h"

namespace pty_test {

// Forks a child that leads a session of its own with the pseudo-terminal's slave as its
// controlling terminal and as its standard input, output and error; the child closes its
// copies of both ends. Returns what fork returns: 0 in the child, its pid (-1) here.
inline pid_t ForkOnPty(int master, int slave) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    close(slave);
  }
  return pid;
}

// The write end of a pipe the programs report on (exit procedures, interrupt 9 codes).
inline int exitProcPipe = -1;

// Shows every key it reads as K and its code in hex, beeps twice for "b", ends at "q"; an
// exit procedure reports on a pipe.
inline int EchoKeys() {
  pc::AddExitProc([] { [[maybe_unused]] ssize_t n = write(exitProcPipe, "X", 1); });
  pc::Write("READY");
  for (;;) {
    const char key = pc::ReadKey();
    if (key == 'q') return 0;
    if (key == 'b') {  // two short beeps in a row, as an error beep may be: one bell
      pc::Sound(880);
      pc::Delay(30);
      pc::NoSound();
      pc::Sound(440);
      pc::Delay(30);
      pc::NoSound();
    }
    char text[8];
    std::snprintf(text, sizeof text, "K%02X", static_cast<unsigned char>(key));
    pc::Write(text);
  }
}

// Reads the terminal's output until `needle` appears (true) or the time is up.
inline bool ReadUntil(int master, std::string* seen, const std::string& needle, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (seen->find(needle) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;  // the other side closed
    seen->append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Reads the terminal's output until the child has ended; returns its wait status.
inline int ReadUntilExit(int master, pid_t child, std::string* seen) {
  int status = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) seen->append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (waitpid(child, &status, WNOHANG) == child) return status;
  }
}

inline void Send(int master, std::string_view bytes) {
  ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The device attributes answer of a terminal without the keyboard protocol.
constexpr std::string_view kLegacyAnswer = "\x1b[?62;22c";

// What the job-control leader writes when the program stopped.
constexpr const char* kJobStopped = "[job stopped]";

// A program started with RunInTerminal on a fresh 80 x 25 pseudo-terminal.
struct PtyChild {
  int master = -1, slave = -1;
  pid_t pid = -1;
  termios before{};  // the settings before the program started
  // Set before Start: the environment's changes (a null value unsets), and whether the
  // program leads the terminal's session. When it does not, a leader that ignores SIGHUP
  // runs it and exits with its status, 100 + the signal when it died of one.
  std::vector<std::pair<const char*, const char*>> environment;
  bool sessionLeader = true;
  // With sessionLeader false: the leader runs the program as a shell with job control runs
  // a job, in a process group of its own in the terminal's foreground. When the program
  // stops, the leader takes the terminal back and writes kJobStopped; a line typed then
  // (what `fg` would be) gives the terminal back to the program and continues it.
  bool jobControl = false;

  // REQUIRES: called once. Returns false when the pty or the child cannot be made.
  bool Start(pc::ProgramMain programMain, int exitProcFd = -1,
             winsize size = winsize{25, 80, 0, 0}) {
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
    if (tcgetattr(slave, &before) != 0) return false;
    pid = ForkOnPty(master, slave);
    if (pid == 0) {
      exitProcPipe = exitProcFd;
      setenv("LANG", "C.UTF-8", 1);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("NO_COLOR");
      for (const auto& [name, value] : environment) {
        if (value == nullptr) {
          unsetenv(name);
        } else {
          setenv(name, value, 1);
        }
      }
      if (!sessionLeader) {
        const pid_t program = fork();
        if (program == 0 && jobControl) {
          setpgid(0, 0);
          signal(SIGTTOU, SIG_IGN);
          tcsetpgrp(0, getpid());
          signal(SIGTTOU, SIG_DFL);
        }
        if (program > 0) {
          signal(SIGHUP, SIG_IGN);
          signal(SIGTTOU, SIG_IGN);
          if (jobControl) setpgid(program, program);
          int status = 0;
          for (;;) {
            if (waitpid(program, &status, jobControl ? WUNTRACED : 0) < 0) {
              if (errno == EINTR) continue;
              _exit(99);
            }
            if (!WIFSTOPPED(status)) break;
            tcsetpgrp(0, getpgrp());
            [[maybe_unused]] ssize_t n = write(1, kJobStopped, std::strlen(kJobStopped));
            n = write(1, "\n", 1);
            char line[256];
            n = read(0, line, sizeof line);
            tcsetpgrp(0, program);
            kill(-program, SIGCONT);
          }
          _exit(WIFSIGNALED(status) ? 100 + WTERMSIG(status) : WEXITSTATUS(status));
        }
      }
      _exit(pc::RunInTerminal(programMain));
    }
    return pid > 0;
  }
  // Waits up to ms for the child to end without reading the terminal; its wait status, or
  // -1 when it is still running.
  int WaitWithoutReading(int ms) const {
    int status = 0;
    for (int waited = 0; waited < ms; waited += 10) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      usleep(10 * 1000);
    }
    return -1;
  }
  // Waits for the start-up queries and answers them: by default as a VT220-class terminal
  // that knows no keyboard protocol.
  bool AnswerQueries(std::string* seen, std::string_view answer = kLegacyAnswer) const {
    return ReadUntil(master, seen, std::string(pc::term::kKeyboardQuery)) &&
           write(master, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
  }
  // Start and read until the program showed "READY", answering the queries as a legacy
  // terminal when it asked them (a program asks before its first key read, so before the
  // frame that shows READY); false (with what came in seen) when any step fails.
  bool StartUntilReady(pc::ProgramMain programMain, std::string* seen) {
    if (!Start(programMain) || !ReadUntil(master, seen, "READY")) return false;
    return seen->find(std::string(pc::term::kKeyboardQuery)) == std::string::npos ||
           write(master, kLegacyAnswer.data(), kLegacyAnswer.size()) ==
               static_cast<ssize_t>(kLegacyAnswer.size());
  }
  bool SettingsAsBefore() const {
    termios after;
    return tcgetattr(slave, &after) == 0 && SameSettings(before, after);
  }
  // What the terminal holds as input that nobody read: what the shell would get next.
  std::string LeftForTheShell() const {
    termios raw;
    if (tcgetattr(slave, &raw) != 0) return "(no terminal)";
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(slave, TCSANOW, &raw) != 0) return "(no terminal)";
    std::string left;
    char buffer[4096];
    for (ssize_t n; (n = read(slave, buffer, sizeof buffer)) > 0;) left.append(buffer, n);
    return left;
  }
  ~PtyChild() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
};

// Shows its screen, then computes without ever reaching a poll point.
inline int ComputeForever() {
  pc::Write("READY");
  pc::Delay(20);
  volatile unsigned n = 0;
  for (;;) n = n + 1u;
}

}  // namespace pty_test
