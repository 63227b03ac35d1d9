// A Linux program's command line as GNU programs read it (getopt_long): the options of a
// table before the names, their usage errors in one form, and the --version text. Both
// programs read theirs through it, so that the same mistake gets the same words.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// One option of a program. Its long name is given as "--name", "--name VALUE" or
// "--name=VALUE", or as any unambiguous beginning of it ("--pri" for "--print"); a short
// letter as "-h". A command is what the program is asked to do: at most one command
// stands on a command line.
struct OptionEntry {
  const char* name;         // the long name, without "--"
  char letter = 0;          // the short option, 0 for none
  bool takesValue = false;  // the next argument (or the text after "=") is its value
  bool command = false;     // excludes every other command
  bool repeatable = false;  // may stand more than once; every other option stands once
};

// The entries of a program's option table, whose rows hold each option's entry as `entry`
// beside what the program makes of it, in the table's order.
template <typename Row, std::size_t N>
constexpr std::array<OptionEntry, N> EntriesOf(const Row (&rows)[N]) {
  std::array<OptionEntry, N> entries{};
  for (std::size_t i = 0; i < N; ++i) entries[i] = rows[i].entry;
  return entries;
}

// What was given: each option in the order given, by its place in the table.
struct GivenOption {
  std::size_t option;   // index into the table
  std::string value;    // the value, for an option that takes one
  std::string spelled;  // as the messages name it: "--print" (whatever its abbreviation), "-h"
};

struct ReadCommandLine {
  std::vector<GivenOption> given;
  std::vector<std::string> names;  // the arguments after the options, each as it stands
  // True when "--" ended the options (a name after it may start with "-").
  bool optionsEnded = false;
  // The first thing wrong with the command line, one line without the program's name:
  // an unknown or ambiguous option, a value missing or given to an option without one, an
  // option given twice, two commands, an option after the first name. Empty when none.
  std::string problem;

  bool Has(std::size_t option) const;
};

// Reads argv[1..argc-1] against the table. Options come first ("+" mode: the first name,
// "-" included, ends them, as does "--"); getopt_long's own messages are off. An argument
// is shown in a problem with its control bytes in caret notation.
ReadCommandLine ReadOptions(int argc, char** argv, std::span<const OptionEntry> options);

// The whole text of a usage error on standard error: "PROGRAM: PROBLEM" and the pointer to
// --help, as GNU programs write it.
std::string UsageErrorText(std::string_view program, std::string_view problem);

// The --version text, as GNU programs write it: "PROGRAM (PACKAGE) VERSION", then about
// (what the program is, for which version of the editor), the copyright and the licence.
std::string VersionText(std::string_view program, std::string_view about);

// What a program does on a usage error, and with --help or --version that standard output
// did not take, as the manual pages list them.
constexpr int kUsageErrorStatus = 2;
constexpr int kUnwrittenTextStatus = 1;

}  // namespace pc
