// The terminal frontend on a pseudo-terminal: keys reach the program, the keyboard
// protocol is negotiated, SIGTERM runs the exit procedures and leaves the terminal
// settings as they were, also when the program closed its standard descriptors; without
// a terminal the program does not start.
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
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/program.h"
#include "platform/pc/timer.h"
#include "platform/terminal/terminal.h"
#include "platform/text/terminfo.h"
#include "support/bios_read_key.h"
#include "support/pty_child.h"

namespace {

using namespace pty_test;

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

// Says whether Ctrl with the arrows is distinct after each of two keys.
int ReportCtrlArrows() {
  pc::Write("READY");
  for (int i = 0; i < 2; ++i) {
    while (pc::ReadKey() == 0) {
    }
    pc::Write(pc::CtrlArrowsDistinct() ? "DISTINCT." : "PLAIN.");
  }
  return 0;
}

// What the frontend tells the program about Ctrl+Up and Ctrl+Down: known from the kitty
// protocol or from an xterm-family TERM, otherwise only once such a key came.
TEST(TerminalPty, CtrlArrowsAreDistinctWhereTheTerminalIsKnownOrSentOne) {
  struct Case {
    const char* term;
    std::string_view answer;
    std::string_view key;
    const char* before;
    const char* after;
  };
  const Case kCases[] = {
      {"linux", kLegacyAnswer, "\x1b[A", "PLAIN.", "PLAIN."},
      {"linux", kLegacyAnswer, "\x1b[1;5A", "PLAIN.", "DISTINCT."},
      {"xterm-256color", kLegacyAnswer, "x", "DISTINCT.", "DISTINCT."},
      {"tmux-256color", kLegacyAnswer, "x", "DISTINCT.", "DISTINCT."},
      {"vt220", "\x1b[?0u\x1b[?62;22c", "\x1b[120;1u", "DISTINCT.", "DISTINCT."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::string(c.key));
    PtyChild child;
    child.environment = {{"TERM", c.term}};
    ASSERT_TRUE(child.Start(ReportCtrlArrows));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen, c.answer)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    Send(child.master, "y");
    ASSERT_TRUE(ReadUntil(child.master, &seen, ".")) << seen;
    EXPECT_NE(seen.find(c.before), std::string::npos) << seen;
    const std::size_t mark = seen.size();
    Send(child.master, c.key);
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(seen.find(c.after, mark), std::string::npos) << seen.substr(mark);
  }
}

// A key that a slow link splits is still one key: "Esc [" and its "C" 60 ms apart are Right,
// a start-up answer split after its "6" is no key at all; a lone Esc is the Esc key as
// quickly as ever.
TEST(TerminalPty, AKeySplitByASlowLinkIsOneKey) {
  PtyChild child;
  std::string seen;
  ASSERT_TRUE(child.StartUntilReady(EchoKeys, &seen)) << seen;
  seen.clear();
  Send(child.master, "\x1b[");
  usleep(60 * 1000);
  Send(child.master, "C");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K00K4D")) << seen;
  Send(child.master, "\x1b[?6");
  usleep(60 * 1000);
  Send(child.master, "2;22cz");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K7A")) << seen;
  const auto pressed = std::chrono::steady_clock::now();
  Send(child.master, "\x1b");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K1B")) << seen;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - pressed)
                .count(),
            400);  // the Esc timeout, well below a sequence's, with room for a loaded host
  EXPECT_EQ(seen.find("K1B"), seen.rfind("K1B"));  // the split ones held no Esc
  EXPECT_EQ(seen.find("K5B"), std::string::npos) << seen;  // nor a "[" as Alt+[
  Send(child.master, "q");
  ReadUntilExit(child.master, child.pid, &seen);
}

