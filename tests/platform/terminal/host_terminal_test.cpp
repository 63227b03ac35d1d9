// The frontend on a pseudo-terminal as TERM and the locale describe it: blank runs erased
// only where the terminal erases in the current background, boxes through the line-drawing
// set outside UTF-8, typed bytes in the locale's charset.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "support/pty_child.h"

namespace {

using namespace pty_test;

// A red window with a line across it, then the keys as EchoKeys shows them.
int RedWindowThenEchoKeys() {
  pc::TextAttr = 0x4F;
  pc::ClrScr();
  pc::Write("\xc4\xc4\xc4");
  return EchoKeys();
}

struct HostCase {
  const char* term;
  const char* locale;
  std::string_view typed;
  const char* echoed;
  bool erases;   // blank runs go out as EL/ECH
  bool lineSet;  // the line goes out through DEC special graphics
};

TEST(TerminalHost, FramesAndKeysFollowTermAndLocale) {
  const HostCase kCases[] = {
      {"xterm-256color", "C.UTF-8", "\xc3\xa9", "K82", true, false},
      {"screen", "C.UTF-8", "a", "K61", false, false},
      {"screen.xterm-256color", "C.UTF-8", "a", "K61", false, false},
      {"tmux-256color", "POSIX", "\xe1", "K00K1E", true, true},  // Alt+A as the eighth bit
      {"xterm", "en_US.ISO-8859-1", "\xe9", "K82", true, true},
  };
  for (const HostCase& c : kCases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.locale);
    PtyChild child;
    child.environment = {
        {"TERM", c.term}, {"LANG", c.locale}, {"LC_ALL", nullptr}, {"LC_CTYPE", nullptr}};
    ASSERT_TRUE(child.Start(RedWindowThenEchoKeys));
    std::string seen;
    ASSERT_TRUE(child.AnswerQueries(&seen)) << seen;
    ASSERT_TRUE(ReadUntil(child.master, &seen, "READY")) << seen;
    EXPECT_EQ(seen.find("\x1b[K") != std::string::npos, c.erases);
    if (!c.erases) {
      EXPECT_NE(seen.find(std::string(70, ' ')), std::string::npos);
    }
    EXPECT_EQ(seen.find("\x1b(0qqq") != std::string::npos, c.lineSet) << seen;
    Send(child.master, c.typed);
    EXPECT_TRUE(ReadUntil(child.master, &seen, c.echoed)) << seen;
    Send(child.master, "q");
    const int status = ReadUntilExit(child.master, child.pid, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(child.SettingsAsBefore());
    // Outside UTF-8 the way out selects the ASCII set again, whatever a cut-off frame left.
    EXPECT_EQ(seen.find("\x1b(B\x1b[?2004l") != std::string::npos, c.lineSet) << seen;
  }
}

}  // namespace
