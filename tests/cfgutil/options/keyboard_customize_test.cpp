// The keyboard customize editor: the codes learnt from Ctrl chords as a keyboard sends
// them (the grey arrows, letters, the same key twice, Ctrl released early, Ctrl alone and
// its repeats, Shift and Ctrl held from before), the test loop until Enter, Esc at the
// first prompt, and the note for a host without Ctrl+Up/Down of its own.
#include "cfgutil/options/keyboard_customize.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "options_session.h"
#include "platform/pc/key_codes.h"

namespace {

using options_test::After;
using options_test::CtrlChord;
using options_test::Hold;
using options_test::kBellHz;
using options_test::RunEditor;
using options_test::TonesOf;
using options_test::TrimRight;

constexpr uint8_t kUp = pc::kScanUp, kDown = pc::kScanDown;  // grey keys: E0h 48h, E0h 50h
constexpr uint8_t kW = 0x11, kS = 0x1F, kA = 0x1E, kB = 0x30, kM = 0x32;

void CtrlUp(pc::HeadlessSession& s) {
  CtrlChord(s, kUp, true);
}
void CtrlDown(pc::HeadlessSession& s) {
  CtrlChord(s, kDown, true);
}

TEST(KeyboardScreen, LearnsTheMakeCodesOfCtrlChords) {
  struct Case {
    const char* name;
    std::function<void(pc::HeadlessSession&)> script;  // after the key that begins
    uint8_t up, down;
    int bells;
  };
  const Case kCases[] = {
      {"Ctrl+Up and Ctrl+Down are 72 and 80",
       [](pc::HeadlessSession& s) {
         CtrlUp(s);
         CtrlDown(s);
       },
       72, 80, 0},
      {"Ctrl with letters",
       [](pc::HeadlessSession& s) {
         CtrlChord(s, kA);
         CtrlChord(s, kB);
       },
       kA, kB, 0},
      {"the same key twice rings three bells and asks again",
       [](pc::HeadlessSession& s) {
         CtrlUp(s);
         CtrlUp(s);
         CtrlUp(s);
         CtrlDown(s);
       },
       72, 80, 3},
      {"Ctrl released before the key records nothing",
       [](pc::HeadlessSession& s) {
         s.Scan({0x1D});
         Hold(s);
         s.Scan({0x9D});
         Hold(s);
         s.Press({kUp, true});
         Hold(s);
         CtrlChord(s, kW);
         CtrlChord(s, kS);
       },
       kW, kS, 0},
      {"Ctrl alone and its repeats record nothing",
       [](pc::HeadlessSession& s) {
         s.Scan({0x1D});
         for (int i = 0; i < 5; ++i) {
           Hold(s, 5);
           s.Scan({0x1D});
         }
         Hold(s);
         s.Scan({0x9D});
         Hold(s);
         CtrlUp(s);
         CtrlDown(s);
       },
       72, 80, 0},
      {"Shift pressed while Ctrl is held is no key",
       [](pc::HeadlessSession& s) {
         s.Scan({0x1D});
         Hold(s);
         s.Scan({0x2A});
         Hold(s);
         s.Scan({0x36, 0x38});  // right Shift, Alt
         Hold(s);
         s.Scan({0xE0, kUp});
         Hold(s);
         s.Scan({0xE0, 0xC8, 0xB8, 0xB6, 0xAA, 0x9D});
         Hold(s);
         CtrlDown(s);
       },
       72, 80, 0},
      {"chords whose releases come right behind their makes",
       [](pc::HeadlessSession& s) {
         s.Scan({0x1D, 0xE0, kUp, 0xE0, 0xC8, 0x9D});
         s.Scan({0x1D, kS, 0x9F, 0x9D});
         Hold(s);
       },
       72, kS, 0},
      {"keys without Ctrl are swallowed",
       [](pc::HeadlessSession& s) {
         s.Type("abc\r\x1b");
         s.Press({kUp, true});
         Hold(s);
         CtrlUp(s);
         CtrlDown(s);
       },
       72, 80, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    s.Type(" ");
    c.script(s);
    s.Type("\r");
    const After after = RunEditor(s, cfg::KeyboardScreen);
    EXPECT_EQ(after.area.ctrlUpScan, c.up);
    EXPECT_EQ(after.area.ctrlDownScan, c.down);
    EXPECT_TRUE(after.changesMade);
    EXPECT_EQ(TonesOf(s, kBellHz), c.bells);
    EXPECT_EQ(after.windowsOpen, 0);
  }
}

// Ctrl+Enter begins, and Ctrl stays down: its typematic repeats (1Dh) must not be learnt as
// the key, nor a key whose make comes before the program has seen Ctrl go down.
TEST(KeyboardScreen, CtrlHeldFromTheFirstPromptIsNeverTheKey) {
  struct Case {
    const char* name;
    std::vector<uint8_t> burst;  // Ctrl+Enter and what comes right behind it, Ctrl still down
    std::vector<uint8_t> then;   // one code at a time, with Ctrl still down
    uint8_t up;
  };
  const Case kCases[] = {
      {"typematic Ctrl, then Up", {0x1D, 0x1C, 0x9C}, {0x1D, 0x1D, 0xE0, kUp, 0xE0, 0xC8}, 72},
      {"a key right behind the first prompt's", {0x1D, 0x1C, kW}, {0x91, 0x9C}, kW},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    s.Scan(c.burst);
    Hold(s);
    for (uint8_t code : c.then) {
      s.Scan({code});
      Hold(s, 5);
    }
    Hold(s);
    s.Scan({0xE0, kDown});
    Hold(s);
    s.Scan({0xE0, 0xD0, 0x9D});
    Hold(s);
    s.Type("\r");
    const After after = RunEditor(s, cfg::KeyboardScreen);
    EXPECT_EQ(after.area.ctrlUpScan, c.up);
    EXPECT_EQ(after.area.ctrlDownScan, 80);
    EXPECT_EQ(TonesOf(s, kBellHz), 0) << "nothing was learnt twice";
    EXPECT_EQ(after.windowsOpen, 0);
  }
}

TEST(KeyboardScreen, EscAtTheFirstPromptChangesNothing) {
  pc::HeadlessSession s;
  s.Type("\x1b");
  const After after = RunEditor(s, cfg::KeyboardScreen, [] {
    cfg::configArea.ctrlUpScan = kW;
    cfg::configArea.ctrlDownScan = kS;
  });
  EXPECT_EQ(after.area.ctrlUpScan, kW);
  EXPECT_EQ(after.area.ctrlDownScan, kS);
  EXPECT_FALSE(after.changesMade);
  EXPECT_EQ(after.windowsOpen, 0);
}

// The screen's rows from 2 on, from column 3, without trailing blanks.
std::vector<std::string> Rows(const pc::HeadlessSession& s) {
  std::vector<std::string> rows;
  for (int row = 2; row <= 24; ++row)
    rows.push_back(TrimRight(screen_test::CellText(s, 3, row, 76)));
  return rows;
}

TEST(KeyboardScreen, IntroductionCaptureAndTheTestLoopAsShown) {
  pc::HeadlessSession s;
  std::vector<std::string> intro, capture, tested, testedDown, afterOtherKeys;
  s.Then([&] { intro = Rows(s); });
  s.Type(" ");
  CtrlUp(s);
  CtrlUp(s);
  s.Then([&] { capture = Rows(s); });
  CtrlUp(s);
  CtrlDown(s);
  CtrlUp(s);
  s.Then([&] { tested = Rows(s); });
  CtrlDown(s);
  s.Then([&] { testedDown = Rows(s); });
  s.Type("\x1bx");
  s.Press({kUp, true});
  Hold(s);
  s.Then([&] { afterOtherKeys = Rows(s); });
  s.Type("\r");
  const After after = RunEditor(s, cfg::KeyboardScreen);

  const std::vector<std::string> kIntro = {
      "Customize Keyboard:",
      "",
      "Use this option if the CTRL-UP/DOWN keys do not operate properly when",
      "running Quorvel.  Use of these keys is supposed to change the current",
      "foreground color.  The problem appears curiously enough mainly on IBM PC's",
      "and some \"perfect\" clones.  If you are having this problem, then you will",
      "want to continue.",
      "",
      "This program examines the hardware to see which scan codes are returned,",
      "saving the values into Quorvel.",
      "",
      "Press any key to begin or [ESC] to abort...",
  };
  ASSERT_EQ(intro.size(), 23u);
  EXPECT_EQ(std::vector<std::string>(intro.begin(), intro.begin() + 12), kIntro);

  ASSERT_EQ(capture.size(), 23u);
  // The second attempt has begun over the first one's prompts.
  EXPECT_EQ(capture[11], "Please type CTRL-UP...");
  EXPECT_EQ(capture[12], "Please type CTRL-DOWN... Scan code is 72");
  EXPECT_EQ(capture[13], "");
  EXPECT_EQ(capture[14], "Codes cannot be the same.");

  ASSERT_EQ(tested.size(), 23u);
  ASSERT_EQ(testedDown.size(), 23u);
  ASSERT_EQ(afterOtherKeys.size(), 23u);
  EXPECT_EQ(tested[11], "Please type CTRL-UP... Scan code is 72");
  EXPECT_EQ(tested[12], "Please type CTRL-DOWN... Scan code is 80");
  EXPECT_EQ(tested[14], "You can now test the CTRL-UP/DOWN keys.  Press [ENTER] when satasfied.");
  EXPECT_EQ(tested[16], "Key Pressed ==> CTRL-UP");
  EXPECT_EQ(testedDown[16], "Key Pressed ==> CTRL-DOWN");
  EXPECT_EQ(afterOtherKeys[16], "Key Pressed ==> CTRL-DOWN") << "Esc and other keys are ignored";
  EXPECT_EQ(after.area.ctrlUpScan, 72);
  EXPECT_EQ(after.area.ctrlDownScan, 80);
  EXPECT_EQ(after.windowsOpen, 0);
}

// Ctrl+M is Enter's 0Dh: captured as CTRL-DOWN, its keystroke is emptied from the BIOS
// buffer with the rest, so the test waits for an Enter of its own.
TEST(KeyboardScreen, AChordCapturedDoesNotEndTheTest) {
  pc::HeadlessSession s;
  int openDuringTest = 0;
  std::string keyRow;
  s.Type(" ");
  CtrlUp(s);
  CtrlChord(s, kM);
  s.Then([&] {
    openDuringTest = screen_test::OpenWindowCount();
    keyRow = Rows(s)[16];
  });
  s.Type("\r");
  const After after = RunEditor(s, cfg::KeyboardScreen);
  EXPECT_EQ(openDuringTest, 1);
  EXPECT_EQ(keyRow, "Key Pressed ==>");
  EXPECT_EQ(after.area.ctrlDownScan, kM);
  EXPECT_EQ(after.windowsOpen, 0);
}

TEST(KeyboardScreen, SaysSoWhereTheHostSendsNoCtrlArrows) {
  for (bool distinct : {true, false}) {
    SCOPED_TRACE(distinct);
    pc::HeadlessSession s;
    s.SetDistinctCtrlArrows(distinct);
    std::vector<std::string> intro;
    s.Then([&] { intro = Rows(s); });
    s.Type("\x1b");
    RunEditor(s, cfg::KeyboardScreen);
    ASSERT_EQ(intro.size(), 23u);
    EXPECT_EQ(intro[10], distinct ? ""
                                  : "This terminal sends no separate CTRL-UP/DOWN: hold CTRL and "
                                    "press letters.");
    EXPECT_EQ(intro[11], "Press any key to begin or [ESC] to abort...");
  }
}

}  // namespace
