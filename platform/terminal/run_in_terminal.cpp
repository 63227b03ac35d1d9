// RunInTerminal: a program on the terminal of standard input and output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_frontend.h"
#include "platform/tty/signals.h"

namespace pc {

int RunInTerminal(const ProgramMain& programMain) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal\n",
                 program_invocation_short_name);
    return 1;
  }
  // A terminal without cursor addressing (or one nobody named) cannot show the screen.
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0' || std::strcmp(name, "dumb") == 0) {
    std::fprintf(stderr, "%s: the terminal cannot show a full screen (TERM is %s)\n",
                 program_invocation_short_name,
                 name == nullptr ? "not set"
                 : *name == '\0' ? "empty"
                                 : name);
    return 1;
  }
  term::TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO);
  const int exitCode = RunProgram(frontend, programMain);
  // Ended by a signal: die of it, so that the parent sees why, now that the terminal is
  // back and the exit procedures ran.
  if (frontend.TerminatingSignal() != 0) term::DieOfSignal(frontend.TerminatingSignal());
  return exitCode;
}

}  // namespace pc
