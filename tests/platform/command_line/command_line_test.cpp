// The GNU reading of a command line over a table of options: getopt_long's forms, what it
// refuses in the program's own words, and that each reading starts afresh.
#include "platform/command_line/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// Two commands that share a beginning ("--ver"), a repeatable option with a value, one with
// a letter and a value, and a plain switch.
constexpr OptionEntry kTable[] = {
    {"help", 'h', false, true},    {"version", 0, false, true},  {"verbose", 0, false, true},
    {"set", 0, true, false, true}, {"output", 'o', true, false}, {"quiet", 'q', false, false},
};

// The arguments come in by value because argv needs writable char pointers; they point into these
// local strings, which live until the function returns.
ReadCommandLine Read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "program");
  // Pointers are collected only after "program" is in front: the insertion moves the strings, and
  // a pointer taken earlier could be left dangling.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // As in main, argv ends with a null pointer that the count passed below leaves out: {"-q", "A"}
  // gives a count of 3 and four pointers.
  argv.push_back(nullptr);
  return ReadOptions(static_cast<int>(arguments.size()), argv.data(), kTable);
}

// The options given as "index=value" (or "index") in order.
std::vector<std::string> Given(const ReadCommandLine& line) {
  // The numbers are positions in kTable, from 0 for help to 5 for quiet, so reordering the table
  // changes the expected strings of the tests. The "=" depends on the entry and not on the value,
  // which keeps an empty value visible: "--set=" gives "3=", while "--quiet" gives "5".
  std::vector<std::string> given;
  for (const GivenOption& option : line.given)
    given.push_back(std::to_string(option.option) +
                    (kTable[option.option].takesValue ? "=" + option.value : ""));
  return given;
}

