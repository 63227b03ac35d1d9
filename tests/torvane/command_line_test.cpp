// The command lines of both programs and how they end: one table of exit statuses over
// build/torvane and build/cfgutil, --help and --version, and cfgutil's usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/torvane_process.h"

namespace {

using torvane_test::ChildOptions;
using torvane_test::ScratchDir;
using torvane_test::TorvaneProcess;

// The files of a scratch directory for one row.
// kJoinedToo: cap.ans, x and "cap.ans x"; kJoinedEmpty: cap.ans and "cap.ans x", empty.
enum class Files {
  kNone,
  kCapture,
  kDashName,
  kTooLarge,
  kEmpty,
  kJoinedToo,
  kJoinedEmpty,
  kEditor,
  kNotEditor,
  kDosMachine,  // DOSBox 0.74's file in the home: C: a folder, D: a CD-ROM, the files on them
};

// The DOS machine's configuration: C: relative to the folder the emulator starts in, D:
// a CD-ROM; and another file that mounts C: elsewhere.
const char kDosMachineConf[] =
    "[sdl]\nfullscreen=false\n[autoexec]\n# mount lines\nmount c dos\nmount d \"c d\" -t cdrom\n";
const char kOtherConf[] = "[autoexec]\nmount c elsewhere\n";

// Names the host hands over as they are: a folder and a file with "é", "ü" and a CJK letter
// (UTF-8), control bytes, bytes that are no UTF-8, and a path longer than 255 bytes.
const std::string kFolder = "T\xC3\xA9l\xC3\xA9 \xC3\xBC\xE6\x97\xA5";  // "Télé ü日"
const std::string kCaptureName = kFolder + "/caf\xC3\xA9 \xC3\xBC\xE6\x97\xA5.ans";
const std::string kEditorName = kFolder +
                                "/\xC3\x9C"
                                "ber\xE6\x97\xA5.exe";  // "Über日.exe"
const std::string kControlName = "c\x01\t\x1b[2J\a.exe";
const std::string kNoUtf8Name = "\xFF\xFE.exe";
const std::string kDeep = [] {
  std::string path;
  for (char c = 'a'; c <= 'e'; ++c) path += std::string(58, c) + "/";
  return path;  // 295 bytes
}();

// Writes the row's file at place, its folders made first; the usual name without one.
void Prepare(const ScratchDir& dir, Files files, const std::string& place) {
  const auto at = [&](const char* usual) {
    if (place.empty()) return std::string(usual);
    std::filesystem::create_directories(std::filesystem::path(dir.PathOf(place)).parent_path());
    return place;
  };
  switch (files) {
    case Files::kNone:
      break;
    case Files::kCapture:
      dir.Write(at("cap.ans"), torvane_test::kCapture);
      break;
    case Files::kDashName:
      dir.Write("-x.ans", torvane_test::kCapture);
      break;
    case Files::kTooLarge:
      dir.Write("cap.ans", std::string(32767, 'a'));
      break;
    case Files::kEmpty:
      dir.Write("cap.ans", "");
      break;
    case Files::kJoinedToo:
      for (const char* name : {"cap.ans", "x", "cap.ans x"})
        dir.Write(name, torvane_test::kCapture);
      break;
    case Files::kJoinedEmpty:
      dir.Write("cap.ans", torvane_test::kCapture);
      dir.Write("cap.ans x", "");
      break;
    case Files::kEditor: {
      const std::string make = std::string(QV_BUILD_DIR) + "/make_demo_exe --long " +
                               dir.PathOf("QUORVEL.EXE") + " >/dev/null";
      ASSERT_EQ(std::system(make.c_str()), 0);
      // Moved to a name of any bytes without the shell's quoting in the way.
      const std::string name = at("QUORVEL.EXE");
      if (name != "QUORVEL.EXE")
        std::filesystem::rename(dir.PathOf("QUORVEL.EXE"), dir.PathOf(name));
      break;
    }
    case Files::kNotEditor:
      dir.Write("QUORVEL.EXE", "MZ" + std::string(100000, 'x'));
      break;
    case Files::kDosMachine:
      Prepare(dir, Files::kEditor, "dos/Qv/quorvel.exe");
      Prepare(dir, Files::kEditor, "c d/SETUP.EXE");
      Prepare(dir, Files::kCapture, "dos/ART/cap.ans");
      Prepare(dir, Files::kCapture, "c d/CAP.ANS");
      std::filesystem::create_directories(dir.PathOf(".dosbox"));
      std::filesystem::create_directories(dir.PathOf("elsewhere"));
      dir.Write(".dosbox/dosbox-0.74-3.conf", kDosMachineConf);
      dir.Write("other.conf", kOtherConf);
      break;
  }
}

const char kCaptureText[] = "^[[0m";

struct Case {
  const char* what;
  const char* program;
  std::vector<std::string> arguments;
  bool terminal;
  Files files;
  const char* typed;
  int status;
  std::string place = {};  // where the file lies, when not at its usual name
};

const Case kCases[] = {
    // torvane
    {"converted", "torvane", {"cap.ans"}, false, Files::kCapture, "", 0},
    {"general failure: its code", "torvane", {"nodir/cap.ans"}, false, Files::kNone, "", 76},
    {"too large", "torvane", {"cap.ans"}, false, Files::kTooLarge, "", 1},
    {"0 bytes", "torvane", {}, false, Files::kEmpty, "cap.ans\n", 1},
    {"input ends at the prompt", "torvane", {}, false, Files::kNone, "", 1},
    {"input ends after a missing name", "torvane", {"nope.ans"}, false, Files::kNone, "", 1},
    {"Ctrl-C at the prompt", "torvane", {}, false, Files::kCapture, "\x03\n", 255},
    {"Ctrl-C on a terminal", "torvane", {}, true, Files::kCapture, "cap.ans\x03\r", 255},
    {"--help", "torvane", {"--help"}, false, Files::kNone, "", 0},
    {"-h", "torvane", {"-h"}, false, Files::kNone, "", 0},
    {"--version", "torvane", {"--version"}, false, Files::kNone, "", 0},
    {"--vers, a beginning of --version", "torvane", {"--vers"}, false, Files::kNone, "", 0},
    {"--he, a beginning of --help", "torvane", {"--he"}, false, Files::kNone, "", 0},
    {"an option after a name", "torvane", {"cap.ans", "--help"}, false, Files::kCapture, "", 2},
    {"several names, one missing",
     "torvane",
     {"cap.ans", "nope.ans"},
     false,
     Files::kCapture,
     "",
     53},
    {"several names, one too large", "torvane", {"cap.ans", "x"}, false, Files::kTooLarge, "", 1},
    {"the filter", "torvane", {"-"}, false, Files::kNone, kCaptureText, 0},
    {"the filter on an empty input", "torvane", {"-"}, false, Files::kNone, "", 0},
    {"-- ends the options", "torvane", {"--", "-x.ans"}, false, Files::kDashName, "", 0},
    {"-- alone: the prompt", "torvane", {"--"}, false, Files::kNone, "", 1},
    {"several names, each a file, the joined name too",
     "torvane",
     {"cap.ans", "x"},
     false,
     Files::kJoinedToo,
     "",
     0},
    {"several names, one missing, the joined name an empty file",
     "torvane",
     {"cap.ans", "x"},
     false,
     Files::kJoinedEmpty,
     "",
     1},
    {"an unknown option", "torvane", {"-x.ans"}, false, Files::kDashName, "", 2},
    {"--help with a name", "torvane", {"--help", "cap.ans"}, false, Files::kCapture, "", 2},
    {"the filter with a name", "torvane", {"-", "cap.ans"}, false, Files::kCapture, "", 2},
    {"--view", "torvane", {"--view", "cap.ans"}, false, Files::kCapture, "", 0},
    {"--view of standard input and a file", "torvane", {"--view", "-", "cap.ans"}, false,
     Files::kCapture, kCaptureText, 0},
    {"--view of a missing file", "torvane", {"--view", "nope.ans"}, false, Files::kNone, "", 53},
    {"--view without a name", "torvane", {"--view"}, false, Files::kNone, "", 2},
    {"a name with \u00e9, \u00fc and a CJK letter",
     "torvane",
     {kCaptureName},
     false,
     Files::kCapture,
     "",
     0,
     kCaptureName},
    {"a name with control bytes",
     "torvane",
     {kControlName},
     false,
     Files::kCapture,
     "",
     0,
     kControlName},
    {"a name that is no UTF-8",
     "torvane",
     {kNoUtf8Name},
     false,
     Files::kCapture,
     "",
     0,
     kNoUtf8Name},
    {"a path longer than 255 bytes",
     "torvane",
     {kDeep + "cap.ans"},
     false,
     Files::kCapture,
     "",
     0,
     kDeep + "cap.ans"},
    // torvane on the DOS machine's drives
    {"a drive letter", "torvane", {"C:\\ART\\CAP.ANS"}, false, Files::kDosMachine, "", 0},
    {"a drive letter, several names",
     "torvane",
     {"c:art\\cap.ans", "C:\\ART\\CAP.ANS"},
     false,
     Files::kDosMachine,
     "",
     0},
    {"a drive that is not mounted", "torvane", {"E:\\CAP.ANS"}, false, Files::kDosMachine, "", 1},
    {"a CD-ROM drive", "torvane", {"D:\\CAP.ANS"}, false, Files::kDosMachine, "", 1},
    {"no DOS machine", "torvane", {"C:\\ART\\CAP.ANS"}, false, Files::kCapture, "", 1},
    {"a drive not mounted, typed", "torvane", {}, false, Files::kDosMachine, "E:\\CAP.ANS\n", 1},
    {"a drive letter, typed", "torvane", {}, false, Files::kDosMachine, "C:\\ART\\CAP.ANS\n", 0},
    {"--which", "torvane", {"--which", "C:\\ART\\CAP.ANS"}, false, Files::kDosMachine, "", 0},
    {"--which of a file that is not there",
     "torvane",
     {"--which", "C:\\NONE.ANS"},
     false,
     Files::kDosMachine,
     "",
     1},
    {"--dosbox-conf in place of the user's file: path not found",
     "torvane",
     {"--dosbox-conf", "other.conf", "C:\\ART\\CAP.ANS"},
     false,
     Files::kDosMachine,
     "",
     76},
    {"--dosbox-conf that is not there",
     "torvane",
     {"--dosbox-conf", "none.conf", "cap.ans"},
     false,
     Files::kCapture,
     "",
     0},
    {"--which with a name", "torvane", {"--which", "a", "b"}, false, Files::kNone, "", 2},
    {"--dosbox-conf without its file", "torvane", {"--dosbox-conf"}, false, Files::kNone, "", 2},
    // cfgutil on the DOS machine's drives
    {"a drive letter", "cfgutil", {"C:\\QV\\QUORVEL"}, true, Files::kDosMachine, "q", 0},
    {"a drive letter at the prompt",
     "cfgutil",
     {},
     true,
     Files::kDosMachine,
     "C:\\QV\\QUORVEL\rq",
     0},
    {"a drive not mounted at the prompt", "cfgutil", {}, true, Files::kDosMachine, "E:\\Q\r", 1},
    {"--print with a drive letter",
     "cfgutil",
     {"--print", "c:qv\\quorvel"},
     false,
     Files::kDosMachine,
     "",
     0},
    {"--print on a CD-ROM", "cfgutil", {"--print", "D:\\SETUP"}, false, Files::kDosMachine, "", 0},
    {"--set on a CD-ROM",
     "cfgutil",
     {"--set", "pageLayers=2", "D:\\SETUP"},
     false,
     Files::kDosMachine,
     "",
     1},
    {"--set with a drive letter",
     "cfgutil",
     {"--set", "pageLayers=2", "C:\\QV\\QUORVEL"},
     false,
     Files::kDosMachine,
     "",
     0},
    {"--apply with a drive letter",
     "cfgutil",
     {"--apply", "-", "C:\\QV\\QUORVEL"},
     false,
     Files::kDosMachine,
     "",
     0},
    {"--print, drive not mounted",
     "cfgutil",
     {"--print", "E:\\QUORVEL"},
     false,
     Files::kDosMachine,
     "",
     1},
    {"--print, no DOS machine",
     "cfgutil",
     {"--print", "C:\\QUORVEL"},
     false,
     Files::kEditor,
     "",
     1},
    {"--print, --dosbox-conf",
     "cfgutil",
     {"--dosbox-conf", "other.conf", "--print", "C:\\QV\\QUORVEL"},
     false,
     Files::kDosMachine,
     "",
     1},
    {"--textconv takes Linux paths",
     "cfgutil",
     {"--textconv", "C:\\QV\\QUORVEL.EXE"},
     false,
     Files::kDosMachine,
     "",
     1},
    {"--which", "cfgutil", {"--which", "C:\\QV\\QUORVEL"}, false, Files::kDosMachine, "", 0},
    {"--which, drive not mounted",
     "cfgutil",
     {"--which", "E:\\QUORVEL"},
     false,
     Files::kDosMachine,
     "",
     1},
    {"--which with a file name", "cfgutil", {"--which", "A", "B"}, false, Files::kNone, "", 2},
    {"--dosbox-conf without its file", "cfgutil", {"--dosbox-conf"}, false, Files::kNone, "", 2},
    // cfgutil
    {"Quit without changes", "cfgutil", {}, true, Files::kEditor, "\rq", 0},
    {"not a .EXE name", "cfgutil", {"ed.com"}, true, Files::kNone, "", 1},
    {"file not found", "cfgutil", {"nope"}, true, Files::kNone, "", 1},
    {"not this editor's version", "cfgutil", {}, true, Files::kNotEditor, "\r", 1},
    {"Ctrl-C at the prompt", "cfgutil", {}, true, Files::kEditor, "\x03", 255},
    {"no terminal", "cfgutil", {}, false, Files::kEditor, "\r", 1},
    {"--help", "cfgutil", {"--help"}, false, Files::kNone, "", 0},
    {"--version", "cfgutil", {"--version"}, false, Files::kNone, "", 0},
    {"an unknown option", "cfgutil", {"-x"}, false, Files::kNone, "", 2},
    {"two names", "cfgutil", {"a", "b"}, false, Files::kNone, "", 2},
    {"-h is --help", "cfgutil", {"-h"}, false, Files::kNone, "", 0},
    {"-- ends the options", "cfgutil", {"--", "-x.EXE"}, true, Files::kNone, "", 1},
    {"-- before the editor file", "cfgutil", {"--", "QUORVEL.EXE"}, true, Files::kEditor, "q", 0},
    {"--print - reads standard input", "cfgutil", {"--print", "-"}, false, Files::kNone, "", 1},
    {"--textconv of a file that is no editor file",
     "cfgutil",
     {"--textconv", "QUORVEL.EXE"},
     false,
     Files::kNotEditor,
     "",
     0},
    {"--set=NAME=VALUE done",
     "cfgutil",
     {"--set=pageLayers=2", "QUORVEL.EXE"},
     false,
     Files::kEditor,
     "",
     0},
    {"--pri, a beginning of --print",
     "cfgutil",
     {"--pri", "QUORVEL.EXE"},
     false,
     Files::kEditor,
     "",
     0},
    {"--set after the name",
     "cfgutil",
     {"QUORVEL.EXE", "--set", "pageLayers=2"},
     false,
     Files::kEditor,
     "",
     2},
    {"--set done",
     "cfgutil",
     {"--set", "pageLayers=2", "QUORVEL.EXE"},
     false,
     Files::kEditor,
     "",
     0},
    {"--set refused",
     "cfgutil",
     {"--set", "pageLayers=9", "QUORVEL.EXE"},
     false,
     Files::kEditor,
     "",
     1},
    {"--apply of an empty report",
     "cfgutil",
     {"--apply", "-", "QUORVEL.EXE"},
     false,
     Files::kEditor,
     "",
     0},
    {"--set without a file", "cfgutil", {"--set", "pageLayers=2"}, false, Files::kNone, "", 2},
    {"a name with \u00e9, \u00fc and a CJK letter",
     "cfgutil",
     {kEditorName},
     true,
     Files::kEditor,
     "q",
     0,
     kEditorName},
    {"--print of a name with \u00e9, \u00fc and a CJK letter",
     "cfgutil",
     {"--print", kEditorName},
     false,
     Files::kEditor,
     "",
     0,
     kEditorName},
    {"a name with control bytes",
     "cfgutil",
     {kControlName},
     true,
     Files::kEditor,
     "q",
     0,
     kControlName},
    {"a CR in the name is no Enter",
     "cfgutil",
     {"LONG.EXE\rQY"},
     true,
     Files::kEditor,
     "",
     1,
     "LONG.EXE"},
    {"a name that is no UTF-8",
     "cfgutil",
     {kNoUtf8Name},
     true,
     Files::kEditor,
     "q",
     0,
     kNoUtf8Name},
    {"a path longer than 255 bytes",
     "cfgutil",
     {kDeep + "ed"},
     true,
     Files::kEditor,
     "q",
     0,
     kDeep + "ED.EXE"},
    {"--print of a path longer than 255 bytes",
     "cfgutil",
     {"--print", kDeep + "ed"},
     false,
     Files::kEditor,
     "",
     0,
     kDeep + "ED.EXE"},
};

TEST(CommandLine, ExitStatusesTellHowEachProgramEnded) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.what);
    ScratchDir dir;
    Prepare(dir, c.files, c.place);
    ChildOptions options;
    options.program = c.program;
    options.pseudoTerminal = c.terminal;
    TorvaneProcess child(dir.path(), c.arguments, options);
    // cfgutil asks the terminal what it is as it starts; answered as a VT220-class terminal
    // answers, its end need not wait for the answer.
    const bool cfgutilOnTerminal = c.terminal && std::string(c.program) == "cfgutil";
    if (cfgutilOnTerminal && child.WaitFor("\x1b[c")) child.Send("\x1b[?62;22c");
    // On a terminal the keys come once the program waits for them: at the prompt, or in
    // cfgutil's main menu when the file was named.
    if (c.terminal && *c.typed != '\0') {
      child.WaitFor(std::string(c.program) == "torvane" ? "convert: "
                    : c.arguments.empty()               ? "QUORVEL"
                                                        : "uit/Save");  // behind its hot letter
    }
    child.Send(c.typed);
    EXPECT_EQ(child.Finish(), c.status) << child.output();
  }
}

