// The standard-output console: write(2) straight to descriptor 1, SIGINT as a break flag,
// raw terminal input through the terminal frontend's undo stack and signal handlers, and
// key decoding.
#include "platform/terminal/stdio_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/tty_mode.h"

namespace pc {
namespace {

// Raw input: the modes it changed, for the scope and for the signal handlers that must
// put them back before the process dies.
term::UndoStack rawUndo(STDIN_FILENO, STDOUT_FILENO);
bool rawActive = false;
// The terminal's suspend key as it was set before raw input; _POSIX_VDISABLE for none.
cc_t suspendKey = _POSIX_VDISABLE;
// Set when the process was stopped and continued while it waited for a key.
bool resumed = false;

// A lone ESC and an escape sequence arrive as the same first byte; a terminal sends the
// rest of a sequence at once, so a pause this long after ESC means the Esc key itself.
constexpr int kEscapePauseMs = 50;

constexpr char kCtrlC = 0x03;
constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;
constexpr char kEsc = 0x1B;

// After a CR, an LF that follows at once belongs to the same line end.
bool skipLineFeed = false;

void HandleBreak(int) {
  RequestBreak();
}

bool EnterRawInput() {
  // Output processing stays, so that "\n" is still a line break.
  return rawUndo.EnterRawMode(true);
}

// Puts the terminal back and ends the process by the signal, as if it had not been caught.
[[noreturn]] void Terminate(int signal) {
  rawUndo.UndoAll();
  StdoutLineBreak();  // the shell's prompt starts on a line of its own
  term::DieOfSignal(signal);
}

// Gives the terminal back as it was, stops the process until it is continued, and takes
// raw input up again.
void Suspend() {
  rawUndo.UndoAll();
  term::StopProcess();
  EnterRawInput();
  resumed = true;
  // The continue signal noted this same resumption; an ending signal that came meanwhile
  // still ends the process.
  term::PendingSignals meanwhile = term::TakeSignals();
  if (meanwhile.terminate != 0) Terminate(meanwhile.terminate);
}

// What the signal handlers noted while the program waited for a key.
void HandleSignals() {
  term::PendingSignals pending = term::TakeSignals();
  if (pending.terminate != 0) Terminate(pending.terminate);
  if (pending.stop) {
    Suspend();
  } else if (pending.resumed) {
    // Stopped from outside (SIGSTOP): whatever the shell set meanwhile, the input is raw
    // again.
    rawUndo.UndoAll();
    EnterRawInput();
    resumed = true;
  }
}

// Reads one byte; waits at most timeoutMs when it is not negative. Empty at end of input,
// on a read error, on the timeout and when the process was stopped and continued.
std::optional<char> ReadByte(int timeoutMs) {
  // Raw input returns at once (no minimum count), so a byte is read only once poll(2) says
  // one is there; the signal pipe wakes the wait too.
  for (;;) {
    pollfd waiting[2] = {{STDIN_FILENO, POLLIN, 0}, {term::SignalPipe(), POLLIN, 0}};
    int ready = poll(waiting, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    if (waiting[1].revents & POLLIN) {
      HandleSignals();
      if (resumed) return std::nullopt;
      continue;
    }
    char byte;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return std::nullopt;
  }
}

// The rest of an escape sequence from a terminal, after its ESC: CSI (ESC [ parameters
// final) or SS3 (ESC O final). ESC with any other byte at once is Alt with that key, and
// ESC before a whole sequence is Alt with that sequence's key (rxvt, screen). On the PC
// Alt+key, Ctrl+Left and Alt+Left are extended keys of their own; only Left itself, alone
// or with Shift (xterm modifier parameter 1 or 2), is the Left arrow.
StdKey DecodeEscape() {
  std::optional<char> next = ReadByte(kEscapePauseMs);
  if (!next) return {StdKey::kEscape};
  if (*next == kCtrlC) {  // the break, with Alt held or not
    RequestBreak();
    return {StdKey::kIgnored};
  }
  if (*next == kEsc) {  // Alt+Esc, or Alt with a key whose sequence follows
    DecodeEscape();
    return {StdKey::kIgnored};
  }
  if (*next != '[' && *next != 'O') return {StdKey::kIgnored};
  bool csi = *next == '[';
  std::string parameters;
  for (;;) {
    std::optional<char> byte = ReadByte(kEscapePauseMs);
    if (!byte) return {StdKey::kIgnored};
    unsigned char code = static_cast<unsigned char>(*byte);
    if (csi && code >= 0x20 && code <= 0x3F) {  // parameters and intermediates
      parameters += *byte;
      continue;
    }
    if (code != 'D') return {StdKey::kIgnored};
    std::size_t separator = parameters.find(';');
    std::string modifier =
        separator == std::string::npos ? std::string() : parameters.substr(separator + 1);
    bool plain = modifier.empty() || modifier == "1" || modifier == "2";
    return {plain ? StdKey::kLeft : StdKey::kIgnored};
  }
}

}  // namespace

void StdoutWrite(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void StdoutLineBreak() {
  StdoutWrite("\n");
}
void StdoutBell() {
  StdoutWrite("\a");
}

void InstallBreakSignal() {
  struct sigaction action {};
  action.sa_handler = HandleBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool BreakRequested() {
  return breakPending;
}

bool StdinIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

int StdoutColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

RawInputScope::RawInputScope() {
  termios before;
  if (rawActive || !StdinIsTerminal() || tcgetattr(STDIN_FILENO, &before) != 0) return;
  if (!term::InstallSignalHandlers(&rawUndo)) return;
  if (!EnterRawInput()) {
    term::RemoveSignalHandlers();
    return;
  }
  suspendKey = before.c_cc[VSUSP];
  rawActive = true;
  active_ = true;
}

RawInputScope::~RawInputScope() {
  if (!active_) return;
  rawUndo.UndoAll();
  term::RemoveSignalHandlers();
  rawActive = false;
}

StdKey ReadStdKey() {
  for (;;) {
    std::optional<char> byte = ReadByte(-1);
    if (!byte && resumed) {
      resumed = false;
      return {StdKey::kResumed};
    }
    if (!byte) return {StdKey::kEndOfInput};
    bool afterCr = skipLineFeed;
    skipLineFeed = false;
    if (rawActive && suspendKey != _POSIX_VDISABLE && static_cast<cc_t>(*byte) == suspendKey) {
      Suspend();
      resumed = false;
      return {StdKey::kResumed};
    }
    switch (*byte) {
      case kCtrlC:
        RequestBreak();
        continue;
      case '\r':
        skipLineFeed = true;
        return {StdKey::kEnter};
      case '\n':
        if (afterCr) continue;
        return {StdKey::kEnter};
      case kBackspace:
      case kDelete:
        return {StdKey::kBackspace};
      case kEsc:
        if (rawActive) return DecodeEscape();
        return {StdKey::kEscape};
      default:
        return {StdKey::kCharacter, *byte};
    }
  }
}

}  // namespace pc
