// The console on the headless machine: writing with wrap and scroll inside a window, the
// control characters, clearing and line insert/delete, line input, and Ctrl-Break.
#include "platform/pc/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/program.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

// Only blanks at the right end go, so a row still shows in which column its text starts, as " tWo"
// does below. An all-blank row comes out empty.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(Console, WritesWrapAndScrollInsideTheWindow) {
  HeadlessSession session;
  // The unary plus turns the lambda into a plain function pointer, which rules out captures:
  // results leave a program through its return value or through static variables.
  int code = session.Run(+[] {
    ClrScr();
    Write("outside");
    Window(11, 3, 15, 5);  // five columns, three rows
    TextAttr = 0x1E;
    Write("abcdefghij");  // two full rows: the cursor wraps to the third
    Write("klmnopq");     // fills the third row and scrolls the window once
    // Column and row are packed as two decimal digits. Both count from the window's corner: screen
    // column 13, row 5 is 3, 3 here and gives 33.
    return WhereX() * 10 + WhereY();
  });
  EXPECT_EQ(code, 33);  // "pq" written on the last row, cursor at column 3
  EXPECT_EQ(Trimmed(session.Row(1)), "outside");
  // Offset 10 is column 11, so these are the window's five columns. The scroll drops "abcde"
  // instead of pushing it up into row 2, above the window.
  EXPECT_EQ(session.Row(2).substr(10, 5), "     ");
  EXPECT_EQ(session.Row(3).substr(10, 5), "fghij");
  EXPECT_EQ(session.Row(4).substr(10, 5), "klmno");
  EXPECT_EQ(session.Row(5).substr(10, 5), "pq   ");
  EXPECT_EQ(session.Row(6).substr(10, 5), "     ");
  EXPECT_EQ(session.AttrAt(11, 3), 0x1E);
  EXPECT_EQ(session.AttrAt(13, 5), 0x1E) << "the scrolled-in row is blank in TextAttr";
  EXPECT_EQ(session.AttrAt(16, 5), 0x07) << "nothing outside the window moved";
}

TEST(Console, ControlCharactersMoveTheCursorAndBelSoundsUnseen) {
  HeadlessSession session;
  session.Run(+[] {
    // CR returns to column 1, so O replaces o. LF goes down but keeps the column: "two" lands in
    // columns 2 to 4. BS moves left without erasing, so two of them take the cursor from column 5
    // to 3, where W replaces w.
    Write("one\rO\ntwo\a\b\bW");
    WriteLn();
    WriteNumber(-42);
    WriteLn(" end");
    return 0;
  });
  EXPECT_EQ(Trimmed(session.Row(1)), "One");
  EXPECT_EQ(Trimmed(session.Row(2)), " tWo");
  EXPECT_EQ(Trimmed(session.Row(3)), "-42 end");
  ASSERT_EQ(session.Tones().size(), 1u);
  EXPECT_GT(session.Tones()[0].hz, 0);
  EXPECT_GT(session.Tones()[0].milliseconds, 0);
}

TEST(Console, GlyphsShowControlBytesAsCharactersAndWrapLikeText) {
  HeadlessSession session;
  int code = session.Run(+[] {
    Window(11, 3, 15, 4);
    // The explicit length is needed because the text holds a zero byte: built from the bare
    // literal, the view would end before it, with six characters instead of eight.
    WriteGlyphs(std::string_view("a\r\n\a\b\x1b\x00z", 8));  // a row of five, then three
    return WhereX() * 10 + WhereY();
  });
  EXPECT_EQ(code, 42);
  const std::vector<uint8_t> kShown = {'a', 0x0D, 0x0A, 0x07, 0x08, 0x1B, 0x00, 'z'};
  // The index maps to the five-column window row by row: i = 7, the z, is column 13 of row 4.
  for (std::size_t i = 0; i < kShown.size(); ++i)
    EXPECT_EQ(session.CharAt(11 + static_cast<int>(i % 5), 3 + static_cast<int>(i / 5)), kShown[i])
        << i;
  EXPECT_EQ(Trimmed(session.Row(5)), "") << "nothing scrolled";
  EXPECT_TRUE(session.Tones().empty()) << "BEL is a glyph here, not a sound";
}

