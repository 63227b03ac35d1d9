// The standard-output console: write(2) straight to descriptor 1, SIGINT as a break flag,
// raw terminal input through the terminal frontend's undo stack, key decoder and signal
// handlers, and the keys that line input takes.
#include "platform/line_console/stdio_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/break/break_flag.h"
#include "platform/line_console/line_keys.h"
#include "platform/text/host_charset.h"
#include "platform/tty/input_decoder.h"
#include "platform/tty/signals.h"
#include "platform/tty/tty_mode.h"

namespace pc {
namespace {

// Raw input: the modes it changed, for the scope and for the signal handlers that must
// put them back before the process dies.
term::UndoStack rawUndo(STDIN_FILENO, STDOUT_FILENO);
bool rawActive = false;
// Set when the process was stopped and continued while it waited for a key.
bool resumed = false;

constexpr char kCtrlC = 0x03;
constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;
constexpr char kEsc = 0x1B;

// After a CR, an LF that follows at once belongs to the same line end.
bool skipLineFeed = false;

void HandleBreak(int) {
  RequestBreak();
}

bool TakesModes() {
  const char* name = std::getenv("TERM");
  return name != nullptr && *name != '\0' && std::strcmp(name, "dumb") != 0;
}

bool EnterRawInput() {
  // Output processing stays, so that "\n" is still a line break.
  if (!rawUndo.EnterRawMode(true)) return false;
  // Pasted text comes marked, so that a paste's line end never answers the prompt; only on
  // a terminal that takes escape sequences (not a file the output goes to, nor TERM=dumb,
  // as an editor's shell window says it is).
  if (isatty(STDOUT_FILENO) == 1 && TakesModes()) {
    rawUndo.PushOutput(term::kPasteOn, term::kPasteOff);
  }
  return true;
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
  // What was typed while the process was stopped was typed for the shell.
  rawUndo.DropInput();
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
    rawUndo.DropInput();  // typed at a program that did not read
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

// Keys from a terminal come through the terminal frontend's decoder, one byte read at a
// time, so that what follows the suspend key stays in the terminal for the shell.
term::InputDecoder decoder;
// Keys decoded and not yet handed out.
std::deque<StdKey> decodedKeys;

// The suspend key as the decoder delivers it; none when the terminal has none.
std::optional<term::KeyEvent> suspendKey;

bool IsEscKey(const term::InputEvent& e) {
  return e.kind == term::InputEvent::Kind::kKey && e.key.key == term::Key::kEsc &&
         (e.key.mods & term::kWithAlt) == 0;
}

// A paste is text for the line, up to its first line end, and never ends it: the rest
// after that is dropped with one bell, as the PC's own prompts take a paste.
struct PasteState {
  uint32_t paste = 0;
  bool lineEnded = false;
  bool belled = false;
};
PasteState pasteState;

// Whether a pasted record goes on to the line editor.
bool TakePasted(const term::KeyEvent& key) {
  if (key.paste != pasteState.paste) pasteState = PasteState{key.paste};
  if (!pasteState.lineEnded && key.key == term::Key::kCharacter) return true;
  if (!pasteState.lineEnded && key.key == term::Key::kEnter) {
    pasteState.lineEnded = true;
    return false;
  }
  if (!pasteState.lineEnded && key.key == term::Key::kTab) return false;
  if (!pasteState.belled) StdoutBell();
  pasteState.belled = true;
  return false;
}

// Turns decoded events into keys of the line editor. Two Escs in one go are Alt with Esc,
// which the prompt ignores, as it ignores Alt with every key. Returns false when the
// suspend key came: what followed it is the shell's, and the process was stopped.
bool TakeEvents(const std::vector<term::InputEvent>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const term::InputEvent& e = events[i];
    if (e.kind != term::InputEvent::Kind::kKey) continue;
    if (suspendKey && e.key == *suspendKey) {
      Suspend();
      return false;
    }
    if (IsEscKey(e) && i + 1 < events.size() && IsEscKey(events[i + 1])) {
      ++i;
      decodedKeys.push_back({StdKey::kIgnored});
      continue;
    }
    if (e.key.paste != 0 && !TakePasted(e.key)) continue;
    const LineInput input = LineKeyOf(e.key);
    if (input.kind == LineInput::kBreak) RequestBreak();
    if (input.kind == LineInput::kKey) decodedKeys.push_back(input.key);
  }
  return true;
}

// The next key from a terminal in raw input: its bytes through the decoder, the Esc
// timeout waited for while the decoder holds the start of a sequence.
StdKey ReadTerminalKey() {
  for (;;) {
    if (!decodedKeys.empty()) {
      const StdKey key = decodedKeys.front();
      decodedKeys.pop_front();
      return key;
    }
    const bool pending = decoder.Pending();
    // A paste that falls silent has lost its end mark: what is typed after it (Ctrl-C,
    // Enter) is keys again.
    const bool pasting = decoder.InPaste();
    std::optional<char> byte = ReadByte(pending   ? decoder.PendingTimeoutMs()
                                        : pasting ? term::kPasteSilenceMs
                                                  : -1);
    if (!byte && resumed) {
      resumed = false;
      decoder.Discard();
      return {StdKey::kResumed};
    }
    std::vector<term::InputEvent> events;
    if (byte) {
      decoder.Feed(std::string_view(&*byte, 1), &events);
    } else if (pending) {
      decoder.Expire(&events);
    } else if (pasting) {
      decoder.EndPaste();
    } else {
      return {StdKey::kEndOfInput};
    }
    if (!TakeEvents(events)) {
      decoder.Discard();
      decodedKeys.clear();
      resumed = false;
      return {StdKey::kResumed};
    }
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
  suspendKey = term::SuspendKey(before);
  decoder = term::InputDecoder();  // nothing left over from an earlier prompt
  decoder.SetCharset(term::CharsetFromEnvironment());
  decodedKeys.clear();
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
    char character;
    if (rawActive) {
      const StdKey key = ReadTerminalKey();
      if (key.kind != StdKey::kCharacter) {
        skipLineFeed = false;
        return key;
      }
      character = key.character;
    } else {
      std::optional<char> byte = ReadByte(-1);
      if (!byte) return {StdKey::kEndOfInput};
      character = *byte;
    }
    bool afterCr = skipLineFeed;
    skipLineFeed = false;
    switch (character) {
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
        return {StdKey::kEscape};
      default:
        return {StdKey::kCharacter, character};
    }
  }
}

}  // namespace pc
