// The standard-output console: write(2) straight to descriptor 1, SIGINT as a break flag,
// raw terminal input with the settings put back on every way out, and key decoding.
#include "platform/stdio_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

namespace pc {
namespace {

volatile std::sig_atomic_t breakFlag = 0;

// The terminal as it was before raw input, for the scope and for the signal handlers that
// must put it back before the process dies.
termios savedTermios;
volatile std::sig_atomic_t rawActive = 0;

// The signals that end a process while it waits at a prompt; each gets a handler that
// restores the terminal and then dies of the same signal.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS, SIGFPE,  SIGILL};
struct sigaction previousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];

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
  breakFlag = 1;
}

void RestoreTerminalFromSignal(int signalNumber) {
  if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  rawActive = 0;
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

// Reads one byte; waits at most timeoutMs when it is not negative. Empty at end of input,
// on a read error and on the timeout.
std::optional<char> ReadByte(int timeoutMs) {
  if (timeoutMs >= 0) {
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    int ready;
    do {
      ready = poll(&waiting, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return std::nullopt;
  }
  char byte;
  for (;;) {
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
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
    breakFlag = 1;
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
  return breakFlag != 0;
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
  if (rawActive || !StdinIsTerminal() || tcgetattr(STDIN_FILENO, &savedTermios) != 0) return;
  struct sigaction action {};
  action.sa_handler = RestoreTerminalFromSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    sigaction(kFatalSignals[i], &action, &previousActions[i]);
  }
  termios raw = savedTermios;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  rawActive = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    rawActive = 0;
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
      sigaction(kFatalSignals[i], &previousActions[i], nullptr);
    }
    return;
  }
  active_ = true;
}

RawInputScope::~RawInputScope() {
  if (!active_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  rawActive = 0;
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  }
}

StdKey ReadStdKey() {
  for (;;) {
    std::optional<char> byte = ReadByte(-1);
    if (!byte) return {StdKey::kEndOfInput};
    bool afterCr = skipLineFeed;
    skipLineFeed = false;
    switch (*byte) {
      case kCtrlC:
        breakFlag = 1;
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
