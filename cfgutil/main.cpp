// cfgutil's entry point: the command line (--help, --version, --print, --textconv, --set,
// --apply, or the editor file's name), then the configuration utility on the terminal.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfgutil/core/cfgutil_main.h"
#include "cfgutil/core/change_settings.h"
#include "cfgutil/core/print_report.h"
#include "cfgutil/core/unsaved_changes.h"
#include "platform/files/installed_docs.h"
#include "platform/terminal/terminal.h"

namespace {

// The status of a command line that cfgutil does not take, as Linux tools have it.
constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: cfgutil [FILE]\n"
    "       cfgutil --print FILE | --textconv FILE\n"
    "       cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE\n"
    "       cfgutil --apply REPORT FILE\n"
    "       cfgutil --help | -h | --version\n"
    "\n"
    "Changes the settings of the Quorvel 3.00 screen editor, which live in a\n"
    "configuration area inside the editor's program file, in full-screen windows\n"
    "on an 80 x 25 text screen. FILE is the editor's program file, taken as if\n"
    "typed at \"Modify file [QUORVEL]: \"; without it the name is asked for. A name\n"
    "without an extension gets \".EXE\"; \"\\\" and \"/\" separate folders, a drive\n"
    "prefix such as C: is ignored, and names are matched without regard to case. A\n"
    "file whose name starts with \"-\" is given as ./-NAME or after --. Only the\n"
    "configuration area is ever written, and only after Y at \"Save changes? (Y/N)\"\n"
    "(or by --set and --apply). cfgutil needs a terminal on its standard input\n"
    "and output; --print, --textconv, --set and --apply do not.\n"
    "\n"
    "  -h, --help    show this text and exit\n"
    "  --version     show the version and exit\n"
    "  --print FILE  write a report of FILE's settings to standard output, one\n"
    "                setting a line (layout, offsets, every field, the colour sets,\n"
    "                the command keys), and exit; FILE is not written and may be\n"
    "                read-only. A file refused at start-up gets the same message on\n"
    "                standard error. FILE - reads the file from standard input.\n"
    "                For readable git diffs of editor files:\n"
    "                git config diff.quorvel.textconv 'cfgutil --textconv'\n"
    "  --textconv FILE  the same for git, FILE taken as the path it is; a file that\n"
    "                is no editor file of version 3.00 is shown as one line and a\n"
    "                hex dump instead, with status 0\n"
    "  --set NAME=VALUE  change one setting: NAME as --print names it, VALUE in the\n"
    "                form --print writes or as typed (decimal or 0x numbers, yes/no,\n"
    "                white on red, <CtrlK><F5>); repeat for more\n"
    "  --apply REPORT  change the settings that the lines of REPORT name (the\n"
    "                form of --print; - reads standard input)\n"
    "                Both hold every rule of the screens; if any line is refused\n"
    "                nothing is written; a change is saved as Quit/Save saves it\n"
    "\n"
    "Exit status:\n"
    "  0      ended through Quit/Save, with or without a save; --help, --version;\n"
    "         the --print or --textconv report; --set and --apply done (also when\n"
    "         nothing changed)\n"
    "  1      the file was refused at start-up (not a .EXE name, not found, not\n"
    "         version 3.00, too short), the configuration could not be saved (a\n"
    "         full disk, or the file changed by another program meanwhile), there\n"
    "         is no terminal, --set or --apply refused a line, or standard output\n"
    "         did not take all that was written to it\n"
    "  2      a command line that cfgutil does not take (an unknown option, two\n"
    "         commands, a missing or second file name)\n"
    "  100-106\n"
    "         a fatal error reading or writing the file, after a report with the\n"
    "         host's error number: 101 input/output error, 102 disk full, 103\n"
    "         read-only file system, 104 the file or its disk went away, 105 bad\n"
    "         file handle, 106 access refused, 100 any other error\n"
    "  255    stopped by Ctrl-Break (Ctrl-C)\n"
    "\n"
    "The settings are the entries of the main menu.\n";

// Each command's form, by Command.
constexpr const char* kCommandForms[] = {
    "cfgutil [FILE]",
    "cfgutil --help",
    "cfgutil --version",
    "cfgutil --print FILE",
    "cfgutil --textconv FILE",
    "cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE",
    "cfgutil --apply REPORT FILE",
};
constexpr char kUsageSummary[] =
    "Usage: cfgutil [FILE]\n"
    "       cfgutil --print FILE | --textconv FILE\n"
    "       cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE\n"
    "       cfgutil --apply REPORT FILE\n"
    "       cfgutil --help | --version\n";

constexpr char kVersion[] = "cfgutil (Quorvel Configuration Utility) for Quorvel version 3.00\n"
                            QV_PACKAGE_NAME " " QV_PACKAGE_VERSION "\n";

// What the command line asks for.
enum class Command { kInteractive, kHelp, kShowVersion, kPrint, kTextconv, kSet, kApply };

struct CommandLine {
  Command command = Command::kInteractive;
  std::vector<std::string> settings;  // --set's NAME=VALUE, in order
  std::string report;                 // --apply's REPORT
  std::vector<std::string> names;     // the operands: file names
  std::string error;                  // what is wrong with it, for the usage message
};

// Sets the command, unless another was given: two commands are a usage error.
void Ask(CommandLine& line, Command command, std::string_view option) {
  const bool again = command == Command::kSet && line.command == Command::kSet;
  if (line.command != Command::kInteractive && !again && line.error.empty())
    line.error = std::string(option) + " cannot be given with another of --help, --version, "
                 "--print, --textconv, --set and --apply";
  line.command = command;
}

// The options, and whether each takes the next argument as its value.
struct Option {
  std::string_view name;
  Command command;
  bool takesValue;
};
constexpr Option kOptions[] = {
    {"--help", Command::kHelp, false},          {"-h", Command::kHelp, false},
    {"--version", Command::kShowVersion, false}, {"--print", Command::kPrint, false},
    {"--textconv", Command::kTextconv, false},  {"--set", Command::kSet, true},
    {"--apply", Command::kApply, true},
};

const Option* FindOption(std::string_view argument) {
  for (const Option& option : kOptions)
    if (option.name == argument) return &option;
  return nullptr;
}

CommandLine Parse(int argc, char** argv) {
  CommandLine line;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const Option* option = FindOption(argument);
    if (!options || argument == "-" || !argument.starts_with("-")) {
      line.names.emplace_back(argument);
    } else if (argument == "--") {
      options = false;
    } else if (option == nullptr) {
      if (line.error.empty())
        line.error = "unknown option " + std::string(argument) +
                     " (a file named so is given as ./" + std::string(argument) + " or after --)";
    } else if (option->takesValue && i + 1 == argc) {
      if (line.error.empty()) line.error = std::string(argument) + " needs a value";
    } else {
      Ask(line, option->command, argument);
      if (!option->takesValue) continue;
      const std::string value = argv[++i];
      if (option->command == Command::kApply) {
        line.report = value;
        continue;
      }
      // A report's blank and "#" lines are skipped; a --set names one setting, always.
      const std::size_t nameStart = value.find_first_not_of(" \t");
      const bool named = nameStart != std::string::npos && value[nameStart] != '=' &&
                         value[nameStart] != '#';
      if ((value.find('=') == std::string::npos || !named) && line.error.empty())
        line.error = "--set takes NAME=VALUE, not \"" + value + "\"";
      line.settings.push_back(value);
    }
  }
  if (!line.error.empty()) return line;
  const std::size_t count = line.names.size();
  switch (line.command) {
    case Command::kHelp:
    case Command::kShowVersion:
      if (count > 0) line.error = (line.command == Command::kHelp ? "--help" : "--version") +
                                  std::string(" takes no file name");
      break;
    case Command::kPrint:
    case Command::kTextconv:
    case Command::kSet:
    case Command::kApply:
      if (count != 1)
        line.error = std::string(count == 0 ? "no file name" : "more than one file name") +
                     " given; " + kCommandForms[static_cast<int>(line.command)] +
                     " takes one";
      else if (line.names[0] == "-" &&
               (line.command == Command::kSet || line.command == Command::kApply))
        line.error = "standard input cannot be changed: give the editor file's name";
      break;
    case Command::kInteractive:
      if (count > 1) line.error = "more than one file name given; cfgutil opens one";
      else if (count == 1 && line.names[0] == "-")
        line.error = "cfgutil needs the terminal on standard input: give the editor file's name";
      break;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = Parse(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "cfgutil: %s\n%s", line.error.c_str(), kUsageSummary);
    return kUsageError;
  }
  switch (line.command) {
    case Command::kHelp:
      std::fputs(kUsage, stdout);
      std::fputs(pc::DocumentationPointer("cfgutil").c_str(), stdout);
      return cfg::StandardOutputStatus();
    case Command::kShowVersion:
      std::fputs(kVersion, stdout);
      return cfg::StandardOutputStatus();
    case Command::kPrint:
      return line.names[0] == "-" ? cfg::PrintStandardInputReport()
                                  : cfg::PrintReport(line.names[0]);
    case Command::kTextconv:
      return cfg::PrintTextConversion(line.names[0]);
    case Command::kSet:
      return cfg::ChangeSettings(line.names[0], line.settings, "--set");
    case Command::kApply:
      return cfg::ApplyReport(line.report, line.names[0]);
    case Command::kInteractive:
      break;
  }
  std::optional<std::string> targetName;
  if (!line.names.empty()) targetName = line.names[0];
  const int status = pc::RunInTerminal([&targetName] { return cfg::CfgutilMain(targetName); });
  // The screen that named the report may be gone with the terminal's alternate screen.
  std::fputs(cfg::UnsavedChangesNotice().c_str(), stderr);
  return status;
}
