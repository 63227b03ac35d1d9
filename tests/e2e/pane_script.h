// Key scripts for a pane, written as data: one step a string.
//   "<Enter>", "<Escape>", "<C-c>", "<C-Up>", "<F5>"  a named key (tmux send-keys names)
//   "?text"                                          wait until the screen shows text
//   "!text"                                          wait until it no longer does
//   anything else                                    typed as it stands
// Waiting after each key for the screen it brings also keeps two keys from arriving so
// close together that the program would take an Esc and the next key as one Alt key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tmux_pane.h"

namespace e2e {

using PaneScript = std::vector<std::string>;

// Runs the steps in order; on a wait that times out, returns a description of the step and
// the screen at that moment, else an empty string.
inline std::string RunScript(TmuxPane& pane, const PaneScript& script) {
  for (const std::string& step : script) {
    if (step.size() > 2 && step.front() == '<' && step.back() == '>') {
      pane.Keys({step.substr(1, step.size() - 2)});
    } else if (!step.empty() && step.front() == '?') {
      if (!pane.WaitFor(step.substr(1)))
        return "never showed \"" + step.substr(1) + "\":\n" + pane.Screen();
    } else if (!step.empty() && step.front() == '!') {
      if (!pane.WaitGone(step.substr(1)))
        return "kept showing \"" + step.substr(1) + "\":\n" + pane.Screen();
    } else {
      pane.Type(step);
    }
  }
  return "";
}

// Runs the keys of a started program, sends it the signal (0 for none), and checks how it
// ended: the exit status as the shell saw it, and the terminal settings as they were.
inline void ExpectEnd(TmuxPane& pane, const PaneScript& keys, int signal, int status) {
  ASSERT_EQ(RunScript(pane, keys), "");
  if (signal != 0) {
    ASSERT_TRUE(pane.Signal(signal));
  }
  EXPECT_EQ(pane.WaitExit(), status) << pane.Screen();
  EXPECT_FALSE(pane.SettingsBefore().empty());
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
}

}  // namespace e2e
