// cfgutil --print FILE as a user runs it: build/cfgutil with standard input from /dev/null
// and its output on pipes, no terminal anywhere. The report of both demo files, a
// read-only file, fields a hand-patched file holds, and every start-up refusal with the
// start-up's own message on standard error and status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cfgutil/core/cfgutil_process.h"
#include "report_fixture.h"
#include "support/temp_dir.h"
#include "tools/demo_file.h"

namespace {

using cfgtest::Result;
using cfgtest::RunCfgutil;
using reporttest::kLongArea;
using reporttest::kShortArea;

// cfgutil --print name.
Result PrintReport(const std::string& name) {
  return RunCfgutil("--print '" + name + "'");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool HasLine(const std::string& report, const std::string& line) {
  for (const std::string& l : Lines(report))
    if (l == line) return true;
  return false;
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class PrintReportTest : public reporttest::ReportTest {};

TEST_F(PrintReportTest, ReportsBothDemoFilesLineBySetting) {
  struct Case {
    cfg::AreaLayout layout;
    std::vector<std::string> lines;  // lines the report must hold
    std::size_t lineCount;
  };
  const Case cases[] = {
      {cfg::AreaLayout::LongLayout,
       {"layout = long",
        "signatureOffset = 0x1614E",
        "versionTagOffset = 0x161B2",
        "areaOffset = 0x161B7",
        "areaSize = 705",
        "videoMode = 0x00FF (the editor decides)",
        "snowCheck = 0 (no)",
        "helpPath = \"\" (current directory)",
        "pageLayers = 8 (65536 bytes)",
        "animationEntries = 16000 (128000 bytes)",
        "resetColorsAtEnd = 1 (yes)",
        "ctrlUpScan = 0x48 (72)",
        "ctrlDownScan = 0x50 (80)",
        "carried.70 = 15 00",
        "colorSet.color.00 = 0x4F (white on red; Edit Screen, A Window Border)",
        "colorSet.monochrome.26 = 0x7F (white on light grey; Edit Screen, P Ruler Color)",
        "colorSet.color.24 = 0x0C (light red on black; Directory Screen, D Directory Name)",
        "colorSet.color.27 = 0x00 (black on black; carried through)",
        "layoutMarker = 0A 21 24 25 5E 26 21 23 24 28 40",
        "command.01 = <Up> (default <Up>; Cursor Up)",
        "command.01.bytes = 02 00 48 00 00, 02 00 48",
        "command.43 = <Tab> (default <Tab>; Move to next Tab setting)",
        "command.43.bytes = 01 09 00 00 00, 01 09 00",
        "command.65 = <CtrlPrtSc> (default <CtrlPrtSc>; Toggle full screen edit)",
        "command.65.bytes = 02 00 72 00 00, 02 00 72",
        "helpPath.bytes = 00" + Repeated(" 00", 64)},
       14 + 3 + 84 + 1 + 65 * 2},
      {cfg::AreaLayout::ShortLayout,
       {"layout = short", "signatureOffset = 0x14D42", "areaOffset = 0x14DAB", "areaSize = 174",
        "colorSet.blackAndWhite.13 = 0x70 (black on light grey; Edit Screen, N Function Set "
        "Normal)"},
       14 + 3 + 84},
  };
  for (const Case& c : cases) {
    WriteFile("QUORVEL.EXE", demo::MakeEditorFile(c.layout));
    const Result result = PrintReport("quorvel");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(result.out, line)) << line;
    EXPECT_EQ(Lines(result.out).size(), c.lineCount);
    // The same file gives the same text, so that diffs show only what changed.
    EXPECT_EQ(PrintReport("QUORVEL.EXE").out, result.out);
  }
}

TEST_F(PrintReportTest, AReadOnlyFileIsReportedAndLeftAlone) {
  const std::vector<uint8_t> file = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  WriteFile("QUORVEL.EXE", file);
  ASSERT_EQ(chmod("QUORVEL.EXE", 0444), 0);
  const Result result = PrintReport("QUORVEL.EXE");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(HasLine(result.out, "layout = long"));
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), file);
}

TEST_F(PrintReportTest, HandPatchedFieldsAreShownAsTheyStand) {
  std::vector<uint8_t> file = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  uint8_t* area = file.data() + kLongArea;
  area[0] = 90;  // a help path length byte above its 64
  for (int i = 1; i <= 64; ++i) area[i] = 'A';
  area[2] = '"';
  area[3] = 0x1B;
  area[68] = 0x07;  // videoMode 0207h: not monochrome
  area[69] = 0x02;
  area[74] = 0x40;  // pageLayers 40,000 (9C40h): an unsigned count of bytes
  area[75] = 0x9C;
  area[90 + 5] = 0x8F;  // a blinking colour
  area[185] = 9;        // a KeySlot length byte above its 4: read as 4, shown as stored
  area[193] = 2;        // Cursor Down as the plain keys 9Bh and 7Fh: their glyphs, no bytes
  area[194] = 0x9B;     // that a terminal could take as a control
  area[195] = 0x7F;
  WriteFile("QUORVEL.EXE", file);
  const Result result = PrintReport("QUORVEL.EXE");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(
      HasLine(result.out, "helpPath = \"A\\\"\\x1B" + std::string(61, 'A') + "\" (length byte 90)"))
      << result.out;
  EXPECT_TRUE(HasLine(result.out, "command.02 = \u00a2\u2302 (default <Down>; Cursor Down)"))
      << result.out;
  EXPECT_TRUE(HasLine(result.out, "command.02.bytes = 02 9B 7F 00 00, 02 00 50"));
  EXPECT_TRUE(HasLine(result.out, "videoMode = 0x0207 (unknown, the editor decides)"));
  EXPECT_TRUE(HasLine(result.out, "pageLayers = 40000 (327680000 bytes)"));
  EXPECT_TRUE(HasLine(
      result.out,
      "colorSet.color.05 = 0x8F (white on black, blinking; Edit Screen, F Cursor Coordinates)"));
}

