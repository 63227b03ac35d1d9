// The temporary names of a save and the judgement of a file found at one (see
// temporary_name.h).
#include "platform/files/temporary_name.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/text/utf8.h"

namespace pc {
namespace {

// FNV-1a, 32 bits: a short hash that changes with every byte of the name.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::string TemporaryNameFor(std::string_view entry, std::string_view mark, int attempt,
                             std::size_t nameMax) {
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(NameHash(entry)));
  std::string ending(".");
  ending.append(mark).append("-").append(hash);
  if (attempt > 0) ending.append("-").append(std::to_string(attempt));
  // NAME_MAX bounds the buffer that keeps the name for a fault's clean-up, whatever more a
  // file system would take.
  const std::size_t longest = std::min<std::size_t>(nameMax, NAME_MAX);
  const std::size_t room = longest > ending.size() + 1 ? longest - ending.size() - 1 : 0;
  const std::size_t kept = Utf8CutAt(entry, room);
  std::string name(".");
  return name.append(entry.substr(0, kept)).append(ending);
}

AtTemporaryName JudgeTemporaryFile(const struct stat& found, const struct stat& saved, uid_t caller,
                                   time_t now, int leftoverSeconds) {
  const bool theFileSaved = found.st_dev == saved.st_dev && found.st_ino == saved.st_ino;
  if (!S_ISREG(found.st_mode) || found.st_nlink != 1 || found.st_uid != caller || theFileSaved) {
    return AtTemporaryName::kNotALeftover;
  }
  const time_t touched = std::max(found.st_mtime, found.st_ctime);
  return now - touched >= leftoverSeconds ? AtTemporaryName::kLeftover
                                          : AtTemporaryName::kMayBeInUse;
}

}  // namespace pc