// A drive letter goes through the DOS machine's configuration: what keeps a name from a
// file there names the drive and the configuration (and its line), and nothing is written.
TEST(CommandLine, DriveLettersNameTheDriveAndTheConfigurationLine) {
  struct Row {
    const char* program;
    std::vector<std::string> arguments;
    int status;
    std::string output;  // standard output, "DIR" standing for the scratch directory
    std::string errors;
  };
  const std::string conf = "~/.dosbox/dosbox-0.74-3.conf";
  const std::string cdLine = conf + ", line 6: mount d \"c d\" -t cdrom";
  const Row rows[] = {
      {"cfgutil",
       {"--print", "E:\\QV\\QUORVEL.EXE"},
       1,
       "",
       "cfgutil: E:\\QV\\QUORVEL.EXE: drive E: is not mounted in " + conf + "\n"},
      {"cfgutil",
       {"--set", "pageLayers=2", "D:\\SETUP"},
       1,
       "",
       "cfgutil: D:\\SETUP: cannot be written: drive D: is a CD-ROM (" + cdLine +
           "); nothing was written\n"},
      {"cfgutil",
       {"--which", "c:qv\\quorvel"},
       0,
       "DIR/dos/Qv/quorvel.exe\nfrom " + conf + ", line 5: mount c dos\n",
       ""},
      {"cfgutil",
       {"--which", "D:\\SETUP"},
       0,
       "DIR/c d/SETUP.EXE\nfrom " + cdLine + "\nread-only: drive D: is a CD-ROM (" + cdLine + ")\n",
       ""},
      {"torvane",
       {"E:\\CAP.ANS"},
       1,
       "",
       "torvane: E:\\CAP.ANS: drive E: is not mounted in " + conf + "\n"},
      {"torvane",
       {"D:\\CAP.ANS"},
       1,
       "",
       "torvane: D:\\CAP.ANS: cannot be written: drive D: is a CD-ROM (" + cdLine + ")\n"},
      {"torvane",
       {"--which", "C:\\ART\\CAP.ANS"},
       0,
       "DIR/dos/ART/cap.ans\nfrom " + conf + ", line 5: mount c dos\n",
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.program) + " " + row.arguments.back());
    ScratchDir dir;
    Prepare(dir, Files::kDosMachine, "");
    const std::string editor = dir.Read("c d/SETUP.EXE"), capture = dir.Read("c d/CAP.ANS");
    ChildOptions options = torvane_test::ErrorsApart();
    options.program = row.program;
    TorvaneProcess child(dir.path(), row.arguments, options);
    EXPECT_EQ(child.Finish(), row.status);
    std::string output = row.output;
    if (output.starts_with("DIR")) output.replace(0, 3, dir.path());
    EXPECT_EQ(child.output(), output);
    EXPECT_EQ(child.errors(), row.errors);
    EXPECT_EQ(dir.Read("c d/SETUP.EXE"), editor);
    EXPECT_EQ(dir.Read("c d/CAP.ANS"), capture);
  }
}