TEST_F(PrintReportTest, StartUpRefusalsGiveTheStartUpMessageAndStatusOne) {
  const std::vector<uint8_t> good = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  std::vector<uint8_t> wrongMarker = good;
  wrongMarker[kLongArea + 174 + 1] ^= 1;
  const std::vector<uint8_t> endsInArea(good.begin(), good.begin() + kLongArea + 300);
  const std::vector<uint8_t> tooShort(good.begin(), good.begin() + 0x14D42 + 50);
  std::vector<uint8_t> wrongVersion = demo::MakeEditorFile(cfg::AreaLayout::ShortLayout);
  wrongVersion[kShortArea - 5] = 3;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // written as ED.EXE; empty: no file
    const char* typed;
    const char* message;
  };
  const std::string version = "File specified is not version 3.00 of Quorvel.\n";
  const Case cases[] = {
      {"not a .EXE name", good, "ED.COM", "Must be a .EXE program file.\n"},
      {"a missing file", {}, "ED", "File not found.\n"},
      {"shorter than the first place", tooShort, "ed", version.c_str()},
      {"a version tag of length 3", wrongVersion, "ed.exe", version.c_str()},
      {"a long layout with a wrong marker", wrongMarker, "ED.EXE", version.c_str()},
      {"a file that ends inside the area", endsInArea, "ED",
       "Could not load configuration data.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("ED.EXE");
    std::filesystem::remove("ED.COM");
    if (!c.bytes.empty())
      WriteFile(std::string(c.typed).ends_with(".COM") ? "ED.COM" : "ED.EXE", c.bytes);
    const Result result = PrintReport(c.typed);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The program and the file in front, so that a loop over several files tells which.
    EXPECT_EQ(result.err, "cfgutil: " + std::string(c.typed) + ": " + c.message);
  }
  // A directory is no editor file, nor is a FIFO, which must not keep the report waiting
  // for a writer.
  std::filesystem::remove("ED.EXE");
  std::filesystem::create_directory("ED.EXE");
  const Result directory = PrintReport("ED");
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err, "cfgutil: ED: File not found.\n");
  ASSERT_EQ(mkfifo("FIFO.EXE", 0600), 0);
  const Result fifo = PrintReport("FIFO");
  EXPECT_EQ(fifo.status, 1);
  EXPECT_EQ(fifo.err, "cfgutil: FIFO: File not found.\n");
}

TEST_F(PrintReportTest, StandardInputIsReadFromAFileOrAPipe) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  const std::string report = PrintReport("QUORVEL.EXE").out;
  const Result fromFile = RunCfgutil("--print -", "<QUORVEL.EXE");
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.out, report);
  const Result piped =
      RunCfgutil("--print -", "< /dev/null; cat QUORVEL.EXE | " + std::string(QV_BUILD_DIR) +
                                  "/cfgutil --print -");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, report);
  // An endless device is read no further than the second area's end.
  const Result endless = RunCfgutil("--print -", "</dev/zero");
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err,
            "cfgutil: standard input: File specified is not version 3.00 of Quorvel.\n");
}

// A report that does not reach its reader (a full disk behind standard output) is a failure:
// git, a script or a redirection would otherwise take an empty or cut report for the file's.
TEST_F(PrintReportTest, AReportStandardOutputDoesNotTakeEndsWithStatusOne) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  WriteFile("OTHER.EXE", std::vector<uint8_t>(100, 0x4D));
  for (const char* arguments : {"--print QUORVEL.EXE", "--textconv QUORVEL.EXE",
                                "--textconv OTHER.EXE", "--help", "--version"}) {
    SCOPED_TRACE(arguments);
    const Result full = RunCfgutil(arguments, "</dev/null >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "cfgutil: standard output: No space left on device\n");
  }
}

TEST_F(PrintReportTest, TextconvShowsAnyOtherFileAsOneLineAndAHexDump) {
  WriteFile("quorvel_copy", demo::MakeEditorFile(cfg::AreaLayout::ShortLayout));
  const Result editor = RunCfgutil("--textconv quorvel_copy");
  EXPECT_EQ(editor.status, 0);  // a path as git gives it, no ".EXE" added
  EXPECT_TRUE(HasLine(editor.out, "layout = short"));

  WriteFile("other.exe", std::vector<uint8_t>{'M', 'Z', 0x00, 0x01, '~', 0x7F, 'A', 'B', 'C', 'D',
                                              'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'});
  const Result other = RunCfgutil("--textconv other.exe");
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.err, "");
  EXPECT_EQ(other.out,
            "# not a Quorvel 3.00 editor file (File specified is not version 3.00 of Quorvel.); "
            "its bytes:\n"
            "00000000: 4D 5A 00 01 7E 7F 41 42 43 44 45 46 47 48 49 4A  MZ..~.ABCDEFGHIJ\n"
            "00000010: 4B 4C                                            KL\n");
  WriteFile("empty.exe", {});
  EXPECT_EQ(RunCfgutil("--textconv empty.exe").status, 0);

  const Result missing = RunCfgutil("--textconv missing.exe");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "cfgutil: missing.exe: File not found.\n");
}

}  // namespace
