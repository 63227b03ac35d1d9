// The terminal frontend on a pseudo-terminal: keys reach the program, the keyboard
// protocol is negotiated, SIGTERM runs the exit procedures and leaves the terminal
// settings as they were; a terminal that hangs up or stops reading does not keep the
// program alive, nothing the terminal sends late reaches the shell, waiting costs no
// wake-ups; without a usable terminal the program does not start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/terminal/terminal.h"
#include "platform/timer.h"

namespace {

int exitProcPipe = -1;

// Shows every key it reads as K and its code in hex, beeps twice for "b", ends at "q"; an
// exit procedure reports on a pipe.
int EchoKeys() {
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
bool ReadUntil(int master, std::string* seen, const std::string& needle, int ms = 3000) {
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
int ReadUntilExit(int master, pid_t child, std::string* seen) {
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

void Send(int master, std::string_view bytes) {
  ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The device attributes answer of a terminal without the keyboard protocol.
constexpr std::string_view kLegacyAnswer = "\x1b[?62;22c";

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

  // REQUIRES: called once. Returns false when the pty or the child cannot be made.
  bool Start(pc::ProgramMain programMain, int exitProcFd = -1,
             winsize size = winsize{25, 80, 0, 0}) {
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
    if (tcgetattr(slave, &before) != 0) return false;
    pid = fork();
    if (pid == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      close(master);
      close(slave);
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
        if (program > 0) {
          signal(SIGHUP, SIG_IGN);
          int status = 0;
          while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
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
    return ReadUntil(master, seen, "\x1b[?u\x1b[c") &&
           write(master, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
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

struct Session {
  const char* name;
  std::string_view answer;  // what the "terminal" answers to the start-up queries
  std::string_view ctrlK;   // Ctrl+K as that terminal sends it
  bool kitty;
};

TEST(TerminalPty, KeysBellAndSigtermThroughAPseudoTerminal) {
  const Session sessions[] = {
      {"legacy terminal", kLegacyAnswer, "\x0b", false},
      {"kitty protocol", "\x1b[?0u\x1b[?62;22c",
       "\x1b[57442;5u\x1b[107;5u\x1b[107;5:3u\x1b[57442;1:3u", true},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.name);
    int exitProcs[2];
    ASSERT_EQ(pipe(exitProcs), 0);
    PtyChild child;
    ASSERT_TRUE(child.Start(EchoKeys, exitProcs[1]));
    close(exitProcs[1]);
    const int master = child.master;

    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen, s.answer)) << seen;
    ASSERT_TRUE(ReadUntil(master, &seen, "READY")) << seen;
    termios during;
    ASSERT_EQ(tcgetattr(child.slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);
    if (s.kitty) {
      ASSERT_TRUE(ReadUntil(master, &seen, "\x1b[>11u")) << seen;
    }

    Send(master, s.ctrlK);
    EXPECT_TRUE(ReadUntil(master, &seen, "K0B")) << seen;
    if (!s.kitty) {
      const std::size_t beforeBeep = seen.size();
      Send(master, "b");
      EXPECT_TRUE(ReadUntil(master, &seen, "K62")) << seen;
      const std::string beep = seen.substr(beforeBeep);
      EXPECT_EQ(std::count(beep.begin(), beep.end(), '\a'), 1) << beep;
    }

    const std::size_t beforeEnd = seen.size();
    ASSERT_EQ(kill(child.pid, SIGTERM), 0);
    const int status = ReadUntilExit(master, child.pid, &seen);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    char ran = 0;
    EXPECT_EQ(read(exitProcs[0], &ran, 1), 1);
    EXPECT_TRUE(child.SettingsAsBefore());
    const std::string end = seen.substr(beforeEnd);
    EXPECT_EQ(end.find("\x1b[<u") != std::string::npos, s.kitty) << end;
    if (!s.kitty) {
      EXPECT_EQ(seen.find("\x1b[>11u"), std::string::npos);
    }
    close(exitProcs[0]);
  }
}

// Watches the make codes on interrupt 9 and, while Ctrl is held, polls the shift flags and
// empties the key buffer until a key other than Ctrl was pressed, as a program learns the
// code of a Ctrl combination; a Ctrl released before that loses the key.
volatile uint8_t lastMake = 0;
pc::InterruptHandler biosHandler = nullptr;
void WatchMakes() {
  const uint8_t code = pc::InPort(pc::kKeyboardDataPort);
  if (code < 0x80) lastMake = code;
  biosHandler();
}
int LearnCtrlCombination() {
  biosHandler = pc::GetIntVec(pc::kKeyboardInterrupt);
  pc::SetIntVec(pc::kKeyboardInterrupt, WatchMakes);
  pc::Write("READY");
  while ((pc::BiosReadShiftFlags() & pc::kCtrlHeld) == 0) {
  }
  const uint8_t ctrlCode = lastMake;
  lastMake = 0;
  for (;;) {
    if ((pc::BiosReadShiftFlags() & pc::kCtrlHeld) == 0) {
      pc::Write("LOST");
      break;
    }
    const uint8_t c = lastMake;
    if (c != 0 && c != ctrlCode) {
      char text[8];
      std::snprintf(text, sizeof text, "SCAN%02X", c);
      pc::Write(text);
      break;
    }
    while (pc::BiosKeyWaiting()) pc::BiosReadKey();
  }
  pc::SetIntVec(pc::kKeyboardInterrupt, biosHandler);
  return 0;
}

// A terminal without release reports sends Ctrl+Up as one sequence; the key stays down for
// a moment, so the program sees it before Ctrl goes up.
TEST(TerminalPty, AKeyReportedWholeIsHeldBeforeItsRelease) {
  PtyChild child;
  ASSERT_TRUE(child.Start(LearnCtrlCombination));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  Send(child.master, "\x1b[1;5A");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(seen.find("SCAN48"), std::string::npos) << seen;
}

// Shows its screen, then computes without ever reaching a poll point.
int ComputeForever() {
  pc::Write("READY");
  pc::Delay(20);
  volatile unsigned n = 0;
  for (;;) n = n + 1u;
}

// A program that never polls does not pick up SIGTERM; a second one ends it at once: the
// terminal is back, what it sent meanwhile is gone, and the process dies of the signal.
TEST(TerminalPty, ASecondSigtermEndsAProgramThatNeverPolls) {
  PtyChild child;
  ASSERT_TRUE(child.Start(ComputeForever));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  usleep(50 * 1000);
  Send(child.master, "typed");
  usleep(50 * 1000);
  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  usleep(50 * 1000);
  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
  EXPECT_EQ(child.LeftForTheShell(), "");
}

// Reports every code that reaches interrupt 9 on the pipe, until Ctrl goes up.
int RecordCodesUntilCtrlUp() {
  biosHandler = pc::GetIntVec(pc::kKeyboardInterrupt);
  pc::SetIntVec(pc::kKeyboardInterrupt, [] {
    char text[4];
    std::snprintf(text, sizeof text, "%02X ", pc::InPort(pc::kKeyboardDataPort));
    [[maybe_unused]] ssize_t n = write(exitProcPipe, text, 3);
    biosHandler();
  });
  pc::Write("READY");
  while ((pc::BiosReadShiftFlags() & pc::kCtrlHeld) == 0) {
  }
  while ((pc::BiosReadShiftFlags() & pc::kCtrlHeld) != 0) {
  }
  pc::SetIntVec(pc::kKeyboardInterrupt, biosHandler);
  return 0;
}

// The terminal's key repeat of Ctrl+Up reaches interrupt 9 as the PC keyboard's typematic:
// the make code again while the key is down, then one release of each.
TEST(TerminalPty, ARepeatedWholeKeyIsTypematic) {
  int codes[2];
  ASSERT_EQ(pipe(codes), 0);
  PtyChild child;
  ASSERT_TRUE(child.Start(RecordCodesUntilCtrlUp, codes[1]));
  close(codes[1]);
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  Send(child.master, "\x1b[1;5A\x1b[1;5A\x1b[1;5A");
  ReadUntilExit(child.master, child.pid, &seen);
  std::string record;
  char buffer[256];
  for (ssize_t n; (n = read(codes[0], buffer, sizeof buffer)) > 0;) record.append(buffer, n);
  close(codes[0]);
  EXPECT_EQ(record, "1D E0 48 E0 48 E0 48 E0 C8 9D ");
}

int ExitPastTheFrontend() {
  pc::Write("READY");
  pc::Delay(20);
  std::exit(3);
}

// A program that calls exit() itself still leaves the terminal as it found it.
TEST(TerminalPty, ExitCalledByTheProgramRestoresTheTerminal) {
  PtyChild child;
  ASSERT_TRUE(child.Start(ExitPastTheFrontend));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
  EXPECT_NE(seen.find("READY"), std::string::npos) << seen;
}

int CloseStandardDescriptors() {
  pc::Write("READY");
  pc::Delay(20);
  close(0);
  close(1);
  return 0;
}

// A program that closed its standard input and output still leaves the terminal as it
// found it, with the cursor shown.
TEST(TerminalPty, ClosedStandardDescriptorsStillRestoreTheTerminal) {
  PtyChild child;
  ASSERT_TRUE(child.Start(CloseStandardDescriptors));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
  EXPECT_TRUE(seen.ends_with("\x1b[?25h")) << seen;
}

int FailAtStart() {
  pc::WriteLn("Banner");
  pc::WriteLn();
  pc::Write("File not found.");
  return 0;
}
int ClearAndEnd() {
  pc::Write("Working");
  pc::Delay(20);
  pc::ClrScr();
  return 0;
}

// A start-up failure leaves its rows on the terminal with the shell's prompt below them;
// a program that cleared its screen leaves a clear terminal.
TEST(TerminalPty, TheEndKeepsTheLastMessageOrAClearTerminal) {
  struct EndCase {
    const char* name;
    pc::ProgramMain program;
    std::string_view last;  // the bytes after the program's last frame
  };
  const EndCase cases[] = {
      {"message", FailAtStart, "\x1b[0m\x1b[3;1H\r\n\x1b[J"},
      {"cleared", ClearAndEnd, "\x1b[0m\x1b[H\x1b[2J"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    ASSERT_TRUE(child.Start(c.program));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
    // What follows is only the undoing of the modes: bracketed paste, colours, cursor shape,
    // cursor shown.
    EXPECT_NE(seen.find(std::string(c.last) + "\x1b[?2004l\x1b[0m\x1b[0 q\x1b[?25h"),
              std::string::npos)
        << seen;
    EXPECT_EQ(seen.find("\x1b[?1049h"), std::string::npos);  // never the alternate screen
    if (c.program == FailAtStart) {
      EXPECT_NE(seen.find("File not found."), std::string::npos);
    }
  }
}

int FailWithGlyphs() {
  pc::Write("Bad name: \x1b\x1e");
  return 0;
}

// On a terminal too small for the frame the last message comes out as lines of text, its
// glyphs as the frames draw them: the Esc cell is an arrow, not an escape sequence.
TEST(TerminalPty, ATooSmallTerminalGetsTheLastMessageAsText) {
  PtyChild child;
  ASSERT_TRUE(child.Start(FailWithGlyphs, -1, winsize{20, 70, 0, 0}));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(seen.find("Please enlarge the terminal to 80 x 25."), std::string::npos) << seen;
  EXPECT_NE(seen.find("\x1b[H\x1b[2JBad name: \u2190\u25b2\r\n"), std::string::npos) << seen;
}

// Keeps changing the whole screen and polling for keys, as a busy program's display does,
// so that frames keep coming for the terminal; ends at "q".
int Churn() {
  pc::Write("READY");
  pc::Delay(20);
  for (char c = 'A';; c = c == 'Z' ? 'A' : static_cast<char>(c + 1)) {
    for (int row = 1; row <= 24; ++row) {
      pc::GotoXY(1, row);
      pc::Write(std::string(80, c));
    }
    if (pc::KeyPressed() && pc::ReadKey() == 'q') return 0;
  }
}

long long MillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// Each way a terminal lets the program down ends it within a bound: the terminal closed
// under a program that does not lead the session (no SIGHUP comes), and signals while the
// terminal reads nothing (every frame write would block).
TEST(TerminalPty, TheTerminalLetsUsDown) {
  struct LetDown {
    const char* name;
    pc::ProgramMain program;
    bool sessionLeader;
    std::vector<int> signals;  // sent 50 ms apart; none: the terminal is closed
    int diesOf;
  };
  const LetDown cases[] = {
      {"terminal closed, no SIGHUP", EchoKeys, false, {}, SIGHUP},
      {"terminal not read, SIGTERM twice", Churn, true, {SIGTERM, SIGTERM}, SIGTERM},
      {"terminal not read, SIGHUP", Churn, true, {SIGHUP}, SIGHUP},
      {"program never polls, one SIGTERM", ComputeForever, true, {SIGTERM}, SIGTERM},
  };
  for (const LetDown& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    child.sessionLeader = c.sessionLeader;
    ASSERT_TRUE(child.Start(c.program));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    if (c.signals.empty()) {
      close(child.master);
      child.master = -1;
    } else {
      usleep(500 * 1000);  // frames fill what the terminal buffers, and then some
    }
    const auto start = std::chrono::steady_clock::now();
    for (int signal : c.signals) {
      ASSERT_EQ(kill(child.pid, signal), 0);
      usleep(50 * 1000);
    }
    const int status = child.WaitWithoutReading(3000);
    EXPECT_LT(MillisSince(start), 3000);  // about one second; the rest is for a loaded host
    ASSERT_NE(status, -1) << "still running";
    if (c.sessionLeader) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.diesOf) << status;
      EXPECT_TRUE(child.SettingsAsBefore());
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 100 + c.diesOf) << status;
    }
  }
}

// A terminal that stops reading for a while gets no frames meanwhile, and the whole screen
// once it reads again; the program went on taking keys all along.
TEST(TerminalPty, AStalledTerminalGetsTheWholeScreenWhenItReadsAgain) {
  PtyChild child;
  ASSERT_TRUE(child.Start(Churn));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  seen.clear();
  usleep(3500 * 1000);  // past the stall
  EXPECT_TRUE(ReadUntil(child.master, &seen, "\x1b[H\x1b[2J", 5000)) << seen.size();
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
}

// Whatever the terminal sends after the program's end is read and dropped, not left for
// the shell: a start-up answer that comes late over a slow link, and the rest of a paste
// the program ended in. The paste came as typed keys: its "q" ended the program.
TEST(TerminalPty, NothingReachesTheShellAfterTheEnd) {
  struct Late {
    const char* name;
    int answerAfterMs;  // -1: the queries are answered at once and a paste comes
  };
  const Late cases[] = {
      {"answer after 150 ms", 150}, {"answer after 300 ms", 300}, {"a paste with q in it", -1}};
  for (const Late& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    ASSERT_TRUE(child.Start(c.answerAfterMs >= 0 ? FailAtStart : EchoKeys));
    std::string seen;
    if (c.answerAfterMs >= 0) {
      ASSERT_TRUE(ReadUntil(child.master, &seen, "\x1b[?u\x1b[c")) << seen;
      usleep(static_cast<useconds_t>(c.answerAfterMs) * 1000);
      Send(child.master, kLegacyAnswer);
    } else {
      ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
      ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
      EXPECT_NE(seen.find("\x1b[?2004h"), std::string::npos);
      std::string paste = "\x1b[200~" + std::string(1000, 'a') + "q";
      for (int line = 0; line < 1000; ++line) paste += std::string(99, 'b') + "\r";
      paste += "\x1b[201~";
      // Written as the terminal takes it, its output read meanwhile.
      for (std::size_t sent = 0; sent < paste.size();) {
        pollfd p{child.master, POLLIN | POLLOUT, 0};
        ASSERT_GT(poll(&p, 1, 3000), 0);
        char buffer[4096];
        if (p.revents & POLLIN) {
          const ssize_t n = read(child.master, buffer, sizeof buffer);
          if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
        }
        if (p.revents & POLLOUT) {
          const std::size_t chunk = std::min<std::size_t>(paste.size() - sent, 1024);
          const ssize_t n = write(child.master, paste.data() + sent, chunk);
          if (n > 0) sent += static_cast<std::size_t>(n);
        }
      }
    }
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
    EXPECT_EQ(child.LeftForTheShell(), "");
    if (c.answerAfterMs < 0) {
      EXPECT_NE(seen.find("K61"), std::string::npos);
      EXPECT_EQ(seen.find("K62"), std::string::npos);  // nothing after the q was a key
      EXPECT_NE(seen.find("\x1b[?2004l"), std::string::npos);
    }
  }
}

// A paste whose end mark never comes does not swallow the keys after it for ever: after a
// second without bytes, what it held back (an Esc that might have begun the end mark) and
// what follows are keys again.
TEST(TerminalPty, APasteThatLostItsEndMarkEndsAfterASilence) {
  PtyChild child;
  ASSERT_TRUE(child.Start(EchoKeys));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  Send(child.master, "\x1b[200~a\x1b");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K61")) << seen;
  EXPECT_TRUE(ReadUntil(child.master, &seen, "K1B", 2000)) << seen;
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A menu: plain items, a highlight bar, and a hot key in intense colour.
int DrawMenu() {
  pc::TextAttr = 0x17;
  pc::ClrScr();
  pc::GotoXY(3, 2);
  pc::Write("Open");
  pc::TextAttr = 0x70;
  pc::GotoXY(3, 3);
  pc::Write("Save");
  pc::TextAttr = 0x1E;
  pc::GotoXY(3, 4);
  pc::Write("Quit");
  pc::Delay(20);
  return 0;
}

// What the environment says of the terminal: none that can show the screen (the program
// does not start), or one without colour (the highlight shows as reverse video).
TEST(TerminalPty, TheEnvironmentNamesTheTerminal) {
  struct Named {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* refusal;  // null: the program runs
  };
  const Named cases[] = {
      {"TERM=dumb",
       {{"TERM", "dumb"}},
       "platform_test: the terminal cannot show a full screen (TERM is dumb)\n"},
      {"TERM unset",
       {{"TERM", nullptr}},
       "platform_test: the terminal cannot show a full screen (TERM is not set)\n"},
      {"TERM empty",
       {{"TERM", ""}},
       "platform_test: the terminal cannot show a full screen (TERM is empty)\n"},
      {"NO_COLOR=1", {{"NO_COLOR", "1"}}, nullptr},
      {"NO_COLOR empty", {{"NO_COLOR", ""}}, nullptr},
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    child.environment = c.environment;
    ASSERT_TRUE(child.Start(DrawMenu));
    std::string seen;
    if (c.refusal == nullptr) {
      ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    }
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    if (c.refusal != nullptr) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_EQ(seen, std::string("\r\n").insert(0, c.refusal, std::strlen(c.refusal) - 1));
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const bool noColour = c.environment[0].second[0] != '\0';
    EXPECT_EQ(seen.find("\x1b[7mSave") != std::string::npos, noColour) << seen;
    EXPECT_EQ(seen.find("\x1b[1;27mQuit") != std::string::npos, noColour) << seen;
    EXPECT_EQ(seen.find("44m") == std::string::npos, noColour) << seen;  // blue
  }
}

// Reads the count of the process's context switches: each wake-up from poll(2) is one.
long ContextSwitches(pid_t pid) {
  FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (status == nullptr) return -1;
  long total = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    long n;
    if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1 ||
        std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &n) == 1) {
      total += n;
    }
  }
  std::fclose(status);
  return total;
}

// A program waiting for a key sleeps: no wake-ups while nothing happens, no output for a
// SIGWINCH that changed nothing, one redraw for a storm of resizes.
TEST(TerminalPty, WaitingForAKeyCostsNothing) {
  PtyChild child;
  ASSERT_TRUE(child.Start(EchoKeys));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  ReadUntil(child.master, &seen, "never", 200);  // the last frame and the held keys settle
  const long before = ContextSwitches(child.pid);
  ASSERT_GE(before, 0);
  usleep(2000 * 1000);
  EXPECT_LE(ContextSwitches(child.pid) - before, 3);

  seen.clear();
  for (int i = 0; i < 50; ++i) kill(child.pid, SIGWINCH);
  ReadUntil(child.master, &seen, "never", 300);
  EXPECT_EQ(seen, "");

  winsize bigger{30, 100, 0, 0};
  for (int i = 0; i < 50; ++i) {
    bigger.ws_col = static_cast<unsigned short>(100 + i % 2);
    ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &bigger), 0);  // each sends SIGWINCH
  }
  ReadUntil(child.master, &seen, "never", 300);
  std::size_t redraws = 0;
  for (std::size_t at = 0; (at = seen.find("\x1b[2J", at)) != std::string::npos; ++at) ++redraws;
  EXPECT_EQ(redraws, 1u) << seen.size();
  Send(child.master, "q");
  ReadUntilExit(child.master, child.pid, &seen);
}

TEST(TerminalPty, WithoutTerminalTheProgramDoesNotStart) {
  int err[2], out[2];
  ASSERT_EQ(pipe(err), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    _exit(pc::RunInTerminal([]() -> int { _exit(99); }));
  }
  close(err[1]);
  close(out[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  EXPECT_EQ(text, "platform_test: standard input and output must be a terminal\n");
  EXPECT_EQ(read(out[0], buffer, sizeof buffer), 0);
  close(err[0]);
  close(out[0]);
}

}  // namespace
