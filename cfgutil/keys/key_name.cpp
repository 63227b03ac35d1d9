// Key names: two tables, one for the plain bytes of a key string and one for the extended
// codes that follow a 00h, walked piece by piece.
#include "cfgutil/keys/key_name.h"

#include <cstdint>

#include "cfgutil/screen/key_input.h"

namespace cfg {
namespace {

// Plain bytes with a name of their own. They are looked up before the general control-key
// rule, so Backspace, Tab, Enter and Esc never read as Ctrl+H, Ctrl+I, Ctrl+M or Ctrl+[.
struct PlainName {
  uint8_t byte;
  std::string_view text;
};
constexpr PlainName kPlainNames[] = {
    {0x08, "<BackSp>"}, {0x09, "<Tab>"}, {0x0D, "<Enter>"}, {0x1B, "<Esc>"}, {0x20, "<Space>"},
};
constexpr uint8_t kLastControlByte = 0x1F;
// Ctrl with a key types the key's character minus 40h: Ctrl+A is 01h, Ctrl+\ is 1Ch.
constexpr uint8_t kControlOffset = 0x40;

// How an extended code's name is made: the text alone, the text and a letter of
// AltLetterRow at place code - base, or the text and the number code - base.
enum class NameForm : uint8_t { kFixed, kRowLetter, kNumber };

struct CodeName {
  uint8_t first;  // the codes first..last share the name's form
  uint8_t last;
  NameForm form;
  std::string_view text;
  uint8_t base = 0;
};

// The extended codes of the PC keyboard BIOS, as they follow a 00h.
constexpr CodeName kCodeNames[] = {
    {0x0F, 0x0F, NameForm::kFixed, "ShiftTab"},
    {0x10, 0x19, NameForm::kRowLetter, "Alt", 0x0F},  // Alt+Q .. Alt+P
    {0x1E, 0x26, NameForm::kRowLetter, "Alt", 0x12},  // Alt+A .. Alt+L
    {0x2C, 0x32, NameForm::kRowLetter, "Alt", 0x16},  // Alt+Z .. Alt+M
    {0x3B, 0x44, NameForm::kNumber, "F", 0x3A},
    {0x47, 0x47, NameForm::kFixed, "Home"},
    {0x48, 0x48, NameForm::kFixed, "Up"},
    {0x49, 0x49, NameForm::kFixed, "PgUp"},
    {0x4B, 0x4B, NameForm::kFixed, "Left"},
    {0x4D, 0x4D, NameForm::kFixed, "Right"},
    {0x4F, 0x4F, NameForm::kFixed, "End"},
    {0x50, 0x50, NameForm::kFixed, "Down"},
    {0x51, 0x51, NameForm::kFixed, "PgDn"},
    {0x52, 0x52, NameForm::kFixed, "Ins"},
    {0x53, 0x53, NameForm::kFixed, "Del"},
    {0x54, 0x5D, NameForm::kNumber, "ShiftF", 0x53},
    {0x5E, 0x67, NameForm::kNumber, "CtrlF", 0x5D},
    {0x68, 0x71, NameForm::kNumber, "AltF", 0x67},
    {0x72, 0x72, NameForm::kFixed, "CtrlPrtSc"},
    {0x73, 0x73, NameForm::kFixed, "CtrlLeft"},
    {0x74, 0x74, NameForm::kFixed, "CtrlRight"},
    {0x75, 0x75, NameForm::kFixed, "CtrlEnd"},
    {0x76, 0x76, NameForm::kFixed, "CtrlPgDn"},
    {0x77, 0x77, NameForm::kFixed, "CtrlHome"},
    {0x78, 0x80, NameForm::kNumber, "Alt", 0x77},  // Alt+1 .. Alt+9 of the number row
    {0x81, 0x81, NameForm::kFixed, "Alt0"},
    {0x82, 0x82, NameForm::kFixed, "Alt-"},
    {0x83, 0x83, NameForm::kFixed, "Alt="},
    {0x84, 0x84, NameForm::kFixed, "CtrlPgUp"},
    // F11 and F12 answer to the keyboard's own codes 85h..8Ch and to a second code each.
    {0x85, 0x85, NameForm::kFixed, "F11"},
    {0x98, 0x98, NameForm::kFixed, "F11"},
    {0x86, 0x86, NameForm::kFixed, "F12"},
    {0x99, 0x99, NameForm::kFixed, "F12"},
    {0x87, 0x87, NameForm::kFixed, "ShiftF11"},
    {0xA2, 0xA2, NameForm::kFixed, "ShiftF11"},
    {0x88, 0x88, NameForm::kFixed, "ShiftF12"},
    {0xA3, 0xA3, NameForm::kFixed, "ShiftF12"},
    {0x89, 0x89, NameForm::kFixed, "CtrlF11"},
    {0xAC, 0xAC, NameForm::kFixed, "CtrlF11"},
    {0x8A, 0x8A, NameForm::kFixed, "CtrlF12"},
    {0xAD, 0xAD, NameForm::kFixed, "CtrlF12"},
    {0x8B, 0x8B, NameForm::kFixed, "AltF11"},
    {0xB6, 0xB6, NameForm::kFixed, "AltF11"},
    {0x8C, 0x8C, NameForm::kFixed, "AltF12"},
    {0xB7, 0xB7, NameForm::kFixed, "AltF12"},
    // The editor's CTRL-UP and CTRL-DOWN.
    {0x90, 0x90, NameForm::kFixed, "CtrlUp"},
    {0x96, 0x96, NameForm::kFixed, "CtrlDown"},
};
constexpr std::string_view kUnknownCode = "?";

void AppendPlain(uint8_t byte, std::string& text) {
  for (const PlainName& name : kPlainNames) {
    if (name.byte == byte) {
      text += name.text;
      return;
    }
  }
  if (byte <= kLastControlByte) {
    text += "<Ctrl";
    text += static_cast<char>(byte + kControlOffset);
    text += '>';
    return;
  }
  text += static_cast<char>(byte);
}

const CodeName* FindCode(uint8_t code) {
  for (const CodeName& entry : kCodeNames)
    if (code >= entry.first && code <= entry.last) return &entry;
  return nullptr;
}

// The name of an extended code; nullptr, or a 00h with no code behind it, is named "?".
void AppendCode(const CodeName* entry, uint8_t code, std::string& text) {
  text += '<';
  if (entry == nullptr) {
    text += kUnknownCode;
  } else {
    text += entry->text;
    if (entry->form == NameForm::kRowLetter) text += AltLetterRow[code - entry->base - 1];
    if (entry->form == NameForm::kNumber)
      text += IntToText(static_cast<int16_t>(code - entry->base));
  }
  text += '>';
}

}  // namespace

std::string KeyName(std::string_view keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto byte = static_cast<uint8_t>(keys[i]);
    if (byte != 0) {
      AppendPlain(byte, text);
    } else if (i + 1 < keys.size()) {
      const auto code = static_cast<uint8_t>(keys[++i]);
      AppendCode(FindCode(code), code, text);
    } else {
      AppendCode(nullptr, 0, text);  // a key string cut inside an extended key
    }
    if (text.size() >= kMaxKeyNameLength) break;
  }
  if (text.size() > kMaxKeyNameLength) text.resize(kMaxKeyNameLength);
  return text;
}

}  // namespace cfg
