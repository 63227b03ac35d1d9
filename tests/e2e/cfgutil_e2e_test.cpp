// build/cfgutil in a real terminal emulator (tmux, 80 x 25) on the demo editor files that
// build/make_demo_exe writes: the banner and prompt, the main menu's frame, every entry
// opened and left, a change of every editor saved through Quit/Save and found at its
// offset (also at 80 x 24, through the view, and at 120 x 35, the screen in the middle),
// Esc and N paths that leave the file as it was, and the terminal settings and exit status
// after every kind of end.
// The editors' rows are data, one row a case.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pane_script.h"
#include "tmux_pane.h"

namespace e2e {
namespace {

// The two demo files: the area behind the signature (100 bytes) and the version tag (5).
struct Layout {
  const char* name;
  const char* flag;  // make_demo_exe's
  std::size_t area;  // file offset of the configuration area
  bool isLong;
};
constexpr Layout kLong{"long", "--long", 0x1614E + 105, true};
constexpr Layout kShort{"short", "--short", 0x14D42 + 105, false};
constexpr Layout kLayouts[] = {kLong, kShort};

// The terminal's size: 80 x 25 unless a test asks for another.
struct PaneSize {
  const char* name;
  int columns, rows;
};
constexpr PaneSize kFullSize{"80x25", 80, 25};
constexpr PaneSize kOtherSizes[] = {{"80x24", 80, 24}, {"120x35", 120, 35}};

// An editor opened from the main menu, used and left, then Quit/Save: with bytes, answered Y
// and the bytes found at the offset with no other byte changed; without, answered N (if
// asked) and the file found byte for byte as it was.
struct EditorSession {
  const char* name;
  bool longOnly;
  PaneScript keys;             // from the main menu back to the main menu
  std::size_t offset = 0;      // in the area
  std::vector<uint8_t> bytes;  // what the file then holds there; empty: nothing saved
};

class CfgutilPane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
    ASSERT_TRUE(std::filesystem::exists(BuildPath("cfgutil")));
    ASSERT_TRUE(std::filesystem::exists(BuildPath("make_demo_exe")));
  }

  // Writes QUORVEL.EXE into the pane's folder with make_demo_exe; returns its bytes.
  static std::vector<uint8_t> WriteDemo(TmuxPane& pane, const Layout& layout) {
    const std::string command =
        BuildPath("make_demo_exe") + " " + layout.flag + " " + pane.PathOf("QUORVEL.EXE");
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return pane.ReadFile("QUORVEL.EXE");
  }

  // Starts cfgutil on the demo file and opens it at the prompt.
  static std::string OpenMenu(TmuxPane& pane, const PaneSize& size = kFullSize) {
    pane.Start(BuildPath("cfgutil"), {}, size.rows, size.columns);
    return RunScript(pane, {"?Modify file [QUORVEL]:", "<Enter>", "?Quit/Save"});
  }

  template <std::size_t N>
  static void RunSessions(const EditorSession (&rows)[N], const PaneSize& size = kFullSize) {
    for (const EditorSession& row : rows) {
      for (const Layout& layout : kLayouts)
        if (!row.longOnly || layout.isLong) RunSession(row, layout, size);
    }
  }

  static void RunSession(const EditorSession& row, const Layout& layout, const PaneSize& size) {
    SCOPED_TRACE(std::string(row.name) + ", " + layout.name + ", " + size.name);
    TmuxPane pane;
    const std::vector<uint8_t> before = WriteDemo(pane, layout);
    ASSERT_EQ(OpenMenu(pane, size), "");
    ASSERT_EQ(pane.Size(), std::to_string(size.columns) + "x" + std::to_string(size.rows));
    PaneScript script = row.keys;
    script.push_back("?Quit/Save");
    ASSERT_EQ(RunScript(pane, script), "");
    ASSERT_EQ(Quit(pane, row.bytes.empty() ? "n" : "y"), 0);

    std::vector<uint8_t> expected = before;
    for (std::size_t i = 0; i < row.bytes.size(); ++i)
      expected[layout.area + row.offset + i] = row.bytes[i];
    const std::vector<uint8_t> after = pane.ReadFile("QUORVEL.EXE");
    EXPECT_EQ(BytesAt(after, layout.area + row.offset, row.bytes.size()), row.bytes);
    EXPECT_TRUE(after == expected) << "other bytes of the file changed";
    Checked(std::string(layout.name) + ", " + size.name + ": " + row.name +
            (row.bytes.empty() ? ", file byte for byte unchanged"
                               : ", saved at its offset, no other byte changed"));
  }