// The configuration's text is the user's: its control bytes are shown in caret notation,
// never sent to the terminal as they are.
TEST(CommandLine, AConfigurationLineIsShownNotObeyed) {
  for (const char* program : {"cfgutil", "torvane"}) {
    ScratchDir dir;
    Prepare(dir, Files::kDosMachine, "");
    dir.Write(".dosbox/dosbox-0.74-3.conf", "[autoexec]\nmount c dos -label \x1b[2J\a\n");
    ChildOptions options = torvane_test::ErrorsApart();
    options.program = program;
    TorvaneProcess which(dir.path(), {"--which", "C:\\QV\\QUORVEL.EXE"}, options);
    EXPECT_EQ(which.Finish(), 0) << which.errors();
    EXPECT_EQ(which.output(), dir.path() + "/dos/Qv/quorvel.exe\nfrom " +
                                  "~/.dosbox/dosbox-0.74-3.conf, line 2: mount c dos -label "
                                  "^[[2J^G\n");
    TorvaneProcess missing(dir.path(), {"--which", "C:\\NONE.EXE"}, options);
    EXPECT_EQ(missing.Finish(), 1);
    EXPECT_EQ(missing.errors().find('\x1b'), std::string::npos) << missing.errors();
  }
}

// An empty name (an unset shell variable) is shown as "" in the message about it.
TEST(CommandLine, TorvaneShowsAnEmptyNameAsQuotes) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* errors;
  } cases[] = {
      {{"--view", ""}, 53, "torvane: \"\": file not found (error 53)\n"},
      {{"--which", ""}, 1, "torvane: \"\": an empty name\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ScratchDir dir;
    TorvaneProcess child(dir.path(), c.arguments, torvane_test::ErrorsApart());
    EXPECT_EQ(child.Finish(), c.status);
    EXPECT_EQ(child.errors(), c.errors);
  }
}

