// cfgutil's command line read as the program reads it: one row per form getopt_long takes
// and per usage error, from the arguments to the command, its values, the names and the
// problem.
#include "cfgutil/core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfg {
namespace {

// Checks the command-line parser and the version text without starting the utility. Two tables of
// argument lists go through Read, which puts the program's name in front, builds a C-style argv
// and hands it to ReadCommandLine; one table expects an empty problem and checks the parsed
// fields, the other checks only the problem's wording. Rows share one process, so they count on
// each parse starting afresh, whatever the row before left behind. The version test calls
// VersionText directly.
CommandLine Read(std::vector<std::string> arguments) {
  // Must come before the pointers are taken: inserting moves the strings, and a short string keeps
  // its characters inside the object, so earlier pointers would no longer be good.
  arguments.insert(arguments.begin(), "cfgutil");
  std::vector<char*> argv;
  // The loop takes references because argv must point into the strings of this call's own copy.
  // They die when Read returns, so the result may keep no pointer into argv.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // argv ends with a null pointer, as main's does, but the count leaves it out: {"--print",
  // "A.EXE"} gives a count of 3 and four pointers.
  argv.push_back(nullptr);
  return ReadCommandLine(static_cast<int>(arguments.size()), argv.data());
}

struct Case {
  // Shown only in a failure's trace; it takes no part in the comparison.
  const char* what;
  std::vector<std::string> arguments;
  Command command;
  // The NAME=VALUE texts in command-line order, without the option itself, whether it was written
  // --set, --set= or shortened to --se=.
  std::vector<std::string> settings;
  // The value of --apply just as given, so "-" and even "--" stay as they are; empty in rows
  // without --apply.
  std::string report;
  // What is left after options and their values. A "--" that ends the options is dropped:
  // {"--print", "--", "--help"} leaves the one name "--help".
  std::vector<std::string> names;
};

TEST(CfgutilCommandLine, ReadsEveryFormOfTheOptions) {
  const Case cases[] = {
      {"no argument: the prompt", {}, Command::kInteractive, {}, "", {}},
      {"the editor file", {"QUORVEL.EXE"}, Command::kInteractive, {}, "", {"QUORVEL.EXE"}},
      {"-h", {"-h"}, Command::kHelp, {}, "", {}},
      {"--help", {"--help"}, Command::kHelp, {}, "", {}},
      {"--he, a beginning of --help", {"--he"}, Command::kHelp, {}, "", {}},
      {"--version", {"--version"}, Command::kShowVersion, {}, "", {}},
      {"--v", {"--v"}, Command::kShowVersion, {}, "", {}},
      {"--print FILE", {"--print", "A.EXE"}, Command::kPrint, {}, "", {"A.EXE"}},
      {"--pri FILE", {"--pri", "A.EXE"}, Command::kPrint, {}, "", {"A.EXE"}},
      {"--print - (standard input)", {"--print", "-"}, Command::kPrint, {}, "", {"-"}},
      {"--textconv FILE", {"--textconv", "A.EXE"}, Command::kTextconv, {}, "", {"A.EXE"}},
      {"--set NAME=VALUE",
       {"--set", "pageLayers=2", "A.EXE"},
       Command::kSet,
       {"pageLayers=2"},
       "",
       {"A.EXE"}},
      {"--set=NAME=VALUE",
       {"--set=pageLayers=2", "A.EXE"},
       Command::kSet,
       {"pageLayers=2"},
       "",
       {"A.EXE"}},
      {"--se=NAME=VALUE, twice, in order",
       {"--se=pageLayers=2", "--set", "command.05=<CtrlK><F5>", "A.EXE"},
       Command::kSet,
       {"pageLayers=2", "command.05=<CtrlK><F5>"},
       "",
       {"A.EXE"}},
      {"a value that starts with -",
       {"--set", "-x=1", "A.EXE"},
       Command::kSet,
       {"-x=1"},
       "",
       {"A.EXE"}},
      {"--apply REPORT FILE",
       {"--apply", "R.TXT", "A.EXE"},
       Command::kApply,
       {},
       "R.TXT",
       {"A.EXE"}},
      {"--apply=REPORT", {"--apply=-", "A.EXE"}, Command::kApply, {}, "-", {"A.EXE"}},
      {"--apply --: the value, not the end",
       {"--apply", "--", "A.EXE"},
       Command::kApply,
       {},
       "--",
       {"A.EXE"}},
      {"-- ends the options", {"--", "-x.EXE"}, Command::kInteractive, {}, "", {"-x.EXE"}},
      {"--print -- FILE", {"--print", "--", "--help"}, Command::kPrint, {}, "", {"--help"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLine line = Read(c.arguments);
    // Checked first, since a refused row explains the mismatches below it. These checks don't stop
    // the loop, so later rows still run.
    EXPECT_EQ(line.problem, "");
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.settings, c.settings);
    EXPECT_EQ(line.report, c.report);
    EXPECT_EQ(line.names, c.names);
  }
}

TEST(CfgutilCommandLine, SaysWhatIsWrongWithEachUsageError) {
  // No command or names here: the table says nothing about the other fields of a refused line.
  struct Refused {
    std::vector<std::string> arguments;
    // The whole message, compared exactly. Control characters are expected in caret form: the byte
    // 1Bh becomes ^[ (1Bh + 40h = 5Bh, the code of "["), so "-\x1b[2J" is reported as -^[[2J.
    const char* problem;
  };
  // Some rows have two faults and so fix which is reported first: {"--set", "pageLayers"} also
  // lacks a file name, yet the malformed setting is named; {"A.EXE", "-x"} is an unknown option
  // before it is a misplaced one.
  const Refused cases[] = {
      {{"--helpme"},
       "unknown option --helpme (a file named --helpme is given as ./--helpme or after --)"},
      {{"-x"}, "unknown option -x (a file named -x is given as ./-x or after --)"},
      {{"-hx"}, "unknown option -hx (a file named -hx is given as ./-hx or after --)"},
      {{"-\x1b[2J"},
       "unknown option -^[[2J (a file named -^[[2J is given as ./-^[[2J or after --)"},
      {{"--set"}, "--set needs a value"},
      {{"--apply"}, "--apply needs a value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--print=A.EXE"}, "--print takes no value"},
      {{"--print"}, "no file name given; cfgutil --print FILE takes one"},
      {{"--print", "A.EXE", "B.EXE"},
       "more than one file name given; cfgutil --print FILE takes one"},
      {{"--apply", "R.TXT"}, "no file name given; cfgutil --apply REPORT FILE takes one"},
      {{"--set", "pageLayers=2"},
       "no file name given; cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE takes one"},
      {{"--help", "--version"}, "--help and --version cannot be given together"},
      {{"--print", "--set", "pageLayers=2", "A.EXE"}, "--print and --set cannot be given together"},
      {{"--set", "pageLayers=2", "--apply", "R.TXT", "A.EXE"},
       "--set and --apply cannot be given together"},
      {{"--print", "--print", "A.EXE"}, "--print is given twice"},
      {{"-h", "--he"}, "--help is given twice"},
      {{"--help", "A.EXE"}, "--help takes no file name"},
      {{"-h", "A.EXE"}, "-h takes no file name"},
      {{"A.EXE", "B.EXE"}, "more than one file name given; cfgutil opens one"},
      {{"--", "A.EXE", "B.EXE"}, "more than one file name given; cfgutil opens one"},
      {{"-"}, "cfgutil needs the terminal on standard input: give the editor file's name"},
      // Options come before the names: one after a name is no second name or command.
      {{"--print", "A.EXE", "--set", "pageLayers=2"},
       "--set comes after A.EXE; options come before the names"},
      {{"A.EXE", "--pri"}, "--pri comes after A.EXE; options come before the names"},
      {{"A.EXE", "-x"}, "unknown option -x (a file named -x is given as ./-x or after --)"},
      {{"--set", "pageLayers"}, "--set takes NAME=VALUE, not \"pageLayers\""},
      {{"--set=", "A.EXE"}, "--set takes NAME=VALUE, not \"\""},
      // A report's comment and an empty name are no setting: a --set of one did nothing.
      {{"--set", "#pageLayers=2", "A.EXE"}, "--set takes NAME=VALUE, not \"#pageLayers=2\""},
      {{"--set", "=2", "A.EXE"}, "--set takes NAME=VALUE, not \"=2\""},
      {{"--set", "pageLayers=2", "-"},
       "standard input cannot be changed: give the editor file's name"},
      {{"--apply", "-", "-"}, "standard input cannot be changed: give the editor file's name"},
      // An empty name (an unset shell variable) names no file: it never stands for the
      // prompt's QUORVEL.EXE, which a script did not name.
      {{"--set", "pageLayers=2", ""},
       "the file name is empty; cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE takes the "
       "editor file's name"},
      {{"--apply", "R.TXT", ""},
       "the file name is empty; cfgutil --apply REPORT FILE takes the editor file's name"},
      {{"--print", ""},
       "the file name is empty; cfgutil --print FILE takes the editor file's name"},
      {{"--textconv", "--", ""},
       "the file name is empty; cfgutil --textconv FILE takes the editor file's name"},
      {{"--apply", "", "A.EXE"},
       "--apply's REPORT is empty: give the report's name, or - for "
       "standard input"},
  };
  for (const Refused& c : cases) {
    // Only the first argument is traced, and many rows share "--set" or "--apply"; the expected
    // problem in the failure tells them apart. The empty() test guards front(), which must not be
    // called on an empty list.
    SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
    EXPECT_EQ(Read(c.arguments).problem, c.problem);
  }
}

TEST(CfgutilCommandLine, VersionNamesThePackageTheEditorAndTheLicence) {
  const std::string text = VersionText();
  // Compares the first line alone, without its newline. QV_PACKAGE_VERSION is joined to the
  // literal before it, so the build must define it as a quoted string.
  EXPECT_EQ(text.substr(0, text.find('\n')), "cfgutil (quorvel-tools) " QV_PACKAGE_VERSION);
  // The newline in the searched text pins the end of the line: "3.00" followed by anything else
  // would fail.
  EXPECT_NE(text.find("for Quorvel version 3.00.\n"), std::string::npos) << text;
  // Here the leading newline pins the start of a line. The year is part of the text, so changing
  // it in VersionText means changing it here too.
  EXPECT_NE(text.find("\nCopyright (C) 2026 "), std::string::npos) << text;
  EXPECT_NE(text.find("MIT (Expat)"), std::string::npos) << text;
  EXPECT_NE(text.find("\nThere is NO WARRANTY"), std::string::npos) << text;
}

}  // namespace
}  // namespace cfg
