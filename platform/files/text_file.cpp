// Host text files: the open that finds the file's directory once and locks the file, and
// sequential reading. The save is in text_save.cpp.
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/files/file_lock.h"

namespace pc {
namespace {

// The kernel's own limit on symbolic links followed in one lookup.
constexpr int kMaxLinks = 40;
// Opens again when the name was given to another file while the lock was waited for.
constexpr int kOpenAttempts = 5;

bool Fail(int* hostError) {
  *hostError = errno;
  return false;
}

// A path as the directory part ("." for a bare name, "/" for a name in the root) and the
// last component ("." when the path ends in a slash).
struct SplitPath {
  std::string directory;
  std::string last;
};
SplitPath Split(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string directory = slash == std::string::npos ? std::string(".")
                          : slash == 0               ? std::string("/")
                                                     : path.substr(0, slash);
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return {std::move(directory), last.empty() ? std::string(".") : std::move(last)};
}

// A directory for the *at calls: readable when it may be read (so that it can be flushed),
// else as a bare handle, which still serves every lookup in it.
int OpenDirectory(int base, const std::string& path) {
  int descriptor = openat(base, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0 && errno == EACCES) {
    descriptor = openat(base, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  return descriptor;
}

// Opens the file at path once, following links one step at a time (see OpenForReading).
bool OpenOnce(const std::string& path, TextFile* file, int* hostError) {
  SplitPath split = Split(path);
  int directory = OpenDirectory(AT_FDCWD, split.directory);
  if (directory < 0) return Fail(hostError);
  // Each link is followed from the directory that holds it, one step at a time, so that
  // the directory at the end is the one that holds the file itself.
  int descriptor = -1;
  for (int links = 0;; ++links) {
    descriptor = openat(directory, split.last.c_str(),
                        O_RDONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) break;
    int error = errno;
    std::vector<char> target(PATH_MAX + 1);
    ssize_t length = error == ELOOP && links < kMaxLinks
                         ? readlinkat(directory, split.last.c_str(), target.data(), PATH_MAX)
                         : -1;
    if (length < 0) {
      close(directory);
      *hostError = error;
      return false;
    }
    // A link is never empty; one that were would name its own directory.
    std::string linkTarget = length > 0
                                 ? std::string(target.data(), static_cast<std::size_t>(length))
                                 : std::string(".");
    split = Split(linkTarget);
    int next = OpenDirectory(linkTarget.front() == '/' ? AT_FDCWD : directory, split.directory);
    int nextError = errno;
    close(directory);
    if (next < 0) {
      *hostError = nextError;
      return false;
    }
    directory = next;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    *hostError = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(descriptor);
    close(directory);
    return false;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file->descriptor = descriptor;
  file->kept = -1;
  file->directory = directory;
  file->entry = split.last;
  file->opened = status;
  return true;
}

// Whether the name in the directory still refers to the open file itself.
bool NameStillLeadsToIt(const TextFile& file) {
  struct stat atName {};
  return fstatat(file.directory, file.entry.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
         atName.st_dev == file.opened.st_dev && atName.st_ino == file.opened.st_ino;
}

}  // namespace

bool OpenForReading(const std::string& path, TextFile* file, int* hostError) {
  ReleaseTextFile(*file);
  for (int attempt = 1;; ++attempt) {
    if (!OpenOnce(path, file, hostError)) return false;
    if (!S_ISREG(file->opened.st_mode)) return true;
    // The lock is held through a second descriptor of the same open file, so that closing
    // the reading side does not let it go before the save is over.
    file->kept = fcntl(file->descriptor, F_DUPFD_CLOEXEC, 0);
    bool locked = file->kept >= 0 ? LockWholeFile(file->kept, hostError) : Fail(hostError);
    if (locked && fstat(file->kept, &file->opened) != 0) locked = Fail(hostError);
    if (!locked) {
      ReleaseTextFile(*file);
      return false;
    }
    // Another program may have replaced the file, or written it, while the lock was waited
    // for: the file at the name, as it is now, is the one to convert.
    if (NameStillLeadsToIt(*file) || attempt == kOpenAttempts) return true;
    ReleaseTextFile(*file);
  }
}

bool FileLength(const TextFile& file, int64_t* length, int* hostError) {
  struct stat status {};
  if (fstat(file.descriptor, &status) != 0) return Fail(hostError);
  *length = static_cast<int64_t>(status.st_size);
  return true;
}

bool ReadAll(TextFile& file, std::size_t maxBytes, std::string* bytes, int* hostError) {
  bytes->clear();
  std::vector<char> block(4096);
  while (bytes->size() < maxBytes) {
    std::size_t want = std::min(block.size(), maxBytes - bytes->size());
    ssize_t got = read(file.descriptor, block.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(hostError);
    if (got == 0) break;
    bytes->append(block.data(), static_cast<std::size_t>(got));
  }
  return true;
}

void CloseTextFile(TextFile& file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
}

void ReleaseTextFile(TextFile& file) {
  CloseTextFile(file);
  if (file.kept >= 0) close(file.kept);
  file.kept = -1;
  if (file.directory >= 0) close(file.directory);
  file.directory = -1;
}

bool ParentDirectoryExists(const std::string& path) {
  struct stat status {};
  return stat(Split(path).directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace pc
