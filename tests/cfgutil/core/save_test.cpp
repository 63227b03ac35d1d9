// Quit/Save against the file's bytes: what a save writes in each layout, when nothing is
// written, the answers at the prompt, and a host error during the save.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/fatal_status.h"
#include "cfgutil/screen/key_input.h"
#include "core_fixture.h"
#include "platform/files/dos_file.h"
#include "platform/pc/key_codes.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cfgtest::DifferingOffsets;
using cfgtest::kLongArea;
using cfgtest::kShortArea;
using cfgtest::TrimRight;

class SaveTest : public cfgtest::CoreTest {
 protected:
  // Opens the file, runs change() in the menu as an editor would, then Q and the answer.
  int Session(const Bytes& file, std::function<void()> change, const std::string& answer) {
    WriteFile("QUORVEL.EXE", file);
    session_.Type("\r").Then(std::move(change)).Type("q" + answer);
    return Run(session_);
  }
  pc::HeadlessSession session_;
};

TEST_F(SaveTest, ChangesSetBackLeaveEveryByte) {
  const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  EXPECT_EQ(Session(
                original,
                [] {
                  cfg::configArea.pageLayers = 4;
                  cfg::ColorAt(1, 3) ^= 0x70;
                  cfg::changesMade = true;
                  cfg::configArea.pageLayers = 8;
                  cfg::ColorAt(1, 3) ^= 0x70;
                },
                "y"),
            0);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
}

constexpr pc::KeyPress kDown{pc::kScanDown, true};
constexpr pc::KeyPress kCtrlK{0x25, false, pc::kModCtrl};
constexpr pc::KeyPress kF1{pc::kScanF1};

// A key changed and kept in one visit of the commands screen and set back in a later one,
// by typing it again or by Restore: the slot gets back the bytes the file held, also those
// behind the key's length that the longer key wrote over, so the save changes nothing.
TEST_F(SaveTest, AKeySetBackInALaterVisitLeavesEveryByte) {
  struct Back {
    const char* how;
    std::function<void(pc::HeadlessSession&)> keys;  // in the second visit, on Cursor Down
  };
  const Back kWays[] = {
      {"typed again", [](pc::HeadlessSession& s) { s.Type("\r").Press(kDown).Type("\r"); }},
      {"Restore", [](pc::HeadlessSession& s) { s.Type("ry"); }},
  };
  for (const Back& way : kWays) {
    SCOPED_TRACE(way.how);
    const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    WriteFile("QUORVEL.EXE", original);
    pc::HeadlessSession s;
    // Cursor Down, the second row, to Ctrl+K Ctrl+K F1, kept.
    s.Type("\re").Press(kDown).Type("\r").Press(kCtrlK).Press(kCtrlK).Press(kF1);
    s.Type("\r\x1by").Then([] {
      EXPECT_EQ(cfg::TextOf(cfg::CommandGroup(2).keySlot), std::string("\x0b\x0b\x00\x3b", 4));
    });
    s.Type("e").Press(kDown);
    way.keys(s);
    s.Type("\x1by").Then(
        [] { EXPECT_EQ(cfg::TextOf(cfg::CommandGroup(2).keySlot), std::string("\x00\x50", 2)); });
    s.Type("qy");
    EXPECT_EQ(Run(s), 0);
    EXPECT_EQ(DifferingOffsets(original, ReadFile("QUORVEL.EXE")), std::vector<std::size_t>{});
  }
}

TEST_F(SaveTest, LongLayoutWritesOnlyTheChangedAreaBytes) {
  const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  EXPECT_EQ(Session(
                original,
                [] {
                  cfg::configArea.pageLayers = 5;  // +74
                  cfg::ColorAt(3, 27) = 0x11;      // +173, carried position
                  cfg::AreaBytes()[704] = 0x2A;    // the last byte
                  cfg::changesMade = true;
                },
                "Y"),
            0);
  const Bytes saved = ReadFile("QUORVEL.EXE");
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_EQ(DifferingOffsets(original, saved),
            (std::vector<std::size_t>{kLongArea + 74, kLongArea + 173, kLongArea + 704}));
}

TEST_F(SaveTest, ShortLayoutWritesExactly174Bytes) {
  const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::ShortLayout);
  EXPECT_EQ(Session(
                original,
                [] {
                  cfg::configArea.snowCheck = 1;  // +67
                  // Behind the short area: in memory only, never written.
                  cfg::CommandGroup(1).keySlot[2] = 0x99;
                  cfg::changesMade = true;
                },
                "y"),
            0);
  const Bytes saved = ReadFile("QUORVEL.EXE");
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_EQ(DifferingOffsets(original, saved), (std::vector<std::size_t>{kShortArea + 67}));
  // The built-in bytes from +174 on differ from the file's filler there, yet the file keeps
  // its own from 14E59h on.
  EXPECT_NE(std::vector<uint8_t>(cfg::AreaBytes() + 174, cfg::AreaBytes() + 200),
            std::vector<uint8_t>(original.begin() + 0x14E59, original.begin() + 0x14E59 + 26));
}

// Each answer sequence after a change (or none), and whether the file was written.
struct Answer {
  bool changed;
  const char* keys;
  bool asked;
  bool saved;
};