  // Opens every main-menu entry and leaves it without a change, on both layouts; then N at
  // the save question.
  static void OpenAndLeaveEveryMenuEntry(const PaneSize& size);

  // Picks Quit/Save and answers the save question with answer when it comes. Returns the
  // exit status.
  static int Quit(TmuxPane& pane, const std::string& answer) {
    pane.Type("q");
    pane.WaitUntil([&] {
      return pane.Ended() || pane.Screen().find("Save changes? (Y/N)") != std::string::npos;
    });
    if (!pane.Ended()) pane.Type(answer);
    return pane.WaitExit();
  }
};

// --- The banner, the prompt and the main menu's frame -----------------------------------

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(CfgutilPane, BannerPromptAndMenuFrame) {
  TmuxPane pane;
  const std::vector<uint8_t> before = WriteDemo(pane, kLong);
  pane.Start(BuildPath("cfgutil"));
  ASSERT_TRUE(pane.WaitFor("Modify file [QUORVEL]:")) << pane.Screen();
  EXPECT_EQ(pane.Size(), "80x25");
  const std::vector<std::string> banner = pane.Lines();
  ASSERT_GE(banner.size(), 5u);
  EXPECT_EQ(banner[0], "Quorvel Configuration Utility.");
  EXPECT_EQ(banner[2], "For use with Quorvel version 3.00 only.");
  EXPECT_EQ(banner[3], "");
  EXPECT_EQ(banner[4], "Modify file [QUORVEL]:");  // the pane drops trailing blanks
  Checked("an 80x25 pane; banner lines 1, 3, 4 and the prompt on line 5");

  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor("Quit/Save")) << pane.Screen();
  const std::vector<std::string> menu = pane.Lines();
  ASSERT_GE(menu.size(), 15u);
  // Interior columns 12..42, rows 4..14, framed one cell further out.
  const std::string pad(10, ' ');
  EXPECT_EQ(menu[2], pad + "┌" + Repeat("─", 31) + "┐");
  EXPECT_EQ(menu[3], pad + "│ Quorvel Configuration Utility │");
  EXPECT_EQ(menu[5], pad + "│     Editor Configuration      │");
  EXPECT_EQ(menu[12], pad + "│     Quit/Save" + std::string(17, ' ') + "│");
  EXPECT_EQ(menu[14], pad + "└" + Repeat("─", 31) + "┘");
  Checked("main menu frame, title, first entry and Quit/Save at their cells");

  EXPECT_EQ(Quit(pane, "n"), 0);
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  EXPECT_EQ(pane.ReadFile("QUORVEL.EXE"), before);
  Checked("Q quits with status 0, terminal settings and file unchanged");
}

// --- Every main-menu entry opened and left, on both demo files --------------------------

struct MenuEntry {
  const char* name;
  bool longOnly;      // offered in the long layout only
  const char* key;    // the hot letter
  const char* shows;  // a text the entry's screen shows while it is open
  PaneScript leave;   // keys that leave it without a change
};

const MenuEntry kMenuEntries[] = {
    {"Editor Configuration", true, "e", "Quorvel Editor Commands Installation", {"<Escape>"}},
    {"Keyboard customize", false, "k", "Customize Keyboard:", {"<Escape>"}},
    {"Screen mode", false, "s", "Set Initial Screen Mode", {"<Escape>"}},
    {"Colors", false, "c", "Select Color Set", {"<Escape>"}},
    {"Help Directory", true, "h", "Change Directory for Help File:", {"<Enter>"}},
    {"Memory usage", false, "m", "Current Allocation is:", {"?(Y/N)", "n"}},
    {"Defaults", false, "d", "Quorvel Defaults:", {"?(Y/N)", "y"}},
};

