// build/cfgutil waiting at each of its screens in a tmux pane: the main menu, the snow
// question and the two steps of the keyboard customize screen that poll the keyboard in a
// loop. While nobody types, each sleeps: its context switches over 2 s, counted from /proc,
// stay at the handful that the start of the count and the pane's own traffic may cost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "pane_script.h"
#include "support/context_switches.h"
#include "tmux_pane.h"

namespace e2e {
namespace {

using test_support::ContextSwitches;

struct WaitingScreen {
  const char* name;
  PaneScript keys;  // from the main menu to the screen, waiting for what it shows
};

// The snow question fills its 40 cells first; the keyboard test draws once. Every screen
// is given a moment to finish drawing before the count.
const WaitingScreen kWaitingScreens[] = {
    {"main menu", {}},
    {"snow question", {"s", "?Set Initial Screen Mode", "c", "?snow on your monitor"}},
    {"Please type CTRL-UP", {"k", "?Press any key", "<Enter>", "?Please type CTRL-UP"}},
    {"Key Pressed ==>",
     {"k", "?Press any key", "<Enter>", "?Please type CTRL-UP", "<C-Up>",
      "?Please type CTRL-DOWN", "<C-Down>", "?Key Pressed ==>"}},
};

TEST(CfgutilWaiting, EveryWaitingScreenSleeps) {
  if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
  ASSERT_TRUE(std::filesystem::exists(BuildPath("cfgutil")));
  for (const WaitingScreen& screen : kWaitingScreens) {
    SCOPED_TRACE(screen.name);
    TmuxPane pane;
    const std::string demo = BuildPath("make_demo_exe") + " --long " + pane.PathOf("QUORVEL.EXE");
    ASSERT_EQ(std::system(demo.c_str()), 0) << demo;
    pane.Start(BuildPath("cfgutil"));
    ASSERT_EQ(RunScript(pane, {"?Modify file [QUORVEL]:", "<Enter>", "?Quit/Save"}), "");
    ASSERT_EQ(RunScript(pane, screen.keys), "");
    const int pid = pane.ProgramPid();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long before = ContextSwitches(pid);
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long woken = ContextSwitches(pid) - before;
    // At most 2 a second; the 5 ms polls of a busy wait would be about 400.
    EXPECT_LE(woken, 4);
    Checked(std::string(screen.name) + ": " + std::to_string(woken) + " wake-ups in 2 s");
    pane.Signal(SIGTERM);
    pane.WaitExit();
  }
}

}  // namespace
}  // namespace e2e