TEST_F(SaveTest, AnswersAtThePrompt) {
  const Answer answers[] = {
      {false, "", false, false},    // no change: no question, nothing written
      {true, "N", true, false},     //
      {true, "n", true, false},     //
      {true, "Y", true, true},      //
      {true, "xz1 y", true, true},  // other keys are passed over
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.keys);
    const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    WriteFile("QUORVEL.EXE", original);
    bool asked = false;
    pc::HeadlessSession session;
    session.Type("\r")
        .Then([&] {
          if (!a.changed) return;
          cfg::configArea.resetColorsAtEnd = 0;
          cfg::changesMade = true;
        })
        .Type("q")
        .Then([&] { asked = session.Row(24).starts_with("Save changes? (Y/N) "); })
        .Type(a.keys);
    EXPECT_EQ(Run(session), 0);
    EXPECT_EQ(asked, a.asked);
    EXPECT_EQ(ReadFile("QUORVEL.EXE") != original, a.saved);
    EXPECT_TRUE(session.Tones().empty());
    // The end sequence leaves a clear screen.
    std::string blank;
    for (int row = 0; row < 25; ++row) blank += std::string(80, ' ') + "\n";
    EXPECT_EQ(session.Screen(), blank);
  }
}

// Each extended key beeps once and is no answer, even when its extended code reads as a
// letter: Shift-F6 is 59h "Y", Alt-2 79h "y", Alt-F7 6Eh "n". After an editor whose last
// key was an extended one, the prompt beeps once before its first key as well.
TEST_F(SaveTest, ExtendedKeyAtThePromptBeepsOnce) {
  const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  WriteFile("QUORVEL.EXE", original);
  std::string promptRow;
  session_.Type("\r")
      .Then([] {
        cfg::changesMade = true;
        cfg::lastKey = 0;  // as an editor that ended on an arrow key leaves it
      })
      .Type("q")
      .Press({pc::kScanUp, true})
      .Press(screen_test::kShiftF6)
      .Press(screen_test::kAlt2)
      .Press(screen_test::kAltF7)
      .Type("x")
      .Then([&] { promptRow = session_.Row(24); })
      .Type("n");
  EXPECT_EQ(Run(session_), 0);
  // One beep for the 0 the editor left behind, then one for each extended key.
  ASSERT_EQ(session_.Tones().size(), 5u);
  for (const auto& tone : session_.Tones()) {
    EXPECT_EQ(tone.hz, 440);
    EXPECT_EQ(tone.milliseconds, 50);
  }
  EXPECT_EQ(promptRow.substr(0, 21), "Save changes? (Y/N)  ");  // nothing echoed yet
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
}

// The save onto a disk that refuses it. A disk that holds nothing (/dev/full: no length,
// no bytes to read back, no room) is no longer the file that was loaded: the message stays
// on the screen and the program ends through its end sequence, with exit code 1 (a short
// write, from a file-size limit, is in SaveFaultsTest). A host error of the write is fatal:
// a report with the error number, and an exit status of 100 and the error's kind. Either
// way the keyboard vector is put back and the file is as it was.
TEST_F(SaveTest, RefusedSave) {
  struct Case {
    const char* what;
    const char* device;  // what the file's descriptor is swapped for
    int flags;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {"disk full", "/dev/full", O_WRONLY, 1, "Error saving configuration data."},
      {"host error", "QUORVEL.EXE", O_RDONLY, cfg::kFatalStatusBase + 5,  // a bad handle
       "Fatal error " + std::to_string(EBADF) + ": " + pc::HostErrorText(EBADF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes original = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    pc::HeadlessSession session;
    WriteFile("QUORVEL.EXE", original);
    session.Type("\r")
        .Then([&] {
          const int swapped = open(c.device, c.flags);
          ASSERT_GE(swapped, 0);
          dup2(swapped, cfg::targetFile.descriptor);
          close(swapped);
          cfg::configArea.snowCheck ^= 1;  // a byte to write
          cfg::changesMade = true;
        })
        .Type("qy");
    EXPECT_EQ(Run(session), c.exitCode);
    const std::string screen = session.Screen();
    EXPECT_NE(screen.find("Save changes? (Y/N) Y"), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    if (c.exitCode == 1) {  // two empty lines between the answered prompt and the message
      int promptRow = 0;
      for (int row = 1; row <= 25; ++row)
        if (session.Row(row).starts_with("Save changes? (Y/N) Y")) promptRow = row;
      ASSERT_GT(promptRow, 0);
      ASSERT_LE(promptRow + 3, 25);
      EXPECT_EQ(session.Row(promptRow + 1), std::string(80, ' '));
      EXPECT_EQ(session.Row(promptRow + 2), std::string(80, ' '));
      EXPECT_TRUE(session.Row(promptRow + 3).starts_with(c.message));
    }
    EXPECT_EQ(cfgtest::vectorAfter, cfgtest::vectorBefore);
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
  }
}

// The screens a test expects, one file each, rows without their trailing blanks.
std::vector<std::string> StoredScreen(const std::string& name) {
  const std::string text =
      test_support::ReadText(std::string(QV_SOURCE_DIR) + "/tests/cfgutil/core/screens/" + name);
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(text.substr(start, end - start));
  return rows;
}

// A failed save ends on a whole screen: the answered prompt and the message, and nothing
// of the menu. The lines of the message scroll the rows below the menu only, so no piece
// of its frame is left at the top when its window is closed.
TEST_F(SaveTest, FailedSaveEndsOnAWholeScreen) {
  const std::vector<std::string> expected = StoredScreen("failed_save.txt");
  ASSERT_EQ(expected.size(), 25u);
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  session_.Type("\r")
      .Then([] {
        const int full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        dup2(full, cfg::targetFile.descriptor);
        close(full);
        cfg::changesMade = true;
      })
      .Type("qy");
  EXPECT_EQ(Run(session_), 1);  // the save failed, for the shell to see
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(TrimRight(session_.Row(row)), expected[row - 1]) << "row " << row;
}

}  // namespace