void CfgutilPane::OpenAndLeaveEveryMenuEntry(const PaneSize& size) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(std::string(layout.name) + ", " + size.name);
    TmuxPane pane;
    const std::vector<uint8_t> before = CfgutilPane::WriteDemo(pane, layout);
    ASSERT_EQ(CfgutilPane::OpenMenu(pane, size), "");
    for (const MenuEntry& entry : kMenuEntries) {
      SCOPED_TRACE(entry.name);
      if (entry.longOnly && !layout.isLong) {
        // Not offered: its hot letter does nothing, and the next entry still works.
        const std::string menu = pane.Screen();
        EXPECT_EQ(menu.find(entry.name), std::string::npos) << menu;
        pane.Type(entry.key);
        Checked(std::string(layout.name) + ": " + entry.name + " not offered");
        continue;
      }
      PaneScript script = {entry.key, std::string("?") + entry.shows};
      script.insert(script.end(), entry.leave.begin(), entry.leave.end());
      script.push_back(std::string("!") + entry.shows);
      script.push_back("?Quit/Save");
      ASSERT_EQ(RunScript(pane, script), "");
      Checked(std::string(layout.name) + ", " + size.name + ": " + entry.name + " opened and left");
    }
    EXPECT_EQ(CfgutilPane::Quit(pane, "n"), 0);
    EXPECT_EQ(pane.ReadFile("QUORVEL.EXE"), before);
    Checked(std::string(layout.name) + ": file unchanged after N at the save question");
  }
}

TEST_F(CfgutilPane, EveryMenuEntryOpensAndLeavesOnBothLayouts) {
  OpenAndLeaveEveryMenuEntry(kFullSize);
}
TEST_F(CfgutilPane, EveryMenuEntryOpensAndLeavesAt80x24) {
  OpenAndLeaveEveryMenuEntry(kOtherSizes[0]);
}
TEST_F(CfgutilPane, EveryMenuEntryOpensAndLeavesAt120x35) {
  OpenAndLeaveEveryMenuEntry(kOtherSizes[1]);
}

// --- A change in every editor saved through Quit/Save, found at its offset --------------

const EditorSession kSavedChanges[] = {
    {"Defaults: colours not reset at the end (+82)",
     false,
     {"d", "?Should colors be reset", "n", "!Quorvel Defaults:"},
     82,
     {0x00}},
    {"Screen mode: Color with snow (+67 snowCheck, +68 videoMode)",
     false,
     {"s", "?Set Initial Screen Mode", "c", "?snow", "y", "!Set Initial Screen Mode"},
     67,
     {0x01, 0x03, 0x00}},
    {"Memory usage: 2 layers, 5000 entries (+72, +74)",
     false,
     {"m", "?(Y/N)", "y", "?(1-8):", "2", "<Enter>", "?(200-16000):", "4901", "<Enter>", "?16384",
      "?(Y/N)", "n", "!Current Allocation is:"},
     72,
     {0x88, 0x13, 0x02, 0x00}},
    {"Keyboard customize: Ctrl+Down as CTRL-UP, Ctrl+Up as CTRL-DOWN (+65, +66)",
     false,
     // tmux sends Ctrl+Up and Ctrl+Down as CSI 1;5A and 1;5B, which the frontend turns into
     // the PC keyboard's codes 72 and 80; the test step then names each by what it learnt.
     {"k", "?Press any key", "<Enter>", "?Please type CTRL-UP", "<C-Down>",
      "?Please type CTRL-UP... Scan code is 80", "?Please type CTRL-DOWN", "<C-Up>",
      "?Please type CTRL-DOWN... Scan code is 72", "?Key Pressed ==>", "<C-Down>",
      "?Key Pressed ==> CTRL-UP", "<C-Up>", "?Key Pressed ==> CTRL-DOWN", "<Enter>",
      "!Customize Keyboard:"},
     65,
     {0x50, 0x48}},
    {"Help Directory: c:\\tools\\help (+0)",
     true,
     {"h", "?Change Directory for Help File:", "c:\\tools\\help", "<Enter>",
      "!Change Directory for Help File:"},
     0,
     {14, 'C', ':', '\\', 'T', 'O', 'O', 'L', 'S', '\\', 'H', 'E', 'L', 'P', '\\'}},
    {"Colors: Window Border of the colour set one Up, 4Fh to 4Eh (+90)",
     false,
     {"c", "?Select Color Set", "<Enter>", "?Edit Screen", "<Enter>", "?Window Border", "<Enter>",
      "?Moves", "<Up>", "<Enter>", "!Moves", "<Escape>", "<Escape>", "<Escape>",
      "!Select Color Set"},
     90,
     {0x4E}},
    {"Editor Configuration: Cursor Up on F11 (+185, command 1)",
     true,
     {"e", "?Quorvel Editor Commands Installation", "<Enter>", "<F11>", "?<F11>", "<Enter>",
      "<Escape>", "?save the changes made", "y", "!Quorvel Editor Commands Installation"},
     185,
     {0x02, 0x00, 0x85}},
};

