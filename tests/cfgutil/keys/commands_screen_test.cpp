// Headless sessions of the commands screen on a long-layout editor file: the first screen,
// scrolling and paging, re-keying with the duplicate marks, Restore, the ways out, and the
// file bytes a save writes afterwards.
#include "cfgutil/keys/commands_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/startup_check.h"
#include "cfgutil/keys/command_rows.h"
#include "cfgutil/screen/key_input.h"
#include "platform/files/dos_file.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "tools/demo_file.h"

namespace {

using pc::KeyPress;
using test_support::Bytes;
using test_support::DifferingOffsets;

constexpr KeyPress kUp{pc::kScanUp, true}, kDown{pc::kScanDown, true}, kPgUp{pc::kScanPgUp, true},
    kPgDn{pc::kScanPgDn, true};
constexpr KeyPress kAltA{0x1E, false, pc::kModAlt};
constexpr KeyPress kF11{pc::kScanF11};
constexpr KeyPress kCtrlK{0x25, false, pc::kModCtrl};
constexpr KeyPress kCtrlC{0x2E, false, pc::kModCtrl};
constexpr KeyPress kF1{pc::kScanF1};
KeyPress AltF(int n) {
  return {static_cast<uint8_t>(pc::kScanF1 + n - 1), false, pc::kModAlt};
}
constexpr KeyPress kCtrlHome{pc::kScanHome, true, pc::kModCtrl};

// Where the area and a command's group stand in the long-layout file.
constexpr uint32_t kArea = cfg::kLongSignatureOffset + 105;
constexpr uint32_t GroupOffset(int command) {
  return kArea + 185 + 8 * (command - 1);
}

// The list area: list line l (1..19) is screen row 3 + l; a row's name starts at screen
// column 3, its factory key at 30, its key at 49, its mark at 78.
constexpr int kNameColumn = 3, kKeyScreenColumn = 49, kMarkColumn = 78;

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string NameOnLine(const pc::HeadlessSession& s, int line) {
  return Trim(screen_test::CellText(s, kNameColumn, 3 + line, 25));
}
std::string KeyOnLine(const pc::HeadlessSession& s, int line) {
  return Trim(screen_test::CellText(s, kKeyScreenColumn, 3 + line, 29));
}
int RowNamed(const std::string& name) {
  for (int row = 1; row <= cfg::kCommandCount; ++row)
    if (cfg::CommandRows[row - 1].name == name) return row;
  return 0;
}
int TopRow(const pc::HeadlessSession& s) {
  return RowNamed(NameOnLine(s, 1));
}
int HighlightedRow(const pc::HeadlessSession& s) {
  int found = 0;
  for (int line = 1; line <= 19; ++line)
    if (s.AttrAt(2, 3 + line) == 0x70 && s.AttrAt(79, 3 + line) == 0x70)
      found = found == 0 ? TopRow(s) + line - 1 : -1;
  return found;
}
std::vector<int> MarkedRows() {
  std::vector<int> rows;
  for (int row = 1; row <= cfg::kCommandCount; ++row)
    if (cfg::CommandRows[row - 1].duplicate != 0) rows.push_back(row);
  return rows;
}
std::string KeyOfRow(int row) {
  return std::string(cfg::TextOf(cfg::CommandGroup(cfg::CommandRows[row - 1].command).keySlot));
}
// Script helpers: moves by Down from the current row, and a whole re-key.
void Down(pc::HeadlessSession& s, int times) {
  for (int i = 0; i < times; ++i) s.Press(kDown);
}
void Rekey(pc::HeadlessSession& s, std::initializer_list<KeyPress> keys) {
  s.Type("\r");
  for (const KeyPress& key : keys) s.Press(key);
  s.Type("\r");
}

// What the screen left behind when it returned.
struct After {
  bool returned = false;
  bool changesMade = false;
  uint8_t lastKey = 0;
  bool directVideo = true;
  int windows = -1;
};
After after;

class CommandsScreenTest : public test_support::InTempDirTest {
 protected:
  // The demo editor file in the long layout, with bytes of the area changed first.
  std::vector<uint8_t> WriteEditorFile(std::vector<std::pair<uint32_t, uint8_t>> patches = {}) {
    std::vector<uint8_t> file = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    for (const auto& [offset, value] : patches) file[offset] = value;
    WriteFile("QUORVEL.EXE", file);
    return file;
  }

