// The terminal frontend when the terminal lets the program down: it hangs up, stops
// reading, answers late, pastes, names no usable terminal or has no colour; and what
// waiting for a key, or busy-waiting for one, costs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/program.h"
#include "platform/pc/timer.h"
#include "support/context_switches.h"
#include "support/pty_child.h"

namespace {

using namespace pty_test;

int EndAtOnce() {
  pc::Write("Done.");
  return 0;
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
TEST(TerminalLetDown, TheTerminalLetsUsDown) {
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
    std::string seen;
    ASSERT_TRUE(child.StartUntilReady(c.program, &seen)) << seen;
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
// once it reads again; the program went on all along and ends at a key.
TEST(TerminalLetDown, AStalledTerminalGetsTheWholeScreenWhenItReadsAgain) {
  PtyChild child;
  std::string seen;
  ASSERT_TRUE(child.StartUntilReady(Churn, &seen)) << seen;
  seen.clear();
  // Frames fill what the terminal buffers within a moment; then past the 3 s stall, with
  // room for a loaded host.
  usleep(5000 * 1000);
  EXPECT_TRUE(ReadUntil(child.master, &seen, "\x1b[H\x1b[2J", 5000)) << seen.size();
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(child.SettingsAsBefore());
}

// Tests for a key once (so it asked the terminal its queries) and ends.
int AskAndEnd() {
  pc::KeyPressed();
  pc::Write("Done.");
  return 0;
}

// Asks the terminal, then ends on its own a moment after it said so, reading no key: a
// paste that comes meanwhile is one the program ended in.
int EndSoon() {
  pc::KeyPressed();
  pc::Write("READY");
  pc::Delay(150);
  return 0;
}

// Writes bytes as the terminal takes them, `chunk` at a time with `pauseMs` between, and
// reads the terminal's output meanwhile.
void PasteSlowly(int master, const std::string& paste, std::size_t chunk, int pauseMs,
                 std::string* seen) {
  for (std::size_t sent = 0; sent < paste.size();) {
    pollfd p{master, POLLIN | POLLOUT, 0};
    ASSERT_GT(poll(&p, 1, 3000), 0);
    char buffer[4096];
    if (p.revents & POLLIN) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) seen->append(buffer, static_cast<std::size_t>(n));
    }
    if (p.revents & POLLOUT) {
      const std::size_t size = std::min<std::size_t>(paste.size() - sent, chunk);
      const ssize_t n = write(master, paste.data() + sent, size);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (pauseMs > 0) ReadUntil(master, seen, "never", pauseMs);
    }
  }
}

// Whatever the terminal sends after the program's end is read and dropped, not left for
// the shell: a start-up answer that comes late over a slow link, and the rest of a paste
// the program ended in, also one that goes on arriving for seconds over a slow link. The
// paste came as typed keys: its "q" ended the program.
TEST(TerminalLetDown, NothingReachesTheShellAfterTheEnd) {
  struct Late {
    const char* name;
    int answerAfterMs;    // -1: the queries are answered at once and a paste comes
    std::string paste;    // after the paste start mark
    int pauseMs;          // between kilobytes of the paste
  };
  std::string lines;
  for (int line = 0; line < 480; ++line) lines += std::string(99, 'b') + "\r";
  const Late cases[] = {
      {"answer after 150 ms", 150, "", 0},
      {"answer after 300 ms", 300, "", 0},
      {"a long paste", -1, std::string(1000, 'a') + "q" + lines + lines, 0},
      // 48 KB at 16 KB/s, as over a slow ssh link: it goes on for 3 s after the end.
      {"a long paste arriving slowly", -1, "q" + lines, 62},
  };
  for (const Late& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    ASSERT_TRUE(child.Start(c.answerAfterMs >= 0 ? AskAndEnd : EndSoon));
    std::string seen;
    if (c.answerAfterMs >= 0) {
      ASSERT_TRUE(ReadUntil(child.master, &seen, std::string(pc::term::kKeyboardQuery))) << seen;
      usleep(static_cast<useconds_t>(c.answerAfterMs) * 1000);
      Send(child.master, kLegacyAnswer);
    } else {
      ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
      ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
      EXPECT_NE(seen.find("\x1b[?2004h"), std::string::npos);
      PasteSlowly(child.master, "\x1b[200~" + c.paste + "\x1b[201~", 1024, c.pauseMs, &seen);
    }
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
    EXPECT_EQ(child.LeftForTheShell(), "");
    if (c.answerAfterMs < 0) {
      EXPECT_NE(seen.find("\x1b[?2004l"), std::string::npos);
    }
  }
}

// The end waits for the device attributes answer only while one may still come: not when
// the program never asked (it read no key), not once the answer came, and not once the
// longest answer time has passed without one; a terminal that has not answered within
// that time gets the whole wait.
TEST(TerminalLetDown, TheEndWaitsForTheAnswerOnlyWhileItIsDue) {
  struct Ending {
    const char* name;
    pc::ProgramMain program;
    bool answers;
    int quitAfterMs;  // after READY; -1: the program ends by itself
    int atLeastMs, atMostMs;  // from the q (or the start) to the end
  };
  const Ending cases[] = {
      // Well below the second a wait would take, with room for a loaded host.
      {"a start-up failure asks nothing", EndAtOnce, false, -1, 0, 400},
      {"Quit on a terminal that answered", EchoKeys, true, 0, 0, 400},
      {"Quit long after a query nobody answered", EchoKeys, false, 1200, 0, 400},
      {"Quit at once after a query nobody answered", EchoKeys, false, 0, 600, 2000},
  };
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child;
    auto from = std::chrono::steady_clock::now();
    ASSERT_TRUE(child.Start(c.program));
    std::string seen;
    if (c.quitAfterMs >= 0) {
      ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
      ASSERT_NE(seen.find(std::string(pc::term::kKeyboardQuery)), std::string::npos) << seen;
      if (c.answers) Send(child.master, kLegacyAnswer);
      ReadUntil(child.master, &seen, "never", std::max(c.quitAfterMs, 50));
      from = std::chrono::steady_clock::now();
      Send(child.master, "q");
    }
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    const long long took = MillisSince(from);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GE(took, c.atLeastMs);
    EXPECT_LE(took, c.atMostMs);
    EXPECT_EQ(child.LeftForTheShell(), "");
  }
}