TEST_F(CfgutilPane, AChangeInEveryEditorIsSavedAtItsOffset) {
  RunSessions(kSavedChanges);
}
TEST_F(CfgutilPane, AChangeInEveryEditorIsSavedAt80x24) {
  RunSessions(kSavedChanges, kOtherSizes[0]);
}
TEST_F(CfgutilPane, AChangeInEveryEditorIsSavedAt120x35) {
  RunSessions(kSavedChanges, kOtherSizes[1]);
}

// --- Esc and N paths leave the file byte for byte as it was ------------------------------

const EditorSession kUnchangedPaths[] = {
    {"Esc in the main menu", false, {"<Escape>", "?Quit/Save"}, 0, {}},
    {"Defaults answered, then N at the save question",
     false,
     {"d", "?Should colors be reset", "n", "!Quorvel Defaults:"},
     0,
     {}},
    {"Screen mode, Esc at the snow question",
     false,
     {"s", "?Set Initial Screen Mode", "c", "?snow", "<Escape>", "!Set Initial Screen Mode"},
     0,
     {}},
    {"Keyboard customize, Esc at the first prompt",
     false,
     {"k", "?Press any key", "<Escape>", "!Customize Keyboard:"},
     0,
     {}},
    {"Memory usage, N", false, {"m", "?(Y/N)", "n", "!Current Allocation is:"}, 0, {}},
    {"Help Directory, Enter leaves it unchanged",
     true,
     {"h", "?Change Directory for Help File:", "<Enter>", "!Change Directory for Help File:"},
     0,
     {}},
    {"Colors, a colour moved, then N at the save question",
     false,
     {"c", "?Select Color Set", "<Enter>", "?Edit Screen", "<Enter>", "?Window Border", "<Enter>",
      "?Moves", "<Down>", "<Enter>", "!Moves", "<Escape>", "<Escape>", "<Escape>",
      "!Select Color Set"},
     0,
     {}},
    {"Editor Configuration, a key changed and No to keeping it",
     true,
     {"e", "?Quorvel Editor Commands Installation", "<Enter>", "<F12>", "?<F12>", "<Enter>",
      "<Escape>", "?save the changes made", "n", "!Quorvel Editor Commands Installation"},
     0,
     {}},
};

TEST_F(CfgutilPane, EscAndNoPathsLeaveTheFileAsItWas) {
  RunSessions(kUnchangedPaths);
}

// What a screen shows, blanks and line ends left out.
std::string OnlyText(const std::string& screen) {
  std::string text;
  for (char c : screen)
    if (c != ' ' && c != '\n') text += c;
  return text;
}

