// Key values of the report: the names, walked longest first through a table of every name
// a key string piece has, as the commands screen's own KeyName makes them.
#include "cfgutil/report/key_values.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "cfgutil/area/area_text.h"
#include "cfgutil/report/value_forms.h"

namespace cfg {
namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kEsc = 0x1B;

// The key strings that each name stands for: every plain byte and every extended code, as
// the report names them.
using Pieces = std::map<std::string, std::vector<std::string>, std::less<>>;
const Pieces& KeyPieces() {
  static const Pieces pieces = [] {
    Pieces map;
    for (int byte = 1; byte <= 0xFF; ++byte) {
      const std::string key(1, static_cast<char>(byte));
      map[ReportKeyName(key)].push_back(key);
    }
    for (int code = 0; code <= 0xFF; ++code) {
      const std::string key{'\0', static_cast<char>(code)};
      map[ReportKeyName(key)].push_back(key);
    }
    return map;
  }();
  return pieces;
}

// Longer than any name of a key ("<CtrlRight>"): a "<" this far from its ">" opens no name.
constexpr std::size_t kLongestName = 16;

bool TakenAsText(uint8_t key) {
  return key == kEsc || key == kEnter || key == kBackspace || (key >= 'A' && key <= 'Z') ||
         (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

// The text as plain keys, one a character, when each character is the name of its own
// byte ("<?>" typed as the three keys < ? >); empty otherwise.
std::string AsPlainKeys(std::string_view text) {
  const Pieces& pieces = KeyPieces();
  for (const char c : text) {
    const auto found = pieces.find(std::string_view(&c, 1));
    if (found == pieces.end() || found->second.front() != std::string(1, c)) return {};
  }
  return std::string(text);
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The edit distance of two names, letters compared without case.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string UnknownName(std::string_view name) {
  std::string nearest;
  std::size_t best = SIZE_MAX;
  for (const auto& [known, keys] : KeyPieces()) {
    if (known.size() < 3 || known.front() != '<' || known.back() != '>') continue;
    const std::size_t distance = Distance(name, known);
    if (distance < best) best = distance, nearest = known;
  }
  const std::string quoted = Quoted(name);  // escapes kept, the quotes not
  const std::string shown = quoted.substr(1, quoted.size() - 2);
  if (best == 0)
    return "no key is named " + shown + " (key names are case-sensitive: " + nearest + ")";
  return "no key is named " + shown + " (the nearest name is " + nearest + ")";
}

// The values that the pieces make, each piece taken in each of its meanings, as far as
// there are not too many to try.
std::vector<std::string> Combinations(const std::vector<std::vector<std::string>>& pieces) {
  std::vector<std::string> made{""};
  constexpr std::size_t kMostTried = 512;
  for (const std::vector<std::string>& meanings : pieces) {
    std::vector<std::string> next;
    for (const std::string& start : made)
      for (const std::string& meaning : meanings)
        if (next.size() < kMostTried) next.push_back(start + meaning);
    made = std::move(next);
  }
  return made;
}

}  // namespace

std::string KeyBytesForm(std::string_view keys) {
  std::string bytes(1, static_cast<char>(keys.size()));
  bytes += keys;
  return "bytes " + HexBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string KeyRefusal(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != 0) continue;
    if (i + 1 == keys.size())
      return "the key ends in a 00h with no code behind it (an extended key is 00h and its "
             "code, as bytes 02 00 3B for <F1>)";
    if (keys[i + 1] == 0)
      return "00h 00h is Ctrl-Break, which no command can have (an extended key is 00h and "
             "its code, as bytes 02 00 3B for <F1>)";
    ++i;
  }
  if (keys.size() > static_cast<std::size_t>(kKeySlotCapacity))
    return "a command's key is at most 4 bytes, an extended key taking 2 (<CtrlK><F5> takes 3)";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) {
      ++i;
      continue;
    }
    if (TakenAsText(static_cast<uint8_t>(keys[i])))
      return "a command's key has no letter, digit, Esc, Enter or Backspace of its own, which "
             "the editor takes itself: with Ctrl or Alt it does (<CtrlK>, <AltA>)";
  }
  return {};
}

Reading ReadKeyValue(std::string_view text, std::string_view settingName) {
  if (text == "none") return {};
  constexpr std::string_view kBytesForm = "bytes ";
  if (text.starts_with(kBytesForm)) {
    const std::string_view digits = Trimmed(text.substr(kBytesForm.size()));
    const auto bytes = ReadHexBytes(digits, (digits.size() + 1) / 3);
    if (!bytes || bytes->empty() || (*bytes)[0] != bytes->size() - 1)
      return {{},
              "\"bytes\" takes the key's length byte and then that many bytes in hex, as "
              "in bytes 02 00 85"};
    return {std::string(bytes->begin() + 1, bytes->end()), {}};
  }
  const Pieces& pieces = KeyPieces();
  std::vector<std::vector<std::string>> meanings;
  std::string ambiguous;  // the first name that stands for more than one key string
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    // A bracketed name that no key has is a mistyped name, unless it is plain keys that a
    // command can have ("<!>").
    if (rest.starts_with('<')) {
      const std::size_t close = rest.substr(0, kLongestName).find('>');
      if (close != std::string_view::npos) {
        const std::string_view bracketed = rest.substr(0, close + 1);
        const std::string plain = AsPlainKeys(bracketed);
        if (!pieces.contains(bracketed) && (plain.empty() || !KeyRefusal(plain).empty()))
          return {{}, UnknownName(bracketed)};
      }
    }
    const Pieces::value_type* found = nullptr;
    for (const auto& entry : pieces)
      if (rest.starts_with(entry.first) &&
          (found == nullptr || entry.first.size() > found->first.size()))
        found = &entry;
    if (found == nullptr)
      return {{},
              "no key is named " + Quoted(rest.substr(0, 1)) +
                  " (the names are those cfgutil --print writes, as <CtrlK><F5>)"};
    std::vector<std::string> keys = found->second;
    if (keys.size() > 1) {
      if (ambiguous.empty()) ambiguous = found->first;
      // Typed as the plain keys of its characters it is a key too ("<?>" as < ? >).
      if (const std::string plain = AsPlainKeys(found->first); !plain.empty())
        keys.insert(keys.begin(), plain);
    }
    meanings.push_back(std::move(keys));
    at += found->first.size();
    // Every key takes a byte at least: a value of more keys than the slot holds is too long
    // whatever its names mean, and is not read on.
    if (meanings.size() > static_cast<std::size_t>(kKeySlotCapacity))
      return {{}, KeyRefusal(std::string(kKeySlotCapacity + 1, '!'))};
  }
  const std::vector<std::string> values = Combinations(meanings);
  if (ambiguous.empty()) return {values.front(), {}};
  std::string hint;
  constexpr int kShown = 4;
  int shown = 0;
  for (const std::string& keys : values) {
    if (!KeyRefusal(keys).empty() || shown == kShown) continue;
    hint += (shown++ == 0 ? "" : " or ") + std::string(settingName) + " = " + KeyBytesForm(keys);
  }
  if (hint.empty())
    return {{},
            ambiguous +
                " stands for more than one key, and none of them makes a key a "
                "command can have: " +
                KeyRefusal(values.front())};
  return {{}, ambiguous + " stands for more than one key: give its bytes, as " + hint};
}

}  // namespace cfg
