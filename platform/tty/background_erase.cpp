// The terminal's bce flag, from its compiled terminfo entry or its TERM family (see
// background_erase.h). The programs link nothing but the standard library, so the entry is
// read here: a header of six 16-bit little-endian numbers (magic, the names' size, the
// count of booleans, ...), the names, then one byte per boolean in terminfo's fixed order,
// in which bce is number 28.
#include "platform/tty/background_erase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pc::term {
namespace {

constexpr int kLegacyMagic = 0432;     // 16-bit numbers
constexpr int kExtendedMagic = 01036;  // 32-bit numbers; the booleans are the same
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kBceIndex = 28;
// No entry is this large; a bigger file is not read whole.
constexpr std::size_t kLongestEntry = 1 << 16;

int Number(std::string_view bytes, std::size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Families by the start of TERM, for a host without the terminal's entry.
struct Family {
  const char* prefix;
  bool bce;
};
constexpr Family kFamilies[] = {
    {"screen", false}, {"xterm", true},     {"tmux", true}, {"rxvt", true},  {"st", true},
    {"linux", true},   {"alacritty", true}, {"foot", true}, {"kitty", true}, {"wezterm", true},
    {"konsole", true}, {"gnome", true},     {"vte", true},  {"iterm", true}, {"contour", true},
    {"ghostty", true}, {"mintty", true},
};

bool FamilyErasesInBackground(const char* term) {
  // "screen-bce", "screen.xterm-bce": GNU screen with its bce option on.
  if (std::strstr(term, "-bce") != nullptr) return true;
  for (const Family& f : kFamilies) {
    if (std::strncmp(term, f.prefix, std::strlen(f.prefix)) == 0) return f.bce;
  }
  return false;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; bytes.size() < kLongestEntry && (n = read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

// The folders an entry is looked for in, in ncurses' order.
std::vector<std::string> EntryFolders() {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') {
    folders.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folders.push_back(std::string(home) + "/.terminfo");
  }
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    const std::string dirs = list;
    for (std::size_t start = 0; start <= dirs.size();) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      // An empty element stands for the system's folder.
      folders.push_back(end == start ? "/usr/share/terminfo" : dirs.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    folders.emplace_back(system);
  }
  return folders;
}

}  // namespace

std::optional<bool> BackgroundEraseInEntry(std::string_view entry) {
  if (entry.size() < kHeaderSize) return std::nullopt;
  const int magic = Number(entry, 0);
  if (magic != kLegacyMagic && magic != kExtendedMagic) return std::nullopt;
  const std::size_t namesSize = static_cast<std::size_t>(Number(entry, 2));
  const std::size_t booleans = static_cast<std::size_t>(Number(entry, 4));
  if (booleans > 0x7FFF || kHeaderSize + namesSize + booleans > entry.size()) return std::nullopt;
  if (booleans <= kBceIndex) return false;
  return entry[kHeaderSize + namesSize + kBceIndex] == 1;
}

bool TerminalErasesInBackground(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  // A name with a path in it is no entry name.
  if (std::strchr(term, '/') == nullptr) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    for (const std::string& folder : EntryFolders()) {
      // Entries sit under their first letter, or its number in hex on some systems.
      for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
        if (const auto entry = ReadSmallFile(folder + "/" + sub + "/" + term)) {
          // tmux's entries inherit screen's lack of bce, yet tmux erases in the background.
          if (const auto bce = BackgroundEraseInEntry(*entry)) {
            return *bce || std::strncmp(term, "tmux", 4) == 0;
          }
        }
      }
    }
  }
  return FamilyErasesInBackground(term);
}

}  // namespace pc::term
