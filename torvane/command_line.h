// The converter's command line as a Linux user gives it: the options, "--" that ends them,
// "-" for the filter, and the names after them.
#pragma once

#include <string>
#include <vector>

namespace torvane {

struct CommandLine {
  enum Form {
    kNames,       // names (none: the prompt asks for one)
    kFilter,      // "-": standard input to standard output
    kHelp,        // "-h" or "--help"
    kVersion,     // "--version"
    kUsageError,  // problem says what is wrong
  };
  Form form = kNames;
  std::vector<std::string> names;  // for kNames, each argument as it stands
  std::string problem;             // for kUsageError: one line, without "torvane: "
};

// Every argument before "--" that starts with "-" is an option, and an option stands alone:
// "-", "-h", "--help" and "--version" with anything else, and any other option, are usage
// errors. After "--" every argument is a name, "-" and "--help" included.
CommandLine ReadCommandLine(int argc, char** argv);

// The usage line that follows a usage error.
extern const char kUsageLine[];

}  // namespace torvane
