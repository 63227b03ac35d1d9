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
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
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
constexpr uint16_t kEscKeystroke = 0x011B;
constexpr uint8_t kGreyLead = 0xE0;  // the character of a grey key's keystroke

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

// The keystroke the BIOS makes of a whole key (modifier makes, make, break, modifier
// breaks): Alt before Ctrl before Shift, as the keyboard BIOS takes them. `make` and `grey`
// say which key it was; a key without a keystroke gives 0000h.
struct WholeKey {
  uint8_t make = 0;
  bool grey = false;
  uint8_t mods = 0;
  uint16_t stroke = 0;
};
WholeKey KeystrokeOf(const std::vector<uint8_t>& codes) {
  WholeKey key;
  bool grey = false;
  for (uint8_t code : codes) {
    if (code == kExtendedPrefix) {
      grey = true;
      continue;
    }
    const bool prefixed = std::exchange(grey, false);
    if (code & kBreakBit) continue;
    if (code == kScanCtrl) {
      key.mods |= kModCtrl;
    } else if (code == kScanAlt) {
      key.mods |= kModAlt;
    } else if (code == kScanLeftShift || code == kScanRightShift) {
      key.mods |= kModShift;
    } else if (key.make == 0) {
      key.make = code;
      key.grey = prefixed;
    }
  }
  if (key.make == 0) return key;
  const uint8_t flags = static_cast<uint8_t>(((key.mods & kModAlt) ? kAltHeld : 0) |
                                             ((key.mods & kModCtrl) ? kCtrlHeld : 0) |
                                             ((key.mods & kModShift) ? kLeftShiftHeld : 0));
  key.stroke = BiosKeystrokeFor(key.make, key.grey, flags);
  return key;
}

// The suspend key as the decoder delivers it; empty when the terminal has none.
std::vector<uint8_t> suspendCodes;

// What the line editor makes of one key. Left is the Left arrow alone or with Shift (with
// Ctrl or Alt it is a key of its own on the PC); Ctrl+C, with Alt held or not, is the
// break; every key without a character of its own (the other arrows, function keys, Alt
// with a key) is ignored.
std::optional<StdKey> LineKeyOf(const std::vector<uint8_t>& codes) {
  const WholeKey key = KeystrokeOf(codes);
  if ((key.mods & kModCtrl) && key.make == kScanC && !key.grey) {
    RequestBreak();
    return std::nullopt;
  }
  if (key.grey && key.make == kScanLeft && (key.mods & (kModCtrl | kModAlt)) == 0) {
    return StdKey{StdKey::kLeft};
  }
  const auto character = static_cast<uint8_t>(key.stroke & 0xFF);
  if (key.stroke == 0 || character == 0 || character == kGreyLead) {
    return StdKey{StdKey::kIgnored};
  }
  return StdKey{StdKey::kCharacter, static_cast<char>(character)};
}

// Turns decoded events into keys of the line editor. Two Escs in one go are Alt with Esc,
// which the prompt ignores, as it ignores Alt with every key. Returns false when the
// suspend key came: what followed it is the shell's, and the process was stopped.
bool TakeEvents(const std::vector<term::InputEvent>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const term::InputEvent& e = events[i];
    if (e.kind == term::InputEvent::Kind::kCharacter) {
      decodedKeys.push_back({StdKey::kCharacter, static_cast<char>(e.character)});
      continue;
    }
    if (e.kind != term::InputEvent::Kind::kScanCodes) continue;
    if (!suspendCodes.empty() && e.codes == suspendCodes) {
      Suspend();
      return false;
    }
    const bool esc = KeystrokeOf(e.codes).stroke == kEscKeystroke;
    if (esc && i + 1 < events.size() && KeystrokeOf(events[i + 1].codes).stroke == kEscKeystroke) {
      ++i;
      decodedKeys.push_back({StdKey::kIgnored});
      continue;
    }
    if (std::optional<StdKey> key = LineKeyOf(e.codes)) decodedKeys.push_back(*key);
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
    std::optional<char> byte = ReadByte(pending ? decoder.PendingTimeoutMs() : -1);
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
  suspendCodes = term::SuspendKeyCodes(before);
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
