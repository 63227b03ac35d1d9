// libFuzzer target for the commands screen's key names: any key string of 0 to 255 bytes
// is named, and the name compared with a model written out here on its own, code by code:
// plain bytes by their own names, Ctrl and a letter, or themselves; a 00h and the code
// behind it by the keyboard BIOS's extended codes, "<?>" for a code no key sends and for a
// 00h with nothing behind it; the whole cut to 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cfgutil/keys/key_name.h"

namespace {

std::string PlainName(uint8_t b) {
  switch (b) {
    case 0x08: return "<BackSp>";
    case 0x09: return "<Tab>";
    case 0x0D: return "<Enter>";
    case 0x1B: return "<Esc>";
    case 0x20: return "<Space>";
    default: break;
  }
  if (b < 0x20) return std::string("<Ctrl") + static_cast<char>(b + 0x40) + ">";
  return std::string(1, static_cast<char>(b));
}

// The letter rows of the keyboard, as the Alt+letter codes run along them.
std::string CodeName(uint8_t c) {
  static const std::string_view kTop = "QWERTYUIOP", kHome = "ASDFGHJKL", kBottom = "ZXCVBNM";
  if (c == 0x0F) return "ShiftTab";
  if (c >= 0x10 && c <= 0x19) return std::string("Alt") + kTop[c - 0x10];
  if (c >= 0x1E && c <= 0x26) return std::string("Alt") + kHome[c - 0x1E];
  if (c >= 0x2C && c <= 0x32) return std::string("Alt") + kBottom[c - 0x2C];
  if (c >= 0x3B && c <= 0x44) return "F" + std::to_string(c - 0x3A);
  if (c >= 0x54 && c <= 0x5D) return "ShiftF" + std::to_string(c - 0x53);
  if (c >= 0x5E && c <= 0x67) return "CtrlF" + std::to_string(c - 0x5D);
  if (c >= 0x68 && c <= 0x71) return "AltF" + std::to_string(c - 0x67);
  if (c >= 0x78 && c <= 0x80) return "Alt" + std::to_string(c - 0x77);
  switch (c) {
    case 0x47: return "Home";
    case 0x48: return "Up";
    case 0x49: return "PgUp";
    case 0x4B: return "Left";
    case 0x4D: return "Right";
    case 0x4F: return "End";
    case 0x50: return "Down";
    case 0x51: return "PgDn";
    case 0x52: return "Ins";
    case 0x53: return "Del";
    case 0x72: return "CtrlPrtSc";
    case 0x73: return "CtrlLeft";
    case 0x74: return "CtrlRight";
    case 0x75: return "CtrlEnd";
    case 0x76: return "CtrlPgDn";
    case 0x77: return "CtrlHome";
    case 0x81: return "Alt0";
    case 0x82: return "Alt-";
    case 0x83: return "Alt=";
    case 0x84: return "CtrlPgUp";
    case 0x85: case 0x98: return "F11";
    case 0x86: case 0x99: return "F12";
    case 0x87: case 0xA2: return "ShiftF11";
    case 0x88: case 0xA3: return "ShiftF12";
    case 0x89: case 0xAC: return "CtrlF11";
    case 0x8A: case 0xAD: return "CtrlF12";
    case 0x8B: case 0xB6: return "AltF11";
    case 0x8C: case 0xB7: return "AltF12";
    case 0x90: return "CtrlUp";
    case 0x96: return "CtrlDown";
    default: return "?";
  }
}

std::string ModelName(std::string_view keys) {
  std::string name;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto b = static_cast<uint8_t>(keys[i]);
    if (b != 0) {
      name += PlainName(b);
    } else if (i + 1 < keys.size()) {
      name += "<" + CodeName(static_cast<uint8_t>(keys[++i])) + ">";
    } else {
      name += "<?>";
    }
  }
  return name.substr(0, 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view keys(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  if (cfg::KeyName(keys) != ModelName(keys)) std::abort();
  return 0;
}