// A paste whose end mark never comes does not swallow the keys after it for ever: after a
// second without bytes, what it held back (an Esc that might have begun the end mark) and
// what follows are keys again. (The pasted text itself is no key where no line is read:
// it rings once.)
TEST(TerminalLetDown, APasteThatLostItsEndMarkEndsAfterASilence) {
  PtyChild child;
  std::string seen;
  ASSERT_TRUE(child.StartUntilReady(EchoKeys, &seen)) << seen;
  Send(child.master, "\x1b[200~a\x1b");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "\a")) << seen;
  EXPECT_TRUE(ReadUntil(child.master, &seen, "K1B", 2000)) << seen;
  EXPECT_EQ(seen.find("K61"), std::string::npos) << seen;
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A paste start whose end mark never comes: a Ctrl-C typed after a second of silence is
// the break, at once.
TEST(TerminalLetDown, ACtrlCAfterASilenceInAnUnfinishedPasteBreaks) {
  PtyChild child;
  std::string seen;
  ASSERT_TRUE(child.StartUntilReady(EchoKeys, &seen)) << seen;
  Send(child.master, "\x1b[200~a");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "\a")) << seen;
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  const auto start = std::chrono::steady_clock::now();
  Send(child.master, "\x03");
  ASSERT_TRUE(ReadUntil(child.master, &seen, "^C", 2000)) << seen;
  EXPECT_LT(MillisSince(start), 500);
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
}

// After a paste start whose end mark never comes, a break still breaks: SIGINT at once, and
// Ctrl-C typed on and on (keys less than a second apart, so no silence ends the paste) once
// the paste has gone on for its longest time (5 s). The end then waits for a silence (the
// paste might go on), which comes once the user sees the break and stops typing.
TEST(TerminalLetDown, ABreakBreaksAPasteThatNeverEnds) {
  for (const bool signal : {true, false}) {
    SCOPED_TRACE(signal ? "SIGINT" : "Ctrl-C");
    PtyChild child;
    std::string seen;
    ASSERT_TRUE(child.StartUntilReady(EchoKeys, &seen)) << seen;
    Send(child.master, "\x1b[200~a");
    ASSERT_TRUE(ReadUntil(child.master, &seen, "\a")) << seen;
    const auto start = std::chrono::steady_clock::now();
    if (signal) {
      ASSERT_EQ(kill(child.pid, SIGINT), 0);
    } else {
      while (MillisSince(start) < 8000 && seen.find("^C") == std::string::npos) {
        Send(child.master, "\x03");
        ReadUntil(child.master, &seen, "^C", 250);
      }
    }
    ASSERT_TRUE(ReadUntil(child.master, &seen, "^C")) << seen;
    const long long broke = MillisSince(start);
    EXPECT_GE(broke, signal ? 0 : 4500);
    EXPECT_LT(broke, signal ? 500 : 7000);
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    EXPECT_LT(MillisSince(start) - broke, 2500);
    EXPECT_TRUE(child.SettingsAsBefore());
    EXPECT_EQ(child.LeftForTheShell(), "");
  }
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
TEST(TerminalLetDown, TheEnvironmentNamesTheTerminal) {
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
    // Blue, in the 256 colours that xterm-256color's entry has.
    EXPECT_EQ(seen.find("48;5;19m") == std::string::npos, noColour) << seen;
  }
}

