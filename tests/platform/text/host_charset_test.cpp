// The terminal's charset from the locale, and what it does to typed bytes and to the bce
// flag read from terminfo: the locale table, Latin-1 letters and the eighth bit as Alt,
// compiled terminfo entries and the TERM families.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/text/host_charset.h"
#include "platform/tty/background_erase.h"
#include "platform/tty/input_decoder.h"
#include "support/decoded_codes.h"
#include "support/temp_dir.h"

namespace pc::term {
namespace {

TEST(HostCharset, LocaleNamesGiveTheirCharset) {
  struct Case {
    const char* name;
    HostCharset charset;
  };
  const Case kCases[] = {
      {"C", HostCharset::kAscii},
      {"POSIX", HostCharset::kAscii},
      {"", HostCharset::kAscii},
      {"C.UTF-8", HostCharset::kUtf8},
      {"en_US.utf8", HostCharset::kUtf8},
      {"de_DE.UTF-8@euro", HostCharset::kUtf8},
      {"de_DE.ISO-8859-1", HostCharset::kLatin1},
      {"fr_FR.iso88591", HostCharset::kLatin1},
      {"pt_BR.ISO_8859-1@x", HostCharset::kLatin1},
      {"en_US.CP1252", HostCharset::kLatin1},
      {"en_US.ANSI_X3.4-1968", HostCharset::kAscii},
      {"de_DE.ISO-8859-15", HostCharset::kOther},
      {"ru_RU.KOI8-R", HostCharset::kOther},
      {"xx_NOWHERE", HostCharset::kOther},  // a name without codeset that no system knows
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CharsetOfLocale(c.name), c.charset) << c.name;
  }
}

TEST(HostCharset, TheFirstLocaleVariableSetDecides) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(name);
    saved.push_back({name, value != nullptr ? value : "", value != nullptr});
  }
  setenv("LC_ALL", "", 1);  // empty counts as unset
  setenv("LC_CTYPE", "de_DE.ISO-8859-1", 1);
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(CharsetFromEnvironment(), HostCharset::kLatin1);
  unsetenv("LC_CTYPE");
  EXPECT_EQ(CharsetFromEnvironment(), HostCharset::kUtf8);
  unsetenv("LANG");
  EXPECT_EQ(CharsetFromEnvironment(), HostCharset::kAscii);
  for (const Saved& s : saved) {
    if (s.set) {
      setenv(s.name, s.value.c_str(), 1);
    } else {
      unsetenv(s.name);
    }
  }
}

// Scan codes, and characters without a key as 100h + the CP437 code.
std::vector<int> Decode(HostCharset charset, std::string_view bytes) {
  InputDecoder decoder;
  decoder.SetCharset(charset);
  std::vector<InputEvent> events;
  decoder.Feed(bytes, &events);
  decoder.Expire(&events);
  return PcCodes(events);
}

// Typed bytes above 7Fh: Latin-1 letters become their CP437 code where it has the letter
// ("x é y" is "x", " ", 82h, " ", "y"); in an ASCII locale they are xterm's Alt unless they
// are whole UTF-8 characters; a paste never makes Alt keys; another charset's letters are
// dropped.
TEST(HostCharset, TypedBytesAreReadInTheLocalesCharset) {
  const std::vector<int> x = {0x2D, 0xAD}, space = {0x39, 0xB9}, y = {0x15, 0x95};
  const std::vector<int> altA = {0x38, 0x1E, 0x9E, 0xB8}, alt1 = {0x38, 0x02, 0x82, 0xB8};
  auto join = [](std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    const char* name;
    HostCharset charset;
    std::string_view bytes;
    std::vector<int> codes;
  };
  const Case kCases[] = {
      {"Latin-1 letter", HostCharset::kLatin1, "x \xe9 y", join({x, space, {0x182}, space, y})},
      {"Latin-1 without a CP437 letter", HostCharset::kLatin1, "\xc3\xfe", {}},
      {"Latin-1 C1 control", HostCharset::kLatin1, "\x9b", {}},
      {"Latin-1 pasted", HostCharset::kLatin1, "\x1b[200~\xe9\x81\x1b[201~", {0x182}},
      {"UTF-8 letter", HostCharset::kUtf8, "\xc3\xa9", {0x182}},
      {"eighth bit as Alt", HostCharset::kAscii, "\xe1\xb1", join({altA, alt1})},
      {"eighth bit pasted", HostCharset::kAscii, "\x1b[200~\xe1x\x1b[201~", x},
      {"UTF-8 under an ASCII locale", HostCharset::kAscii, "\xc3\xa9\xe1", join({{0x182}, altA})},
      {"UTF-8 pasted under an ASCII locale",
       HostCharset::kAscii,
       "\x1b[200~\xc3\xa9\x1b[201~",
       {0x182}},
      {"other charset", HostCharset::kOther, "\xe1x", x},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Decode(c.charset, c.bytes), c.codes) << c.name;
  }
}

