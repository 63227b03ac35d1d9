// The keys of line input (see line_keys.h).
#include "platform/line_console/line_keys.h"

#include <cstdint>
#include <string_view>

#include "platform/text/cp437.h"

namespace pc {
namespace {

constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;
constexpr char kEsc = 0x1B;

// The characters that line input takes from a key that is no character key: plain, with
// Shift, with Ctrl, with Alt (held in that order of precedence, Alt first), as a PC types
// them; 0 where the key types none. The numeric pad types digits with Shift (the line
// console's Num Lock is off).
struct LineKeyRow {
  term::Key key;
  char plain, shift, ctrl, alt;
};
constexpr LineKeyRow kLineKeys[] = {
    {term::Key::kEsc, kEsc, kEsc, kEsc, 0},
    {term::Key::kBackspace, kBackspace, kBackspace, kDelete, 0},
    {term::Key::kTab, '\t', 0, 0, 0},
    {term::Key::kEnter, '\r', '\r', '\n', 0},
    {term::Key::kPadEnter, '\r', '\r', '\n', 0},
    {term::Key::kPadSlash, '/', '/', 0, 0},
    {term::Key::kPadStar, '*', '*', 0, 0},
    {term::Key::kPadMinus, '-', '-', 0, 0},
    {term::Key::kPadPlus, '+', '+', 0, 0},
    {term::Key::kPadPoint, 0, '.', 0, 0},
    {term::PadDigit(0), 0, '0', 0, 0},
    {term::PadDigit(1), 0, '1', 0, 0},
    {term::PadDigit(2), 0, '2', 0, 0},
    {term::PadDigit(3), 0, '3', 0, 0},
    {term::PadDigit(4), 0, '4', 0, 0},
    {term::PadDigit(5), 0, '5', 0, 0},
    {term::PadDigit(6), 0, '6', 0, 0},
    {term::PadDigit(7), 0, '7', 0, 0},
    {term::PadDigit(8), 0, '8', 0, 0},
    {term::PadDigit(9), 0, '9', 0, 0},
};

// The US keyboard's keys that type one character plain and another with Shift (letters
// aside), and the control characters that Ctrl types with a key that is no letter.
constexpr std::string_view kUnshifted = "`1234567890-=[]\\;',./";
constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
constexpr std::string_view kCtrlKeys = "[\\]6-";  // ESC, FS, GS, RS, US
constexpr char kFirstCtrlKey = 0x1B;

char Shifted(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  const std::size_t at = kUnshifted.find(c);
  return at == std::string_view::npos ? c : kShifted[at];
}
char Unshifted(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  const std::size_t at = kShifted.find(c);
  return at == std::string_view::npos ? c : kUnshifted[at];
}

// The character an ASCII character's key types with the modifiers; 0 for none.
char CharacterKey(char c, uint8_t mods) {
  if (mods & term::kWithAlt) return c == ' ' ? ' ' : 0;
  if (mods & term::kWithCtrl) {
    const char key = Unshifted(c);
    if (key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 1);
    if (key == ' ') return ' ';
    const std::size_t at = kCtrlKeys.find(key);
    return at == std::string_view::npos ? 0 : static_cast<char>(kFirstCtrlKey + at);
  }
  return (mods & term::kWithShift) ? Shifted(c) : c;
}

}  // namespace

LineInput LineKeyOf(const term::KeyEvent& e) {
  if (e.kind == term::KeyEvent::Kind::kRelease) return {LineInput::kNothing};
  if (e.key == term::Key::kCharacter && e.character >= 0x80) {
    uint8_t code;
    if (!UnicodeToCp437(e.character, &code)) return {LineInput::kNothing};
    return {LineInput::kKey, {StdKey::kCharacter, static_cast<char>(code)}};
  }
  char typed = 0;
  if (e.key == term::Key::kCharacter) {
    const auto c = static_cast<char>(e.character);
    if ((e.mods & term::kWithCtrl) && (c == 'c' || c == 'C')) return {LineInput::kBreak};
    typed = CharacterKey(c, e.mods);
  } else if (e.key == term::Key::kLeft) {
    if ((e.mods & (term::kWithCtrl | term::kWithAlt)) == 0) {
      return {LineInput::kKey, {StdKey::kLeft}};
    }
  } else {
    for (const LineKeyRow& row : kLineKeys) {
      if (row.key != e.key) continue;
      typed = (e.mods & term::kWithAlt)     ? row.alt
              : (e.mods & term::kWithCtrl)  ? row.ctrl
              : (e.mods & term::kWithShift) ? row.shift
                                            : row.plain;
    }
  }
  if (typed == 0) return {LineInput::kKey, {StdKey::kIgnored}};
  return {LineInput::kKey, {StdKey::kCharacter, typed}};
}

}  // namespace pc