// --- A terminal two rows short: only the notice shows ------------------------------------

// Keys typed blind at the notice do nothing: neither then nor once the screen shows, which
// it does as it stood; Ctrl-C still ends the program and leaves a clear terminal.
TEST_F(CfgutilPane, KeysTypedWhileOnlyTheEnlargeNoticeShowsChangeNothing) {
  {
    TmuxPane pane;
    const std::vector<uint8_t> before = WriteDemo(pane, kLong);
    pane.Start(BuildPath("cfgutil"), {"QUORVEL.EXE"}, 23);
    ASSERT_TRUE(pane.WaitFor("Please enlarge the terminal to 80 x 24."));
    for (const char* key : {"d", "n", "q", "y"}) pane.Type(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(pane.Ended());
    pane.Resize(80, 25);
    ASSERT_TRUE(pane.WaitFor("Quit/Save"));
    EXPECT_EQ(pane.Screen().find("Defaults:"), std::string::npos) << pane.Screen();
    EXPECT_EQ(Quit(pane, "y"), 0);  // nothing changed: no question, nothing saved
    EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
    Checked("80 x 23: d n q y typed blind, then enlarged: the menu as it stood, file unchanged");
  }
  {
    TmuxPane pane;
    const std::vector<uint8_t> before = WriteDemo(pane, kLong);
    pane.Start(BuildPath("cfgutil"), {"QUORVEL.EXE"}, 23);
    ASSERT_TRUE(pane.WaitFor("Please enlarge the terminal to 80 x 24."));
    pane.Keys({"C-c"});
    EXPECT_EQ(pane.WaitExit(), 255);
    EXPECT_EQ(OnlyText(pane.Screen()), "^C") << pane.Screen();
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
    Checked("80 x 23: Ctrl-C ends with 255 and leaves a clear terminal but the ^C line");
  }
}

// A stray middle-click is no answer: "qy" pasted at the main menu after a change neither
// opens Quit/Save nor answers its question; typed, the same keys do.
TEST_F(CfgutilPane, APastedAnswerSavesNothing) {
  TmuxPane pane;
  const std::vector<uint8_t> before = WriteDemo(pane, kLong);
  pane.Start(BuildPath("cfgutil"), {"QUORVEL.EXE"});
  ASSERT_TRUE(pane.WaitFor("Quit/Save"));
  pane.Type("d");
  ASSERT_TRUE(pane.WaitFor("Should colors be reset"));
  pane.Type("n");
  ASSERT_TRUE(pane.WaitGone("Quorvel Defaults:"));
  pane.Paste("qy");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(pane.Ended());
  EXPECT_EQ(pane.Screen().find("Save changes?"), std::string::npos) << pane.Screen();
  EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
  EXPECT_EQ(Quit(pane, "n"), 0);
  EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
  Checked("qy pasted at the main menu after a change: no question, nothing saved");
}

// Ctrl-C in the main menu leaves the shell's screen as it was and the "^C" line: not the
// menu, nor its window with "^C" written into the frame.
TEST_F(CfgutilPane, CtrlCLeavesTheShellsScreenClean) {
  TmuxPane pane;
  const std::vector<uint8_t> before = WriteDemo(pane, kLong);
  pane.Start(BuildPath("cfgutil"), {"QUORVEL.EXE"});
  ASSERT_TRUE(pane.WaitFor("Quit/Save"));
  pane.Keys({"C-c"});
  EXPECT_EQ(pane.WaitExit(), 255);
  EXPECT_EQ(OnlyText(pane.Screen()), "^C") << pane.Screen();
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
  Checked("Ctrl-C in the main menu: the shell's screen clean but the ^C line");
}

// --- 80 x 24: the view; a larger terminal: the screen in its middle ---------------------

// The main menu leaves its empty last row out and stands where it stands at 80 x 25; the
// commands screen fills all 25 rows and shows all but its bottom frame line, with the mark
// for it on the frame's edge; a resize to 25 rows and back redraws each at once.
TEST_F(CfgutilPane, At80x24TheViewShowsTheScreenAndMarksAHiddenRow) {
  TmuxPane pane;
  const std::vector<uint8_t> before = WriteDemo(pane, kLong);
  ASSERT_EQ(OpenMenu(pane, kOtherSizes[0]), "");
  const std::string pad(10, ' ');
  std::vector<std::string> lines = pane.Lines();
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[2], pad + "┌" + Repeat("─", 31) + "┐");
  EXPECT_EQ(lines[12], pad + "│     Quit/Save" + std::string(17, ' ') + "│");
  EXPECT_EQ(pane.Screen().find("▼"), std::string::npos) << pane.Screen();
  Checked("80 x 24: the main menu at its rows, no mark (its empty last row left out)");

  const std::string kLastLine =
      "│ ↑↓ Scroll - PgUp PgDn Page - [ENTER] modify - Restore defaults - [ESC] Save  ";
  ASSERT_EQ(RunScript(pane, {"e", "?Quorvel Editor Commands Installation", "?▼"}), "");
  lines = pane.Lines();
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(lines[23], kLastLine + "▼");
  Checked("80 x 24: the commands screen's rows 1 to 24, the mark on the frame's edge");

  pane.Resize(80, 25);
  ASSERT_TRUE(pane.WaitFor("└")) << pane.Screen();
  lines = pane.Lines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[23], kLastLine + "│");
  EXPECT_EQ(lines[24], "└" + Repeat("─", 78) + "┘");
  pane.Resize(80, 24);
  ASSERT_TRUE(pane.WaitFor("▼")) << pane.Screen();
  EXPECT_EQ(pane.Lines()[23], kLastLine + "▼");
  Checked("80 x 24 to 25 and back: the bottom frame line, then the mark again");

  ASSERT_EQ(RunScript(pane, {"<Escape>", "!Quorvel Editor Commands Installation", "?Quit/Save"}),
            "");
  EXPECT_EQ(Quit(pane, "n"), 0);
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
}