// The file a drive letter names is the one changed, through every form.
TEST(CommandLine, DriveLettersChangeTheFileOnTheDrive) {
  ScratchDir dir;
  Prepare(dir, Files::kDosMachine, "");
  ChildOptions options = torvane_test::ErrorsApart();
  options.program = "cfgutil";
  TorvaneProcess set(dir.path(), {"--set", "pageLayers=2", "C:\\QV\\QUORVEL"}, options);
  EXPECT_EQ(set.Finish(), 0) << set.errors();
  TorvaneProcess print(dir.path(), {"--print", "QV/QUORVEL.EXE"}, options);
  TorvaneProcess onDrive(dir.path(), {"--print", "dos/qv/quorvel.exe"}, options);
  EXPECT_EQ(onDrive.Finish(), 0);
  EXPECT_NE(onDrive.output().find("\npageLayers = 2 "), std::string::npos);
  EXPECT_EQ(print.Finish(), 1);  // no Linux folder QV here
  TorvaneProcess convert(dir.path(), {"c:\\art\\cap.ans"}, torvane_test::ErrorsApart());
  EXPECT_EQ(convert.Finish(), 0) << convert.errors();
  EXPECT_EQ(dir.Read("dos/ART/cap.ans"), torvane_test::kConverted);
}

TEST(CommandLine, HelpAndVersionNeedNoTerminalAndTellTheExitStatuses) {
  for (const char* program : {"torvane", "cfgutil"}) {
    ScratchDir dir;
    ChildOptions options;
    options.program = program;
    TorvaneProcess help(dir.path(), {"--help"}, options);
    EXPECT_EQ(help.Finish(), 0);
    EXPECT_EQ(help.output().rfind(std::string("Usage: ") + program + " [FILE", 0), 0u)
        << help.output();
    EXPECT_NE(help.output().find("Exit status:\n  0 "), std::string::npos) << help.output();
    EXPECT_NE(help.output().find("  255    stopped by Ctrl-Break"), std::string::npos);
    TorvaneProcess version(dir.path(), {"--version"}, options);
    EXPECT_EQ(version.Finish(), 0);
    EXPECT_NE(version.output().find("version 3.00"), std::string::npos) << version.output();
    // The package's version from the build on the first line, as GNU programs write it,
    // and the licence at the end; --help ends with where the documentation is (the
    // sources, when the program runs from the build tree; the package test checks the
    // installed path).
    EXPECT_EQ(version.output().rfind(
                  std::string(program) + " (quorvel-tools) " QV_PACKAGE_VERSION "\n", 0),
              0u)
        << version.output();
    EXPECT_TRUE(
        version.output().ends_with("\nThere is NO WARRANTY, to the extent permitted by law.\n"))
        << version.output();
    EXPECT_TRUE(help.output().ends_with("\nUser guide: README.md in the sources (not installed)\n"))
        << help.output();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});  // nothing opened, nothing made
  }
}

