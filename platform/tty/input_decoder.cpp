// Decoding of host terminal input into key records (see input_decoder.h). The key tables
// below name, for each sequence a terminal sends, the key it stands for.
#include "platform/tty/input_decoder.h"

#include "platform/text/utf8.h"

namespace pc::term {
namespace {

constexpr char kEsc = 0x1B;

constexpr Key kUp = Key::kUp, kDown = Key::kDown, kRight = Key::kRight, kLeft = Key::kLeft,
              kHome = Key::kHome, kEnd = Key::kEnd, kPgUp = Key::kPageUp, kPgDn = Key::kPageDown,
              kIns = Key::kInsert, kDel = Key::kDelete;
// The kitty protocol's report of Ctrl+Pause, the break key.
constexpr std::string_view kCtrlBreakReport = "\x1b[57362;5u";

constexpr Key F(int n) {
  return FunctionKey(n);
}

// Final bytes of CSI and SS3 sequences (xterm, tmux, screen: ESC [ 1;5A, ESC O P ...).
struct FinalKey {
  char final;
  Key key;
};
constexpr FinalKey kLetterKeys[] = {
    {'A', kUp},        {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'E', Key::kPad5}, {'P', F(1)},  {'Q', F(2)},   {'R', F(3)},  {'S', F(4)},
};
// The numeric keypad in application mode (keypad-transmit on): ESC O and a letter, with
// a modifier digit for Ctrl or Alt (tmux and screen send Ctrl with "+" as ESC O 5 k). The
// letters name the keypad's keys, not what they type: rxvt sends its keypad's 8 as ESC O x
// with Num Lock off, where it is Up, so each is the keypad's key, and the receiver's own
// Num Lock says digit or cursor key.
// "=" and "," are keys of the terminal's keypad only and type their character.
struct KeypadKey {
  char final;
  Key key;
  char typed;  // for a key that only the terminal's keypad has
};
constexpr KeypadKey kKeypadKeys[] = {
    {'j', Key::kPadStar, 0},  {'k', Key::kPadPlus, 0},     {'m', Key::kPadMinus, 0},
    {'o', Key::kPadSlash, 0}, {'M', Key::kPadEnter, 0},    {'p', PadDigit(0), 0},
    {'q', PadDigit(1), 0},    {'r', PadDigit(2), 0},       {'s', PadDigit(3), 0},
    {'t', PadDigit(4), 0},    {'u', PadDigit(5), 0},       {'v', PadDigit(6), 0},
    {'w', PadDigit(7), 0},    {'x', PadDigit(8), 0},       {'y', PadDigit(9), 0},
    {'n', Key::kPadPoint, 0}, {'X', Key::kCharacter, '='}, {'l', Key::kCharacter, ','},
};

// CSI sequences without parameters or with one number, as st sends its editing keys while
// keypad-transmit is off (the terminal's own editing commands: ESC [ P deletes a character,
// so it is Delete here, never F1).
struct BareKey {
  char final;
  int number;  // -1: no parameter
  Key key;
  uint8_t mods;
};
constexpr BareKey kBareKeys[] = {
    {'P', -1, kDel, 0},         {'M', -1, kDel, kWithCtrl},  {'K', 2, kDel, kWithShift},
    {'h', 4, kIns, 0},          {'L', -1, kIns, kWithCtrl},  {'l', 4, kIns, kWithShift},
    {'J', -1, kEnd, kWithCtrl}, {'K', -1, kEnd, kWithShift}, {'J', 2, kHome, kWithShift},
};

// rxvt: ESC [ a..d are the shifted arrows, ESC O a..d the arrows with Ctrl.
constexpr FinalKey kRxvtArrows[] = {{'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft}};
// The Linux console's F1..F5: ESC [ [ A..E.
constexpr FinalKey kLinuxConsoleKeys[] = {
    {'A', F(1)}, {'B', F(2)}, {'C', F(3)}, {'D', F(4)}, {'E', F(5)}};

// ESC [ n ~ (rxvt ends the same numbers with ^ for Ctrl, $ for Shift, @ for both). rxvt
// sends Shift+F3..F10 as numbers of their own.
struct NumberedKey {
  int number;
  Key key;
  uint8_t mods;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome, 0},          {2, kIns, 0},           {3, kDel, 0},           {4, kEnd, 0},
    {5, kPgUp, 0},          {6, kPgDn, 0},          {7, kHome, 0},          {8, kEnd, 0},
    {11, F(1), 0},          {12, F(2), 0},          {13, F(3), 0},          {14, F(4), 0},
    {15, F(5), 0},          {17, F(6), 0},          {18, F(7), 0},          {19, F(8), 0},
    {20, F(9), 0},          {21, F(10), 0},         {23, F(11), 0},         {24, F(12), 0},
    {25, F(3), kWithShift}, {26, F(4), kWithShift}, {28, F(5), kWithShift}, {29, F(6), kWithShift},
    {31, F(7), kWithShift}, {32, F(8), kWithShift}, {33, F(9), kWithShift}, {34, F(10), kWithShift},
};

// The kitty protocol's own numbers for keys that have no character: the keypad (its cursor
// keys as the digit keys they share; the protocol says Num Lock in the modifiers), the
// modifier and lock keys, and Pause, which with Ctrl is the break key.
struct CodedKey {
  uint32_t code;
  Key key;
};
constexpr CodedKey kKittyKeys[] = {
    // The keypad: 0-9, ".", "/", "*", "-", "+", Enter, then its cursor keys and 5.
    {57399, PadDigit(0)},
    {57400, PadDigit(1)},
    {57401, PadDigit(2)},
    {57402, PadDigit(3)},
    {57403, PadDigit(4)},
    {57404, PadDigit(5)},
    {57405, PadDigit(6)},
    {57406, PadDigit(7)},
    {57407, PadDigit(8)},
    {57408, PadDigit(9)},
    {57409, Key::kPadPoint},
    {57410, Key::kPadSlash},
    {57411, Key::kPadStar},
    {57412, Key::kPadMinus},
    {57413, Key::kPadPlus},
    {57414, Key::kPadEnter},
    {57417, PadDigit(4)},
    {57418, PadDigit(6)},
    {57419, PadDigit(8)},
    {57420, PadDigit(2)},
    {57421, PadDigit(9)},
    {57422, PadDigit(3)},
    {57423, PadDigit(7)},
    {57424, PadDigit(1)},
    {57425, PadDigit(0)},
    {57426, Key::kPadPoint},
    {57427, PadDigit(5)},
    // The locks, the modifiers, and Pause.
    {57358, Key::kCapsLock},
    {57359, Key::kScrollLock},
    {57360, Key::kNumLock},
    {57441, Key::kLeftShift},
    {57442, Key::kLeftCtrl},
    {57443, Key::kLeftAlt},
    {57447, Key::kRightShift},
    {57448, Key::kRightCtrl},
    {57449, Key::kRightAlt},
    {57362, Key::kPause},
};
// With Num Lock on, the keypad's digits and point type characters.
constexpr uint32_t kKittyKeypadFirst = 57399, kKittyKeypadPoint = 57409;
constexpr int kKittyNumLock = 128;

// Event types of the kitty protocol; the legacy sequences are presses.
constexpr int kPress = 1, kRelease = 3;

// Parameters of a CSI sequence: fields split by ";", each with ":"-separated parts.
struct Params {
  char marker = 0;  // "?" ">" "<" "=" before the numbers
  std::vector<std::vector<int>> fields;
  int Get(std::size_t field, std::size_t part, int otherwise) const {
    if (field >= fields.size() || part >= fields[field].size() || fields[field][part] < 0)
      return otherwise;
    return fields[field][part];
  }
};

Params ParseParams(std::string_view text) {
  Params p;
  if (!text.empty() && text[0] >= 0x3C && text[0] <= 0x3F) {
    p.marker = text[0];
    text.remove_prefix(1);
  }
  p.fields.emplace_back(1, -1);
  for (char c : text) {
    if (c == ';') {
      p.fields.emplace_back(1, -1);
    } else if (c == ':') {
      p.fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = p.fields.back().back();
      if (v < 0) v = 0;
      if (v < 1000000) v = v * 10 + (c - '0');
    }
  }
  return p;
}

// The xterm modifier parameter is 1 plus a bit set: 1 Shift, 2 Alt, 4 Ctrl.
uint8_t ModsFromParam(int param) {
  const int bits = param > 0 ? param - 1 : 0;
  uint8_t mods = 0;
  if (bits & 1) mods |= kWithShift;
  if (bits & 2) mods |= kWithAlt;
  if (bits & 4) mods |= kWithCtrl;
  return mods;
}

// Emits one key: whole when the terminal reports presses only, or the press or release
// that a real event describes.
void EmitKey(Key key, uint8_t mods, int event, bool realEvents, std::vector<InputEvent>* out,
             char32_t character = 0) {
  KeyEvent::Kind kind = KeyEvent::Kind::kWhole;
  if (realEvents) {
    kind = event == kRelease ? KeyEvent::Kind::kRelease : KeyEvent::Kind::kPress;
  } else if (event == kRelease) {
    return;
  }
  out->push_back(InputEvent{InputEvent::Kind::kKey, KeyEvent{kind, key, mods, character}, 0});
}

// A character typed or reported by code point: the key of an ASCII character, otherwise the
// character itself (presses only: a letter outside ASCII is text, not a key held down).
void EmitCodePoint(char32_t code, uint8_t mods, int event, bool realEvents,
                   std::vector<InputEvent>* out) {
  if (code < 0x80) {
    if (const std::optional<KeyEvent> key = KeyOfByte(static_cast<uint8_t>(code))) {
      EmitKey(key->key, static_cast<uint8_t>(mods | key->mods), event, realEvents, out,
              key->character);
    }
    return;
  }
  if (event != kRelease) EmitKey(Key::kCharacter, mods, kPress, false, out, code);
}

// Alt with the key of an ASCII byte (Esc before it, or xterm's eighth bit).
void EmitAltByte(uint8_t byte, std::vector<InputEvent>* out) {
  EmitCodePoint(byte, kWithAlt, kPress, false, out);
}

// A kitty CSI u report (or fixterms / modifyOtherKeys: the same numbers).
void EmitCodedKey(uint32_t code, int modParam, int event, bool realEvents,
                  std::vector<InputEvent>* out) {
  const uint8_t mods = ModsFromParam(modParam);
  const int bits = modParam > 0 ? modParam - 1 : 0;
  if (code >= kKittyKeypadFirst && code <= kKittyKeypadPoint && (bits & kKittyNumLock)) {
    const char typed =
        code == kKittyKeypadPoint ? '.' : static_cast<char>('0' + code - kKittyKeypadFirst);
    EmitCodePoint(static_cast<uint32_t>(typed), mods, event, realEvents, out);
    return;
  }
  for (const CodedKey& k : kKittyKeys) {
    if (k.code == code) {
      EmitKey(k.key, mods, event, realEvents, out);
      return;
    }
  }
  if (code >= 57344 && code <= 63743) return;  // other keys of the protocol's private range
  EmitCodePoint(code, mods, event, realEvents, out);
}

void EmitCsi(const Params& p, char final, uint8_t extraMods, bool realEvents,
             std::vector<InputEvent>* out) {
  if (p.marker == '?') {
    if (final == 'u') out->push_back(InputEvent{InputEvent::Kind::kKittyFlags, {}, p.Get(0, 0, 0)});
    if (final == 'c') out->push_back(InputEvent{InputEvent::Kind::kDeviceAttributes, {}, 0});
    return;
  }
  if (p.marker != 0) return;
  const int modParam = p.Get(1, 0, 1);
  const int event = p.Get(1, 1, kPress);
  const uint8_t mods = static_cast<uint8_t>(ModsFromParam(modParam) | extraMods);
  switch (final) {
    case 'u':
      EmitCodedKey(static_cast<uint32_t>(p.Get(0, 0, 0)), modParam, event, realEvents, out);
      return;
    case '~':
    case '^':
    case '$':
    case '@': {
      const int number = p.Get(0, 0, 0);
      if (number == 27 && final == '~') {  // xterm modifyOtherKeys: CSI 27 ; mods ; code ~
        EmitCodedKey(static_cast<uint32_t>(p.Get(2, 0, 0)), modParam, kPress, false, out);
        return;
      }
      uint8_t rxvtMods = 0;
      if (final == '^' || final == '@') rxvtMods |= kWithCtrl;
      if (final == '$' || final == '@') rxvtMods |= kWithShift;
      for (const NumberedKey& k : kNumberedKeys) {
        if (k.number == number) {
          EmitKey(k.key, static_cast<uint8_t>(mods | rxvtMods | k.mods), event, realEvents, out);
          return;
        }
      }
      return;
    }
    case 'Z':  // back tab
      EmitKey(Key::kTab, static_cast<uint8_t>(mods | kWithShift), event, realEvents, out);
      return;
    default:
      break;
  }
  if (p.fields.size() == 1) {
    for (const BareKey& k : kBareKeys) {
      if (k.final == final && k.number == p.Get(0, 0, -1)) {
        EmitKey(k.key, static_cast<uint8_t>(mods | k.mods), event, realEvents, out);
        return;
      }
    }
  }
  for (const FinalKey& k : kLetterKeys) {
    if (k.final == final) {
      EmitKey(k.key, mods, event, realEvents, out);
      return;
    }
  }
  if (p.fields.size() == 1 && p.Get(0, 0, -1) < 0) {
    for (const FinalKey& k : kRxvtArrows) {
      if (k.final == final) {
        EmitKey(k.key, static_cast<uint8_t>(mods | kWithShift), event, realEvents, out);
        return;
      }
    }
  }
}

}  // namespace

std::size_t InputDecoder::DecodeEightBit(bool final, bool pasted, std::vector<InputEvent>* out) {
  const std::string_view s = std::string_view(buffer_).substr(taken_);
  const uint8_t byte = static_cast<uint8_t>(s[0]);
  if (charset_ == HostCharset::kLatin1) {
    // Latin-1 is Unicode's first 256 code points; its C1 controls are no key.
    if (byte >= 0xA0) EmitCodePoint(byte, 0, kPress, false, out);
    return 1;
  }
  if (charset_ != HostCharset::kAscii) return 1;  // a letter of a charset we cannot read
  // A terminal in UTF-8 under an ASCII locale (LANG unset, say) still sends its letters as
  // UTF-8: a whole UTF-8 character is taken as that. What is no UTF-8 is the eighth bit.
  if (Utf8Length(byte) > 1) {
    std::size_t end = 0;
    char32_t code = 0;
    const Utf8Result character = DecodeUtf8(s, end, &code);
    if (character == Utf8Result::kIncomplete && !final) return 0;
    if (character == Utf8Result::kCharacter) {
      EmitCodePoint(code, 0, kPress, false, out);
      return end;
    }
  }
  // Pasted, it is no key; typed, it is Alt with the key of the other seven bits.
  if (!pasted) EmitAltByte(static_cast<uint8_t>(byte & 0x7F), out);
  return 1;
}

void InputDecoder::Feed(std::string_view bytes, std::vector<InputEvent>* out) {
  buffer_.append(bytes);
  // What is decoded is taken off once at the end, so that a long read costs its length.
  while (taken_ < buffer_.size()) {
    const std::size_t used = DecodeOne(false, out);
    if (used == 0) break;
    taken_ += used;
  }
  buffer_.erase(0, taken_);
  taken_ = 0;
}

int InputDecoder::PendingTimeoutMs() const {
  for (char c : buffer_)
    if (c != kEsc) return kSequenceTimeoutMs;
  return kEscTimeoutMs;
}

void InputDecoder::Expire(std::vector<InputEvent>* out) {
  while (taken_ < buffer_.size()) {
    std::size_t used = DecodeOne(true, out);
    if (used == 0) used = buffer_.size() - taken_;  // an incomplete sequence that never ended
    taken_ += used;
  }
  buffer_.clear();
  taken_ = 0;
}

std::optional<std::size_t> InputDecoder::DecodePaletteAnswer(std::string_view s, bool final,
                                                              std::vector<InputEvent>* out) {
  // ESC ] 4 ; index ; rgb:RRRR/GGGG/BBBB, ended by BEL or ESC \. Anything else after ESC ]
  // is Alt with "]", as typed.
  constexpr std::size_t kLongestAnswer = 64;
  if (s.size() == 2) return final ? std::nullopt : std::optional<std::size_t>(0);
  if (s[2] != '4') return std::nullopt;
  for (std::size_t i = 3; i < s.size() && i < kLongestAnswer; ++i) {
    const bool bell = s[i] == '\a';
    const bool stringEnd = s[i] == kEsc && i + 1 < s.size() && s[i + 1] == '\\';
    if (!bell && !stringEnd) continue;
    const Params params = ParseParams(s.substr(2, s.find(';', s.find(';', 2) + 1) - 2));
    out->push_back(InputEvent{InputEvent::Kind::kPaletteReport, {}, params.Get(1, 0, -1)});
    return i + (bell ? 1 : 2);
  }
  // Cut off, or longer than any answer: dropped whole, never taken for keys.
  if (final || s.size() >= kLongestAnswer) return std::min(s.size(), kLongestAnswer);
  return 0;
}

std::size_t InputDecoder::DecodePasted(bool final, std::vector<InputEvent>* out) {
  const std::string_view s = std::string_view(buffer_).substr(taken_);
  if (s[0] == kEsc) {
    if (s.starts_with(kPasteEnd)) {
      EndPaste();
      return kPasteEnd.size();
    }
    if (kPasteEnd.starts_with(s)) return 0;  // the end mark may be on its way
    // A break always breaks: Ctrl+Pause, as the kitty protocol reports it, is a key
    // pressed now and never pasted text.
    if (s.starts_with(kCtrlBreakReport)) {
      EmitKey(Key::kPause, kWithCtrl, kPress, false, out);
      return kCtrlBreakReport.size();
    }
    if (kCtrlBreakReport.starts_with(s)) return 0;
    return 1;  // a pasted Esc is no key: it would end a dialogue or start a sequence
  }
  // Past its bound a paste is taken for a start mark whose end never comes.
  if (++pastedBytes_ > kPasteLongestBytes) {
    CutPaste();
    return DecodeOne(final, out);
  }
  // Whatever comes of the text is marked as this paste's, for the receiver to tell pasted
  // text from keys.
  const std::size_t from = out->size();
  const std::size_t used = DecodePastedText(final, out);
  for (std::size_t k = from; k < out->size(); ++k) (*out)[k].key.paste = pastes_;
  return used;
}

std::size_t InputDecoder::DecodePastedText(bool final, std::vector<InputEvent>* out) {
  const std::string_view s = std::string_view(buffer_).substr(taken_);
  const uint8_t first = static_cast<uint8_t>(s[0]);
  const bool cr = pastedCr_;
  pastedCr_ = first == '\r';
  if (first == '\r' || (first == '\n' && !cr)) {
    EmitKey(Key::kEnter, 0, kPress, false, out);
    return 1;
  }
  if (first == '\t') {
    EmitKey(Key::kTab, 0, kPress, false, out);
    return 1;
  }
  // Other control bytes are not text: pasted, they would be Ctrl keys (Ctrl-C a break).
  if (first < 0x20 || first == 0x7F) return 1;
  if (first >= 0x80 && charset_ != HostCharset::kUtf8) return DecodeEightBit(final, true, out);
  const int length = Utf8Length(first);
  if (length <= 1) {
    if (length == 1) EmitCodePoint(first, 0, kPress, false, out);
    return 1;
  }
  // Only a whole character in its shortest form is text: an overlong form of a control
  // byte (E0h 80h 83h) is no Ctrl-C, and is dropped as any broken character is.
  std::size_t end = 0;
  char32_t code = 0;
  const Utf8Result character = DecodeUtf8(s, end, &code);
  if (character == Utf8Result::kIncomplete) return 0;
  if (character == Utf8Result::kInvalid) return 1;
  EmitCodePoint(code, 0, kPress, false, out);
  return end;
}

std::size_t InputDecoder::DecodeOne(bool final, std::vector<InputEvent>* out) {
  if (inPaste_) return DecodePasted(final, out);
  const std::string_view s = std::string_view(buffer_).substr(taken_);
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
  // The end of a paste that was cut off is no key.
  if (pasteCut_ && s.starts_with(kPasteEnd)) {
    pasteCut_ = false;
    return kPasteEnd.size();
  }

  if (s[0] != kEsc) {
    if (byte(0) >= 0x80 && charset_ != HostCharset::kUtf8) return DecodeEightBit(final, false, out);
    const int length = Utf8Length(byte(0));
    if (length == 0) return 1;  // a stray continuation byte, or a lead no character has
    if (length > 1) {
      // A broken character, or an overlong form, is dropped: its lead, and then each of
      // its other bytes as a stray one.
      std::size_t end = 0;
      char32_t code = 0;
      const Utf8Result character = DecodeUtf8(s, end, &code);
      // Cut off by the Esc timeout, the part that came is dropped and nothing after it.
      if (character == Utf8Result::kIncomplete) return final ? 1 : 0;
      if (character == Utf8Result::kInvalid) return 1;
      EmitCodePoint(code, 0, kPress, false, out);
      return end;
    }
    EmitCodePoint(byte(0), 0, kPress, false, out);
    return 1;
  }

  // Esc: the Esc key when nothing follows in time, Alt with the next character, or the
  // start of a sequence; Esc before a whole sequence is Alt with that key (rxvt, screen).
  if (s.size() == 1) {
    if (!final) return 0;
    EmitKey(Key::kEsc, 0, kPress, false, out);
    return 1;
  }
  std::size_t start = 0;
  uint8_t altMods = 0;
  if (s[1] == kEsc) {
    if (s.size() == 2 && !final) return 0;
    // Two Escs are the Esc key twice, not Alt+Esc: a multiplexer that waits for the rest
    // of a sequence hands on two quick presses of Esc as one write.
    if (s.size() == 2 || (s[2] != '[' && s[2] != 'O')) {
      EmitKey(Key::kEsc, 0, kPress, false, out);
      return 1;
    }
    start = 1;
    altMods = kWithAlt;
  }
  const char introducer = s[start + 1];
  if (introducer == ']' && start == 0 && paletteAnswerDue_) {
    if (const std::optional<std::size_t> used = DecodePaletteAnswer(s, final, out)) return *used;
  }
  if (introducer != '[' && introducer != 'O') {
    // Alt+character. A character outside ASCII has no Alt form; it arrives as typed.
    if (byte(1) >= 0x80) {
      EmitKey(Key::kEsc, 0, kPress, false, out);
      return 1;
    }
    EmitAltByte(byte(1), out);
    return 2;
  }

  std::size_t i = start + 2;
  if (i >= s.size()) {
    if (!final) return 0;
    if (altMods) {  // Esc Esc [ : Esc, then Alt+[ on the next round
      EmitKey(Key::kEsc, 0, kPress, false, out);
      return 1;
    }
    EmitCodePoint(static_cast<uint8_t>(introducer), kWithAlt, kPress, false, out);
    return 2;
  }
  if (introducer == '[' && s[i] == '[') {
    if (i + 1 >= s.size()) return final ? s.size() : 0;
    for (const FinalKey& k : kLinuxConsoleKeys) {
      if (k.final == s[i + 1]) EmitKey(k.key, altMods, kPress, realEvents_, out);
    }
    return i + 2;
  }
  const std::size_t paramsStart = i;
  while (i < s.size() && byte(i) >= 0x30 && byte(i) <= 0x3F) ++i;
  // A terminal never sends parameters this long; do not wait for the rest of garbage.
  constexpr std::size_t kLongestSequence = 48;
  if (i >= s.size()) return (final || i - start > kLongestSequence) ? s.size() : 0;
  const char finalByte = s[i];
  if (byte(i) < 0x20 || byte(i) > 0x7E) {
    // Broken off: decode from here anew. With nothing after the introducer, the Esc and
    // its letter were Alt with that letter (Alt+Shift+O, then Enter), as the timeout
    // would have taken them.
    if (i > paramsStart) return i;
    if (altMods) {
      EmitKey(Key::kEsc, 0, kPress, false, out);
      return 1;
    }
    EmitCodePoint(static_cast<uint8_t>(introducer), kWithAlt, kPress, false, out);
    return 2;
  }
  const Params params = ParseParams(s.substr(paramsStart, i - paramsStart));
  // Intermediate bytes before the final one: a report (DECRPM, CSI ? mode ; setting $ y),
  // never a key, so that its "y" can answer no question.
  if (introducer == '[' && byte(i) >= 0x20 && byte(i) <= 0x2F) {
    std::size_t end = i;
    while (end < s.size() && byte(end) >= 0x20 && byte(end) <= 0x2F) ++end;
    if (end >= s.size()) return (final || end - start > kLongestSequence) ? s.size() : 0;
    if (params.marker == '?' && s[i] == '$' && end == i + 1 && s[end] == 'y') {
      out->push_back(InputEvent{InputEvent::Kind::kModeReport, {}, params.Get(0, 0, 0),
                                params.Get(1, 0, 0)});
    }
    return end + 1;
  }
  if (introducer == 'O') {
    // SS3: plain arrows, Home, End and F1-F4, some terminals with a modifier digit; rxvt's
    // Ctrl+arrows in lower case.
    const int modParam = params.fields.size() > 1 ? params.Get(1, 0, 1) : params.Get(0, 0, 1);
    uint8_t mods = static_cast<uint8_t>(ModsFromParam(modParam) | altMods);
    for (const FinalKey& k : kRxvtArrows) {
      if (k.final == finalByte) {
        EmitKey(k.key, static_cast<uint8_t>(mods | kWithCtrl), kPress, false, out);
        return i + 1;
      }
    }
    for (const KeypadKey& k : kKeypadKeys) {
      if (k.final != finalByte) continue;
      if (k.typed != 0) {
        EmitCodePoint(static_cast<uint8_t>(k.typed), mods, kPress, false, out);
      } else {
        EmitKey(k.key, mods, kPress, false, out);
      }
      return i + 1;
    }
    for (const FinalKey& k : kLetterKeys) {
      if (k.final == finalByte) EmitKey(k.key, mods, kPress, false, out);
    }
    return i + 1;
  }
  if (finalByte == '~' && params.marker == 0 && params.fields.size() == 1 &&
      params.Get(0, 0, 0) == 200) {
    inPaste_ = true;  // the paste comes as typed keys until its end mark
    ++pastes_;
    pasteCut_ = false;
    pastedBytes_ = 0;
    pastedCr_ = false;
    return i + 1;
  }
  EmitCsi(params, finalByte, altMods, realEvents_, out);
  return i + 1;
}

}  // namespace pc::term
