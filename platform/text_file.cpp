// Host text files: sequential reading and the replace-by-rename save.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace pc {
namespace {

bool Fail(int* hostError) {
  *hostError = errno;
  return false;
}

// The directory part of a path, "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Under a file-size limit the kernel sends SIGXFSZ to a write beyond it, and that signal
// ends the process by default. Ignored for the length of the save, the write fails with
// EFBIG instead and the save can clean up.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &previous_, nullptr); }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction previous_ {};
};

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

}  // namespace

bool OpenForReading(const std::string& path, TextFile* file, int* hostError) {
  int descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return Fail(hostError);
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    *hostError = errno;
    close(descriptor);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    close(descriptor);
    *hostError = EISDIR;
    return false;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file->descriptor = descriptor;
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

bool ParentDirectoryExists(const std::string& path) {
  struct stat status {};
  return stat(DirectoryOf(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool SaveReplacing(const std::string& path, std::string_view bytes, int* hostError) {
  // The file a symbolic link points to is the one replaced; its directory takes the
  // temporary file, since a rename cannot cross file systems.
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return Fail(hostError);
  std::string target = resolved;

  struct stat old {};
  if (stat(target.c_str(), &old) != 0) return Fail(hostError);
  if (!S_ISREG(old.st_mode)) {
    *hostError = EINVAL;
    return false;
  }
  // The superuser passes every access test, so the missing write bits are tested first:
  // a read-only file stays read-only for everyone.
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    *hostError = EACCES;
    return false;
  }
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(hostError);

  // A short name of its own, so that a long file name cannot make it too long.
  std::string directory = DirectoryOf(target);
  std::string temporary = directory + "/.save-XXXXXX";
  IgnoreFileSizeSignal fileSizeSignalIgnored;
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return Fail(hostError);

  auto abandon = [&](int error) {
    close(descriptor);
    unlink(temporary.c_str());
    *hostError = error;
    return false;
  };
  // Ownership first: a change of owner clears the set-id bits that the mode then restores.
  if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    // Only the superuser may give a file away; others keep their own new file.
  }
  if (fchmod(descriptor, old.st_mode & 07777) != 0) return abandon(errno);
  int writeError = 0;
  if (!WriteWhole(descriptor, bytes, &writeError)) return abandon(writeError);
  if (fsync(descriptor) != 0) return abandon(errno);
  if (close(descriptor) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    *hostError = error;
    return false;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    *hostError = error;
    return false;
  }
  // The rename itself reaches the disk with the directory.
  int directoryDescriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryDescriptor >= 0) {
    fsync(directoryDescriptor);
    close(directoryDescriptor);
  }
  return true;
}

}  // namespace pc