  // Loads the file's area, runs the screen on a blank screen, and then saves the area
  // back whatever happened, so that the file shows every byte the screen left in memory.
  static int Run(pc::HeadlessSession& s) {
    after = After{};
    return screen_test::RunInSession(s, [] {
      if (!cfg::CheckEditorFile("QUORVEL.EXE", cfg::FileAccess::kReadWrite, cfg::Progress::kShown)
               .Ready())
        return;
      pc::DirectVideo = false;
      pc::ClrScr();
      cfg::changesMade = false;
      cfg::CommandsScreen();
      after = {true, cfg::changesMade, cfg::lastKey, pc::DirectVideo,
               screen_test::OpenWindowCount()};
      cfg::SaveConfigArea();
      cfg::CloseTargetFile();
    });
  }
};

std::string BlankScreen() {
  std::string screen;
  for (int row = 0; row < 25; ++row) screen += std::string(80, ' ') + "\n";
  return screen;
}

std::vector<std::pair<int, int>> ToneList(const pc::HeadlessSession& s) {
  std::vector<std::pair<int, int>> tones;
  for (const pc::ToneRecord& t : s.Tones()) tones.emplace_back(t.hz, t.milliseconds);
  return tones;
}
const std::vector<std::pair<int, int>> kErrorBeepTones = {{200, 50}, {440, 50}};

TEST_F(CommandsScreenTest, FirstScreenAsStoredAndTheWayOutWithoutChanges) {
  const auto file = WriteEditorFile();
  pc::HeadlessSession s;
  s.Then([&] {
     const std::string expected =
         test_support::ReadText(QV_SOURCE_DIR "/tests/cfgutil/keys/commands_first_screen.txt");
     EXPECT_EQ(s.Screen() + s.Attributes(), expected);
     EXPECT_TRUE(pc::DirectVideo);
     EXPECT_TRUE(pc::CheckSnow);
   }).Type("\x1b");
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(after.returned);
  EXPECT_FALSE(after.changesMade);
  EXPECT_EQ(after.lastKey, 0x1B);
  EXPECT_FALSE(after.directVideo);
  EXPECT_EQ(after.windows, 0);
  EXPECT_EQ(s.Screen(), BlankScreen()) << "what the window covered is back";
  EXPECT_TRUE(s.Tones().empty());
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);
}

TEST_F(CommandsScreenTest, ScrollingAndPagingStopAtTheEnds) {
  WriteEditorFile();
  pc::HeadlessSession s;
  std::vector<std::pair<int, int>> seen;  // highlighted row, top row
  const auto note = [&] { seen.emplace_back(HighlightedRow(s), TopRow(s)); };
  s.Press(kUp).Then(note);  // row 1: nothing
  Down(s, 18);
  s.Then(note);
  s.Press(kDown).Then([&] {
    note();
    EXPECT_EQ(NameOnLine(s, 1), "Cursor Down");
    EXPECT_EQ(NameOnLine(s, 18), "Change color attributes");
    EXPECT_EQ(s.AttrAt(2, 3 + 18), 0x07);
    EXPECT_EQ(NameOnLine(s, 19), "Block commands");  // row 20, on the last line
  });
  s.Press(kUp).Then(note);  // inside the list: no scroll
  Down(s, 40);              // to row 59, top 41
  s.Press(kDown).Then(note).Press(kPgDn).Then(note).Press(kDown).Then(note);
  s.Press(kPgUp).Then(note).Press(kPgUp).Then(note).Press(kPgUp).Then(note);
  s.Press(kPgUp).Then(note);
  Down(s, 9);
  s.Then(note).Press(kPgUp).Then(note).Press(kUp).Then(note);
  s.Type("\x1b");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1},
                                                    {19, 1},
                                                    {20, 2},
                                                    {19, 2},
                                                    {60, 42},
                                                    {65, 47},
                                                    {65, 47},  // PgDn from 60: 65 and top 47
                                                    {47, 47},
                                                    {29, 29},
                                                    {11, 11},  // PgUp keeps top while the row shows
                                                    {1, 1},
                                                    {10, 1},
                                                    {1, 1},
                                                    {1, 1}}));
  EXPECT_TRUE(s.Tones().empty());
  EXPECT_TRUE(after.returned);
}

// A mark put into screen memory at the end of a list line: a redrawn line loses it, a
// scrolled list carries it along.
void PutMark(int line) {
  cfg::CellAddress(cfg::VideoBuffer, 79, 3 + line)[0] = '#';
}
int MarkedLine(const pc::HeadlessSession& s) {
  for (int line = 1; line <= 19; ++line)
    if (s.CharAt(79, 3 + line) == '#') return line;
  return 0;
}

