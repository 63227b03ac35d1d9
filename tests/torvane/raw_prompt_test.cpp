// The prompt on a real terminal: build/torvane on a pseudo-terminal, keys typed as a
// terminal sends them, the echo seen on the screen, and the terminal settings afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/torvane_process.h"

namespace {

using torvane_test::ChildOptions;
using torvane_test::kBanner;
using torvane_test::kCapture;
using torvane_test::kConverted;
using torvane_test::ScratchDir;
using torvane_test::TorvaneProcess;

// The terminal's output processing turns each "\n" into CR LF.
std::string OnScreen(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return shown;
}

// On a terminal the prompt has the terminal mark pastes (bracketed paste) while it reads
// its line, and takes the marking back at the line's end.
const std::string kPasteOn = "\x1b[?2004h";
const std::string kPasteOff = "\x1b[?2004l";
std::string PromptLine(const std::string& echoed) {
  return kBanner + kPasteOn + echoed + "\n" + kPasteOff;
}

bool IsRaw(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (settings.c_oflag & OPOST) != 0;
}

bool IsCooked(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == (ICANON | ECHO | ISIG | IEXTEN) &&
         (settings.c_iflag & (ICRNL | IXON)) == (ICRNL | IXON);
}

// Waits until the child has switched the terminal to raw input for its prompt.
bool WaitForRawPrompt(TorvaneProcess& child) {
  if (!child.WaitFor("convert: ")) return false;
  for (int i = 0; i < 250; ++i) {
    if (IsRaw(child.TerminalSettings())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

ChildOptions OnTerminal(const char* term = "xterm") {
  ChildOptions options;
  options.pseudoTerminal = true;
  options.environment = {{"TERM", term}};
  return options;
}

TEST(RawPrompt, EditsTheLineAsTypedAndRestoresTheTerminal) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  TorvaneProcess child(dir.path(), {}, OnTerminal());
  ASSERT_TRUE(WaitForRawPrompt(child));
  // Esc clears "junk"; Ctrl-A, Up, F1 and Tab are ignored; Left and Backspace (as DEL and
  // as 08h) each take one character back.
  // The Esc key arrives alone; a byte right after ESC would make it Alt with that key.
  child.Send("junk\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  child.Send(
      "ca\x01\x1b[Ap.anx\x1b[Dsq\x7f"
      "Z\x08\x1bOP\t\r");
  EXPECT_EQ(child.Finish(), 0);
  const std::string back = "\b \b";
  EXPECT_EQ(child.output(),
            OnScreen(PromptLine("junk" + back + back + back + back + "cap.anx" + back + "sq" +
                                back + "Z" + back) +
                     "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
  EXPECT_TRUE(IsCooked(child.TerminalSettings()));
}

TEST(RawPrompt, AltKeysAndCtrlLeftAreIgnoredShiftLeftIsLeft) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  TorvaneProcess child(dir.path(), {}, OnTerminal());
  ASSERT_TRUE(WaitForRawPrompt(child));
  // Alt+B as xterm sends it, Ctrl+Left, Alt+Left, Alt+Left as rxvt sends it, Alt+Esc;
  // then Shift+Left takes the extra "s" back.
  child.Send(
      "cap.anss\x1b"
      "b\x1b[1;5D\x1b[1;3D\x1b\x1b[D\x1b\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  child.Send("\x1b[1;2D\r");
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(),
            OnScreen(PromptLine("cap.anss\b \b") +
                     "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

// The prompt reads keys as the terminal frontend does: st's Delete (ESC [ P, no F1) and a
// sequence split across writes are ignored whole, the keypad's Enter ends the line.
TEST(RawPrompt, KeysAreReadAsTheTerminalFrontendReadsThem) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  TorvaneProcess child(dir.path(), {}, OnTerminal());
  ASSERT_TRUE(WaitForRawPrompt(child));
  child.Send("cap\x1b[P.a\x1b[1;");
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  child.Send("5Cns\x1bOM");
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(),
            OnScreen(PromptLine("cap.ans") +
                     "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

// A paste is text for the line, never its end: the terminal is asked to mark it, its
// control bytes are dropped, and what follows its first line end (a pasted Ctrl-C too) is
// dropped with one bell; the line ends only at a typed Enter.
TEST(RawPrompt, APasteFillsTheLineAndNeverEndsIt) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  TorvaneProcess child(dir.path(), {}, OnTerminal());
  ASSERT_TRUE(WaitForRawPrompt(child));
  child.Send("c\x1b[200~a\x1b\x7fp.ans\r\x03\x1brest\nmore\x1b[201~");
  ASSERT_TRUE(child.WaitFor("\a"));
  EXPECT_TRUE(IsRaw(child.TerminalSettings()));  // still waiting for Enter
  child.Send("\r");
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(),
            OnScreen(PromptLine("cap.ans\a") +
                     "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

// A terminal that takes no escape sequences (an editor's shell window, TERM=dumb, or none
// named) is never sent the paste marking.
TEST(RawPrompt, ADumbTerminalIsNotAskedToMarkPastes) {
  for (const char* term : {"dumb", ""}) {
    ScratchDir dir;
    dir.Write("cap.ans", kCapture);
    TorvaneProcess child(dir.path(), {}, OnTerminal(term));
    ASSERT_TRUE(WaitForRawPrompt(child));
    child.Send("cap.ans\r");
    EXPECT_EQ(child.Finish(), 0);
    EXPECT_EQ(child.output(),
              OnScreen(kBanner + "cap.ans\n" +
                       "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"))
        << term;
  }
}

// A paste whose end mark never comes: after a second of its silence, a typed Ctrl-C is the
// break again and a typed Enter ends the line.
TEST(RawPrompt, APasteThatFallsSilentGivesTheKeysBack) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  TorvaneProcess child(dir.path(), {}, OnTerminal());
  ASSERT_TRUE(WaitForRawPrompt(child));
  child.Send("c\x1b[200~ap.ans");
  ASSERT_TRUE(child.WaitFor("cap.ans"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  child.Send("\x03\r");
  ASSERT_TRUE(child.WaitFor(kPasteOff));  // the line ended
  EXPECT_EQ(child.Finish(), 255);
  EXPECT_EQ(child.output(), OnScreen(PromptLine("cap.ans") + "\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kCapture);
}

TEST(RawPrompt, ErasingAcrossAWrappedRowMovesTheCursorUp) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  ChildOptions options = OnTerminal();
  options.columns = 80;
  TorvaneProcess child(dir.path(), {}, options);
  ASSERT_TRUE(WaitForRawPrompt(child));
  // The prompt takes 36 columns: 45 characters end in column 2 of the next row. One
  // Backspace stays on that row; the next blanks the last cell of the row above; a "b"
  // typed there holds the cursor in that cell, so the Backspace after it must not
  // backspace either. Esc then backspaces along the row; 50 characters typed afresh
  // wrap again, and Esc blanks them from the row above.
  child.Send(std::string(45, 'a') + "\x7f\x7f" + "b\x7f");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  child.Send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  child.Send(std::string(50, 'c'));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  child.Send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  child.Send("cap.ans\r");
  EXPECT_EQ(child.Finish(), 0);
  const std::string up = "\x1b[1A\r\x1b[79C";  // to the last cell of the prompt's row
  const std::string promptEnd = "\r\x1b[36C";
  std::string back43;
  for (int i = 0; i < 43; ++i) back43 += "\b \b";
  EXPECT_EQ(
      child.output(),
      OnScreen(PromptLine(std::string(45, 'a') + "\b \b" + up + " \r\x1b[79C" + "b" +
                          "\r\x1b[79C \r\x1b[79C" + back43 + std::string(50, 'c') + "\x1b[1A" +
                          promptEnd + std::string(50, ' ') + "\x1b[1A" + promptEnd + "cap.ans") +
               "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

TEST(RawPrompt, CtrlCKeyOnlySetsTheBreakThatEndsAfterEnter) {
  // Ctrl-C, and Ctrl-C with Alt held (ESC 03h at once).
  for (const char* typed : {"cap\x03.ans", "cap\x1b\x03.ans"}) {
    ScratchDir dir;
    dir.Write("cap.ans", kCapture);
    TorvaneProcess child(dir.path(), {}, OnTerminal());
    ASSERT_TRUE(WaitForRawPrompt(child));
    child.Send(typed);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(IsRaw(child.TerminalSettings()));  // still waiting for Enter
    child.Send("\r");
    EXPECT_EQ(child.Finish(), 255);
    EXPECT_EQ(child.output(), OnScreen(PromptLine("cap.ans") + "\n")) << typed;
    EXPECT_EQ(dir.Read("cap.ans"), kCapture);
    EXPECT_TRUE(IsCooked(child.TerminalSettings()));
  }
}

// Stopped and continued from outside, while the shell had the terminal in its own modes:
// the prompt is raw again and shows its line once more, where the typing goes on.
TEST(RawPrompt, StopAndContinueMakeThePromptRawAgain) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  TorvaneProcess child(dir.path(), {}, OnTerminal());
  ASSERT_TRUE(WaitForRawPrompt(child));
  child.Send("ca");
  ASSERT_TRUE(child.WaitFor("ca"));
  kill(child.pid(), SIGSTOP);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid(), &status, WUNTRACED), child.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  termios cooked = child.TerminalSettings();
  cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  child.SetTerminalSettings(cooked);
  kill(child.pid(), SIGCONT);
  // Given back and taken again: the paste marking too.
  const std::string redrawn =
      kPasteOff + kPasteOn + "\r\x1b[KEnter path and filename to convert: ca";
  ASSERT_TRUE(child.WaitFor(redrawn));
  EXPECT_TRUE(IsRaw(child.TerminalSettings()));
  // The suspend key gives the terminal back and stops; where no shell can take the job
  // (as here, a session of its own), the prompt simply goes on after a redraw.
  child.Send("\x1a");
  ASSERT_TRUE(child.WaitFor(redrawn + redrawn));
  EXPECT_TRUE(IsRaw(child.TerminalSettings()));
  child.Send("p.ans\r");
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(),
            OnScreen(PromptLine("ca" + redrawn + redrawn + "p.ans") +
                     "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n"));
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
  EXPECT_TRUE(IsCooked(child.TerminalSettings()));
}

// Every signal that ends the program puts the terminal back first, and the program then
// dies of that same signal. (SIGPIPE is not among them: the program ignores it, so that a
// vanished reader of its output cannot end it.)
TEST(RawPrompt, TerminalIsRestoredWhenKilledAtThePrompt) {
  const int kSignals[] = {SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,  SIGUSR2, SIGALRM,
                          SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,  SIGPOLL, SIGPWR,
                          SIGTRAP, SIGSYS,  SIGSEGV,   SIGRTMIN, SIGRTMAX};
  for (const int signal : kSignals) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir dir;
    TorvaneProcess child(dir.path(), {}, OnTerminal());
    ASSERT_TRUE(WaitForRawPrompt(child));
    kill(child.pid(), signal);
    EXPECT_EQ(child.Finish(), -1);
    EXPECT_EQ(child.endSignal(), signal);
    EXPECT_TRUE(IsCooked(child.TerminalSettings()));
  }
}

}  // namespace
