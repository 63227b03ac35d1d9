// torvane --view as a user runs it: a table of captures, each shown as the test's own
// reading of the ANSI driver draws it; the file never written; standard input; a capture
// still in caret pairs; the captures that cannot be shown, and an output that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/torvane_process.h"
#include "torvane/view/screen_reading.h"

namespace view_test {
namespace {

using namespace std::string_literals;
using torvane_test::AnsiPicture;
using torvane_test::Sauce;
using torvane_test::SauceFields;
using torvane_test::ScratchDir;

// The text with a 1Ah and a SAUCE record behind it.
std::string WithSauce(const std::string& text, SauceFields fields) {
  // The size handed to Sauce counts the text alone, without the 1Ah added here. A text with a 1Ah
  // of its own, such as "shown", 1Ah, "after", still ends at that first one when DriverScreen
  // reads it.
  return text + "\x1a" + Sauce(text.size(), fields);
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Rows "Row 01" to "Row NN", each in a colour of its own, with CR LF between them.
std::string NumberedRows(int rows) {
  // The text has to stay in step with NumberedRowTexts, which gives the same rows without their
  // colours.
  std::string text;
  for (int i = 1; i <= rows; ++i) {
    // The line end goes before each row but the first, so the text stops right behind the last
    // row's digits and a case can append sequences there.
    if (i > 1) text += "\r\n";
    // The remainder runs from 0 to 6, so the colour runs from 31 to 37: row 1 gets 32, row 6 gets
    // 37, row 7 gets 31. Black, 30, never comes up; on the black background DriverScreen would
    // read its glyphs as blanks.
    text += "\x1b[" + std::to_string(31 + i % 7) + "m" + (i < 10 ? "Row 0" : "Row ") +
            std::to_string(i);
  }
  return text;
}
std::vector<std::string> NumberedRowTexts(int rows) {
  std::vector<std::string> texts;
  // The padding must match NumberedRows: row 9 is "Row 09" and row 10 is "Row 10", so rows 1 to 99
  // are six glyphs long. The test of the 60 rows counts on that length.
  for (int i = 1; i <= rows; ++i) texts.push_back((i < 10 ? "Row 0" : "Row ") + std::to_string(i));
  return texts;
}

// One capture and what is expected of it. The width and the iCE flag must agree with the record in
// the capture, because DriverScreen takes them from here and does not read the record itself. An
// empty rows or contains leaves that check out; the comparison with DriverScreen is made for each
// case.
struct Case {
  const char* what;
  std::string capture;  // the file's bytes
  int width = 80;       // as the record says, for the driver's reading
  bool ice = false;
  std::vector<std::string> rows = {};  // the glyphs of each row shown, when checked by hand
  std::string contains = {};           // bytes the output holds, when checked
};

// Some literals are split in two because a hex escape takes in each hex digit that follows: in
// "a\x07" "b\x08" the b would otherwise become part of the first escape. The capture with a 00h in
// it carries the s suffix, since a string built from a plain literal would end at that byte.
const Case kCases[] = {
    {"the control range's glyphs",
     "\x01\x02\x03\x04\x05\x06\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1c\x1d"
     "\x1e\x1f\x7f",
     80,
     false,
     {"☺☻♥♦♣♠♂♀♫☼►◄↕‼¶§▬↨↑↓∟↔▲▼⌂"}},
    {"code page 437 above 7Fh, 00h and FFh as blanks",
     "\x80\x81\xb0\xb1\xb2\xdb\x00\xff\xc9\xcd\xbb\xe1\xfb"s,
     80,
     false,
     {"Çü░▒▓█  ╔═╗ß√"}},
    {"bell, backspace and tab act",
     "a\x07"
     "b\x08"
     "c\td",
     80,
     false,
     {"ac      d"}},
    {"nothing from the first 1Ah on",
     WithSauce("shown\x1a"
               "after",
               AnsiPicture(80)),
     80,
     false,
     {"shown"}},
    {"a record with no 1Ah before it is not shown",
     "shown" + Sauce(5, AnsiPicture(80)),
     80,
     false,
     {"shown"}},
    {"the wrap at 80 columns",
     std::string(85, 'x'),
     80,
     false,
     {std::string(80, 'x'), std::string(5, 'x')}},
    {"a full row wraps at once: a CR LF after it leaves a row empty",
     std::string(80, 'a') + "\r\nb",
     80,
     false,
     {std::string(80, 'a'), "", "b"}},
    {"160 columns as the record says",
     WithSauce(std::string(170, 'y'), AnsiPicture(160)),
     160,
     false,
     {std::string(160, 'y'), std::string(10, 'y')}},
    {"a record without a width is 80 wide",
     WithSauce(std::string(85, 'w'), {1, 1, 0, 0}),
     80,
     false,
     {std::string(80, 'w'), std::string(5, 'w')}},
    {"a width in pixels (RIPscrip) is no width",
     WithSauce(std::string(85, 'r'), {1, 3, 640, 0}),
     80,
     false,
     {std::string(80, 'r'), std::string(5, 'r')}},
    {"the wrap off writes the last column over, and on again",
     "\x1b[?7l" + std::string(85, 'z') + "\x1b[?7h" + "12",
     80,
     false,
     {std::string(79, 'z') + "1", "2"}},
    {"a tab with the wrap off ends at the last column",
     "\x1b[?7l\x1b[78Cab\tc",
     80,
     false,
     {std::string(78, ' ') + "ac"}},
    {"cursor moves",
     "\x1b[5Ca\x1b[2Bb\x1b[3Dc\x1b[Ad\x1b[0Ce",
     80,
     false,
     {"     a", "     d e", "    c b"}},
    {"moves stop at the edges",
     "\x1b[99Ax\x1b[200Cy\x1b[300Dz",
     80,
     false,
     {"x" + std::string(78, ' ') + "y", "z"}},
    {"positions from 1, on the canvas",
     "\x1b[3;5Hp\x1b[1;1fq\x1b[Hr\x1b[2;99Hs",
     80,
     false,
     {"r", std::string(79, ' ') + "s", "    p"}},
    {"save and restore", "ab\x1b[s\x1b[3;10Hfar\x1b[ucd", 80, false, {"abcd", "", "         far"}},
    {"a restore without a save goes to the top left", "xyz\x1b[uA", 80, false, {"Ayz"}},
    {"erase line in the current colour: its cells written as spaces",
     "abcdef\x1b[3D\x1b[44m\x1b[K",
     80,
     false,
     {"abc" + std::string(77, ' ')}},
    {"erase display clears the canvas and goes home",
     "one\r\ntwo\r\nthree\x1b[2Jtop",
     80,
     false,
     {"top"}},
    {"erase display with any parameter clears it all",
     "abc\r\ndef\x1b[1;2H\x1b[0Jx",
     80,
     false,
     {"x"}},
    {"erase display in a colour colours the screen's 25 rows",
     "\x1b[41m\x1b[2J\x1b[0mhi",
     80,
     false,
     {},
     "\x1b[0;37;40mhi\x1b[41m "},
    {"colours and intensity",
     "\x1b[1;31mR\x1b[0;32;44mG\x1b[1mB\x1b[0;36;43mC",
     80,
     false,
     {"RGBC"},
     "\x1b[0;91;40mR\x1b[32;44mG\x1b[92mB\x1b[36;43mC\x1b[0m\n"},
    // Intensity stays: 8 with it is dark grey on black.
    {"4, 7 and 8: blue, black on grey and black on black, as the driver sets them",
     "\x1b[1;33;41m\x1b[4mu\x1b[7mv\x1b[8mw\x1b[0;8mh",
     80,
     false,
     {"uvw"}},
    {"blink without iCE is SGR 5", "\x1b[5;33;41mB", 80, false, {"B"}, "\x1b[0;5;33;41mB"},
    {"with iCE bit 7 is a bright background",
     WithSauce("\x1b[5;33;41mB\x1b[0;5mb", AnsiPicture(80, true)),
     80,
     true,
     {"Bb"},
     "\x1b[0;33;101mB\x1b[37;100mb"},
    {"an unknown command's letter is written, an escape without [ dropped",
     "\x1b[5Xa\x1bQb",
     80,
     false,
     {"XaQb"}},
    {"a control byte ends a sequence and acts, an escape shows",
     "ab\x1b[3\r\nc\x1b[\x1b[1mx",
     80,
     false,
     {"ab", "c←[1mx"}},
    {"key assignments and reports show nothing",
     "\x1b[0;59;\"dir\";13p\x1b[6nok",
     80,
     false,
     {"ok"}},
    {"a 25-row capture", NumberedRows(25), 80, false, NumberedRowTexts(25)},
    {"a 60-row capture grows downward, and its row 1 stays row 1",
     NumberedRows(60) + "\x1b[H\x1b[70Ctop", 80, false,
     [] {
       // The home sequence and the move by 70 put "top" at column 70, counted from 0. "Row 01"
       // fills columns 0 to 5, so 64 blanks, columns 6 to 69, lie between; they are cells nobody
       // wrote, which read back as spaces.
       std::vector<std::string> rows = NumberedRowTexts(60);
       rows[0] += std::string(64, ' ') + "top";
       return rows;
     }()},
};

// Up to three checks are made on each capture: the cells against DriverScreen, the glyphs against
// rows written by hand, and a piece of the raw output. The rows by hand do not depend on
// DriverScreen, so they also catch a mistake that it and the viewer have in common.
TEST(View, CapturesAreShownAsTheDriverDrawsThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("cap.ans", c.capture);
    const Viewed viewed = View(dir, {"cap.ans"});
    EXPECT_EQ(viewed.status, 0);
    EXPECT_EQ(viewed.errors, "");
    std::string fault;
    const Screen shown = OutputScreen(viewed.out, &fault);
    EXPECT_EQ(fault, "");
    // DriverScreen stops only at a 1Ah, so a record without one before it would be drawn as text;
    // it is cut off here. Without a record, find gives npos and substr keeps the whole capture.
    const std::string text = c.capture.substr(0, c.capture.find("SAUCE00"));
    EXPECT_TRUE(shown == DriverScreen(text, c.width, c.ice)) << viewed.out;
    if (!c.rows.empty()) {
      // RowText gives glyphs only, so colours are left to the comparison above. Comparing the
      // whole lists also catches a row too many or too few.
      std::vector<std::string> texts;
      for (const auto& row : shown) texts.push_back(RowText(row));
      EXPECT_EQ(texts, c.rows);
    }
    // OutputScreen turns different spellings of a colour into the same cell, so only the raw bytes
    // tell which SGR parameters were written. In "\x1b[0;91;40mR\x1b[32;44mG\x1b[92mB" the B
    // repeats only the foreground, as its background has not changed.
    if (!c.contains.empty()) {
      EXPECT_NE(viewed.out.find(c.contains), std::string::npos) << viewed.out;
    }
  }
}

TEST(View, TheFileIsNeverWritten) {
  ScratchDir dir;
  const std::string capture = WithSauce("\x1b[1mart\x1b[0m\r\n", AnsiPicture(80));
  dir.Write("art.ans", capture);
  // Without write permission, an ordinary user's attempt to open the file for writing would fail
  // and show up in the status or the output.
  ASSERT_EQ(chmod(dir.PathOf("art.ans").c_str(), 0444), 0);
  struct stat before {};
  ASSERT_EQ(stat(dir.PathOf("art.ans").c_str(), &before), 0);
  // The file is named twice, so the second picture also shows that the first viewing left it
  // readable and unchanged.
  const Viewed viewed = View(dir, {"art.ans", "art.ans"});
  EXPECT_EQ(viewed.status, 0);
  // Intensity on the default grey 7 gives colour 15, which is SGR 97. The CR LF at the end of the
  // text adds no empty row.
  EXPECT_EQ(viewed.out, "\x1b[0;97;40mart\x1b[0m\n\x1b[0;97;40mart\x1b[0m\n");
  struct stat after {};
  ASSERT_EQ(stat(dir.PathOf("art.ans").c_str(), &after), 0);
  EXPECT_EQ(dir.Read("art.ans"), capture);
  // The nanoseconds are compared as well as the seconds, so that a rewrite with the same bytes
  // within one second is still noticed.
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  // A temporary or backup file left beside the capture would appear in this list.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"art.ans"});
}

TEST(View, DashIsStandardInput) {
  ScratchDir dir;
  dir.Write("b.ans", "file");
  const Viewed viewed =
      View(dir, {"-", "b.ans"}, {}, WithSauce(std::string(100, 's'), AnsiPicture(100)));
  // The 100 glyphs come out as one row, so the width was taken from the record that came through
  // standard input; at 80 columns there would be two rows. The file named after the dash follows
  // in its place.
  EXPECT_EQ(viewed.status, 0);
  EXPECT_EQ(viewed.errors, "");
  EXPECT_EQ(viewed.out,
            "\x1b[0;37;40m" + std::string(100, 's') + "\x1b[0m\n\x1b[0;37;40mfile\x1b[0m\n");
}

TEST(View, ACaptureStillInCaretPairsIsShownAsItStandsWithAHint) {
  ScratchDir dir;
  dir.Write("cap.txt", torvane_test::kCapture);
  const Viewed file = View(dir, {"cap.txt"});
  EXPECT_EQ(file.status, 0);
  // The pairs are printed as plain text in the default colours. The hint goes to standard error
  // alone, and the status stays 0.
  EXPECT_EQ(file.out, "\x1b[0;37;40m^[[0;1;33mHi^[[0m\x1b[0m\n");
  EXPECT_EQ(file.errors,
            "torvane: cap.txt: the escape bytes are still caret pairs (^[), shown as they "
            "stand; torvane cap.txt converts the file\n");
  // Standard input has no name to put into the command, so this hint says FILE where the other
  // names cap.txt.
  const Viewed piped = View(dir, {"-"}, {}, torvane_test::kCapture);
  EXPECT_EQ(piped.out, file.out);
  EXPECT_EQ(piped.errors,
            "torvane: standard input: the escape bytes are still caret pairs (^[), shown as "
            "they stand; torvane FILE converts the file\n");
  // Converted, it shows its colours and says nothing.
  const Viewed converted = View(dir, {"-"}, {}, torvane_test::kConverted);
  // Yellow 33 is the PC's colour 6; intensity makes it 14, which is written as SGR 93.
  EXPECT_EQ(converted.out, "\x1b[0;93;40mHi\x1b[0m\n");
  EXPECT_EQ(converted.errors, "");
  // The hint only names the command that converts; viewing has left the caret pairs in the file.
  EXPECT_EQ(dir.Read("cap.txt"), torvane_test::kCapture);
}

// The hint's command line works as typed: a name the shell would split or expand is
// quoted, and one that would be taken for an option is given as ./NAME.
TEST(View, TheHintNamesTheFileAsTheShellTakesIt) {
  // A quote inside a quoted name is written by closing the quotes, adding an escaped quote and
  // opening them again: it's becomes 'it'\''s. The ./ goes inside the quotes when a name needs
  // both.
  const struct {
    std::string name;
    const char* command;
  } cases[] = {
      {"cap.txt", "torvane cap.txt"},
      {"my cap.txt", "torvane 'my cap.txt'"},
      {"it's $HOME*.txt", "torvane 'it'\\''s $HOME*.txt'"},
      {"-cap.txt", "torvane ./-cap.txt"},
      {"-a b.txt", "torvane './-a b.txt'"},
      {"c:cap.txt", "torvane ./c:cap.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write(c.name, torvane_test::kCapture);
    // The -- makes the names that begin with a dash arguments instead of options.
    const Viewed viewed = View(dir, {"--", c.name});
    EXPECT_EQ(viewed.status, 0);
    // The message begins with the name as it stands; quotes and ./ appear only in the command.
    EXPECT_EQ(viewed.errors, "torvane: " + c.name +
                                 ": the escape bytes are still caret pairs (^[), shown as they "
                                 "stand; " +
                                 c.command + " converts the file\n");
  }
}

TEST(View, WhatCannotBeShownIsNamedAndSkipped) {
  ScratchDir dir;
  dir.Write("good.ans", "good");
  ASSERT_EQ(mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  // This is 16,777,217 bytes, one more than the limit, so it tests the edge itself.
  dir.Write("large.ans", std::string((16u << 20) + 1, 'a'));
  // Further down than the canvas holds: 16 Mi cells are 209,715 rows of 80.
  dir.Write("deep.ans", "top" + Repeat("\x1b[65535B", 4) + "lost");
  // Four moves of 65,535 rows reach row 262,140, past the 209,715 that fit; three would reach only
  // 196,605. The good capture comes again at the end to show that the faults before it do not stop
  // the run.
  const Viewed viewed =
      View(dir, {"nope.ans", "good.ans", "folder", "large.ans", "deep.ans", "good.ans"});
  // The status is the one of nope.ans, the first name at fault; the folder's 75 after it does not
  // replace it.
  EXPECT_EQ(viewed.status, 53);
  // The deep capture still shows the row above the cut, while "lost" does not appear.
  EXPECT_EQ(viewed.out, Repeat("\x1b[0;37;40mgood\x1b[0m\n", 1) + "\x1b[0;37;40mtop\x1b[0m\n" +
                            "\x1b[0;37;40mgood\x1b[0m\n");
  EXPECT_EQ(
      viewed.errors,
      "torvane: nope.ans: file not found (error 53)\n"
      "torvane: folder: access refused (error 75)\n"
      "torvane: large.ans: too large to view (more than 16 MiB)\n"
      "torvane: deep.ans: cut to fit: at most 209715 rows of 80 columns, 16 Mi cells in all\n");
}

TEST(View, ABreakWhileStandardInputIsReadEndsIt) {
  ScratchDir dir;
  torvane_test::TorvaneProcess child(dir.path(), {"--view", "-"}, torvane_test::ErrorsApart());
  child.Send("\x1b[1mpart of a picture");
  // The signal must find the child with this input already read; sent earlier, it could end the
  // program before the read that the test is about.
  ASSERT_TRUE(child.WaitUntilInputTaken());
  kill(child.pid(), SIGINT);
  EXPECT_EQ(child.Finish(), 255);
  // The part of the picture already taken in is not shown.
  EXPECT_EQ(child.output(), "");
  EXPECT_EQ(child.errors(), "");
}

// Standard input that is itself at fault is said to be so, as the filter says it.
TEST(View, AClosedOrFolderStandardInputIsNamedForWhatItIs) {
  // The shell's redirections set up descriptor 0: <&- closes it, < sub opens a folder on it, and
  // 0> opens a file on it for writing only.
  const struct {
    const char* run;
    int status;
    const char* message;
  } cases[] = {
      {"torvane --view - <&- 2> errors.txt", 51, "standard input is closed (error 51)"},
      {"torvane --view - < sub 2> errors.txt", 75, "standard input is a folder (error 75)"},
      {"torvane --view - 0> a.ans 2> errors.txt", 51,
       "standard input is open for writing only (error 51)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    ScratchDir dir;
    dir.Write("a.ans", "a");
    ASSERT_EQ(mkdir(dir.PathOf("sub").c_str(), 0755), 0);
    // The cd comes first because sub, a.ans and errors.txt are relative names that belong in the
    // scratch folder.
    const std::string line = "cd " + dir.path() + " && " + QV_BUILD_DIR + "/" + c.run;
    const int status = std::system(line.c_str());
    // std::system returns a wait status, so the exit code can be taken out only once the shell is
    // known to have exited normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(dir.Read("errors.txt"), std::string("torvane: ") + c.message + "\n");
  }
}

// The system call the process waits in, by its number (/proc's first field), or -1.
long WaitingIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  in >> call;
  return call;
}

// Whether the process has the file open.
bool HasOpen(pid_t pid, const std::string& path) {
  std::error_code error;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  // With the error code given, a folder that cannot be opened, as when the process is gone, yields
  // no entries and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    // Each entry is a link to what the descriptor has open. The comparison is by exact text, so
    // path must be absolute and free of symbolic links.
    if (std::filesystem::read_symlink(entry.path(), error) == path) return true;
  }
  return false;
}

// A named FIFO waits for a writer, and then for its bytes: Ctrl-C ends either wait.
TEST(View, ABreakWhileANamedFifoIsWaitedForEndsIt) {
  const struct {
    const char* what;
    bool writer;
    long call;  // where the wait is
  } cases[] = {
      {"no writer yet", false, SYS_openat},
      {"a writer that sends nothing", true, SYS_read},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.PathOf("pipe.ans").c_str(), 0600), 0);
    // Read and write at once, so that the open never waits for a reader.
    const int writer = c.writer ? open(dir.PathOf("pipe.ans").c_str(), O_RDWR | O_CLOEXEC) : -1;
    // Where there is a writer it is open before the child starts, so the child's own open returns
    // at once and the wait moves on to the read. Close-on-exec keeps that descriptor out of the
    // child, where HasOpen would take it for the child's own.
    torvane_test::TorvaneProcess child(dir.path(), {"--view", "pipe.ans"},
                                       torvane_test::ErrorsApart());
    // The exe link names torvane only after the exec; until then the child is still a copy of the
    // test program. With a writer the FIFO must also be among its open files, as a program reads
    // other files while it starts.
    const auto waiting = [&] {
      std::error_code error;
      const std::string exe = "/proc/" + std::to_string(child.pid()) + "/exe";
      return std::filesystem::read_symlink(exe, error).filename() == "torvane" &&
             WaitingIn(child.pid()) == c.call &&
             (!c.writer || HasOpen(child.pid(), dir.PathOf("pipe.ans")));
    };
    // Polls about once a millisecond, for two seconds or a little more, and stops as soon as the
    // child waits where the case wants it.
    for (int i = 0; i < 2000 && !waiting(); ++i) usleep(1000);
    ASSERT_TRUE(waiting());
    kill(child.pid(), SIGINT);
    EXPECT_EQ(child.Finish(), 255);
    // The writer stays open until the child has ended. Closed before the signal, it would give the
    // read an end of file, and the child would finish without a break.
    if (writer >= 0) close(writer);
    EXPECT_EQ(child.output(), "");
    EXPECT_EQ(child.errors(), "");
  }
}

// Each write to /dev/full fails as on a full disk. Two captures are named but one message is
// expected, so the run must end at the failure instead of reporting it for each file.
TEST(View, AFailedWriteEndsTheRunWithItsCode) {
  ScratchDir dir;
  dir.Write("a.ans", "a");
  dir.Write("b.ans", "b");
  const std::string line = "cd " + dir.path() + " && " + QV_BUILD_DIR +
                           "/torvane --view a.ans b.ans > /dev/full 2> errors.txt";
  const int status = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 61);
  EXPECT_EQ(dir.Read("errors.txt"), "torvane: standard output: disk full (error 61)\n");
}

}  // namespace
}  // namespace view_test
