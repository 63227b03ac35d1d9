// The converter's options: a small table of what each one asks for, and the usage errors
// that say which argument is wrong.
#include "torvane/command_line.h"

#include <string_view>
#include <utility>

#include "torvane/file_name.h"

namespace torvane {
namespace {

struct Option {
  const char* spelling;
  CommandLine::Form form;
};

// The loop takes "--" before it searches this table, so "--" has no row here.
constexpr Option kOptions[] = {
    {"-", CommandLine::kFilter},
    {"-h", CommandLine::kHelp},
    {"--help", CommandLine::kHelp},
    {"--version", CommandLine::kVersion},
};

// Starts from a fresh CommandLine, so names gathered before the error are not passed on.
CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.form = CommandLine::kUsageError;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

const char kUsageLine[] = "usage: torvane [FILE...] | torvane - | torvane --help | --version";

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  // Empty can mean "none yet", because an empty argument is taken as a name and never gets here.
  std::string_view given;  // the option given, when there is one
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // The empty test must come before front(), which is undefined on an empty view. A second "--"
    // also ends up here, as a name.
    if (optionsEnded || argument.empty() || argument.front() != '-') {
      line.names.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const Option* known = nullptr;
    for (const Option& option : kOptions) {
      if (argument == option.spelling) known = &option;
    }
    if (known == nullptr) {
      std::string shown = ShownName(argument);
      return UsageError("unknown option " + shown + " (a file named " + shown +
                        " is given as ./" + shown + " or after --)");
    }
    // Spellings are compared, not forms: "-h -h" is "given twice", but "-h --help" falls to the
    // next test although both ask for kHelp.
    if (given == argument) return UsageError(std::string(given) + " is given twice");
    if (!given.empty()) {
      return UsageError(std::string(given) + " and " + std::string(argument) +
                        " cannot be given together");
    }
    given = argument;
    line.form = known->form;
  }
  // Waits for the whole loop because a name may stand on either side of the option: "a.ans -h" and
  // "-h a.ans" are both refused.
  if (!given.empty() && !line.names.empty()) {
    return UsageError(line.form == CommandLine::kFilter
                          ? "- reads standard input and takes no file names"
                          : std::string(given) + " takes no file names");
  }
  return line;
}

}  // namespace torvane