// A program that never polls does not pick up SIGTERM; a second one ends it at once, before
// the watchdog would: the terminal is back, what it sent meanwhile is gone, and the process
// dies of the signal.
TEST(TerminalPty, ASecondSigtermEndsAProgramThatNeverPolls) {
  PtyChild child;
  ASSERT_TRUE(child.Start(ComputeForever));
  std::string seen;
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

// EchoKeys with Ctrl-C as a key, as a program capturing keys has it.
int EchoKeysCapturing() {
  pc::ctrlCIsBreak = false;
  return EchoKeys();
}

constexpr std::string_view kKeypadOn = "\x1b[?1h\x1b=", kKeypadOff = "\x1b[?1l\x1b>";

// Ctrl-Z under a shell with job control: the terminal goes back to the shell's settings and
// modes and the program stops; continued, it takes the terminal again and draws its screen
// anew. Whatever came after the key in the same write, or was typed while it was stopped,
// was typed blind and never becomes a key of the program.
TEST(TerminalPty, CtrlZSuspendsAndTheProgramComesBackWhereItWas) {
  PtyChild child;
  child.sessionLeader = false;
  child.jobControl = true;
  ASSERT_TRUE(child.Start(EchoKeys));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  EXPECT_NE(seen.find(kKeypadOn), std::string::npos) << seen;
  Send(child.master, "a");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K61")) << seen;
  const std::size_t beforeStop = seen.size();
  Send(child.master, std::string("\x1a") + "d");
  ASSERT_TRUE(ReadUntil(child.master, &seen, kJobStopped)) << seen;
  const std::string stopping = seen.substr(beforeStop);
  EXPECT_NE(stopping.find("\x1b[?2004l" + std::string(kKeypadOff)), std::string::npos) << stopping;
  EXPECT_TRUE(child.SettingsAsBefore());
  const std::size_t beforeFg = seen.size();
  Send(child.master, "fg\n");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READYK61")) << seen.substr(beforeFg);
  EXPECT_NE(seen.find(kKeypadOn, beforeFg), std::string::npos);
  Send(child.master, "c");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K63")) << seen.substr(beforeFg);
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(seen.find("K64"), std::string::npos) << seen;  // the "d" after Ctrl-Z
  EXPECT_EQ(seen.find("K1A"), std::string::npos) << seen;
  EXPECT_TRUE(child.SettingsAsBefore());
}

// SIGTTIN and SIGTTOU sent to the program in the foreground stop it as Ctrl-Z does: the
// terminal is given back first (no alternate screen, keypad mode or hidden cursor left for
// the shell's prompt), and continued, the program takes it again.
TEST(TerminalPty, TerminalStopSignalsGiveTheTerminalBackFirst) {
  for (const int signal : {SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(strsignal(signal));
    PtyChild child;
    child.sessionLeader = false;
    child.jobControl = true;
    ASSERT_TRUE(child.Start(EchoKeys));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    // The program is the child of the stand-in shell, in a process group of its own.
    std::ifstream children("/proc/" + std::to_string(child.pid) + "/task/" +
                           std::to_string(child.pid) + "/children");
    pid_t program = 0;
    ASSERT_TRUE(children >> program);
    const std::size_t beforeStop = seen.size();
    ASSERT_EQ(kill(program, signal), 0);
    ASSERT_TRUE(ReadUntil(child.master, &seen, kJobStopped)) << seen;
    const std::string stopping = seen.substr(beforeStop);
    EXPECT_NE(stopping.find(kKeypadOff), std::string::npos) << stopping;
    EXPECT_NE(stopping.find("\x1b[?1049l"), std::string::npos) << stopping;
    EXPECT_NE(stopping.find("\x1b[?25h"), std::string::npos) << stopping;
    // The stand-in shell may take the terminal back and continue the program at once (its
    // read of the next line can end early), so the settings are checked at the end.
    const std::size_t beforeFg = seen.size();
    Send(child.master, "fg\n");
    ASSERT_TRUE(ReadUntil(child.master, &seen, std::string(kKeypadOn))) << seen.substr(beforeFg);
    usleep(50 * 1000);
    Send(child.master, "q");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
  }
}

// Stopped from outside, the program keeps the terminal raw; keys typed meanwhile met a
// frozen screen and are dropped when it goes on. Where the program takes Ctrl-C as a key,
// Ctrl-Z is a key too.
TEST(TerminalPty, KeysTypedWhileStoppedAreDroppedAndCtrlZIsAKeyInACapture) {
  PtyChild child;
  ASSERT_TRUE(child.Start(EchoKeysCapturing));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  ASSERT_EQ(kill(child.pid, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
  // The terminal takes written bytes in a moment later: they are to be there, typed while
  // the program was stopped, before it goes on.
  int before = 0, waiting = 0;
  ASSERT_EQ(ioctl(child.slave, FIONREAD, &before), 0);
  Send(child.master, "yy");
  for (int i = 0; i < 200 && waiting < before + 2; ++i) {
    ASSERT_EQ(ioctl(child.slave, FIONREAD, &waiting), 0);
    if (waiting < before + 2) usleep(5 * 1000);
  }
  ASSERT_GE(waiting, before + 2);
  seen.clear();
  ASSERT_EQ(kill(child.pid, SIGCONT), 0);
  ASSERT_TRUE(ReadUntil(child.master, &seen, std::string(kKeypadOn), 3000)) << seen;
  usleep(50 * 1000);
  Send(child.master, "\x1a\x03");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K1AK03")) << seen;
  Send(child.master, "q");
  status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(seen.find("K79"), std::string::npos) << seen;
  EXPECT_TRUE(child.SettingsAsBefore());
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
// found it, with the cursor shown and the shell's screen back.
TEST(TerminalPty, ClosedStandardDescriptorsStillRestoreTheTerminal) {
  PtyChild child;
  ASSERT_TRUE(child.Start(CloseStandardDescriptors));
  std::string seen;
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
  EXPECT_TRUE(seen.ends_with("\x1b[?25h\x1b[?1036;1039r\x1b[?1049lREADY\r\n")) << seen;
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
int FailInTheMiddle() {
  pc::GotoXY(1, 10);
  pc::Write("Error saving configuration data.");
  return 1;
}

// The program runs on the alternate screen, with Alt sending Esc; at the end the shell's
// screen comes back, and a message the program ended with is left on it, as text from its
// first row with text to its last; a program that cleared its screen leaves nothing.
TEST(TerminalPty, TheEndLeavesTheLastMessageOnTheShellsScreen) {
  struct EndCase {
    const char* name;
    pc::ProgramMain program;
    int exitCode;
    std::string_view left;  // what comes after the shell's screen is back
  };
  const EndCase cases[] = {
      {"start-up failure", FailAtStart, 0, "Banner\r\n\r\nFile not found.\r\n"},
      {"cleared", ClearAndEnd, 0, ""},
      {"failed save", FailInTheMiddle, 1, "Error saving configuration data.\r\n"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    ASSERT_TRUE(child.Start(c.program));
    std::string seen;
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
    // It read no key, so it never asked the terminal anything (and had no answer to wait for).
    EXPECT_EQ(seen.find("\x1b[c"), std::string::npos) << seen;
    EXPECT_TRUE(seen.starts_with("\x1b[?1049h\x1b[?1036;1039s\x1b[?1036;1039h")) << seen;
    // The alternate screen is cleared (a terminal without one shows the frames on its own
    // screen), then the modes are undone: bracketed paste, keypad-transmit, colours, cursor
    // shape, cursor shown, Alt's setting, the alternate screen.
    EXPECT_TRUE(seen.ends_with(
        "\x1b[0m\x1b[H\x1b[2J\x1b[?2004l\x1b[?1l\x1b>\x1b[0m\x1b[2 q\x1b[?25h\x1b[?1036;1039r"
        "\x1b[?1049l" +
        std::string(c.left)))
        << seen;
  }
}

// The cursor's style: mirrored, and put back at the end with the terminal's own reset
// (terminfo's Se), where the entry has one; where it has none, never sent at all, so that
// the user's own cursor (a steady block, say) is what the shell gets back.
TEST(TerminalPty, TheCursorStyleIsPutBackOnlyWhereTheTerminalSaysHow) {
  struct Case {
    const char* term;
    const char* reset;  // null: no cursor style at all
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[2 q"},
      {"st-256color", "\x1b[2 q"},
      {"rxvt-unicode-256color", nullptr},
      {"screen", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    if (!pc::term::TerminfoFor(c.term)) continue;  // no entry installed here
    PtyChild child;
    child.environment = {{"TERM", c.term}};
    ASSERT_TRUE(child.Start(EchoKeys));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    usleep(50 * 1000);
    Send(child.master, "q");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    if (c.reset != nullptr) {
      EXPECT_NE(seen.find("\x1b[3 q"), std::string::npos) << seen;  // the PC's underline
      EXPECT_NE(seen.find(std::string("\x1b[0m").append(c.reset).append("\x1b[?25h")),
                std::string::npos)
          << seen;
    } else {
      EXPECT_EQ(seen.find(" q"), std::string::npos) << seen;
      EXPECT_NE(seen.find("\x1b[0m\x1b[?25h"), std::string::npos) << seen;
    }
  }
}

// Reads lines and writes each back as "LINE[...]" until an empty one.
int EchoLines() {
  pc::Write("READY");
  for (;;) {
    const std::string line = pc::ReadLine(40);
    if (line.empty()) return 0;
    pc::Write("LINE[" + line + "]");
  }
}

// A paste is no answer: where the program reads a line, it types its printable text up to
// its first line end and never ends the line (its control bytes, a pasted Esc, Backspace or
// Ctrl-C, never act; the rest after the line end rings once); where it reads keys (a menu, a
// question) it is dropped with one bell. An overlong form of a control byte is no key.
TEST(TerminalPty, APasteFillsALineAndAnswersNothingElse) {
  {
    PtyChild child;
    ASSERT_TRUE(child.Start(EchoLines));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    usleep(50 * 1000);
    const std::size_t before = seen.size();
    Send(child.master, "\x1b[200~ab\x08\x1b\x03\xe0\x80\x83\xe0\x80\x9b\tc\rnext line\x1b[201~");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "\a")) << seen.substr(before);
    usleep(100 * 1000);
    Send(child.master, "d\r");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "LINE[")) << seen.substr(before);
    ASSERT_TRUE(ReadUntil(child.master, &seen, "]")) << seen.substr(before);
    EXPECT_NE(seen.find("LINE[abcd]"), std::string::npos) << seen.substr(before);
    Send(child.master, "\r");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  {
    PtyChild child;
    ASSERT_TRUE(child.Start(EchoKeys));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    usleep(50 * 1000);
    const std::size_t before = seen.size();
    Send(child.master, "\x1b[200~qy\r\x1b[201~");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "\a")) << seen.substr(before);
    usleep(100 * 1000);
    Send(child.master, "x");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "K78")) << seen.substr(before);
    const std::string after = seen.substr(before);
    EXPECT_EQ(after.find("K71"), std::string::npos) << after;
    EXPECT_EQ(after.find("K79"), std::string::npos) << after;
    EXPECT_EQ(after.find("\a"), after.rfind("\a")) << after;  // one bell
    Send(child.master, "q");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// Synchronized output: where the terminal answers that it knows mode 2026, each frame is
// wrapped in it (and the way out ends it); where it does not answer, never.
TEST(TerminalPty, FramesAreSynchronizedOnlyWhereTheTerminalSaysSo) {
  for (const bool knows : {true, false}) {
    SCOPED_TRACE(knows ? "answers 2026" : "no answer");
    PtyChild child;
    ASSERT_TRUE(child.Start(EchoKeys));
    std::string seen;
    const std::string answer =
        std::string(knows ? "\x1b[?2026;2$y" : "").append(kLegacyAnswer);
    ASSERT_TRUE(child.AnswerQueries(&seen, answer)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    usleep(100 * 1000);
    const std::size_t before = seen.size();
    Send(child.master, "a");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "K61")) << seen;
    usleep(50 * 1000);
    Send(child.master, "q");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string frame = seen.substr(before);
    const std::size_t begin = frame.find("\x1b[?2026h");
    if (knows) {
      ASSERT_NE(begin, std::string::npos) << frame;
      EXPECT_LT(begin, frame.find("K61")) << frame;
      EXPECT_GT(frame.find("\x1b[?2026l", begin), frame.find("K61")) << frame;
    } else {
      EXPECT_EQ(seen.find("\x1b[?2026h"), std::string::npos) << seen;
      EXPECT_EQ(seen.find("\x1b[?2026l"), std::string::npos) << seen;
    }
    EXPECT_TRUE(child.SettingsAsBefore());
    EXPECT_EQ(child.LeftForTheShell(), "");
  }
}

// A terminal whose entry says 8 colours (Debian's xterm, TERM=xterm) is asked for colour
// 255 of its palette; one that answers is drawn in 256 colours from then on, one that does
// not stays in 16.
TEST(TerminalPty, APaletteThatHasColour255Gets256Colours) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answers" : "silent");
    PtyChild child;
    child.environment = {{"TERM", "xterm"}, {"COLORTERM", nullptr}};
    ASSERT_TRUE(child.Start(EchoKeys));
    std::string seen;
    const std::string answer =
        std::string(answers ? "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\" : "").append(kLegacyAnswer);
    ASSERT_TRUE(child.AnswerQueries(&seen, answer)) << seen;
    EXPECT_NE(seen.find(std::string(pc::term::kPaletteQuery) + std::string(pc::term::kKeyboardQuery)),
              std::string::npos)
        << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    usleep(100 * 1000);
    Send(child.master, "a");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "K61")) << seen;
    Send(child.master, "q");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(seen.find("38;5;248") != std::string::npos, answers) << seen;
    EXPECT_EQ(seen.find("K5D"), std::string::npos) << seen;  // no "]" of the answer typed
    EXPECT_TRUE(child.SettingsAsBefore());
    EXPECT_EQ(child.LeftForTheShell(), "");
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
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(seen.find("Please enlarge the terminal to 80 x 24."), std::string::npos) << seen;
  EXPECT_TRUE(seen.ends_with("\x1b[?1049lBad name: \u2190\u25b2\r\n")) << seen;
}

// Fills the screen, then echoes keys as EchoKeys does.
int FullScreenEchoKeys() {
  for (int row = 1; row < 25; ++row) pc::WriteLn("row");
  return EchoKeys();
}

// While only the notice shows, typed keys are dropped with one bell for the burst, not kept
// for later; once the terminal is large enough the screen shows and keys count again.
TEST(TerminalPty, KeysTypedWhileTheScreenCannotShowAreDropped) {
  PtyChild child;
  ASSERT_TRUE(child.Start(EchoKeys, -1, winsize{23, 80, 0, 0}));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "Please enlarge the terminal to 80 x 24.")) << seen;
  const std::size_t beforeKeys = seen.size();
  for (const char* key : {"d", "n", "\x1b[A", "y"}) {
    Send(child.master, key);
    usleep(20 * 1000);
  }
  ASSERT_TRUE(ReadUntil(child.master, &seen, "\a")) << seen;
  usleep(100 * 1000);
  winsize large{25, 80, 0, 0};
  ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &large), 0);
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY", 3000)) << seen.substr(beforeKeys);
  Send(child.master, "c");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "K63")) << seen.substr(beforeKeys);
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string after = seen.substr(beforeKeys);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\a'), 1) << after;
  for (const char* key : {"K64", "K6E", "K00", "K79"}) {
    EXPECT_EQ(after.find(key), std::string::npos) << key;
  }
}