TEST_F(CommandsScreenTest, EdgeMovesScrollTheListAndRowMovesRedrawTwoLines) {
  WriteEditorFile();
  pc::HeadlessSession s;
  std::vector<int> marks;
  const auto note = [&] { marks.push_back(MarkedLine(s)); };
  s.Then([] { PutMark(10); }).Press(kDown).Then(note);  // rows 1 and 2 drawn, line 10 kept
  Down(s, 17);
  s.Then([] { PutMark(10); }).Press(kDown).Then(note);  // row 20: the list moved up a line
  for (int i = 0; i < 18; ++i) s.Press(kUp);
  s.Then([] { PutMark(5); }).Press(kUp).Then(note);  // row 1 again: the list moved down
  s.Type("\x1b");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(marks, (std::vector<int>{10, 9, 6}));
}

TEST_F(CommandsScreenTest, RekeyToADuplicateMarksBothAndAwayClearsThem) {
  const auto file = WriteEditorFile();
  pc::HeadlessSession s;
  s.Type("\r").Then([&] {
    EXPECT_EQ(s.AttrAt(2, 4), 0x0F);  // the line being re-keyed
    EXPECT_EQ(KeyOnLine(s, 1), "");   // the capture shows its empty buffer
  });
  s.Press(kAltA).Type("\r").Then([&] {
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1, 19}));
    EXPECT_EQ(KeyOnLine(s, 1), "<AltA>");
    EXPECT_EQ(s.CharAt(kMarkColumn, 4), '*');
    EXPECT_EQ(s.CharAt(kMarkColumn, 3 + 19), '*');
    EXPECT_EQ(ToneList(s), kErrorBeepTones);
  });
  Down(s, 18);
  Rekey(s, {kF11});
  s.Then([&] {
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    EXPECT_EQ(s.CharAt(kMarkColumn, 3 + 19), ' ');
    EXPECT_EQ(KeyOnLine(s, 19), "<F11>");
    EXPECT_EQ(ToneList(s), kErrorBeepTones);  // no beep for a free key
  });
  s.Type("\x1b").Then([&] {
    EXPECT_EQ(screen_test::CellText(s, 19, 24, 44), "Do you want to save the changes made? (Y/N) ");
  });
  s.Type("n");
  EXPECT_EQ(Run(s), 0);
  EXPECT_FALSE(after.changesMade);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);  // no: every key back
}

TEST_F(CommandsScreenTest, RowsThatStillShareTheOldKeyKeepTheirMarks) {
  WriteEditorFile();
  pc::HeadlessSession s;
  std::vector<std::vector<int>> marks;
  const auto note = [&] { marks.push_back(MarkedRows()); };
  s.Press(kDown);
  Rekey(s, {kAltA});  // row 2 takes the key of row 19
  s.Then(note).Press(kDown);
  Rekey(s, {kAltA});  // and row 3
  s.Then(note);
  Rekey(s, {kF11});  // row 3 away: rows 2 and 19 still share Alt+A
  s.Then(note);
  Rekey(s, {kAltA});
  s.Then(note);
  Down(s, 16);
  Rekey(s, {kF11});  // row 19 away: rows 2 and 3 get their marks back
  s.Then(note);
  s.Type("\x1bn");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(marks,
            (std::vector<std::vector<int>>{{2, 19}, {2, 3, 19}, {2, 19}, {2, 3, 19}, {2, 3}}));
  EXPECT_EQ(s.Tones().size(), 2u * 3);  // an error beep for each re-key onto a used key
}

TEST_F(CommandsScreenTest, EnterEnterOnTwoRowsLeavesBothWithoutAKeyAndMarked) {
  WriteEditorFile();
  pc::HeadlessSession s;
  s.Type("\r\r").Press(kDown).Type("\r\r").Then([&] {
    EXPECT_EQ(KeyOfRow(1), "");
    EXPECT_EQ(KeyOfRow(2), "");
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(KeyOnLine(s, 1), "");
    EXPECT_EQ(s.CharAt(kMarkColumn, 5), '*');
  });
  s.Type("\x1bn");
  EXPECT_EQ(Run(s), 0);
}

// A slot holds junk behind its length; re-keying wrote over it, and typing the old key back
// must leave the file as it was.
TEST_F(CommandsScreenTest, AKeyTypedBackLeavesNoQuestionAndNoTrace) {
  const auto file = WriteEditorFile({{GroupOffset(1) + 3, 0xAA}, {GroupOffset(1) + 4, 0xBB}});
  pc::HeadlessSession s;
  Rekey(s, {kCtrlK, kCtrlK, kF1});
  s.Then([&] { EXPECT_EQ(KeyOnLine(s, 1), "<CtrlK><CtrlK><F1>"); });
  Rekey(s, {kUp});
  s.Type("\x1b");
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(after.returned);
  EXPECT_FALSE(after.changesMade);
  EXPECT_EQ(after.lastKey, 0x1B);
  EXPECT_EQ(s.Screen(), BlankScreen());  // closed at once, no question
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);
}