// Without COLORTERM the terminal's entry decides: 256 colours for xterm-256color, in which
// light grey (248) and white (231) are told apart, and the 16 ANSI colours for xterm.
TEST(TerminalLetDown, TheFirstFrameInTheColoursTheEntryHas) {
  struct Case {
    const char* term;
    const char* plain;   // the menu's light grey text on blue
    const char* yellow;  // its bright yellow line
  };
  const Case cases[] = {
      {"xterm-256color", "38;5;248;48;5;19m", "38;5;227mQuit"},
      {"xterm", "37;44m", "93mQuit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtyChild child;
    child.environment = {{"TERM", c.term}, {"COLORTERM", nullptr}};
    ASSERT_TRUE(child.Start(DrawMenu));
    std::string seen;
    ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_NE(seen.find(c.plain), std::string::npos) << seen;
    EXPECT_NE(seen.find(c.yellow), std::string::npos) << seen;
  }
}

using test_support::ContextSwitches;

// A program waiting for a key sleeps: no wake-ups while nothing happens, no output for a
// SIGWINCH that changed nothing, a storm of resizes redrawn once (or a few times).
TEST(TerminalLetDown, WaitingForAKeyCostsNothing) {
  PtyChild child;
  std::string seen;
  ASSERT_TRUE(child.StartUntilReady(EchoKeys, &seen)) << seen;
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
  // Coalesced: one redraw, or a few when the host was too slow to send them together.
  EXPECT_GE(redraws, 1u);
  EXPECT_LE(redraws, 5u);
  Send(child.master, "q");
  ReadUntilExit(child.master, child.pid, &seen);
}

// A busy-wait loop as the programs' waiting screens have it: reads the shift flags and tests
// for a key on every pass, drawing its pass count each time while "drawing" is on ("d"
// switches it); shows "CTRL" once Ctrl is held; ends at "q".
int BusyWait() {
  pc::Write("READY");
  bool drawing = true, ctrlShown = false;
  for (long passes = 0;; ++passes) {
    if (drawing) {
      pc::GotoXY(1, 2);
      pc::WriteNumber(passes);
    }
    if ((pc::BiosReadShiftFlags() & pc::kCtrlHeld) != 0 && !ctrlShown) {
      pc::GotoXY(1, 3);
      pc::Write("CTRL");
      ctrlShown = true;
    }
    if (pc::KeyPressed()) {
      const char key = pc::ReadKey();
      if (key == 'q') return 0;
      if (key == 'd') drawing = !drawing;
    }
  }
}

// Such a loop runs at its usual pace while it draws, sleeps once its passes change nothing,
// and still sees at once a key that changes nothing on the screen (Ctrl pressed alone,
// reported by the kitty protocol).
TEST(TerminalLetDown, ABusyWaitSleepsOnceItChangesNothing) {
  PtyChild child;
  ASSERT_TRUE(child.Start(BusyWait));
  std::string seen;
  ASSERT_TRUE(child.AnswerQueries(&seen, "\x1b[?0u\x1b[?62;22c")) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "\x1b[>11u")) << seen;
  ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
  long before = ContextSwitches(child.pid);
  ReadUntil(child.master, &seen, "never", 500);
  EXPECT_GE(ContextSwitches(child.pid) - before, 30);  // 5 ms polls: about a hundred

  Send(child.master, "d");
  ReadUntil(child.master, &seen, "never", 200);
  before = ContextSwitches(child.pid);
  usleep(2000 * 1000);
  EXPECT_LE(ContextSwitches(child.pid) - before, 4);

  seen.clear();
  const auto pressed = std::chrono::steady_clock::now();
  Send(child.master, "\x1b[57442;5u");
  EXPECT_TRUE(ReadUntil(child.master, &seen, "CTRL", 1000)) << seen;
  EXPECT_LT(MillisSince(pressed), 300);
  Send(child.master, "\x1b[57442;1:3u");

  // Drawing again, it runs again at once.
  Send(child.master, "d");
  ReadUntil(child.master, &seen, "never", 200);
  before = ContextSwitches(child.pid);
  ReadUntil(child.master, &seen, "never", 500);
  EXPECT_GE(ContextSwitches(child.pid) - before, 30);
  Send(child.master, "q");
  const int status = ReadUntilExit(child.master, child.pid, &seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
