// Files opened by DOS names on the host: the name mapping (drive prefix dropped, both
// slashes, case-insensitive components) and the block operations over POSIX descriptors.
#include "platform/files/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/break/break_flag.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_size_signal.h"
#include "platform/files/folder_listing.h"
#include "platform/files/image_file.h"

namespace pc {
namespace {

bool HasWritePermission(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.empty() ? "." : path.c_str(), &info) == 0;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

// The entry of directory `dir` whose name equals `name` but for case; empty when none.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* stream = OpenFolderListing(dir);
  if (stream == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(stream)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(stream);
  return found;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

namespace {

// Each component joined to path, matched without regard to case where it does not exist
// as given.
std::string MatchComponents(std::string path, const std::vector<std::string>& components) {
  bool matching = true;  // once a component is missing, the rest cannot exist either
  for (const std::string& component : components) {
    std::string typed = Join(path, component);
    if (matching && !Exists(typed) && component != "." && component != "..") {
      std::string found = FindIgnoringCase(path, component);
      if (!found.empty()) {
        path = Join(path, found);
        continue;
      }
      matching = false;
    }
    path = typed;
  }
  return path;
}

}  // namespace

std::vector<std::string> DosPathComponents(std::string_view name) {
  std::vector<std::string> components;
  std::string current;
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(current);
  return components;
}

bool HasDriveLetter(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string HostPathFor(const std::string& dosName) {
  std::string name = dosName;
  if (HasDriveLetter(name)) name.erase(0, 2);
  return MatchComponents((!name.empty() && IsSeparator(name.front())) ? "/" : "",
                         DosPathComponents(name));
}

std::string HostPathBelow(const std::string& folder, const std::string& dosPath) {
  return MatchComponents(folder, DosPathComponents(dosPath));
}

namespace {
// The host path of a DOS name, or false with ENOENT where none can stand for it.
bool HostPathOf(const std::string& dosName, std::string* path, int* hostError) {
  *path = HostPathFor(dosName);
  if (path->empty()) *hostError = ENOENT;
  return !path->empty();
}
}  // namespace

bool OpenExisting(const std::string& dosName, DosFile* file, int* hostError) {
  std::string path;
  if (!HostPathOf(dosName, &path, hostError)) return false;
  return OpenExistingHostFile(path, file, hostError);
}

bool OpenExistingHostFile(const std::string& path, DosFile* file, int* hostError) {
  if (path.empty()) {
    *hostError = ENOENT;
    return false;
  }
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    *hostError = errno;
    return false;
  }
  // A file without any write permission is DOS's read-only file, which no one opens for
  // writing; the superuser's open above succeeds all the same, so it is refused here.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !HasWritePermission(info)) {
    close(fd);
    *hostError = EACCES;
    return false;
  }
  file->descriptor = fd;
  file->hostPath = path;
  file->device = info.st_dev;
  file->inode = info.st_ino;
  return true;
}

bool OpenForReading(const std::string& dosName, DosFile* file, int* hostError) {
  std::string path;
  if (!HostPathOf(dosName, &path, hostError)) return false;
  return OpenHostFileForReading(path, file, hostError);
}

bool OpenHostFileForReading(const std::string& path, DosFile* file, int* hostError) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer; only a regular file is taken.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *hostError = errno;
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    *hostError = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  file->descriptor = fd;
  return true;
}

namespace {

// The first limit bytes of a stream (a pipe, a FIFO, a terminal, a device) copied into an
// unnamed file in memory, which can then be read at any offset.
bool CopyStream(int source, DosFile* file, int* hostError, std::size_t limit) {
  const int fd = memfd_create("stream", MFD_CLOEXEC);
  if (fd < 0) {
    *hostError = errno;
    return false;
  }
  char buffer[65536];
  for (std::size_t total = 0; total < limit;) {
    const ssize_t got = read(source, buffer, std::min(sizeof buffer, limit - total));
    if (got == 0) break;
    // A break taken as such (InterruptAsBreak) ends a wait for a writer that sends nothing.
    if (got < 0 && errno == EINTR && !breakPending) continue;
    if (got < 0 || write(fd, buffer, static_cast<std::size_t>(got)) != got) {
      *hostError = got < 0 ? errno : EIO;
      close(fd);
      return false;
    }
    total += static_cast<std::size_t>(got);
  }
  if (lseek(fd, 0, SEEK_SET) != 0) {
    *hostError = errno;
    close(fd);
    return false;
  }
  file->descriptor = fd;
  return true;
}

// Takes the descriptor of a text to read: a regular file is read in place, a stream is
// copied (and its descriptor closed), a directory is refused with EISDIR.
bool TakeStream(int fd, DosFile* file, int* hostError, std::size_t limit) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    *hostError = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return false;
  }
  if (S_ISREG(info.st_mode)) {
    file->descriptor = fd;
    return true;
  }
  const bool copied = CopyStream(fd, file, hostError, limit);
  close(fd);
  return copied;
}

}  // namespace