// 120 x 35 shows the 80 x 25 screen 20 columns in and 5 rows down, and follows a resize;
// PC_SCREEN_TOP_LEFT keeps it at the top-left corner.
TEST_F(CfgutilPane, ALargerTerminalShowsTheScreenInItsMiddle) {
  struct Placed {
    const char* name;
    std::vector<std::string> environment;
    int left, top;
  };
  const Placed kPlaces[] = {
      {"in the middle", {}, 20, 5},
      {"at the top-left corner", {"PC_SCREEN_TOP_LEFT=1"}, 0, 0},
  };
  for (const Placed& placed : kPlaces) {
    SCOPED_TRACE(placed.name);
    TmuxPane pane;
    WriteDemo(pane, kLong);
    pane.Start(BuildPath("cfgutil"), {"QUORVEL.EXE"}, 35, 120, placed.environment);
    ASSERT_TRUE(pane.WaitFor("Quit/Save")) << pane.Screen();
    const std::vector<std::string> lines = pane.Lines();
    ASSERT_GE(lines.size(), static_cast<std::size_t>(placed.top + 15));
    const std::string pad(static_cast<std::size_t>(placed.left) + 10, ' ');
    EXPECT_EQ(lines[placed.top + 2], pad + "┌" + Repeat("─", 31) + "┐");
    EXPECT_EQ(lines[placed.top + 3], pad + "│ Quorvel Configuration Utility │");
    for (int row = 0; row < placed.top; ++row) EXPECT_EQ(lines[row], "") << row;
    if (placed.left > 0) {
      pane.Resize(100, 30);
      ASSERT_TRUE(pane.WaitUntil([&] {
        const std::vector<std::string> now = pane.Lines();
        return now.size() > 4 && now[4] == std::string(20, ' ') + "┌" + Repeat("─", 31) + "┐";
      })) << pane.Screen();
    }
    EXPECT_EQ(Quit(pane, "n"), 0);
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    Checked(std::string("120 x 35: the main menu ") + placed.name +
            (placed.left > 0 ? ", and in the middle of 100 x 30 after a resize" : ""));
  }
}

