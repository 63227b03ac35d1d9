// cfgutil's command line: the commands (--help, --version, --print, --textconv, --set,
// --apply, --which), --dosbox-conf and the editor file's name, read as GNU programs read theirs, with the rules of
// which go together; and the texts of --help and --version.
#pragma once

#include <string>
#include <vector>

namespace cfg {

// What the command line asks for.
enum class Command { kInteractive, kHelp, kShowVersion, kPrint, kTextconv, kSet, kApply, kWhich };

struct CommandLine {
  Command command = Command::kInteractive;
  std::vector<std::string> settings;  // --set's NAME=VALUE, in order
  std::string report;                 // --apply's REPORT, --which's NAME
  std::vector<std::string> dosboxConfs;  // --dosbox-conf's files, in order
  std::vector<std::string> names;     // the file names
  // What is wrong with it, one line without "cfgutil: ", for the usage error; empty when
  // nothing is.
  std::string problem;
};

// Options come before the name ("--" ends them): --print FILE, --set NAME=VALUE or
// --set=NAME=VALUE (repeated for more), --apply REPORT, --which NAME, --dosbox-conf FILE
// (repeated for more, with any command), each long option also as any
// unambiguous beginning of it (--pri). One command at most; --help and --version take no
// name, the others one (the interactive form at most one), and "-" (standard input) is a
// name for --print and --textconv only.
CommandLine ReadCommandLine(int argc, char** argv);

// --help: the usage, the options and the exit statuses (the pointer to the documentation
// follows it, where the program finds that).
extern const char kHelpText[];
// --version, whole.
std::string VersionText();

}  // namespace cfg
