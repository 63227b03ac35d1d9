// The plain console of a program that runs on the host's standard input and output rather
// than on the virtual PC's screen: unbuffered text out, keys in (raw from a terminal, bytes
// from a pipe or file), and the break flag that SIGINT and the Ctrl-C key set. Raw input
// is the terminal frontend's own: the same undo stack and the same signal handlers.
#pragma once

#include <string_view>

namespace pc {

// Writes the bytes to standard output at once, as they stand. A closed or failing output
// loses the bytes and nothing else: SIGPIPE is ignored once InstallBreakSignal ran.
void StdoutWrite(std::string_view bytes);
// A line break is "\n", the host's habit; a terminal's own output processing turns it
// into CR LF on the screen.
void StdoutLineBreak();
// The bell character 07h, written as it stands; a terminal sounds it.
void StdoutBell();

// Makes SIGINT only set the break flag (it no longer ends the process), and ignores
// SIGPIPE so that a vanished reader of the output cannot kill the program.
void InstallBreakSignal();
// The break flag (the PC's breakPending): set by SIGINT or by a Ctrl-C byte (03h) read from
// standard input; this console never clears it.
bool BreakRequested();

bool StdinIsTerminal();
// The width of the terminal on standard output in columns; 0 when it is no terminal or
// does not say.
int StdoutColumns();

// Switches a terminal on standard input into raw input (no line discipline, no echo, no
// keyboard signals) for as long as the scope lives, and restores the settings as they were
// when it ends. Output processing is left on, so "\n" still starts a new line. Does
// nothing when standard input is not a terminal.
// Meanwhile the signals are the terminal frontend's: SIGTERM, SIGHUP and SIGQUIT put the
// terminal back and end the process by the signal at the next key read; a crash puts it
// back at once; SIGTSTP, and the terminal's suspend key (Ctrl-Z), give the terminal back as
// it was and stop the process, and SIGCONT makes the input raw again; SIGINT sets the break
// flag.
class RawInputScope {
 public:
  RawInputScope();
  ~RawInputScope();
  RawInputScope(const RawInputScope&) = delete;
  RawInputScope& operator=(const RawInputScope&) = delete;

 private:
  bool active_ = false;
};

// One key from standard input, decoded for line input.
struct StdKey {
  enum Kind {
    kCharacter,   // a byte; printable or not, the caller judges
    kBackspace,   // 08h, or 7Fh as the Backspace key of a host terminal sends it
    kLeft,        // the Left arrow (ESC [ D or ESC O D from a terminal)
    kEscape,      // a lone 1Bh (from a terminal: with nothing after it at once)
    kEnter,       // CR, or LF not following a CR
    kIgnored,     // any other key sequence of a terminal (function keys, other arrows, Alt)
    kEndOfInput,  // standard input is closed or failed
    kResumed,     // the process was stopped and continued: the screen is the shell's
  };
  Kind kind;
  char character = 0;  // for kCharacter
};

// Reads the next key. A Ctrl-C byte sets the break flag and is not delivered; the read
// goes on. From a terminal (inside a RawInputScope) the keys come through the terminal
// frontend's decoder, escape sequences and all; from a pipe or file 1Bh is always a lone
// Escape. After a stop
// and continue (the suspend key, SIGTSTP or SIGSTOP) kResumed comes back, so that the
// caller can show its line again.
StdKey ReadStdKey();

}  // namespace pc