TEST(Console, ClearsAndInsertsAndDeletesLinesInTheWindow) {
  HeadlessSession session;
  session.Run(+[] {
    for (const char* row : {"row1", "row2", "row3", "row4"}) WriteLn(row);
    Window(1, 2, 3, 4);  // rows 2-4, columns 1-3 only
    GotoXY(1, 2);        // screen row 3
    // Only columns 1 to 3 move. Row 4 gets the "row" of row 3 and keeps its own 4, so it reads as
    // before, while row 3 is left with its 3 alone.
    InsLine();           // row3 -> 4, row4's first columns fall off the window
    GotoXY(2, 1);
    ClrEol();  // screen row 2 from column 2 to the window's edge
    return 0;
  });
  EXPECT_EQ(Trimmed(session.Row(1)), "row1");
  EXPECT_EQ(Trimmed(session.Row(2)), "r  2");
  EXPECT_EQ(Trimmed(session.Row(3)), "   3");
  EXPECT_EQ(Trimmed(session.Row(4)), "row4");

  HeadlessSession again;
  again.Run(+[] {
    for (const char* row : {"row1", "row2", "row3"}) WriteLn(row);
    GotoXY(1, 1);
    DelLine();
    // Set before ClrScr, which fills the cells it clears with the current attribute; the check of
    // the bottom right corner relies on that.
    TextAttr = 0x70;
    GotoXY(1, 3);
    ClrScr();
    Window(1, 1, 80, 2);
    return 0;
  });
  EXPECT_EQ(Trimmed(again.Row(1)), "");
  EXPECT_EQ(again.AttrAt(80, 25), 0x70);
}

TEST(Console, LineInputEchoesAndEdits) {
  struct Case {
    const char* typed;
    const char* line;
  };
  const Case kCases[] = {
      {"abc\r", "abc"},
      {"abx\bc\r", "abc"},
      {"\b\bok\r", "ok"},             // Backspace on an empty line does nothing
      {"wrong\x1bright\r", "right"},  // Esc deletes the whole line
      {"Mixed Case 1!\r", "Mixed Case 1!"},
  };
  static std::string line;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    HeadlessSession session;
    session.Type(c.typed);
    int code = session.Run(+[] {
      Write("> ");
      line = ReadLine();
      Write("|");
      return WhereY();
    });
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(code, 2) << "Enter moves to the next line";
    // The echo has to follow the edits: a character taken back must also vanish from the screen,
    // and Backspace on the empty line must leave the "> " prompt alone.
    EXPECT_EQ(Trimmed(session.Row(1)), std::string("> ") + c.line);
    EXPECT_EQ(Trimmed(session.Row(2)), "|");
  }
}

TEST(Console, LineInputIgnoresExtendedKeysAndStopsAtItsLength) {
  static std::string line;
  HeadlessSession session;
  session.Press({kScanUp, true}).Press({kScanF1}).Type("abcdef\r");
  session.Run(+[] {
    // Up and F1 add nothing to the line. After four characters e and f are neither stored nor
    // echoed, but Enter still ends the input.
    line = ReadLine(4);
    return 0;
  });
  EXPECT_EQ(line, "abcd");
  EXPECT_EQ(Trimmed(session.Row(1)), "abcd");
}

TEST(Console, ReadKeyGivesZeroThenTheExtendedCode) {
  static std::vector<int> keys;
  keys.clear();
  HeadlessSession session;
  session.Press({kScanDown, true}).Type("y").Press({kScanF1, false, kModAlt});
  session.Run(+[] {
    // Three keystrokes take five reads: two for grey Down, one for y, two for Alt+F1. The cast
    // brings each result into the range 0 to 255.
    for (int i = 0; i < 5; ++i) keys.push_back(static_cast<uint8_t>(ReadKey()));
    return 0;
  });
  EXPECT_EQ(keys, (std::vector<int>{0x00, 0x50, 'y', 0x00, 0x68}));
}

