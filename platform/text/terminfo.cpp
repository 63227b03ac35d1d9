// Reading compiled terminfo entries (see terminfo.h). An entry is a header of six 16-bit
// little-endian numbers (magic, the names' size, the counts of booleans, numbers and
// strings, the string table's size), the names, one byte per boolean, the numbers (16 or
// 32 bits), 16-bit offsets into the string table, the table; then, on an even offset, the
// extended part: five 16-bit counts (booleans, numbers, strings, offsets, table size), its
// booleans, numbers and offsets (the strings' values, then their names'), and its table.
#include "platform/text/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc::term {
namespace {

constexpr int kLegacyMagic = 0432;     // 16-bit numbers
constexpr int kExtendedMagic = 01036;  // 32-bit numbers
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kExtendedHeaderSize = 10;
// No entry is this large; a bigger file is not read whole.
constexpr std::size_t kLongestEntry = 1 << 16;

// Little-endian reads that refuse to leave the bytes.
struct Reader {
  std::string_view bytes;
  bool ok = true;
  int Short(std::size_t at) {
    if (at + 2 > bytes.size()) return ok = false, 0;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                (static_cast<uint8_t>(bytes[at + 1]) << 8));
  }
  int Wide(std::size_t at) {
    if (at + 4 > bytes.size()) return ok = false, 0;
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
    return static_cast<int32_t>(value);
  }
  // The NUL-ended text at `at` inside [tableStart, tableEnd).
  std::optional<std::string> Text(std::size_t tableStart, std::size_t tableEnd, int offset) {
    if (offset < 0) return std::nullopt;
    const std::size_t at = tableStart + static_cast<std::size_t>(offset);
    if (at >= tableEnd || tableEnd > bytes.size()) return std::nullopt;
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos || end >= tableEnd) return std::nullopt;
    return std::string(bytes.substr(at, end - at));
  }
};

std::size_t Even(std::size_t at) {
  return at + (at & 1);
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

// The extended part at `at`; what cannot be read of it is left out.
void ReadExtended(Reader& r, std::size_t at, bool wide, TerminfoEntry* entry) {
  const int booleans = r.Short(at), numbers = r.Short(at + 2), strings = r.Short(at + 4);
  const int offsets = r.Short(at + 6), tableSize = r.Short(at + 8);
  if (!r.ok || booleans < 0 || numbers < 0 || strings < 0 || offsets < 0 || tableSize < 0 ||
      offsets != strings + booleans + numbers + strings)
    return;
  std::size_t p = at + kExtendedHeaderSize;
  const std::size_t booleanStart = p;
  p = Even(p + static_cast<std::size_t>(booleans));
  const std::size_t numberStart = p;
  p += static_cast<std::size_t>(numbers) * (wide ? 4 : 2);
  const std::size_t offsetStart = p;
  const std::size_t tableStart = offsetStart + static_cast<std::size_t>(offsets) * 2;
  const std::size_t tableEnd = tableStart + static_cast<std::size_t>(tableSize);
  if (tableEnd > r.bytes.size()) return;
  // The names follow the last string value in the table.
  std::vector<std::optional<std::string>> values;
  std::size_t namesStart = tableStart;
  for (int i = 0; i < strings; ++i) {
    const int offset = r.Short(offsetStart + 2 * static_cast<std::size_t>(i));
    values.push_back(r.Text(tableStart, tableEnd, offset));
    if (values.back()) {
      namesStart = std::max(
          namesStart, tableStart + static_cast<std::size_t>(offset) + values.back()->size() + 1);
    }
  }
  const auto name = [&](int index) {
    return r.Text(namesStart, tableEnd,
                  r.Short(offsetStart + 2 * static_cast<std::size_t>(strings + index)));
  };
  for (int i = 0; i < booleans; ++i)
    if (const auto n = name(i))
      entry->extendedBooleans[*n] = r.bytes[booleanStart + static_cast<std::size_t>(i)] == 1;
  for (int i = 0; i < numbers; ++i) {
    const std::size_t place = numberStart + static_cast<std::size_t>(i) * (wide ? 4 : 2);
    if (const auto n = name(booleans + i))
      entry->extendedNumbers[*n] = wide ? r.Wide(place) : r.Short(place);
  }
  for (int i = 0; i < strings; ++i)
    if (const auto n = name(booleans + numbers + i); n && values[static_cast<std::size_t>(i)])
      entry->extendedStrings[*n] = *values[static_cast<std::size_t>(i)];
}

}  // namespace

std::optional<TerminfoEntry> ParseTerminfo(std::string_view bytes) {
  Reader r{bytes};
  const int magic = r.Short(0);
  if (!r.ok || (magic != kLegacyMagic && magic != kExtendedMagic)) return std::nullopt;
  const bool wide = magic == kExtendedMagic;
  const int namesSize = r.Short(2), booleans = r.Short(4), numbers = r.Short(6);
  const int strings = r.Short(8), tableSize = r.Short(10);
  if (namesSize < 0 || booleans < 0 || numbers < 0 || strings < 0 || tableSize < 0)
    return std::nullopt;
  TerminfoEntry entry;
  std::size_t p = kHeaderSize + static_cast<std::size_t>(namesSize);
  if (p + static_cast<std::size_t>(booleans) > bytes.size()) return std::nullopt;
  for (int i = 0; i < booleans; ++i)
    entry.booleans.push_back(bytes[p + static_cast<std::size_t>(i)] == 1);
  p += static_cast<std::size_t>(booleans);
  // The numbers start on an even offset; an entry with nothing after its booleans may end
  // without the pad byte.
  if (numbers > 0 || strings > 0) p = Even(p);
  for (int i = 0; i < numbers; ++i, p += wide ? 4 : 2)
    entry.numbers.push_back(wide ? r.Wide(p) : r.Short(p));
  const std::size_t offsetStart = p;
  const std::size_t tableStart = offsetStart + static_cast<std::size_t>(strings) * 2;
  const std::size_t tableEnd = tableStart + static_cast<std::size_t>(tableSize);
  if (!r.ok || tableEnd > bytes.size()) return std::nullopt;
  for (int i = 0; i < strings; ++i)
    entry.strings.push_back(
        r.Text(tableStart, tableEnd, r.Short(offsetStart + 2 * static_cast<std::size_t>(i))));
  if (Even(tableEnd) + kExtendedHeaderSize <= bytes.size())
    ReadExtended(r, Even(tableEnd), wide, &entry);
  return entry;
}

std::optional<TerminfoEntry> TerminfoFor(const char* term) {
  if (term == nullptr || *term == '\0' || std::strchr(term, '/') != nullptr) return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& folder : EntryFolders()) {
    // Entries sit under their first letter, or its number in hex on some systems.
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      if (const auto bytes = ReadSmallFile(folder + "/" + sub + "/" + term)) {
        if (auto entry = ParseTerminfo(*bytes)) return entry;
      }
    }
  }
  return std::nullopt;
}

}  // namespace pc::term
