// The keys that single bytes stand for, and the terminal's suspend key (see key_event.h).
#include "platform/tty/key_event.h"

#include <unistd.h>

namespace pc::term {
namespace {

// Bytes that are keys of their own, or Ctrl with a key that is no letter.
struct ByteKey {
  uint8_t byte;
  Key key;
  char character;
  uint8_t mods;
};
constexpr ByteKey kByteKeys[] = {
    {0x08, Key::kBackspace, 0, 0},             // BS: Backspace on some terminals
    {0x7F, Key::kBackspace, 0, 0},             // DEL: Backspace on most terminals
    {0x09, Key::kTab, 0, 0},                   //
    {0x0D, Key::kEnter, 0, 0},                 // CR
    {0x1B, Key::kEsc, 0, 0},                   //
    {0x00, Key::kCharacter, '2', kWithCtrl},   // Ctrl+2 (Ctrl+@)
    {0x1C, Key::kCharacter, '\\', kWithCtrl},  // Ctrl+backslash
    {0x1D, Key::kCharacter, ']', kWithCtrl},   // Ctrl+]
    {0x1E, Key::kCharacter, '6', kWithCtrl},   // Ctrl+6 (Ctrl+^)
    {0x1F, Key::kCharacter, '-', kWithCtrl},   // Ctrl+- (Ctrl+_)
};

}  // namespace

std::optional<KeyEvent> KeyOfByte(uint8_t byte) {
  for (const ByteKey& k : kByteKeys) {
    if (k.byte == byte)
      return KeyEvent{KeyEvent::Kind::kWhole, k.key, k.mods, char32_t(k.character)};
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    return KeyEvent{KeyEvent::Kind::kWhole, Key::kCharacter, kWithCtrl, char32_t('a' + byte - 1)};
  }
  if (byte >= 0x20 && byte < 0x7F) {
    return KeyEvent{KeyEvent::Kind::kWhole, Key::kCharacter, 0, char32_t(byte)};
  }
  return std::nullopt;
}

std::optional<KeyEvent> SuspendKey(const struct termios& settings) {
  const cc_t suspend = settings.c_cc[VSUSP];
  if (suspend == _POSIX_VDISABLE) return std::nullopt;
  std::optional<KeyEvent> key = KeyOfByte(suspend);
  if (!key || (key->mods & kWithCtrl) == 0) return std::nullopt;
  return key;
}

}  // namespace pc::term