// --- Ctrl-Z under a shell with job control ------------------------------------------------

// Ctrl-Z stops cfgutil and gives the shell its terminal as it was; `fg` brings the screen
// back where it was. In the key capture Ctrl-Z is a key.
TEST_F(CfgutilPane, CtrlZSuspendsAndFgBringsTheScreenBack) {
  TmuxPane pane;
  const std::vector<uint8_t> before = WriteDemo(pane, kLong);
  pane.Start("bash", {"--norc", "--noprofile", "-i"});
  pane.Type("PS1='$ '; stty -g > shell; " + BuildPath("cfgutil") + " QUORVEL.EXE");
  pane.Keys({"Enter"});
  ASSERT_EQ(RunScript(pane, {"?Quit/Save", "e", "?Quorvel Editor Commands Installation",
                             "<Enter>", "<C-z>", "?<CtrlZ>", "<Enter>", "<C-z>", "?Stopped"}),
            "");
  pane.Type("stty -g > stopped; fg");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor("Quorvel Editor Commands Installation"));
  EXPECT_EQ(pane.ReadFile("stopped"), pane.ReadFile("shell"));
  ASSERT_EQ(RunScript(pane, {"?<CtrlZ>", "<Escape>", "?save the changes made", "n",
                             "!Quorvel Editor Commands Installation", "?Quit/Save", "q"}),
            "");
  pane.Type("echo status=$?");
  pane.Keys({"Enter"});
  EXPECT_TRUE(pane.WaitFor("status=0"));
  EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before);
  Checked("Ctrl-Z: stopped with the shell's settings back, fg redraws; a key in the capture");
}

// --- A key set back in a later visit of the commands screen -----------------------------

// Cursor Down re-keyed to Ctrl+K Ctrl+K F1 and kept, then set back in a second visit, by
// typing Down again or through Restore, and everything saved: the file is as it was, also
// in the bytes behind the key's length that the longer key wrote over.
TEST_F(CfgutilPane, AKeySetBackInALaterVisitIsSavedAsTheFileHeldIt) {
  const PaneScript kSetBack[] = {
      {"<Enter>", "<Down>", "<Enter>"},
      {"r", "?reset to factory defaults", "y"},
  };
  for (const PaneScript& setBack : kSetBack) {
    SCOPED_TRACE(setBack[0]);
    TmuxPane pane;
    const std::vector<uint8_t> before = WriteDemo(pane, kLong);
    ASSERT_EQ(OpenMenu(pane), "");
    ASSERT_EQ(RunScript(pane, {"e", "?Quorvel Editor Commands Installation", "<Down>", "<Enter>",
                               "<C-k>", "<C-k>", "<F1>", "?<CtrlK><CtrlK><F1>", "<Enter>",
                               "<Escape>", "?save the changes made", "y",
                               "!Quorvel Editor Commands Installation", "?Quit/Save"}),
              "");
    PaneScript second = {"e", "?<CtrlK><CtrlK><F1>", "<Down>"};
    second.insert(second.end(), setBack.begin(), setBack.end());
    second.insert(second.end(), {"!<CtrlK><CtrlK><F1>", "<Escape>", "?save the changes made", "y",
                                 "!Quorvel Editor Commands Installation", "?Quit/Save"});
    ASSERT_EQ(RunScript(pane, second), "");
    ASSERT_EQ(Quit(pane, "y"), 0);
    EXPECT_TRUE(pane.ReadFile("QUORVEL.EXE") == before) << "a byte of the file changed";
    Checked(std::string("Cursor Down set back in a second visit (") +
            (setBack[0] == "r" ? "Restore" : "typed again") +
            "), saved: file byte for byte as it was");
  }
}

// --- Names from the shell ----------------------------------------------------------------