TEST(CommandLine, CfgutilRefusesAnUnknownOptionInOneLine) {
  struct RefusedLine {
    std::vector<std::string> arguments;
    const char* problem;
  };
  // Each message says what is wrong, in the one form of every usage error.
  const RefusedLine cases[] = {
      {{"--helpme"},
       "unknown option --helpme (a file named --helpme is given as ./--helpme or after --)"},
      {{"-x"}, "unknown option -x (a file named -x is given as ./-x or after --)"},
      {{"--print"}, "no file name given; cfgutil --print FILE takes one"},
      {{"--print", "A.EXE", "B.EXE"},
       "more than one file name given; cfgutil --print FILE takes one"},
      {{"--help", "--version"}, "--help and --version cannot be given together"},
      {{"--help", "A.EXE"}, "--help takes no file name"},
      {{"A.EXE", "B.EXE"}, "more than one file name given; cfgutil opens one"},
      {{"--", "A.EXE", "B.EXE"}, "more than one file name given; cfgutil opens one"},
      {{"-"}, "cfgutil needs the terminal on standard input: give the editor file's name"},
      {{"--set", "pageLayers"}, "--set takes NAME=VALUE, not \"pageLayers\""},
      // A report's comment and an empty name are no setting: a --set of one did nothing.
      {{"--set", "#pageLayers=2", "A.EXE"}, "--set takes NAME=VALUE, not \"#pageLayers=2\""},
      {{"--set", "=2", "A.EXE"}, "--set takes NAME=VALUE, not \"=2\""},
      {{"--set"}, "--set needs a value"},
      {{"--apply", "R.TXT"}, "no file name given; cfgutil --apply REPORT FILE takes one"},
      {{"--set", "pageLayers=2", "-"},
       "standard input cannot be changed: give the editor file's name"},
      {{"--print", "--set", "pageLayers=2", "A.EXE"}, "--print and --set cannot be given together"},
      {{"--set", "pageLayers=2", "--apply", "R.TXT", "A.EXE"},
       "--set and --apply cannot be given together"},
      // An option after the name is no second command.
      {{"--print", "A.EXE", "--set", "x=1"},
       "--set comes after A.EXE; options come before the names"},
  };
  for (const RefusedLine& c : cases) {
    ScratchDir dir;
    ChildOptions options = torvane_test::ErrorsApart();
    options.program = "cfgutil";
    TorvaneProcess cfgutil(dir.path(), c.arguments, options);
    EXPECT_EQ(cfgutil.Finish(), 2);
    EXPECT_EQ(cfgutil.output(), "");
    EXPECT_EQ(cfgutil.errors(), std::string("cfgutil: ") + c.problem +
                                    "\nTry 'cfgutil --help' for more information.\n");
  }
}