// Ctrl-C, as a key or from a Ctrl-C that the program takes as a key, still ends a program
// whose screen cannot show; a screen that does not fit is not dumped into the terminal.
TEST(TerminalPty, CtrlCEndsAProgramWhoseScreenCannotShow) {
  for (pc::ProgramMain program : {FullScreenEchoKeys, EchoKeysCapturing}) {
    PtyChild child;
    ASSERT_TRUE(child.Start(program, -1, winsize{23, 80, 0, 0}));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "Please enlarge the terminal to 80 x 24.")) << seen;
    usleep(50 * 1000);
    const std::size_t beforeKeys = seen.size();
    Send(child.master, "\x03");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    const std::string end = seen.substr(beforeKeys);
    EXPECT_EQ(end.find("row"), std::string::npos) << end;
    EXPECT_EQ(end.find("READY"), std::string::npos) << end;
    EXPECT_EQ(end.find("K03"), std::string::npos) << end;
    EXPECT_TRUE(child.SettingsAsBefore());
  }
}

// A break leaves the shell's screen as it was and the "^C" line, not the program's screen
// with the "^C" written into it; a program that ended on its own still leaves its text.
TEST(TerminalPty, ABreakLeavesOnlyTheCaretCLine) {
  PtyChild child;
  ASSERT_TRUE(child.Start(EchoKeys));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  usleep(50 * 1000);
  Send(child.master, "\x03");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
  EXPECT_TRUE(seen.ends_with("\x1b[?1049l^C\r\n")) << seen;
  EXPECT_TRUE(child.SettingsAsBefore());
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