TEST(ReadOptions, TakesEveryFormGetoptLongTakes) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> given;
    std::vector<std::string> names;
    // True only when a "--" was read as the end of the options. The one in "--set -- A" is the
    // value of --set, so it stays false there; a "--" that does end them is not among the names.
    bool optionsEnded;
  };
  // "-qh" passes although help carries the table's fourth flag: two options that both carry it
  // exclude each other, as --help and --version do in the refusals below.
  const Case cases[] = {
      {"nothing", {}, {}, {}, false},
      {"a long option", {"--quiet"}, {"5"}, {}, false},
      {"its letter", {"-q"}, {"5"}, {}, false},
      {"an unambiguous beginning", {"--qu"}, {"5"}, {}, false},
      {"a value as the next argument", {"--set", "a=1"}, {"3=a=1"}, {}, false},
      {"a value after =", {"--set=a=1"}, {"3=a=1"}, {}, false},
      {"an empty value after =", {"--set="}, {"3="}, {}, false},
      {"a beginning with its value", {"--se=a=1"}, {"3=a=1"}, {}, false},
      {"a value that starts with -", {"--set", "-x"}, {"3=-x"}, {}, false},
      {"a letter's value joined", {"-oFILE"}, {"4=FILE"}, {}, false},
      {"a letter's value apart", {"-o", "FILE"}, {"4=FILE"}, {}, false},
      {"letters together", {"-qh"}, {"5", "0"}, {}, false},
      {"a repeatable option, in order",
       {"--set", "a=1", "--set=b=2"},
       {"3=a=1", "3=b=2"},
       {},
       false},
      {"the names after the options", {"-q", "A", "B"}, {"5"}, {"A", "B"}, false},
      {"- is a name", {"-"}, {}, {"-"}, false},
      {"-- ends the options", {"-q", "--", "-h", "--set"}, {"5"}, {"-h", "--set"}, true},
      {"-- as a value is no end", {"--set", "--", "A"}, {"3=--"}, {"A"}, false},
      {"-- after a name ends the check", {"A", "--", "-h"}, {}, {"A", "-h"}, true},
      {"an exact name beats a longer one", {"--version"}, {"1"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadCommandLine line = Read(c.arguments);
    // An empty problem means the line was accepted.
    EXPECT_EQ(line.problem, "");
    EXPECT_EQ(Given(line), c.given);
    EXPECT_EQ(line.names, c.names);
    EXPECT_EQ(line.optionsEnded, c.optionsEnded);
  }
}

TEST(ReadOptions, TellsEachRefusalInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  };
  // Rows with two faults fix which one is told: "A --nope" is an unknown option, not one that
  // comes after a name. A long option is named in full even when shortened ("--out" becomes
  // --output), a letter stays as typed, and an unknown one is quoted as a whole argument. Control
  // bytes appear in caret form: 1Bh plus 40h is 5Bh, hence "^[".
  const Case cases[] = {
      {{"--nope"}, "unknown option --nope (a file named --nope is given as ./--nope or after --)"},
      {{"--nope=1"},
       "unknown option --nope=1 (a file named --nope=1 is given as ./--nope=1 or after --)"},
      {{"-x"}, "unknown option -x (a file named -x is given as ./-x or after --)"},
      {{"-qx"}, "unknown option -qx (a file named -qx is given as ./-qx or after --)"},
      {{"-\x1b[2J"},
       "unknown option -^[[2J (a file named -^[[2J is given as ./-^[[2J or after --)"},
      {{"--ver"}, "option --ver is ambiguous (--version, --verbose)"},
      {{"--ver=1"}, "option --ver is ambiguous (--version, --verbose)"},
      {{"--set"}, "--set needs a value"},
      {{"-o"}, "-o needs a value"},
      {{"--out"}, "--output needs a value"},
      {{"--quiet=1"}, "--quiet takes no value"},
      {{"--qu=1"}, "--quiet takes no value"},
      {{"-q", "--quiet"}, "--quiet is given twice"},
      {{"-o", "A", "--output=B"}, "--output is given twice"},
      {{"--help", "--version"}, "--help and --version cannot be given together"},
      {{"-h", "--verb"}, "-h and --verbose cannot be given together"},
      {{"A", "--quiet"}, "--quiet comes after A; options come before the names"},
      {{"A", "-q"}, "-q comes after A; options come before the names"},
      {{"A", "B", "--", "--set"}, ""},
      {{"A", "--set", "--", "B"}, "--set comes after A; options come before the names"},
      {{"A", "--nope"},
       "unknown option --nope (a file named --nope is given as ./--nope or after --)"},
      {{"A\x1b", "-q"}, "-q comes after A^[; options come before the names"},
  };
  for (const Case& c : cases) {
    // front() needs at least one argument, so a row with an empty list must not be added here.
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(Read(c.arguments).problem, c.problem);
  }
}

TEST(ReadOptions, EachReadingStartsAfresh) {
  // getopt_long keeps its place between calls; a reading that stopped in the middle of
  // letters ("-qx") must not leave the next one there.
  EXPECT_NE(Read({"-qx", "A"}).problem, "");
  // The second line begins with the same letter, so a place kept inside "-qx" would show as a
  // missing "5" or a wrong name.
  const ReadCommandLine line = Read({"-q", "A"});
  EXPECT_EQ(line.problem, "");
  EXPECT_EQ(Given(line), std::vector<std::string>{"5"});
  EXPECT_EQ(line.names, std::vector<std::string>{"A"});
}

TEST(UsageErrorText, EndsWithThePointerToHelp) {
  // The problem goes in without program name or line end; both are added around it.
  EXPECT_EQ(UsageErrorText("cfgutil", "--set needs a value"),
            "cfgutil: --set needs a value\nTry 'cfgutil --help' for more information.\n");
}

TEST(VersionText, IsTheGnuForm) {
  // The version is joined to its neighbours as adjacent literals, so the macro must expand to a
  // string literal.
  EXPECT_EQ(VersionText("torvane", "What it is."),
            "torvane (quorvel-tools) " QV_PACKAGE_VERSION
            "\nWhat it is.\n"
            "Copyright (C) 2026 The Quorvel companion tools maintainers.\n"
            "License MIT (Expat): <https://spdx.org/licenses/MIT.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace
}  // namespace pc