TEST(CommandLine, TorvaneSaysWhatIsWrongWithAUsage) {
  struct RefusedLine {
    std::vector<std::string> arguments;
    const char* problem;
  };
  const RefusedLine cases[] = {
      {{"-x.ans"}, "unknown option -x.ans (a file named -x.ans is given as ./-x.ans or after --)"},
      {{"cap.ans", "--verbose"},
       "unknown option --verbose (a file named --verbose is given as ./--verbose or after --)"},
      {{"-\x1b[2J"},
       "unknown option -^[[2J (a file named -^[[2J is given as ./-^[[2J or after --)"},
      {{"--help", "--version"}, "--help and --version cannot be given together"},
      {{"-h", "-h"}, "-h is given twice"},
      {{"--vers", "--he"}, "--version and --help cannot be given together"},
      {{"--help=x"}, "--help takes no value"},
      {{"cap.ans", "-h"}, "-h comes after cap.ans; options come before the names"},
      {{"--version", "cap.ans"}, "--version takes no file names"},
      {{"-", "cap.ans"}, "- reads standard input and takes no file names"},
      {{"-", "-"}, "- is given twice"},
      {{"--view"}, "--view needs a file name (- for standard input)"},
      {{"--view", "--help", "cap.ans"}, "--view and --help cannot be given together"},
      {{"--view", "--view", "cap.ans"}, "--view is given twice"},
      {{"--view", "cap.ans", "--view"}, "--view comes after cap.ans; options come before the names"},
  };
  for (const RefusedLine& c : cases) {
    ScratchDir dir;
    dir.Write("cap.ans", torvane_test::kCapture);
    TorvaneProcess child(dir.path(), c.arguments, torvane_test::ErrorsApart());
    EXPECT_EQ(child.Finish(), 2);
    EXPECT_EQ(child.output(), "");
    EXPECT_EQ(child.errors(), std::string("torvane: ") + c.problem +
                                  "\nTry 'torvane --help' for more information.\n");
    EXPECT_EQ(dir.Read("cap.ans"), torvane_test::kCapture);
  }
}

