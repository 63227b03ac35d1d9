// build/torvane in a real terminal emulator (tmux, 80 x 25): its dialogue at the prompt,
// the name on the command line, the notice for a missing name, and the terminal settings
// and exit status after each end.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pane_script.h"
#include "tmux_pane.h"

namespace e2e {
namespace {

// A capture whose escape sequences stand in caret notation, and the same text converted.
const std::string kCapture = "^[[1;33mHello^[[0m\r\n";
const std::string kConverted = "\x1b[1;33mHello\x1b[0m\r\n";

struct Dialogue {
  const char* name;
  std::vector<std::string> arguments;
  PaneScript keys;
  int signal;           // sent after the keys; 0 for none
  int status;           // as the shell sees it
  bool converted;       // whether hello.ans then holds the converted text
  const char* checked;  // what the screen was seen to show
};

// clang-format off
const Dialogue kDialogues[] = {
    {"the prompt, a name typed, converted", {},
     {"?Enter path and filename to convert:", "hello.ans", "<Enter>", "?Conversion is complete!"},
     0, 0, true, "banner, prompt, progress line and the closing message"},
    {"the name on the command line", {"hello.ans"},
     {"?Converting file: hello.ans", "?Loading, Changing, Saving, Done.",
      "?Conversion is complete!"},
     0, 0, true, "the Converting line and the progress line"},
    {"the name in other letter case, as DOS names it", {"HELLO.ANS"},
     {"?Conversion is complete!"}, 0, 0, true, "the closing message"},
    {"a missing name at the prompt, then Ctrl-C and Enter", {},
     {"?Enter path and filename to convert:", "missing.ans", "<Enter>",
      "?That was not a valid filename or that file doesn't exist.",
      "?     Press [CTRL-BREAK] at the prompt below to stop.",
      "?Please re-enter the filename:", "<C-c>", "<Enter>"},
     0, 255, false, "the notice and the re-entry prompt; the break ends it"},
    {"a file of 32,767 bytes", {"big.ans"}, {"?The file is too large!"}, 0, 1, false,
     "the refusal"},
    {"a folder that does not exist", {"nodir/hello.ans"}, {"?I just ran into error 76"}, 0, 76,
     false, "the general failure message with code 76"},
    {"SIGTERM at the prompt", {}, {"?Enter path and filename to convert:", "hel"}, SIGTERM,
     128 + SIGTERM, false, "the prompt with a half-typed name"},
    {"--help", {"--help"}, {"?torvane has no settings."}, 0, 0, false, "the usage text"},
};
// clang-format on

TEST(TorvanePane, DialogueTerminalSettingsAndExitStatus) {
  if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
  ASSERT_TRUE(std::filesystem::exists(BuildPath("torvane")));
  for (const Dialogue& row : kDialogues) {
    SCOPED_TRACE(row.name);
    TmuxPane pane;
    test_support::WriteText(pane.PathOf("hello.ans"), kCapture);
    pane.WriteFile("big.ans", std::vector<uint8_t>(32767, 'x'));
    pane.Start(BuildPath("torvane"), row.arguments);
    ExpectEnd(pane, row.keys, row.signal, row.status);
    EXPECT_EQ(test_support::ReadText(pane.PathOf("hello.ans")),
              row.converted ? kConverted : kCapture);
    Checked(std::string(row.name) + ": " + row.checked + "; status " + std::to_string(row.status) +
            ", stty -g as before, file " + (row.converted ? "converted" : "unchanged"));
  }
}

// A folder and a file named with "é", "ü" and a CJK letter, as the shell hands the name
// over in UTF-8: found, converted, and shown on the "Converting file:" line as its letters.
TEST(TorvanePane, ANonAsciiNameFromTheShellIsConvertedAndShownAsItsLetters) {
  if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
  const std::string kName = "Télé ü日/café ü日.ans";
  TmuxPane pane;
  std::filesystem::create_directory(pane.PathOf("Télé ü日"));
  test_support::WriteText(pane.PathOf(kName), kCapture);
  pane.Start(BuildPath("torvane"), {kName});
  ExpectEnd(pane, {"?Converting file: " + kName, "?Conversion is complete!"}, 0, 0);
  EXPECT_EQ(test_support::ReadText(pane.PathOf(kName)), kConverted);
  Checked("\"" + kName + "\" found, converted, and shown as its letters; status 0");
}

TEST(TorvanePane, TheBannerStandsAsWritten) {
  if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
  TmuxPane pane;
  pane.Start(BuildPath("torvane"));
  ASSERT_TRUE(pane.WaitFor("Enter path and filename to convert:")) << pane.Screen();
  const std::vector<std::string> lines = pane.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "TORVANE.EXE - version 1.00");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Enter path and filename to convert:");
  pane.Keys({"C-c", "Enter"});
  EXPECT_NE(pane.WaitExit(), -1);
  Checked("empty line, \"TORVANE.EXE - version 1.00\", empty line, the prompt");
}

// A name pasted with its line end and more lines after it fills the prompt and answers
// nothing: the file is converted only at a typed Enter, and none of the paste reaches the
// shell after the end.
TEST(TorvanePane, APastedLineEndAnswersNothing) {
  if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
  TmuxPane pane;
  test_support::WriteText(pane.PathOf("hello.ans"), kCapture);
  pane.Start(BuildPath("torvane"));
  ASSERT_TRUE(pane.WaitFor("Enter path and filename to convert:")) << pane.Screen();
  pane.Paste("hello.ans\ntouch pasted\n");
  ASSERT_TRUE(pane.WaitFor("convert: hello.ans")) << pane.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(pane.Ended());
  EXPECT_EQ(test_support::ReadText(pane.PathOf("hello.ans")), kCapture);
  pane.Keys({"Enter"});
  EXPECT_EQ(pane.WaitExit(), 0) << pane.Screen();
  EXPECT_EQ(test_support::ReadText(pane.PathOf("hello.ans")), kConverted);
  EXPECT_FALSE(std::filesystem::exists(pane.PathOf("pasted")));
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  Checked(
      "a pasted name with its line end fills the prompt; converted at the typed Enter; "
      "the rest of the paste reached no shell");
}

}  // namespace
}  // namespace e2e