TEST_F(CommandsScreenTest, NoAtTheQuestionPutsEveryKeyAndByteBack) {
  const auto file = WriteEditorFile({{GroupOffset(2) + 0, 0x01},
                                     {GroupOffset(2) + 1, 0x09},
                                     {GroupOffset(2) + 2, 0xCC},
                                     {GroupOffset(2) + 3, 0xDD},
                                     {GroupOffset(2) + 4, 0xEE}});
  pc::HeadlessSession s;
  Rekey(s, {kF11});
  s.Press(kDown);
  Rekey(s, {kCtrlK, kCtrlK, kF1});
  s.Type("\x1b").Then([&] {
    EXPECT_EQ(screen_test::CellText(s, 19, 24, 44), "Do you want to save the changes made? (Y/N) ");
  });
  s.Type("n");
  EXPECT_EQ(Run(s), 0);
  EXPECT_FALSE(after.changesMade);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);
}

TEST_F(CommandsScreenTest, YesWithMarksShowsTheFirstMarkedRowAndStaysOpen) {
  struct Case {
    int markedFirst;
    int rekeyed;  // re-keyed to the factory key of markedFirst
    KeyPress key;
    int topRow;
  };
  const Case cases[] = {
      {60, 62, AltF(5), 47},  // 60 - 9 = 51 is past the last top row
      {5, 30, kCtrlHome, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markedFirst);
    const auto file = WriteEditorFile();
    pc::HeadlessSession s;
    Down(s, c.rekeyed - 1);
    s.Type("\r").Press(c.key).Type("\r").Then([&] {
      EXPECT_EQ(MarkedRows(), (std::vector<int>{c.markedFirst, c.rekeyed}));
    });
    s.Type("\x1by").Then([&] {
      EXPECT_EQ(HighlightedRow(s), c.markedFirst);
      EXPECT_EQ(TopRow(s), c.topRow);
      EXPECT_EQ(screen_test::CellText(s, 3, 24, 77),
                std::string(7, ' ') +
                    "There are entries with duplicate values.  Please clear this up." +
                    std::string(7, ' '));
      EXPECT_EQ(ToneList(s), (std::vector<std::pair<int, int>>{
                                 {200, 50}, {440, 50}, {200, 50}, {440, 50}, {440, 50}}));
      // The row is cleared in light grey on black, not in the highlight drawn just before.
      for (int column = 73; column <= 79; ++column)
        EXPECT_EQ(s.AttrAt(column, 24), 0x07) << "column " << column;
    });
    // The key that ends the message is the screen's own.
    s.Press(kUp).Then([&] {
      EXPECT_EQ(HighlightedRow(s), c.markedFirst - 1);
      EXPECT_EQ(screen_test::CellText(s, 3, 24, 9), "\x18\x19 Scroll");
      for (int column = 3; column <= 79; ++column)
        EXPECT_NE(s.AttrAt(column, 24), 0x70) << "column " << column;
    });
    s.Type("\x1by").Then([&] { EXPECT_EQ(HighlightedRow(s), c.markedFirst); });
    s.Type("\x1b\x1bn");
    EXPECT_EQ(Run(s), 0);
    EXPECT_TRUE(after.returned);
    EXPECT_FALSE(after.changesMade);
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);
  }
}

TEST_F(CommandsScreenTest, RestoreAsksAndRecomputesTheMarks) {
  // Command 31 (row 5) holds F12 in the file; its factory key is Ctrl+Home.
  const auto file = WriteEditorFile({{GroupOffset(31) + 2, 0x86}});
  pc::HeadlessSession s;
  std::string before;
  s.Then([&] { before = s.Screen(); });
  s.Type("r").Then([&] {
    EXPECT_EQ(screen_test::CellText(s, 17, 24, 48),
              "Do you want to reset to factory defaults? (Y/N) ");
  });
  s.Type("n").Then([&] {
    EXPECT_EQ(s.Screen(), before);  // drawn again, nothing changed
    EXPECT_EQ(KeyOfRow(5), Bytes({0x00, 0x86}));
  });
  Rekey(s, {kAltA});  // rows 1 and 19 marked
  s.Type("R").Type("y").Then([&] {
    EXPECT_EQ(KeyOfRow(1), Bytes({0x00, 0x48}));
    EXPECT_EQ(KeyOfRow(5), Bytes({0x00, 0x77}));
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    EXPECT_EQ(KeyOnLine(s, 5), "<CtrlHome>");
  });
  s.Type("\x1by");
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(after.returned);
  EXPECT_TRUE(after.changesMade);
  const auto saved = ReadFile("QUORVEL.EXE");
  EXPECT_EQ(DifferingOffsets(saved, file), std::vector<std::size_t>{GroupOffset(31) + 2});
  EXPECT_EQ(saved[GroupOffset(31) + 2], 0x77);
}

