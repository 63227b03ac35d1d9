// The terminal's modes while the program runs, each pushed on the undo stack with its way
// back: raw input, the alternate screen, Alt as an Esc prefix, keypad-transmit, bracketed
// paste, and the keyboard protocol once the terminal took it.
#include "platform/terminal/terminal_frontend.h"

namespace pc::term {
namespace {

// The program's screen is the terminal's alternate screen (xterm's 1049: the shell's screen
// is saved and comes back at the end).
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
// Debian's xterm sends Alt+key as the key with the eighth bit set (eightBitInput), which in
// a UTF-8 terminal is a letter of its own (Alt+A as "\u00e1"). While the program runs, Alt
// and Meta send Esc before the key (metaSendsEscape 1036, altSendsEscape 1039); the user's
// own setting is saved first and put back at the end (XTSAVE, XTRESTORE). Terminals that
// know neither mode ignore them.
constexpr std::string_view kAltSendsEscapeOn = "\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr std::string_view kAltSendsEscapeRestore = "\x1b[?1036;1039r";
// Keypad-transmit (terminfo's smkx and rmkx): the cursor keys (DECCKM) and the numeric
// keypad (DECKPAM) in application mode, in which terminals send every editing key as a key
// (st sends Delete as ESC [ P, Insert and Ctrl+End as editing commands otherwise) and the
// keypad's keys apart from the main keyboard's (ESC O 5 k for Ctrl with the keypad's "+").
constexpr std::string_view kKeypadTransmitOn = "\x1b[?1h\x1b=";
constexpr std::string_view kKeypadTransmitOff = "\x1b[?1l\x1b>";
}  // namespace

void TerminalFrontend::EnterModes() {
  undo_.EnterRawMode();
  // Pushed first, so that the alternate screen is left last, after the modes it holds.
  undo_.PushOutput(kAlternateScreenOn, kAlternateScreenOff);
  undo_.PushOutput(kAltSendsEscapeOn, kAltSendsEscapeRestore);
  // On the way out: default colours, the terminal's own cursor style (where it says how to
  // put it back; elsewhere no style was ever sent), the cursor shown.
  undo_.PushOutput("", std::string("\x1b[0m").append(traits_.cursorStyleReset).append("\x1b[?25h"));
  if (traits_.keypadTransmit) undo_.PushOutput(kKeypadTransmitOn, kKeypadTransmitOff);
  undo_.PushOutput(kPasteOn, kPasteOff);
  // A frame cut off inside the line-drawing set must not leave the shell drawing lines.
  if (options_.charset != HostCharset::kUtf8) undo_.PushOutput("", "\x1b(B");
  if (protocol_.Active()) undo_.PushOutput(kKeyboardPush, kKeyboardPop);
}

}  // namespace pc::term
