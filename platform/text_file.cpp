// Host text files: sequential reading, and the save that writes a new file beside the old
// one and renames it over the old name, all relative to the directory found at the open.
#include "platform/text_file.h"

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

#include "platform/file_size_signal.h"

namespace pc {
namespace {

// The kernel's own limit on symbolic links followed in one lookup.
constexpr int kMaxLinks = 40;
// Attempts at a temporary name not yet taken.
constexpr int kNameAttempts = 100;

SaveStep stepBeforeRename = nullptr;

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Whether the name in the directory still refers, itself and not through a link, to the
// file that was opened.
bool StillTheOpenedFile(const TextFile& file) {
  struct stat now {};
  return fstatat(file.directory, file.entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(now.st_mode) && SameFile(now, file.opened);
}

// The signals a user or the system sends to end or interrupt a program, held back while
// the save runs; those that came meanwhile are delivered when it ends.
class HoldSignals {
 public:
  HoldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~HoldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t previous_;
};

// ".save-" and six letters and digits, different at each call.
std::string TemporaryName() {
  static unsigned long counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                      (static_cast<unsigned long>(getpid()) << 20) ^ (++counter * 2654435761UL);
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".save-";
  for (int i = 0; i < 6; ++i) {
    name += kLetters[mix % 36];
    mix /= 36;
  }
  return name;
}

bool WriteWhole(int descriptor, std::string_view bytes, int* hostError) {
  while (!bytes.empty()) {
    ssize_t put = write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Fail(hostError);
    if (put == 0) {
      *hostError = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Gives the new file the old one's owner and permission bits and its content, on the disk.
bool FillNewFile(int descriptor, const struct stat& old, std::string_view bytes, int* hostError) {
  // Ownership first: a change of owner clears the set-id bits that the mode then restores.
  if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    // Only the superuser may give a file away; others keep their own new file.
  }
  if (fchmod(descriptor, old.st_mode & 07777) != 0) return Fail(hostError);
  if (!WriteWhole(descriptor, bytes, hostError)) return false;
  if (fsync(descriptor) != 0) return Fail(hostError);
  return true;
}

// A new file under a temporary name in the directory; *name says which.
int CreateNamed(int directory, std::string* name, int* hostError) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *name = TemporaryName();
    int descriptor = openat(directory, name->c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) break;
  }
  *hostError = errno;
  return -1;
}

// Gives an unnamed file a temporary name in the directory. Through /proc, as anyone may;
// straight from the descriptor where /proc is missing, as the superuser may.
bool LinkUnnamed(int descriptor, int directory, std::string* name) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *name = TemporaryName();
    if (linkat(AT_FDCWD, self, directory, name->c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno == EEXIST) continue;
    if (linkat(descriptor, "", directory, name->c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// The new content on the disk: an unnamed file, still open, or a closed one under a
// temporary name in the directory.
struct NewFile {
  int descriptor = -1;  // the unnamed file, until it has a name
  std::string name;     // empty while the file has none
};

// A named new file with the content, closed; false (and nothing left) when that fails.
bool WriteNamed(const TextFile& file, std::string_view bytes, NewFile* fresh, int* hostError) {
  int descriptor = CreateNamed(file.directory, &fresh->name, hostError);
  if (descriptor < 0) {
    fresh->name.clear();
    return false;
  }
  bool written = FillNewFile(descriptor, file.opened, bytes, hostError);
  if (close(descriptor) != 0 && written) written = Fail(hostError);
  if (!written) {
    unlinkat(file.directory, fresh->name.c_str(), 0);
    fresh->name.clear();
  }
  return written;
}

// Writes the new content to an unnamed file of the directory where the file system has
// them, else to a named one.
bool WriteNewFile(const TextFile& file, std::string_view bytes, NewFile* fresh, int* hostError) {
  int descriptor = openat(file.directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    // No unnamed files here (EOPNOTSUPP; EISDIR or EINVAL from an older kernel) is the
    // only reason to try a named one; any other failure would hit it too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(hostError);
    return WriteNamed(file, bytes, fresh, hostError);
  }
  if (!FillNewFile(descriptor, file.opened, bytes, hostError)) {
    close(descriptor);
    return false;
  }
  fresh->descriptor = descriptor;
  return true;
}

// Gives an unnamed new file its temporary name, only now that it is complete, so that even
// a kill that nothing can hold back leaves no temporary file up to here. Where it cannot be
// named the content is written again under a name.
bool NameNewFile(const TextFile& file, std::string_view bytes, NewFile* fresh, int* hostError) {
  if (fresh->descriptor < 0) return true;
  bool linked = LinkUnnamed(fresh->descriptor, file.directory, &fresh->name);
  close(fresh->descriptor);
  fresh->descriptor = -1;
  if (linked) return true;
  fresh->name.clear();
  return WriteNamed(file, bytes, fresh, hostError);
}

void DiscardNewFile(const TextFile& file, NewFile* fresh) {
  if (fresh->descriptor >= 0) close(fresh->descriptor);
  if (!fresh->name.empty()) unlinkat(file.directory, fresh->name.c_str(), 0);
  *fresh = NewFile{};
}

}  // namespace

bool OpenForReading(const std::string& path, TextFile* file, int* hostError) {
  ReleaseTextFile(*file);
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
  file->directory = directory;
  file->entry = split.last;
  file->opened = status;
  return true;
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
  if (file.directory >= 0) close(file.directory);
  file.directory = -1;
}

bool ParentDirectoryExists(const std::string& path) {
  struct stat status {};
  return stat(Split(path).directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool SaveReplacing(TextFile& file, std::string_view bytes, int* hostError) {
  if (file.directory < 0) {
    *hostError = EBADF;
    return false;
  }
  *hostError = 0;
  const struct stat& old = file.opened;
  if (!S_ISREG(old.st_mode)) {
    *hostError = EINVAL;
    return false;
  }
  if (!StillTheOpenedFile(file)) {
    *hostError = kFileChangedError;
    return false;
  }
  // The superuser passes every access test, so the missing write bits are tested first:
  // a read-only file stays read-only for everyone.
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    *hostError = EACCES;
    return false;
  }
  if (faccessat(file.directory, file.entry.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    return Fail(hostError);
  }

  HoldSignals held;
  IgnoreFileSizeSignal fileSizeSignalIgnored;
  NewFile fresh;
  if (!WriteNewFile(file, bytes, &fresh, hostError)) return false;
  if (stepBeforeRename != nullptr) stepBeforeRename();
  if (!NameNewFile(file, bytes, &fresh, hostError)) return false;
  if (!StillTheOpenedFile(file)) {
    DiscardNewFile(file, &fresh);
    *hostError = kFileChangedError;
    return false;
  }
  if (renameat(file.directory, fresh.name.c_str(), file.directory, file.entry.c_str()) != 0) {
    int error = errno;
    DiscardNewFile(file, &fresh);
    *hostError = error;
    return false;
  }
  // The rename itself reaches the disk with the directory (a bare handle cannot be
  // flushed; the rename stands all the same).
  fsync(file.directory);
  return true;
}

void SetStepBeforeRename(SaveStep step) {
  stepBeforeRename = step;
}

}  // namespace pc
