// The converter's options as a table for getopt_long (platform/command_line), and the
// rules for their names: the viewer takes one or more, the filter none.
#include "torvane/command_line.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/command_line/command_line.h"

namespace torvane {
namespace {

// The options, one row each, and the form each asks for.
struct Option {
  pc::OptionEntry entry;
  CommandLine::Form form;
  bool takesNames;  // one or more, "-" for standard input among them
};
// --dosbox-conf is no form of its own: it says where the drives of any form are.
constexpr Option kOptions[] = {
    {{"help", 'h', false, true}, CommandLine::kHelp, false},
    {{"version", 0, false, true}, CommandLine::kVersion, false},
    {{"view", 0, false, true}, CommandLine::kView, true},
    {{"which", 0, true, true}, CommandLine::kWhich, false},
    {{"dosbox-conf", 0, true, false, true}, CommandLine::kNames, false},
};
constexpr auto kEntries = pc::EntriesOf(kOptions);

// Starts from a fresh CommandLine, so names gathered before the error are not passed on.
CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.form = CommandLine::kUsageError;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  const pc::ReadCommandLine read = pc::ReadOptions(argc, argv, kEntries);
  if (!read.problem.empty()) return UsageError(read.problem);
  CommandLine line;
  line.names = read.names;
  const pc::GivenOption* command = nullptr;
  for (const pc::GivenOption& given : read.given) {
    if (kOptions[given.option].entry.command) command = &given;
    else line.dosboxConfs.push_back(given.value);
  }
  if (command != nullptr) {
    const Option& option = kOptions[command->option];
    const std::string& spelled = command->spelled;
    line.form = option.form;
    if (option.takesNames && line.names.empty()) {
      return UsageError(spelled + " needs a file name (- for standard input)");
    }
    if (!option.takesNames && !line.names.empty()) {
      return UsageError(spelled + " takes no file names");
    }
    if (line.form == CommandLine::kWhich) line.names = {command->value};
    return line;
  }
  if (read.optionsEnded) return line;
  // "-" is the filter wherever it stands before "--", and the filter takes no names.
  const auto filters = std::count(line.names.begin(), line.names.end(), "-");
  if (filters == 0) return line;
  if (filters > 1) return UsageError("- is given twice");
  if (line.names.size() > 1) return UsageError("- reads standard input and takes no file names");
  line.form = CommandLine::kFilter;
  return line;
}

}  // namespace torvane