// The two programs' texts in one form: the same usage line for --help, the same words for
// the same options, and --help and --version that standard output did not take end with 1.
TEST(CommandLine, BothProgramsWriteTheirTextsInOneForm) {
  for (const char* program : {"torvane", "cfgutil"}) {
    SCOPED_TRACE(program);
    ScratchDir dir;
    ChildOptions options;
    options.program = program;
    TorvaneProcess help(dir.path(), {"-h"}, options);
    EXPECT_EQ(help.Finish(), 0);
    const std::string& text = help.output();
    EXPECT_NE(text.find(std::string("\n       ") + program + " -h | --help | --version\n"),
              std::string::npos)
        << text;
    for (const char* line :
         {"\n  -h, --help        show this text and exit\n",
          "\n      --version     show the version and exit\n",
          "\n  --                ends the options: every argument after it is a name\n",
          "\nOptions come before the names; a long option may be shortened to any beginning\n",
          "\n  2      a usage error: a command line that "})
      EXPECT_NE(text.find(line), std::string::npos) << line;
    for (const char* option : {"--help", "--version"}) {
      const std::string run = "cd " + dir.path() + " && " + QV_BUILD_DIR + "/" + program + " " +
                              option + " > /dev/full 2>/dev/null";
      const int status = std::system(run.c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1) << option;
    }
  }
}