// A compiled entry: the header, the names, then the booleans, with bce (number 28) set or not.
std::string Entry(int magic, bool bce, int booleans = 30) {
  const std::string names = "test|a test terminal";
  std::string entry;
  auto put = [&](int v) {
    entry += static_cast<char>(v & 0xFF);
    entry += static_cast<char>((v >> 8) & 0xFF);
  };
  put(magic);
  put(static_cast<int>(names.size() + 1));
  put(booleans);
  put(0);
  put(0);
  put(0);
  entry += names;
  entry += '\0';
  for (int i = 0; i < booleans; ++i) entry += static_cast<char>(i == 28 && bce ? 1 : 0);
  return entry;
}

TEST(BackgroundErase, ReadFromTheCompiledEntry) {
  EXPECT_EQ(BackgroundEraseInEntry(Entry(0432, true)), true);
  EXPECT_EQ(BackgroundEraseInEntry(Entry(01036, true)), true);
  EXPECT_EQ(BackgroundEraseInEntry(Entry(0432, false)), false);
  EXPECT_EQ(BackgroundEraseInEntry(Entry(0432, true, 20)), false);  // too few booleans
  EXPECT_EQ(BackgroundEraseInEntry(Entry(0x1234, true)), std::nullopt);
  EXPECT_EQ(BackgroundEraseInEntry(Entry(0432, true).substr(0, 40)), std::nullopt);
  EXPECT_EQ(BackgroundEraseInEntry(""), std::nullopt);
}

// The entry where TERMINFO points wins over the family; without an entry the family
// decides, and an unknown terminal is taken not to erase in the background.
TEST(BackgroundErase, TheEntryThenTheFamily) {
  test_support::TempDir temp;
  const std::string dir = temp.path().string();
  std::filesystem::create_directories(dir + "/x");
  std::ofstream(dir + "/x/xterm-nobce", std::ios::binary) << Entry(0432, false);
  std::filesystem::create_directories(dir + "/73");
  std::ofstream(dir + "/73/screen-colourful", std::ios::binary) << Entry(01036, true);
  std::filesystem::create_directories(dir + "/t");
  std::ofstream(dir + "/t/tmux-nobce", std::ios::binary) << Entry(0432, false);
  const char* before = getenv("TERMINFO");
  const std::string saved = before != nullptr ? before : "";
  setenv("TERMINFO", dir.c_str(), 1);
  struct Case {
    const char* term;
    bool bce;
  };
  const Case kCases[] = {
      {"xterm-nobce", false},       {"screen-colourful", true}, {"xterm-unheard-of", true},
      {"screen-unheard-of", false}, {"screen.xterm-bce", true}, {"tmux-unheard-of", true},
      {"tmux-nobce", true},         {"vt100", false},           {"mystery", false},
      {"../x/xterm-nobce", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TerminalErasesInBackground(c.term), c.bce) << c.term;
  }
  if (before != nullptr) {
    setenv("TERMINFO", saved.c_str(), 1);
  } else {
    unsetenv("TERMINFO");
  }
}

TEST(Cp437, BoxesAndSymbolsThroughTheLineDrawingSet) {
  const std::string boxes =
      "\xb3\xba\xc4\xcd\xda\xc9\xbf\xbb\xc0\xc8\xd9\xbc\xc5\xce\xc3\xb4\xc2\xc1\xb1";
  std::string drawn;
  for (const char c : boxes) drawn += Cp437ToLineDrawing(static_cast<uint8_t>(c));
  EXPECT_EQ(drawn, "xxqqllkkmmjjnntuwva");
  EXPECT_EQ(Cp437ToLineDrawing(0xF8), 'f');  // degree
  EXPECT_EQ(Cp437ToLineDrawing(0xF1), 'g');  // plus-minus
  EXPECT_EQ(Cp437ToLineDrawing('A'), 0);
  EXPECT_EQ(Cp437ToLineDrawing(0xDB), 0);  // the full block: none in the set
}

}  // namespace
}  // namespace pc::term
