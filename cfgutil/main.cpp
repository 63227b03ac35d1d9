// cfgutil's entry point: the command line (--help, --version, --print FILE, or the editor
// file's name), then the configuration utility on the terminal.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cfgutil/core/cfgutil_main.h"
#include "cfgutil/core/print_report.h"
#include "platform/installed_docs.h"
#include "platform/terminal/terminal.h"

namespace {

// The status of a command line that cfgutil does not take, as Linux tools have it.
constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: cfgutil [FILE]\n"
    "       cfgutil --print FILE\n"
    "Changes the settings of the Quorvel 3.00 screen editor, which live in a\n"
    "configuration area inside the editor's program file, in full-screen windows\n"
    "on an 80 x 25 text screen. FILE is the editor's program file, taken as if\n"
    "typed at \"Modify file [QUORVEL]: \"; without it the name is asked for. A name\n"
    "without an extension gets \".EXE\"; \"\\\" and \"/\" separate folders, a drive\n"
    "prefix such as C: is ignored, and names are matched without regard to case. A\n"
    "file whose name starts with \"-\" is given as ./-NAME. Only the configuration\n"
    "area is ever written, and only after Y at \"Save changes? (Y/N)\". cfgutil needs\n"
    "a terminal on its standard input and output (--print does not).\n"
    "\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n"
    "  --print FILE  write a report of FILE's settings to standard output, one\n"
    "                setting a line (layout, offsets, every field, the colour sets,\n"
    "                the command keys), and exit; FILE is not written and may be\n"
    "                read-only. A file refused at start-up gets the same message on\n"
    "                standard error. For readable git diffs of editor files:\n"
    "                git config diff.quorvel.textconv 'cfgutil --print'\n"
    "\n"
    "Exit status:\n"
    "  0      ended through Quit/Save, with or without a save; the --print report\n"
    "  1      the file was refused at start-up (not a .EXE name, not found, not\n"
    "         version 3.00, too short), the configuration could not be saved (a\n"
    "         full disk), or there is no terminal\n"
    "  2      an option that cfgutil does not know, more than one name, or --print\n"
    "         without one file name\n"
    "  100-106\n"
    "         a fatal error reading or writing the file, after a report with the\n"
    "         host's error number: 101 input/output error, 102 disk full, 103\n"
    "         read-only file system, 104 the file or its disk went away, 105 bad\n"
    "         file handle, 106 access refused, 100 any other error\n"
    "  255    stopped by Ctrl-Break (Ctrl-C)\n"
    "\n"
    "The settings are the entries of the main menu.\n";
constexpr char kVersion[] = "cfgutil (Quorvel Configuration Utility) for Quorvel version 3.00\n"
                            QV_PACKAGE_NAME " " QV_PACKAGE_VERSION "\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--print") {
    if (argc == 3) return cfg::PrintReport(argv[2]);
    std::fputs("cfgutil: --print takes one file name; usage: cfgutil --print FILE\n", stderr);
    return kUsageError;
  }
  std::optional<std::string> targetName;
  if (argc == 2) {
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "--version") {
      std::fputs(argument == "--help" ? kUsage : kVersion, stdout);
      if (argument == "--help") std::fputs(pc::DocumentationPointer("cfgutil").c_str(), stdout);
      return 0;
    }
    if (!argument.starts_with("-")) targetName = argv[1];
  }
  if (argc > 2 || (argc == 2 && !targetName)) {
    std::fprintf(stderr, "cfgutil: %s; usage: cfgutil [--help | --version | --print FILE | FILE]\n",
                 argc > 2 ? "one file name at most" : "unknown option");
    return kUsageError;
  }
  return pc::RunInTerminal([&targetName] { return cfg::CfgutilMain(targetName); });
}