bool OpenStandardInput(DosFile* file, int* hostError, std::size_t limit) {
  // A descriptor of its own, so that the file's Close leaves standard input open.
  const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    *hostError = errno;
    return false;
  }
  return TakeStream(fd, file, hostError, limit);
}

bool OpenHostStreamForReading(const std::string& path, DosFile* file, int* hostError,
                              std::size_t limit) {
  // A FIFO opens once a writer has it open, as a reader of a pipe waits for its writer; a
  // break taken as such (InterruptAsBreak) ends that wait with EINTR.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *hostError = errno;
    return false;
  }
  return TakeStream(fd, file, hostError, limit);
}

bool StillAtItsName(const DosFile& file) {
  if (file.image) return ImageStillTheFile(file);
  struct stat info {};
  return stat(file.hostPath.c_str(), &info) == 0 && info.st_dev == file.device &&
         info.st_ino == file.inode;
}

bool Seek(DosFile& file, uint32_t offset, int* hostError) {
  if (file.image) {
    file.image->position = offset;
    return true;
  }
  if (lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
    *hostError = errno;
    return false;
  }
  return true;
}

bool ReadBlock(DosFile& file, void* buffer, std::size_t count, std::size_t* transferred,
               int* hostError) {
  if (file.image) return ImageReadBlock(*file.image, buffer, count, transferred, hostError);
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = read(file.descriptor, bytes + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      *transferred = done;
      *hostError = errno;
      return false;
    }
    if (got == 0) break;  // end of file: a short count, as DOS reports it
    done += static_cast<std::size_t>(got);
  }
  *transferred = done;
  return true;
}

bool WriteBlock(DosFile& file, const void* buffer, std::size_t count, std::size_t* transferred,
                int* hostError) {
  if (file.image) return ImageWriteBlock(*file.image, buffer, count, transferred, hostError);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  const IgnoreFileSizeSignal fileSizeSignalIgnored;
  std::size_t done = 0;
  while (done < count) {
    ssize_t put = write(file.descriptor, bytes + done, count - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A full disk is no error to DOS: the write just comes back short.
      if (errno == ENOSPC || errno == EFBIG) break;
      *transferred = done;
      *hostError = errno;
      return false;
    }
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  *transferred = done;
  return true;
}

bool StillWritable(const DosFile& file, int* hostError) {
  struct stat info {};
  if (fstat(file.descriptor, &info) != 0) {
    *hostError = errno;
    return false;
  }
  if (!HasWritePermission(info)) {
    *hostError = EACCES;
    return false;
  }
  // A name that leads nowhere now says nothing of a permission: the file was removed or
  // moved, which the check that it is still the loaded one tells.
  if (faccessat(AT_FDCWD, file.hostPath.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT &&
      errno != ENOTDIR) {
    *hostError = errno;
    return false;
  }
  return true;
}

bool FileSize(const DosFile& file, int64_t* size, int* hostError) {
  if (file.image) {
    *size = file.image->Size();
    return true;
  }
  struct stat info {};
  if (fstat(file.descriptor, &info) != 0) {
    *hostError = errno;
    return false;
  }
  *size = static_cast<int64_t>(info.st_size);
  return true;
}

bool LockFile(DosFile& file, int* hostError) {
  return LockWholeFile(file.descriptor, hostError);
}

void UnlockFile(DosFile& file) {
  UnlockWholeFile(file.descriptor);
}

bool Flush(DosFile& file, int* hostError) {
  if (fsync(file.descriptor) != 0) {
    *hostError = errno;
    return false;
  }
  return true;
}

void Close(DosFile& file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file = DosFile{};
}

std::string HostErrorText(int hostError) {
  return std::strerror(hostError);
}

}  // namespace pc
