// The built program in a real terminal emulator: cfgutil inside an 80 x 25 tmux pane opens
// a demo file, draws the main menu with its box characters where they belong, quits on Q,
// and leaves the pane's terminal settings as it found them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "support/temp_dir.h"
#include "tools/demo_file.h"

namespace {

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class TmuxSessionTest : public cfgtest::CoreTest {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux absent";
    CoreTest::SetUp();
    socket_ = "cfgutil_test_" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) {
      // The server leaves its socket behind; it goes too, or every run adds one.
      std::string path = Tmux("display-message -p '#{socket_path}' 2>/dev/null");
      Tmux("kill-server 2>/dev/null");
      while (!path.empty() && path.back() == '\n') path.pop_back();
      if (!path.empty()) std::filesystem::remove(path);
    }
    if (!dir_.empty()) CoreTest::TearDown();
  }

  std::string Tmux(const std::string& args) {
    return Output("tmux -u -L " + socket_ + " -f /dev/null " + args);
  }
  std::string Pane() { return Tmux("capture-pane -p -t cfg"); }

  // Polls the pane until it shows text; false after a few seconds.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (Pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  bool WaitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 200; ++i) {
      if (std::filesystem::exists(path) && !test_support::ReadText(path).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  // Starts cfgutil in an 80 x 25 pane in the working directory. The pane runs a script, so
  // that no shell quoting stands between the test and the pane; the script keeps the
  // terminal settings before and after, and the exit code, in files.
  void StartPane() {
    const std::string program = std::string(QV_BUILD_DIR) + "/cfgutil";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    {
      std::ofstream script(dir_ / "run.sh");
      script << "cd '" << dir_.string() << "' || exit 1\n"
             << "stty -g > before\n"
             << "'" << program << "'\n"
             << "echo $? > rc\n"
             << "stty -g > after\n"
             << "sleep 30\n";
    }
    Tmux("new-session -d -x 80 -y 25 -s cfg -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 'sh " +
         (dir_ / "run.sh").string() + "'");
  }

  std::string socket_;
};

TEST_F(TmuxSessionTest, BannerMenuAndQuitRestoreTheTerminal) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  StartPane();

  ASSERT_TRUE(WaitFor("Modify file [QUORVEL]:")) << Pane();
  const std::vector<std::string> banner = Lines(Pane());
  ASSERT_GE(banner.size(), 5u);
  EXPECT_EQ(banner[0], "Quorvel Configuration Utility.");
  EXPECT_EQ(banner[2], "For use with Quorvel version 3.00 only.");
  EXPECT_EQ(banner[4], "Modify file [QUORVEL]:");  // the pane drops trailing blanks

  Tmux("send-keys -t cfg Enter");
  ASSERT_TRUE(WaitFor("Quit/Save")) << Pane();
  const std::vector<std::string> menu = Lines(Pane());
  ASSERT_GE(menu.size(), 15u);
  // Interior columns 12..42, rows 4..14, framed one cell further out.
  const std::string pad(10, ' ');
  EXPECT_EQ(menu[2], pad + "┌" + Repeat("─", 31) + "┐");
  EXPECT_EQ(menu[3], pad + "│ Quorvel Configuration Utility │");
  EXPECT_EQ(menu[12], pad + "│     Quit/Save" + std::string(17, ' ') + "│");
  EXPECT_EQ(menu[13], pad + "│" + std::string(31, ' ') + "│");
  EXPECT_EQ(menu[14], pad + "└" + Repeat("─", 31) + "┘");

  Tmux("send-keys -t cfg q");
  ASSERT_TRUE(WaitForFile(dir_ / "rc")) << Pane();
  EXPECT_EQ(test_support::ReadText(dir_ / "rc"), "0\n");
  ASSERT_TRUE(WaitForFile(dir_ / "after"));
  EXPECT_EQ(test_support::ReadText(dir_ / "after"), test_support::ReadText(dir_ / "before"));
}

// tmux sends Ctrl+Up and Ctrl+Down as CSI 1;5A and 1;5B; the frontend turns them into the
// PC keyboard's make and break codes, so Keyboard customize learns 72 and 80 and the test
// step sees them, and the codes reach the file.
TEST_F(TmuxSessionTest, KeyboardCustomizeLearnsCtrlArrowsAs72And80) {
  std::vector<uint8_t> file = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  file[cfgtest::kLongArea + 65] = 0x11;  // ctrlUpScan and ctrlDownScan not yet the arrows
  file[cfgtest::kLongArea + 66] = 0x1F;
  WriteFile("QUORVEL.EXE", file);
  StartPane();
  ASSERT_TRUE(WaitFor("Modify file [QUORVEL]:")) << Pane();
  Tmux("send-keys -t cfg Enter");
  ASSERT_TRUE(WaitFor("Quit/Save")) << Pane();
  Tmux("send-keys -t cfg k");
  ASSERT_TRUE(WaitFor("Press any key to begin")) << Pane();
  EXPECT_EQ(Pane().find("This terminal sends no separate"), std::string::npos) << Pane();
  Tmux("send-keys -t cfg Space");
  ASSERT_TRUE(WaitFor("Please type CTRL-UP...")) << Pane();
  Tmux("send-keys -t cfg C-Up");
  ASSERT_TRUE(WaitFor("Please type CTRL-DOWN...")) << Pane();
  Tmux("send-keys -t cfg C-Down");
  ASSERT_TRUE(WaitFor("Key Pressed ==>")) << Pane();
  const std::string captured = Pane();
  EXPECT_NE(captured.find("Please type CTRL-UP... Scan code is 72"), std::string::npos) << captured;
  EXPECT_NE(captured.find("Please type CTRL-DOWN... Scan code is 80"), std::string::npos)
      << captured;
  Tmux("send-keys -t cfg C-Up");
  EXPECT_TRUE(WaitFor("Key Pressed ==> CTRL-UP")) << Pane();
  Tmux("send-keys -t cfg C-Down");
  EXPECT_TRUE(WaitFor("Key Pressed ==> CTRL-DOWN")) << Pane();
  Tmux("send-keys -t cfg Enter");
  ASSERT_TRUE(WaitFor("Quit/Save")) << Pane();
  Tmux("send-keys -t cfg q");
  ASSERT_TRUE(WaitFor("Save changes? (Y/N)")) << Pane();
  Tmux("send-keys -t cfg y");
  ASSERT_TRUE(WaitForFile(dir_ / "rc")) << Pane();
  EXPECT_EQ(test_support::ReadText(dir_ / "rc"), "0\n");
  const std::vector<uint8_t> saved = ReadFile("QUORVEL.EXE");
  EXPECT_EQ(saved[cfgtest::kLongArea + 65], 0x48);
  EXPECT_EQ(saved[cfgtest::kLongArea + 66], 0x50);
}

}  // namespace