// A folder and a file named with "é", "ü" and a CJK letter, as the shell hands the name over
// in UTF-8: opened; and a missing one shows on the prompt line as its letters, the CJK letter,
// which the PC's screen has no glyph for, as "?".
TEST_F(CfgutilPane, ANonAsciiNameFromTheShellIsFoundAndShownAsItsLetters) {
  const std::string kFolder = "Télé ü日";
  TmuxPane pane;
  std::filesystem::create_directory(pane.PathOf(kFolder));
  const std::string command = BuildPath("make_demo_exe") + " --long '" +
                              pane.PathOf(kFolder + "/Über日.exe") + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<uint8_t> before = pane.ReadFile(kFolder + "/Über日.exe");
  pane.Start(BuildPath("cfgutil"), {kFolder + "/Über日.exe"});
  ASSERT_EQ(RunScript(pane, {"?Quit/Save"}), "");
  EXPECT_EQ(Quit(pane, "n"), 0);
  EXPECT_EQ(pane.ReadFile(kFolder + "/Über日.exe"), before);
  Checked("\"" + kFolder + "/Über日.exe\" opened from the command line; status 0");

  TmuxPane missing;
  missing.Start(BuildPath("cfgutil"), {kFolder + "/nothere"});
  ASSERT_TRUE(missing.WaitFor("File not found.")) << missing.Screen();
  const std::vector<std::string> lines = missing.Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[4], "Modify file [QUORVEL]: Télé ü?/nothere");
  EXPECT_EQ(missing.WaitExit(), 1);
  Checked("a missing one shown on the prompt line as \"Télé ü?/nothere\"; status 1");
}

// --- The terminal settings and the exit status after every kind of end ------------------

struct Ending {
  const char* name;
  std::vector<std::string> arguments;
  PaneScript keys;
  int signal;  // sent to the program after the keys; 0 for none
  int status;  // as the shell sees it
};

// clang-format off
const Ending kEndings[] = {
    {"normal end through Quit/Save", {},
     {"?Modify file", "<Enter>", "?Quit/Save", "q"}, 0, 0},
    {"the editor file named on the command line, then Quit/Save", {"quorvel"},
     {"?Quit/Save", "q"}, 0, 0},
    {"start-up failure: a missing file", {},
     {"?Modify file", "nothere", "<Enter>", "?File not found."}, 0, 1},
    {"start-up failure: not a .EXE", {},
     {"?Modify file", "ed.com", "<Enter>", "?Must be a .EXE program file."}, 0, 1},
    {"start-up failure: a missing file named on the command line", {"nothere"},
     {"?File not found."}, 0, 1},
    {"Ctrl-C at the prompt", {}, {"?Modify file", "<C-c>"}, 0, 255},
    {"Ctrl-C in the main menu", {}, {"?Modify file", "<Enter>", "?Quit/Save", "<C-c>"}, 0, 255},
    {"SIGTERM in the main menu", {}, {"?Modify file", "<Enter>", "?Quit/Save"}, SIGTERM,
     128 + SIGTERM},
    {"SIGHUP at the prompt", {}, {"?Modify file"}, SIGHUP, 128 + SIGHUP},
    {"--help", {"--help"}, {"?User guide: "}, 0, 0},
    {"an unknown option", {"-x"}, {"?unknown option"}, 0, 2},
    {"--print of the demo file", {"--print", "QUORVEL.EXE"}, {"?command.65 = "}, 0, 0},
};
// clang-format on

TEST_F(CfgutilPane, TerminalSettingsAndExitStatusAfterEveryEnd) {
  for (const Ending& row : kEndings) {
    SCOPED_TRACE(row.name);
    TmuxPane pane;
    const std::vector<uint8_t> before = WriteDemo(pane, kLong);
    pane.Start(BuildPath("cfgutil"), row.arguments);
    ExpectEnd(pane, row.keys, row.signal, row.status);
    EXPECT_EQ(pane.ReadFile("QUORVEL.EXE"), before);
    Checked(std::string(row.name) + ": status " + std::to_string(row.status) +
            ", stty -g as before, file unchanged");
  }
}

}  // namespace
}  // namespace e2e
