// Fresh files, created exclusively (see fresh_file.h).
#include "platform/files/fresh_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/text/utf8.h"

namespace pc {
namespace {

// Enough fresh names for the reports of a long working life in one folder.
constexpr int kMostTries = 9999;

// The longest file name the folder's file system takes; 255, the usual, when it does not say.
std::size_t LongestName(const std::string& folder) {
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// Writes every byte, then flushes; false with the host error, the new file removed.
bool FillAndFlush(int fd, const std::string& path, std::string_view bytes, int* hostError) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *hostError = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (done == bytes.size() && fsync(fd) != 0) *hostError = errno;
  const bool whole = done == bytes.size() && *hostError == 0;
  if (close(fd) != 0 && whole) *hostError = errno;
  if (*hostError != 0) unlink(path.c_str());
  return *hostError == 0;
}

}  // namespace

std::string FolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

std::string WriteFreshFile(const std::vector<std::string>& folders, std::string_view stem,
                           std::string_view mark, std::string_view suffix, std::string_view bytes,
                           int* hostError) {
  *hostError = ENOENT;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::size_t longest = LongestName(folder);
    for (int n = 1; n <= kMostTries; ++n) {
      char number[16];
      std::snprintf(number, sizeof number, "-%d", n);
      const std::string tail = std::string(mark).append(number).append(suffix);
      if (tail.size() >= longest) break;
      std::string path = folder;
      if (path.back() != '/') path += '/';
      path += stem.substr(0, Utf8CutAt(stem, longest - tail.size()));
      path += tail;
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) {
        *hostError = errno;
        break;
      }
      *hostError = 0;
      if (FillAndFlush(fd, path, bytes, hostError)) return path;
      break;
    }
  }
  return "";
}

}  // namespace pc
