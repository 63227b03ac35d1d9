// The save of a host text file (see text_file.h): the new content in a file of its own
// beside the old one, under a temporary name that says whose it is, exchanged with
// whatever stands at the name, and the old file kept only if it turns out to be another's.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/files/ending_signals.h"
#include "platform/files/fault_cleanup.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_size_signal.h"
#include "platform/files/save_seams.h"
#include "platform/files/temporary_name.h"
#include "platform/files/text_file.h"

namespace pc {

SaveSeams saveSeams;

namespace {

// The file systems whose times may not show a write: statfs's f_type of each. No call
// tells how fine a file system's times are.
constexpr long kCoarseTimeFileSystems[] = {
    0x4d44,      // FAT through the kernel (msdos, vfat): times in steps of 2 seconds
    0x2011BAB0,  // exFAT through the kernel: 10 ms steps, and 2 s where the disk's are
    0x65735546,  // FUSE: fusefat, exfat-fuse and the rest keep what their disks keep
};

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

// What a save needs to know of the folder that holds the file.
struct Folder {
  std::size_t nameMax = NAME_MAX;  // the longest name it takes, as pathconf's _PC_NAME_MAX
  bool coarseTimes = false;        // one of kCoarseTimeFileSystems
};

Folder FolderOf(const TextFile& file) {
  Folder folder;
  struct statfs facts {};
  if (fstatfs(file.directory, &facts) != 0) return folder;
  if (facts.f_namelen > 0) folder.nameMax = static_cast<std::size_t>(facts.f_namelen);
  for (long type : kCoarseTimeFileSystems) {
    if (static_cast<long>(facts.f_type) == type) folder.coarseTimes = true;
  }
  return folder;
}

// The save's clock: the precise one, read after the files were stamped (time() can lag the
// fine-grained stamps that the file system gives, and see a file just written as touched a
// second from now), as far ahead as a test moved it.
time_t Now() {
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  return clock.tv_sec + saveSeams.clockAheadSeconds;
}

// The path of the entry for a message: through the folder's path as /proc tells it, else
// the entry alone.
std::string PathInFolder(const TextFile& file, const std::string& entry) {
  char self[32], folder[PATH_MAX];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", file.directory);
  const ssize_t length = readlink(self, folder, sizeof folder);
  if (length <= 0 || folder[0] != '/' || static_cast<std::size_t>(length) >= sizeof folder) {
    return entry;
  }
  const std::string path(folder, static_cast<std::size_t>(length));
  return path == "/" ? "/" + entry : path + "/" + entry;
}

// A file found at a temporary name the save wants: removed when it is a leftover (true:
// the name may be tried again, as also when it went meanwhile), else left alone and noted.
bool ClearTheWay(TextFile& file, const std::string& name) {
  struct stat found {};
  if (fstatat(file.directory, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT;
  }
  const AtTemporaryName verdict =
      JudgeTemporaryFile(found, file.opened, geteuid(), Now(), kLeftoverSeconds);
  if (verdict == AtTemporaryName::kLeftover) {
    return unlinkat(file.directory, name.c_str(), 0) == 0 || errno == ENOENT;
  }
  file.keptTemporaryFiles.push_back(
      {PathInFolder(file, name), verdict == AtTemporaryName::kMayBeInUse});
  return false;
}

// Puts a new file at the first temporary name that make (the call that creates the name:
// 0, or its host error) can take, clearing leftovers out of the way; *name says which.
template <typename Make>
bool ClaimName(TextFile& file, const Replacement& replacement, const Folder& folder, Make make,
               std::string* name, int* hostError) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    *name = TemporaryNameFor(file.entry, replacement.mark, attempt, folder.nameMax);
    for (int round = 0; round < 2; ++round) {  // again once a leftover is out of the way
      const int error = make(*name);
      if (error == 0) return true;
      if (error != EEXIST) {
        name->clear();
        return Fail(error, hostError);
      }
      if (!ClearTheWay(file, *name)) break;
    }
  }
  name->clear();
  return Fail(EEXIST, hostError);
}

// Whether the file system holding the descriptor has less room left than count bytes.
bool LacksRoomFor(int descriptor, std::size_t count) {
  struct statfs facts {};
  return fstatfs(descriptor, &facts) == 0 &&
         static_cast<unsigned long long>(facts.f_bavail) *
                 static_cast<unsigned long long>(facts.f_bsize) <
             count;
}

bool WriteWhole(int descriptor, std::string_view bytes, int* hostError) {
  while (!bytes.empty()) {
    ssize_t put = write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    // fusefat refuses a write that finds no free cluster as not permitted, which a write to
    // a new file of ours has no other cause for: with less room left than the write asked,
    // that is the full disk it is.
    if (put < 0 && errno == EPERM && LacksRoomFor(descriptor, bytes.size())) {
      return Fail(ENOSPC, hostError);
    }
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

// The new content on the disk: an unnamed file, still open, or a closed one under a
// temporary name in the directory; which file it is, to know it again.
struct NewFile {
  int descriptor = -1;  // the unnamed file, until the exchange is over
  std::string name;     // empty while the file has none
  struct stat status {};
};

// The state a save works in: the file, what it writes, its folder and the fault signals'
// clean-up of the name in use.
struct Save {
  TextFile& file;
  const Replacement& replacement;
  Folder folder;
  RemoveOnFault& faults;

  void Track(const NewFile& fresh) {
    faults.Track(file.directory, fresh.name.c_str(), fresh.status.st_dev, fresh.status.st_ino,
                 file.opened.st_ino);
  }
};

// A named new file with the content, closed; false (and nothing left) when that fails.
bool WriteNamed(Save& save, NewFile* fresh, int* hostError) {
  int descriptor = -1;
  const auto create = [&](const std::string& name) {
    descriptor = openat(save.file.directory, name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return descriptor >= 0 ? 0 : errno;
  };
  if (!ClaimName(save.file, save.replacement, save.folder, create, &fresh->name, hostError)) {
    return false;
  }
  bool written = fstat(descriptor, &fresh->status) == 0 || Fail(hostError);
  if (written) save.Track(*fresh);
  written = written && FillNewFile(descriptor, save.file, save.replacement.bytes, hostError);
  if (close(descriptor) != 0 && written) written = Fail(hostError);
  if (!written) {
    unlinkat(save.file.directory, fresh->name.c_str(), 0);
    save.faults.Untrack();
    fresh->name.clear();
  }
  return written;
}

// Writes the new content to an unnamed file of the directory where the file system has
// them, else to a named one.
bool WriteNewFile(Save& save, NewFile* fresh, int* hostError) {
  int descriptor = openat(save.file.directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    // No unnamed files here (EOPNOTSUPP; EISDIR or EINVAL from an older kernel) is the
    // only reason to try a named one; any other failure would hit it too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(hostError);
    return WriteNamed(save, fresh, hostError);
  }
  if (!FillNewFile(descriptor, save.file, save.replacement.bytes, hostError) ||
      (fstat(descriptor, &fresh->status) != 0 && Fail(hostError))) {
    close(descriptor);
    return false;
  }
  fresh->descriptor = descriptor;
  return true;
}

// Gives an unnamed file a temporary name in the directory. Through /proc, as anyone may;
// straight from the descriptor where /proc is missing, as the superuser may. The name is
// tracked before the link, so that a fault right after it still removes it.
bool LinkUnnamed(Save& save, NewFile* fresh, int* hostError) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fresh->descriptor);
  const auto link = [&](const std::string& name) {
    save.Track(*fresh);  // fresh->name is name by now
    if (linkat(AT_FDCWD, self, save.file.directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno == EEXIST) return EEXIST;
    return linkat(fresh->descriptor, "", save.file.directory, name.c_str(), AT_EMPTY_PATH) == 0
               ? 0
               : errno;
  };
  const bool linked =
      ClaimName(save.file, save.replacement, save.folder, link, &fresh->name, hostError);
  if (!linked) save.faults.Untrack();
  return linked;
}

// Gives an unnamed new file its temporary name, only now that it is complete and right
// before the exchange, so that even a kill that nothing can hold back finds no temporary
// file up to here; the file stays open until the exchange is done, so that nothing but the
// exchange itself follows the naming. Where it cannot be linked the content is written
// again under a name, but not where every name is in the way.
bool NameNewFile(Save& save, NewFile* fresh, int* hostError) {
  if (fresh->descriptor < 0) return true;
  if (LinkUnnamed(save, fresh, hostError)) return true;
  close(fresh->descriptor);
  fresh->descriptor = -1;
  fresh->name.clear();
  return *hostError != EEXIST && WriteNamed(save, fresh, hostError);
}

void DiscardNewFile(Save& save, NewFile* fresh) {
  if (fresh->descriptor >= 0) close(fresh->descriptor);
  if (!fresh->name.empty()) unlinkat(save.file.directory, fresh->name.c_str(), 0);
  save.faults.Untrack();
  *fresh = NewFile{};
}

// Whether the entry is the new file (and not something put at its name meanwhile).
bool IsTheNewFile(const TextFile& file, const NewFile& fresh) {
  struct stat now {};
  return fstatat(file.directory, fresh.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == fresh.status.st_dev && now.st_ino == fresh.status.st_ino;
}

// Reads the file at the name again and compares it with what was loaded: 0 when it is the
// opened file with those bytes, kFileChangedError when it is not, or the error of the read.
// Where times are coarse, a write of the same length keeps the size and the time that the
// name's check compares; the bytes themselves show it.
int CheckTheLoadedBytes(const TextFile& file, std::string_view loaded) {
  if (!IsTheOpenedFile(file, file.entry)) return kFileChangedError;
  std::string now(loaded.size() + 1, '\0');
  std::size_t got = 0;
  while (got < now.size()) {
    const ssize_t count =
        pread(file.kept, now.data() + got, now.size() - got, static_cast<off_t>(got));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  return got == loaded.size() && now.compare(0, got, loaded) == 0 ? 0 : kFileChangedError;
}

// The file system has no exchange of two names (or no renameat2 at all).
bool NoExchangeHere(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

enum class Exchanged { kDone, kNotTheOpenedFile, kNoExchange, kFailed };

// Swaps the new file and whatever stands at the name. If what came out is not the file
// that was opened, unchanged, it goes back under the name and the new file goes.
Exchanged Exchange(Save& save, NewFile* fresh, int* hostError) {
  const TextFile& file = save.file;
  const int fault = FaultOf(SaveCall::kExchange);
  if (fault != 0 || renameat2(file.directory, fresh->name.c_str(), file.directory,
                              file.entry.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = fault != 0 ? fault : errno;
    if (NoExchangeHere(error)) return Exchanged::kNoExchange;
    DiscardNewFile(save, fresh);
    *hostError = error;
    return Exchanged::kFailed;
  }
  if (IsTheOpenedFile(file, fresh->name)) {
    unlinkat(file.directory, fresh->name.c_str(), 0);
    save.faults.Untrack();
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
  save.faults.Untrack();
  fresh->name.clear();
  *hostError = kFileChangedError;
  return Exchanged::kNotTheOpenedFile;
}

// The rename where there is no exchange: the name and, unless that was done just now, the
// bytes are checked right before it; the few microseconds between the two are the only
// window left.
bool RenameOver(Save& save, NewFile* fresh, bool bytesChecked, int* hostError) {
  const TextFile& file = save.file;
  const int changed = !IsTheOpenedFile(file, file.entry) ? kFileChangedError
                      : bytesChecked                     ? 0
                                     : CheckTheLoadedBytes(file, save.replacement.loaded);
  if (changed != 0) {
    DiscardNewFile(save, fresh);
    return Fail(changed, hostError);
  }
  if (renameat(file.directory, fresh->name.c_str(), file.directory, file.entry.c_str()) != 0) {
    const int error = errno;
    DiscardNewFile(save, fresh);
    return Fail(error, hostError);
  }
  save.faults.Untrack();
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

bool SaveReplacing(TextFile& file, const Replacement& replacement, int* hostError) {
  file.keptTemporaryFiles.clear();
  if (file.directory < 0 || file.kept < 0) return Fail(EBADF, hostError);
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
  RemoveOnFault faults;
  Save save{file, replacement, FolderOf(file), faults};
  NewFile fresh;
  if (!WriteNewFile(save, &fresh, hostError)) return false;
  if (saveSeams.stepBeforeRename != nullptr) saveSeams.stepBeforeRename();
  if (!NameNewFile(save, &fresh, hostError)) return false;
  if (saveSeams.stepBeforeExchange != nullptr) saveSeams.stepBeforeExchange();
  if (save.folder.coarseTimes) {
    if (const int changed = CheckTheLoadedBytes(file, replacement.loaded); changed != 0) {
      DiscardNewFile(save, &fresh);
      return Fail(changed, hostError);
    }
  }
  const Exchanged exchanged = Exchange(save, &fresh, hostError);
  if (fresh.descriptor >= 0) close(fresh.descriptor);
  fresh.descriptor = -1;
  switch (exchanged) {
    case Exchanged::kDone:
      break;
    case Exchanged::kNoExchange:
      if (!RenameOver(save, &fresh, save.folder.coarseTimes, hostError)) return false;
      break;
    case Exchanged::kNotTheOpenedFile:
    case Exchanged::kFailed:
      return false;
  }
  return FlushDirectory(file, hostError);
}

}  // namespace pc
