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
    kView,        // "--view": the names are shown, "-" among them for standard input
    kWhich,       // "--which NAME": where NAME is on the host
    kUsageError,  // problem says what is wrong
  };
  Form form = kNames;
  std::vector<std::string> names;  // for kNames and kView, each argument as it stands;
                                   // kWhich's NAME
  std::vector<std::string> dosboxConfs;  // "--dosbox-conf FILE", with any form, in order
  std::string problem;             // for kUsageError: one line, without "torvane: "
};

// Read as GNU programs read theirs (platform/command_line): the options come before the
// names, each long one also as any unambiguous beginning of it (--vers), and "--" ends
// them. --help, --version and --which NAME stand alone (--dosbox-conf FILE goes with every
// form, as often as wanted); --view takes one name or more, "-" among them
// for standard input. Otherwise "-", the first name, is the filter, which takes no names;
// after "--" every argument is a name, "-" and "--help" included.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace torvane