TEST(CommandLine, CfgutilHelpListsPrint) {
  ScratchDir dir;
  ChildOptions options;
  options.program = "cfgutil";
  TorvaneProcess help(dir.path(), {"--help"}, options);
  EXPECT_EQ(help.Finish(), 0);
  EXPECT_NE(help.output().find("       cfgutil --print FILE | --textconv FILE\n"),
            std::string::npos);
  EXPECT_NE(help.output().find("  -h, --help "), std::string::npos);
  EXPECT_NE(help.output().find("      --print FILE  write a report"), std::string::npos);
}

// Every status a program can end with is in its --help, as in its manual page: torvane's
// failure codes one by one, and cfgutil's reports and commands that end with 0.
TEST(CommandLine, HelpNamesEveryExitStatus) {
  struct HelpStatuses {
    const char* program;
    std::vector<std::string> phrases;  // each in the text after "Exit status:"
  };
  const HelpStatuses cases[] = {
      {"torvane",
       {"7 out of memory", "51 any other", "53 file not found", "57 a device error",
        "58 the file was", "61 disk full", "64 bad file name", "67 too many files open",
        "70 write-protected", "71 drive not ready", "72 disk media error", "75 access refused",
        "76 path not found"}},
      {"cfgutil", {"--textconv", "--help", "--version", "changed by another program"}},
  };
  for (const HelpStatuses& c : cases) {
    ScratchDir dir;
    ChildOptions options;
    options.program = c.program;
    TorvaneProcess help(dir.path(), {"--help"}, options);
    EXPECT_EQ(help.Finish(), 0);
    // A phrase broken over two lines of the help is still the phrase: each line break and
    // the indent behind it read as one blank.
    std::string statuses;
    bool lineStart = false;
    for (char byte : help.output().substr(help.output().find("Exit status:"))) {
      if (byte == '\n') {
        statuses += ' ';
        lineStart = true;
      } else if (byte != ' ' || !lineStart) {
        statuses += byte;
        lineStart = false;
      }
    }
    for (const std::string& phrase : c.phrases) {
      EXPECT_NE(statuses.find(phrase), std::string::npos) << c.program << ": " << phrase;
    }
  }
}

}  // namespace
