// Keys as the host terminal reports them: a record of what was pressed (a key of its own
// or the key that types a character), the modifiers held, and whether the terminal said
// press, release, or only that the key was typed (a press and its release at once). This
// is the terminal's vocabulary, not the PC's: the PC frontend turns a record into the scan
// codes its keyboard receives, the line console into a key of line input.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

namespace pc::term {

enum class Key : uint8_t {
  kCharacter,  // the key that types `character`
  kEsc,
  kBackspace,
  kTab,
  kEnter,
  // The cursor pad apart from the numeric pad.
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,  // F1..F12 follow one another
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  // The numeric pad: its digit keys by the digit (the cursor key each is with Num Lock
  // off is the receiver's to say), the point, and the keys that only it has.
  kPad0,  // kPad0..kPad9 follow one another
  kPad1,
  kPad2,
  kPad3,
  kPad4,
  kPad5,
  kPad6,
  kPad7,
  kPad8,
  kPad9,
  kPadPoint,
  kPadSlash,
  kPadStar,
  kPadMinus,
  kPadPlus,
  kPadEnter,
  // Keys that report themselves only where the terminal reports real presses and releases.
  kLeftShift,
  kRightShift,
  kLeftCtrl,
  kRightCtrl,
  kLeftAlt,
  kRightAlt,
  kCapsLock,
  kNumLock,
  kScrollLock,
  kPause,
};

constexpr Key FunctionKey(int n) {  // 1..12
  return static_cast<Key>(static_cast<int>(Key::kF1) + n - 1);
}
constexpr Key PadDigit(int n) {  // 0..9
  return static_cast<Key>(static_cast<int>(Key::kPad0) + n);
}

// Modifier bits of a record.
constexpr uint8_t kWithShift = 0x01;
constexpr uint8_t kWithCtrl = 0x02;
constexpr uint8_t kWithAlt = 0x04;

struct KeyEvent {
  enum class Kind : uint8_t {
    kWhole,    // typed: the terminal reports presses only
    kPress,    // a real press (or the terminal's repeat of a key held down)
    kRelease,  // a real release
  };
  Kind kind = Kind::kWhole;
  Key key = Key::kCharacter;
  // Held around a whole key. A real press or release carries them as the terminal said,
  // but the modifier keys report themselves.
  uint8_t mods = 0;
  // Key::kCharacter: the Unicode character. ASCII letters and punctuation as typed ("Q"
  // for Shift+q in the legacy forms, "q" with Shift where the terminal reports the key),
  // Ctrl with a letter as the letter in lower case with kWithCtrl.
  char32_t character = 0;
  // The bracketed paste it came in (the terminal's pastes numbered from 1); 0 for a key
  // typed. Pasted text is no answer: its receiver takes it only where text is typed.
  uint32_t paste = 0;
  bool operator==(const KeyEvent&) const = default;
};

// The key an ASCII byte stands for when a terminal sends it alone: printable characters,
// the control bytes as Ctrl with their key (01h..1Ah Ctrl with a letter, 00h and 1Ch..1Fh
// Ctrl with 2, \, ], 6 and -), and BS, Tab, CR, Esc and DEL as keys of their own. Empty
// for a byte above 7Fh. LF is Ctrl+J, never Enter: a terminal sends CR for Enter.
std::optional<KeyEvent> KeyOfByte(uint8_t byte);

// The terminal's suspend key (VSUSP, Ctrl-Z unless stty changed it) as the decoder delivers
// it whole. Empty when the terminal has none, or when it is no Ctrl key (a printable
// suspend key stays a key).
std::optional<KeyEvent> SuspendKey(const struct termios& settings);

}  // namespace pc::term
