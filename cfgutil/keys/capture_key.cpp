// Key capture for the commands screen.
#include "cfgutil/keys/capture_key.h"

#include <cstdint>

#include "cfgutil/area/area_text.h"
#include "cfgutil/keys/key_name.h"
#include "cfgutil/screen/key_input.h"
#include "platform/pc/console.h"

namespace cfg {
namespace {

constexpr uint8_t kBackspaceKey = 0x08;

// Keys that cannot be part of a command's key: the editor takes letters and digits as text,
// Esc is the screen's own, and Enter ends the capture.
bool Ignored(uint8_t key) {
  return key == kEscKey || key == kEnterKey || (key >= 'A' && key <= 'Z') ||
         (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

// Where the last key of a key string starts: one byte back for a plain key, two for a 00h
// and its code. Walked from the front, so a code byte of 00h is never taken for a lead.
std::size_t LastKeyStart(const std::string& keys) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < keys.size(); i += keys[i] == 0 ? 2 : 1) start = i;
  return start;
}

}  // namespace

bool CaptureCanMake(std::string_view keys) {
  if (keys.size() > static_cast<std::size_t>(kKeySlotCapacity)) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto key = static_cast<uint8_t>(keys[i]);
    if (key == 0) {
      // Ctrl-Break's 00h 00h breaks; it never reaches the capture.
      if (++i == keys.size() || keys[i] == 0) return false;
    } else if (key == kBackspaceKey || Ignored(key)) {
      return false;
    }
  }
  return true;
}

void WriteKeyName(std::string_view keys, int column, int line) {
  pc::GotoXY(column, line);
  const std::string name = KeyName(keys);
  // A name holds no control byte, and is written as glyphs all the same: stored bytes are
  // shown, never obeyed.
  pc::WriteGlyphs(std::string_view(name).substr(0, kLastKeyNameColumn - column + 1));
}

std::string CaptureKey(int line) {
  const bool ctrlCWasBreak = pc::ctrlCIsBreak;
  pc::ctrlCIsBreak = false;
  std::string keys;
  for (;;) {
    WriteKeyName(keys, kKeyColumn, line);
    pc::ClrEol();
    const auto key = static_cast<uint8_t>(pc::ReadKey());
    if (key == kEnterKey) break;
    if (key == kBackspaceKey) {
      if (!keys.empty()) keys.resize(LastKeyStart(keys));
      continue;
    }
    if (Ignored(key)) continue;
    // Only the code behind a 00h comes in with it; every other key waits for its own turn.
    std::string piece(1, static_cast<char>(key));
    if (key == 0) piece += pc::ReadKey();
    if (keys.size() + piece.size() <= static_cast<std::size_t>(kKeySlotCapacity)) keys += piece;
  }
  pc::ctrlCIsBreak = ctrlCWasBreak;
  return keys;
}

}  // namespace cfg
