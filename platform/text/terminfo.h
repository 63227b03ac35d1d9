// What a terminal's compiled terminfo entry says: its booleans, numbers and strings by their
// place in terminfo's fixed order, and the extended ones by name (Se, Ss: the cursor style
// and its reset). The programs link nothing but the standard library, so the entry is read
// here, from the folders ncurses looks in.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::term {

// Places in terminfo's fixed order (term(5)).
constexpr std::size_t kBceBoolean = 28;    // bce: erases in the current background colour
constexpr std::size_t kColorsNumber = 13;  // colors: how many colours the terminal has

struct TerminfoEntry {
  std::vector<bool> booleans;
  std::vector<int> numbers;  // -1: absent
  std::vector<std::optional<std::string>> strings;
  std::map<std::string, std::string> extendedStrings;
  std::map<std::string, int> extendedNumbers;
  std::map<std::string, bool> extendedBooleans;

  bool Boolean(std::size_t index) const { return index < booleans.size() && booleans[index]; }
  int Number(std::size_t index) const { return index < numbers.size() ? numbers[index] : -1; }
  const std::string* Extended(const std::string& name) const {
    const auto found = extendedStrings.find(name);
    return found == extendedStrings.end() ? nullptr : &found->second;
  }
};

// A compiled entry, legacy (16-bit numbers) or extended-number format, with its extended
// capabilities where it has them; empty when the bytes are no entry. Never reads outside
// the bytes.
std::optional<TerminfoEntry> ParseTerminfo(std::string_view bytes);

// The entry of the terminal named `term`, looked up where ncurses looks ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo); empty
// when there is none (or `term` is null, empty or holds a "/").
std::optional<TerminfoEntry> TerminfoFor(const char* term);

}  // namespace pc::term