std::vector<int> exitProcsRan;
void FirstExitProc() {
  exitProcsRan.push_back(1);
}
void SecondExitProc() {
  exitProcsRan.push_back(2);
}

TEST(Console, CtrlCAtAKeyReadEchoesAndEndsWith255) {
  exitProcsRan.clear();
  static int keysRead = 0;
  keysRead = 0;
  HeadlessSession session;
  // The literal is split because a hex escape takes every hex digit after it: "\x03b" in one piece
  // would be the single character 3Bh.
  session.Type(
      "a\x03"
      "b");
  // The return type is spelled out because the endless loop has no return statement to deduce it
  // from.
  int code = session.Run(+[]() -> int {
    AddExitProc(FirstExitProc);
    AddExitProc(SecondExitProc);
    Write("Key: ");
    for (;;) {
      ReadKey();
      // Reached only when ReadKey returns: once for a, and not for the Ctrl-C, which ends the
      // program inside the call.
      ++keysRead;
    }
  });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(keysRead, 1) << "the 03h keystroke is taken back, b never read";
  EXPECT_EQ(Trimmed(session.Row(1)), "Key: ^C");
  EXPECT_EQ(exitProcsRan, (std::vector<int>{2, 1}));
}

TEST(Console, CtrlBreakReachesTheProgramsBreakHandlerAtOutput) {
  static int breaks = 0;
  breaks = 0;
  HeadlessSession session;
  session.Scan({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}).Wait(10).Type("x");
  int code = session.Run(+[] {
    SetBreakHandler(+[] { ++breaks; });
    // The x is scripted after the Ctrl-Break, so the loop outlasts the break. The handler returns,
    // so the program goes on, and the count must be one after both the polling and the Write.
    while (!KeyPressed()) {
    }
    Write("after");
    return ReadKey() == 'x' ? 9 : 0;
  });
  EXPECT_EQ(code, 9);
  EXPECT_EQ(breaks, 1);
}

// A program that binds Ctrl-C as a key switches the break test off for it; Ctrl-Break
// (Ctrl with Scroll Lock) breaks all the same.
TEST(Console, WithCtrlCNoBreakItIsReadAsAKeyAndCtrlBreakStillBreaks) {
  static int breaks = 0;
  static std::vector<int> keys;
  breaks = 0;
  keys.clear();
  HeadlessSession session;
  session.Type("\x03").Wait(10).Scan({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}).Wait(10).Type("x\x03");
  int code = session.Run(+[] {
    SetBreakHandler(+[] { ++breaks; });
    ctrlCIsBreak = false;
    keys.push_back(ReadKey());
    // The Ctrl-Break comes up during this read: the handler runs, and the read still goes on to
    // return x.
    keys.push_back(ReadKey());
    ctrlCIsBreak = true;
    // The number of polls is fixed because KeyPressed does not report a Ctrl-C that it takes as a
    // break; a loop waiting for true would miss its end.
    for (int poll = 0; poll < 8; ++poll) KeyPressed();
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(keys, (std::vector<int>{0x03, 'x'}));
  EXPECT_EQ(breaks, 2) << "the Ctrl-Break, and the Ctrl-C once it breaks again";
}

TEST(Console, KeyPressedDoesNotReportTheCtrlCThatItTookBack) {
  static int breaks = 0;
  breaks = 0;
  HeadlessSession session;
  session.Type("\x03");
  int code = session.Run(+[] {
    SetBreakHandler(+[] { ++breaks; });
    for (int poll = 0; poll < 8; ++poll) {
      // A true here would promise a keystroke that is already gone, and a ReadKey after it would
      // have to wait.
      if (KeyPressed()) return 1;
    }
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(breaks, 1);
}

}  // namespace
}  // namespace pc
