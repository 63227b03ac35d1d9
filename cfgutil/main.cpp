// cfgutil's entry point: the command line (--help, --version, or the editor file's name),
// then the configuration utility on the terminal.
#include <cstdio>
#include <string_view>

#include "cfgutil/core/cfgutil_main.h"
#include "platform/terminal/terminal.h"

namespace {

// The status of a command line that cfgutil does not take, as Linux tools have it.
constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: cfgutil [FILE]\n"
    "Changes the settings of the Quorvel 3.00 screen editor, which live in a configuration\n"
    "area inside the editor's program file, in full-screen windows on an 80 x 25 text\n"
    "screen. FILE is the editor's program file, taken as if typed at \"Modify file\n"
    "[QUORVEL]: \"; without it the name is asked for. A name without an extension gets\n"
    "\".EXE\"; \"\\\" and \"/\" separate folders, a drive prefix such as C: is ignored, and\n"
    "names are matched without regard to case. A file whose name starts with \"-\" is\n"
    "given as ./-NAME. Only the configuration area is ever written, and only after Y at\n"
    "\"Save changes? (Y/N)\". cfgutil needs a terminal on its standard input and output.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0      ended through Quit/Save, with or without a save\n"
    "  1      the file was refused at start-up (not a .EXE name, not found, not version\n"
    "         3.00, too short), the configuration could not be saved (a full disk), or\n"
    "         there is no terminal\n"
    "  2      an option that cfgutil does not know, or more than one name\n"
    "  255    stopped by Ctrl-Break (Ctrl-C)\n"
    "  other  the host's error number after a fatal error reading or writing the file\n"
    "\n"
    "The settings are the entries of the main menu; the README describes the program.\n";
constexpr char kVersion[] = "cfgutil (Quorvel Configuration Utility) for Quorvel version 3.00\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "--version") {
      std::fputs(argument == "--help" ? kUsage : kVersion, stdout);
      return 0;
    }
    if (!argument.starts_with("-")) cfg::commandLineTarget = argv[1];
  }
  if (argc > 2 || (argc == 2 && !cfg::commandLineTarget)) {
    std::fprintf(stderr, "cfgutil: %s; usage: cfgutil [--help | --version | FILE]\n",
                 argc > 2 ? "one file name at most" : "unknown option");
    return kUsageError;
  }
  return pc::RunInTerminal(cfg::CfgutilMain);
}
