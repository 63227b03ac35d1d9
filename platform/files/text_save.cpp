// The save of a host text file (see text_file.h): the new content in a file of its own
// beside the old one, exchanged with whatever stands at the name, and the old file kept
// only if it turns out to be another's.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/files/ending_signals.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_size_signal.h"
#include "platform/files/save_seams.h"
#include "platform/files/text_file.h"

namespace pc {

SaveSeams saveSeams;

namespace {

// Attempts at a temporary name not yet taken.
constexpr int kNameAttempts = 100;
// A temporary name: this prefix and six letters and digits.
constexpr char kTemporaryPrefix[] = ".save-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr std::size_t kTemporaryLetters = 6;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// The error a test's fault gives the call, or 0 when the call is to run.
int FaultOf(SaveCall call) {
  return saveSeams.faults[static_cast<int>(call)];
}

bool Fail(int* hostError) {
  *hostError = errno;
  return false;
}

bool Fail(int error, int* hostError) {
  *hostError = error;
  return false;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Whether the entry of the directory is, itself and not through a link, the file that was
// opened, as the open found it.
bool IsTheOpenedFile(const TextFile& file, const std::string& entry) {
  struct stat now {};
  return fstatat(file.directory, entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(now.st_mode) && SameFile(now, file.opened);
}

// ".save-" and six letters and digits, different at each call.
std::string TemporaryName() {
  static unsigned long counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                      (static_cast<unsigned long>(getpid()) << 20) ^ (++counter * 2654435761UL);
  std::string name = kTemporaryPrefix;
  for (std::size_t i = 0; i < kTemporaryLetters; ++i) {
    name += kLetters[mix % (sizeof kLetters - 1)];
    mix /= sizeof kLetters - 1;
  }
  return name;
}

bool IsTemporaryName(const std::string& name) {
  return name.size() == kTemporaryPrefixLength + kTemporaryLetters &&
         name.compare(0, kTemporaryPrefixLength, kTemporaryPrefix) == 0 &&
         name.find_first_not_of(kLetters, kTemporaryPrefixLength) == std::string::npos;
}

// Removes the temporary files that killed saves left in the directory: the caller's own
// regular files of one link, under a temporary name, untouched (content and inode) for
// saveSeams.leftoverSeconds. Never the file being saved, whatever its name. Best effort: a
// directory that cannot be listed keeps them.
void RemoveLeftovers(const TextFile& file) {
  int listing = openat(file.directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  // The precise clock, read after the files were stamped: the coarse one of time() can
  // lag the fine-grained stamps that the file system gives, and see a file just written as
  // touched a second from now.
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  const time_t now = clock.tv_sec;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    struct stat status {};
    if (!IsTemporaryName(name) || name == file.entry ||
        fstatat(file.directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    const time_t touched = std::max(status.st_mtime, status.st_ctime);
    if (S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid() &&
        status.st_ino != file.opened.st_ino && now - touched >= saveSeams.leftoverSeconds) {
      unlinkat(file.directory, name.c_str(), 0);
    }
  }
  closedir(entries);
}

bool WriteWhole(int descriptor, std::string_view bytes, int* hostError) {
  while (!bytes.empty()) {
    ssize_t put = write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Fail(hostError);
    if (put == 0) return Fail(ENOSPC, hostError);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The content, then the old file's owner, mode and attributes (after the content, since a
// write takes set-id bits and file capabilities away), all on the disk.
bool FillNewFile(int descriptor, const TextFile& file, std::string_view bytes, int* hostError) {
  if (!WriteWhole(descriptor, bytes, hostError)) return false;
  const int from = file.kept >= 0 ? file.kept : file.descriptor;
  if (!CopyFileAttributes(from, file.opened, descriptor, FaultOf(SaveCall::kModeChange),
                          hostError)) {
    return false;
  }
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
// temporary name in the directory; which file it is, to know it again.
struct NewFile {
  int descriptor = -1;  // the unnamed file, until the exchange is over
  std::string name;     // empty while the file has none
  struct stat status {};
};

// A named new file with the content, closed; false (and nothing left) when that fails.
bool WriteNamed(const TextFile& file, std::string_view bytes, NewFile* fresh, int* hostError) {
  int descriptor = CreateNamed(file.directory, &fresh->name, hostError);
  if (descriptor < 0) {
    fresh->name.clear();
    return false;
  }
  bool written = FillNewFile(descriptor, file, bytes, hostError) &&
                 (fstat(descriptor, &fresh->status) == 0 || Fail(hostError));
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
  if (!FillNewFile(descriptor, file, bytes, hostError) ||
      (fstat(descriptor, &fresh->status) != 0 && Fail(hostError))) {
    close(descriptor);
    return false;
  }
  fresh->descriptor = descriptor;
  return true;
}

// Gives an unnamed new file its temporary name, only now that it is complete and right
// before the exchange, so that even a kill that nothing can hold back finds no temporary
// file up to here; the file stays open until the exchange is done, so that nothing but the
// exchange itself follows the naming. Where it cannot be named the content is written
// again under a name.
bool NameNewFile(const TextFile& file, std::string_view bytes, NewFile* fresh, int* hostError) {
  if (fresh->descriptor < 0) return true;
  if (LinkUnnamed(fresh->descriptor, file.directory, &fresh->name)) return true;
  close(fresh->descriptor);
  fresh->descriptor = -1;
  fresh->name.clear();
  return WriteNamed(file, bytes, fresh, hostError);
}

void DiscardNewFile(const TextFile& file, NewFile* fresh) {
  if (fresh->descriptor >= 0) close(fresh->descriptor);
  if (!fresh->name.empty()) unlinkat(file.directory, fresh->name.c_str(), 0);
  *fresh = NewFile{};
}

// Whether the entry is the new file (and not something put at its name meanwhile).
bool IsTheNewFile(const TextFile& file, const NewFile& fresh) {
  struct stat now {};
  return fstatat(file.directory, fresh.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == fresh.status.st_dev && now.st_ino == fresh.status.st_ino;
}

// The file system has no exchange of two names (or no renameat2 at all).
bool NoExchangeHere(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

enum class Exchanged { kDone, kNotTheOpenedFile, kNoExchange, kFailed };

// Swaps the new file and whatever stands at the name. If what came out is not the file
// that was opened, unchanged, it goes back under the name and the new file goes.
Exchanged Exchange(const TextFile& file, NewFile* fresh, int* hostError) {
  const int fault = FaultOf(SaveCall::kExchange);
  if (fault != 0 || renameat2(file.directory, fresh->name.c_str(), file.directory,
                              file.entry.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = fault != 0 ? fault : errno;
    if (NoExchangeHere(error)) return Exchanged::kNoExchange;
    DiscardNewFile(file, fresh);
    *hostError = error;
    return Exchanged::kFailed;
  }
  if (IsTheOpenedFile(file, fresh->name)) {
    unlinkat(file.directory, fresh->name.c_str(), 0);
    fresh->name.clear();
    return Exchanged::kDone;
  }
  // Another's file (or the opened one, written meanwhile) came out: it goes back, and the
  // new file is removed only once it is certain to be the one under the temporary name.
  if (renameat2(file.directory, fresh->name.c_str(), file.directory, file.entry.c_str(),
                RENAME_EXCHANGE) == 0 &&
      IsTheNewFile(file, *fresh)) {
    unlinkat(file.directory, fresh->name.c_str(), 0);
  }
  fresh->name.clear();
  *hostError = kFileChangedError;
  return Exchanged::kNotTheOpenedFile;
}

// The rename where there is no exchange: the name is checked right before it, the few
// microseconds between the two the only window left.
bool RenameOver(const TextFile& file, NewFile* fresh, int* hostError) {
  if (!IsTheOpenedFile(file, file.entry)) {
    DiscardNewFile(file, fresh);
    return Fail(kFileChangedError, hostError);
  }
  if (renameat(file.directory, fresh->name.c_str(), file.directory, file.entry.c_str()) != 0) {
    const int error = errno;
    DiscardNewFile(file, fresh);
    return Fail(error, hostError);
  }
  fresh->name.clear();
  return true;
}

// The directory's flush, which makes the rename last. A bare handle (a directory the
// caller may not read) cannot be flushed, and a file system that flushes no directories
// says EINVAL: the rename stands all the same.
bool FlushDirectory(const TextFile& file, int* hostError) {
  if ((fcntl(file.directory, F_GETFL) & O_PATH) != 0) return true;
  const int fault = FaultOf(SaveCall::kDirectoryFlush);
  const int error = fault != 0 ? fault : fsync(file.directory) == 0 ? 0 : errno;
  return error == 0 || error == EINVAL || Fail(error, hostError);
}

}  // namespace

bool SaveReplacing(TextFile& file, std::string_view bytes, int* hostError) {
  if (file.directory < 0) return Fail(EBADF, hostError);
  *hostError = 0;
  const struct stat& old = file.opened;
  if (!S_ISREG(old.st_mode)) return Fail(EINVAL, hostError);
  if (!IsTheOpenedFile(file, file.entry)) return Fail(kFileChangedError, hostError);
  // The superuser passes every access test, so the missing write bits are tested first:
  // a read-only file stays read-only for everyone.
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(EACCES, hostError);
  if (faccessat(file.directory, file.entry.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    return Fail(hostError);
  }

  // In this order: the file-size signal is ignored before it is held, so that one raised
  // by a write is dropped when the hold ends, not delivered.
  IgnoreFileSizeSignal fileSizeSignalIgnored;
  HoldEndingSignals held;
  RemoveLeftovers(file);
  NewFile fresh;
  if (!WriteNewFile(file, bytes, &fresh, hostError)) return false;
  if (saveSeams.stepBeforeRename != nullptr) saveSeams.stepBeforeRename();
  if (!NameNewFile(file, bytes, &fresh, hostError)) return false;
  const Exchanged exchanged = Exchange(file, &fresh, hostError);
  if (fresh.descriptor >= 0) close(fresh.descriptor);
  fresh.descriptor = -1;
  switch (exchanged) {
    case Exchanged::kDone:
      break;
    case Exchanged::kNoExchange:
      if (!RenameOver(file, &fresh, hostError)) return false;
      break;
    case Exchanged::kNotTheOpenedFile:
    case Exchanged::kFailed:
      return false;
  }
  return FlushDirectory(file, hostError);
}

}  // namespace pc