// Hand-patched slots: a length of 9 in a 5-byte KeySlot, FFh in the last DefaultKey of the
// area, and a key whose name is longer than its room.
TEST_F(CommandsScreenTest, UnusualStoredKeysAreShownWithinTheirFieldsAndLeftAlone) {
  const uint32_t lastDefaultKey = kArea + cfg::kLongAreaSize - 3;
  const auto file = WriteEditorFile({{GroupOffset(1), 0x09},
                                     {lastDefaultKey, 0xFF},
                                     {GroupOffset(3) + 0, 0x04},
                                     {GroupOffset(3) + 1, 0x08},
                                     {GroupOffset(3) + 2, 0x08},
                                     {GroupOffset(3) + 3, 0x08},
                                     {GroupOffset(3) + 4, 0x08},
                                     {GroupOffset(2) + 0, 0x04},
                                     {GroupOffset(2) + 1, 0x07},
                                     {GroupOffset(2) + 2, 0x0A},
                                     {GroupOffset(2) + 3, 0x0D},
                                     {GroupOffset(2) + 4, 0x1B}});
  pc::HeadlessSession s;
  s.Then([&] {
    EXPECT_EQ(KeyOnLine(s, 1), "<Up><?>");  // 00h 48h 00h 00h: four bytes at most
    // BEL, LF, CR and Esc stored as keys are named: nothing rings, moves or scrolls.
    EXPECT_EQ(KeyOnLine(s, 2), "<CtrlG><CtrlJ><Enter><Esc>");
    EXPECT_TRUE(s.Tones().empty());
    // Cut at the column before the mark, so the line never wraps.
    EXPECT_EQ(screen_test::CellText(s, kKeyScreenColumn, 6, 30), "<BackSp><BackSp><BackSp><Back ");
    EXPECT_EQ(NameOnLine(s, 4), "Cursor Right");  // nothing wrapped into the next line
  });
  Down(s, 44);  // row 45: command 65
  s.Then([&] {
    EXPECT_EQ(NameOnLine(s, 19), "Toggle full screen edit");
    EXPECT_EQ(Trim(screen_test::CellText(s, 30, 22, 19)), "<CtrlPrtSc>");
  });
  Rekey(s, {kF11});  // one real change, so that the save has something to write
  s.Type("\x1by");
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(after.changesMade);
  EXPECT_EQ(DifferingOffsets(ReadFile("QUORVEL.EXE"), file),
            (std::vector<std::size_t>{GroupOffset(65) + 2}));
}

// The last DefaultKey of the area ends its 705 bytes; a length of FFh there must not make
// Restore copy from behind them.
TEST_F(CommandsScreenTest, RestoreTakesAnOverlongDefaultKeyWithinItsField) {
  const uint32_t lastDefaultKey = kArea + cfg::kLongAreaSize - 3;
  const auto file = WriteEditorFile({{lastDefaultKey, 0xFF}, {GroupOffset(65) + 2, 0x86}});
  pc::HeadlessSession s;
  s.Type("ry\x1by");
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(after.changesMade);
  const auto saved = ReadFile("QUORVEL.EXE");
  EXPECT_EQ(DifferingOffsets(saved, file), std::vector<std::size_t>{GroupOffset(65) + 2});
  EXPECT_EQ(saved[GroupOffset(65) + 2], 0x72);  // Ctrl+PrtSc again
  EXPECT_EQ(saved[lastDefaultKey], 0xFF);       // the factory key itself is never written
}

TEST_F(CommandsScreenTest, CtrlCIsAKeyWhileCapturingAndTheBreakElsewhere) {
  WriteEditorFile();
  {
    pc::HeadlessSession s;
    Rekey(s, {kCtrlC});
    s.Then([&] {
      EXPECT_EQ(KeyOfRow(1), Bytes({0x03}));
      EXPECT_EQ(KeyOnLine(s, 1), "<CtrlC>");
    });
    s.Type("\x1bn");
    EXPECT_EQ(Run(s), 0);
  }
  pc::HeadlessSession s;
  s.Press(kCtrlC);
  EXPECT_EQ(Run(s), 255);
  EXPECT_FALSE(after.returned);
}

}  // namespace
