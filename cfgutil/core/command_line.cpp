// cfgutil's options as a table for getopt_long (platform/command_line), and the rules of
// which commands and names go together.
#include "cfgutil/core/command_line.h"

#include <array>
#include <iterator>
#include <string_view>

#include "cfgutil/area/startup_messages.h"
#include "platform/command_line/command_line.h"
#include "platform/text/shown_name.h"

namespace cfg {
namespace {

// The options, one row each, in the order of Command from kHelp on.
struct Option {
  pc::OptionEntry entry;
  Command command;
  const char* form;  // the command's whole form, for a name missing or too many
};
constexpr Option kOptions[] = {
    {{"help", 'h', false, true}, Command::kHelp, "cfgutil --help"},
    {{"version", 0, false, true}, Command::kShowVersion, "cfgutil --version"},
    {{"print", 0, false, true}, Command::kPrint, "cfgutil --print FILE"},
    {{"textconv", 0, false, true}, Command::kTextconv, "cfgutil --textconv FILE"},
    {{"set", 0, true, true, true},
     Command::kSet,
     "cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE"},
    {{"apply", 0, true, true}, Command::kApply, "cfgutil --apply REPORT FILE"},
    {{"which", 0, true, true}, Command::kWhich, "cfgutil --which NAME"},
    // No command: where the drives of any command are.
    {{"dosbox-conf", 0, true, false, true}, Command::kInteractive, nullptr},
};

constexpr auto kEntries = pc::EntriesOf(kOptions);

// A report's blank and "#" lines are skipped, and a line without "=" names nothing: a
// --set names one setting, always.
bool NamesASetting(std::string_view value) {
  const std::size_t nameStart = value.find_first_not_of(" \t");
  return value.find('=') != std::string_view::npos && nameStart != std::string_view::npos &&
         value[nameStart] != '=' && value[nameStart] != '#';
}

// The names each command takes; spelled is the command as given, form its whole form.
std::string NamesProblem(const CommandLine& line, const std::string& spelled, const char* form) {
  const std::size_t count = line.names.size();
  switch (line.command) {
    case Command::kHelp:
    case Command::kShowVersion:
    case Command::kWhich:
      if (count > 0) return spelled + " takes no file name";
      return {};
    case Command::kPrint:
    case Command::kTextconv:
    case Command::kSet:
    case Command::kApply:
      if (count != 1)
        return std::string(count == 0 ? "no file name" : "more than one file name") + " given; " +
               form + " takes one";
      // An unset shell variable: the prompt's default name is no name that a script gave.
      if (line.names[0].empty())
        return std::string("the file name is empty; ") + form + " takes the editor file's name";
      if (line.command == Command::kApply && line.report.empty())
        return "--apply's REPORT is empty: give the report's name, or - for standard input";
      if (line.names[0] == "-" &&
          (line.command == Command::kSet || line.command == Command::kApply))
        return "standard input cannot be changed: give the editor file's name";
      return {};
    case Command::kInteractive:
      if (count > 1) return "more than one file name given; cfgutil opens one";
      if (count == 1 && line.names[0] == "-")
        return "cfgutil needs the terminal on standard input: give the editor file's name";
      return {};
  }
  return {};
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  const pc::ReadCommandLine read = pc::ReadOptions(argc, argv, kEntries);
  CommandLine line;
  line.names = read.names;
  line.problem = read.problem;
  if (!line.problem.empty()) return line;
  const char* form = "cfgutil [FILE]";
  std::string spelled;
  for (const pc::GivenOption& given : read.given) {
    const Option& option = kOptions[given.option];
    if (!option.entry.command) {
      line.dosboxConfs.push_back(given.value);
      continue;
    }
    line.command = option.command;
    form = option.form;
    spelled = given.spelled;
    if (option.command == Command::kApply || option.command == Command::kWhich)
      line.report = given.value;
    if (option.command != Command::kSet) continue;
    if (!NamesASetting(given.value)) {
      line.problem = "--set takes NAME=VALUE, not \"" + pc::ShownName(given.value) + "\"";
      return line;
    }
    line.settings.push_back(given.value);
  }
  line.problem = NamesProblem(line, spelled, form);
  return line;
}

std::string VersionText() {
  return pc::VersionText("cfgutil", "The Quorvel Configuration Utility, for Quorvel version " +
                                        ExpectedVersionText() + ".");
}

const char kHelpText[] =
    "Usage: cfgutil [FILE]\n"
    "       cfgutil --print FILE | --textconv FILE\n"
    "       cfgutil --set NAME=VALUE [--set NAME=VALUE ...] FILE\n"
    "       cfgutil --apply REPORT FILE\n"
    "       cfgutil --which NAME\n"
    "       cfgutil -h | --help | --version\n"
    "       (each form but --help and --version may add --dosbox-conf FILE)\n"
    "Changes the settings of the Quorvel 3.00 screen editor, which live in a\n"
    "configuration area inside the editor's program file, in full-screen windows\n"
    "on an 80 x 25 text screen. FILE is the editor's program file, taken as if\n"
    "typed at \"Modify file [QUORVEL]: \"; without it the name is asked for. A name\n"
    "without an extension gets \".EXE\"; \"\\\" and \"/\" separate folders, and names\n"
    "are matched without regard to case. A name with a drive letter (C:\\QV\\QUORVEL)\n"
    "is looked up on that drive of your DOS machine, through the MOUNT lines of the\n"
    "emulator's configuration (see --dosbox-conf); any other name is a Linux path\n"
    "(./C:\\X.EXE is X.EXE in a Linux folder named C:).\n"
    "Only the configuration area is ever written, and only after Y at \"Save\n"
    "changes? (Y/N)\" (or by --set and --apply). cfgutil needs a terminal on its\n"
    "standard input and output; --print, --textconv, --set and --apply do not.\n"
    "\n"
    "Options come before the names; a long option may be shortened to any beginning\n"
    "that no other shares (--pri), and its value given as --set=NAME=VALUE too. A\n"
    "name that starts with \"-\" is given as ./-NAME or after --.\n"
    "  -h, --help        show this text and exit\n"
    "      --version     show the version and exit\n"
    "      --print FILE  write a report of FILE's settings to standard output, one\n"
    "                    setting a line (layout, offsets, every field, the colour\n"
    "                    sets, the command keys), and exit; FILE is not written and\n"
    "                    may be read-only. A file refused at start-up gets the same\n"
    "                    message on standard error. FILE - reads the file from\n"
    "                    standard input. For readable git diffs of editor files:\n"
    "                    git config diff.quorvel.textconv 'cfgutil --textconv'\n"
    "      --textconv FILE\n"
    "                    the same for git, FILE taken as the path it is; a file\n"
    "                    that is no editor file of version 3.00 is shown as one\n"
    "                    line and a hex dump instead, with status 0\n"
    "      --set NAME=VALUE\n"
    "                    change one setting: NAME as --print names it, VALUE in the\n"
    "                    form --print writes or as typed (decimal or 0x numbers,\n"
    "                    yes/no, white on red, <CtrlK><F5>); repeat for more\n"
    "      --apply REPORT\n"
    "                    change the settings that the lines of REPORT name (the\n"
    "                    form of --print; - reads standard input)\n"
    "                    Both store each value as given, refusing only values\n"
    "                    past the screens' limits; if any line is refused nothing\n"
    "                    is written; a change is saved as Quit/Save saves it\n"
    "      --which NAME  show where NAME (as FILE is taken) is on Linux, and the\n"
    "                    configuration line that says so, and exit\n"
    "      --dosbox-conf FILE\n"
    "                    read the drives from this DOSBox configuration file;\n"
    "                    repeat to layer files as DOSBox's -conf does. Without it\n"
    "                    ./dosbox.conf, else the files of DOSBox Staging,\n"
    "                    DOSBox-X, DOSBox 0.74 and dosemu's ~/.dosemu/drive_c that\n"
    "                    exist (they must not disagree about the drive);\n"
    "                    --textconv takes Linux paths only\n"
    "  --                ends the options: every argument after it is a name\n"
    "\n"
    "Exit status:\n"
    "  0      ended through Quit/Save, with or without a save; --help, --version;\n"
    "         the --print or --textconv report; --set and --apply done (also when\n"
    "         nothing changed)\n"
    "  1      the file was refused at start-up (not a .EXE name, not found, not\n"
    "         version 3.00, too short, its drive not mounted or read-only), --which\n"
    "         found no file, the configuration could not be saved (a\n"
    "         full disk, or the file changed by another program meanwhile), there\n"
    "         is no terminal, --set or --apply refused a line, or standard output\n"
    "         did not take all that was written to it (also --help and --version)\n"
    "  2      a usage error: a command line that cfgutil does not take (an unknown\n"
    "         option, two commands, a missing or second file name)\n"
    "  100-106\n"
    "         a fatal error reading or writing the file, after a report with the\n"
    "         host's error number: 101 input/output error, 102 disk full, 103\n"
    "         read-only file system, 104 the file or its disk went away, 105 bad\n"
    "         file handle, 106 access refused, 100 any other error\n"
    "  255    stopped by Ctrl-Break (Ctrl-C)\n"
    "\n"
    "The settings are the entries of the main menu.\n";

}  // namespace cfg
