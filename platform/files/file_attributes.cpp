// Copying owner, mode, ACL and extended attributes from a file to its replacement (see
// file_attributes.h), with the system calls themselves.
#include "platform/files/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace pc {
namespace {

// The attribute that holds a file's access ACL; the mode's group bits are its mask.
constexpr char kAccessAcl[] = "system.posix_acl_access";
// Attempts at reading an attribute list that another program keeps changing.
constexpr int kListAttempts = 5;

// The file system holds no such thing, or the caller may not set it: the file goes without.
bool CannotHold(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EPERM ||
         error == EACCES;
}

bool Fail(int error, int* hostError) {
  *hostError = error;
  return false;
}

// The names of the old file's extended attributes, each ended by a NUL; empty where the
// file system has none.
bool AttributeNames(int file, std::vector<char>* names, int* hostError) {
  for (int attempt = 0; attempt < kListAttempts; ++attempt) {
    ssize_t size = flistxattr(file, nullptr, 0);
    if (size < 0) return CannotHold(errno) ? (names->clear(), true) : Fail(errno, hostError);
    names->resize(static_cast<std::size_t>(size));
    size = flistxattr(file, names->data(), names->size());
    if (size >= 0) {
      names->resize(static_cast<std::size_t>(size));
      return true;
    }
    if (errno != ERANGE) return Fail(errno, hostError);
  }
  return Fail(ERANGE, hostError);
}

// One attribute's value; false when it went meanwhile (nothing to copy) or cannot be read.
bool AttributeValue(int file, const char* name, std::vector<char>* value) {
  for (int attempt = 0; attempt < kListAttempts; ++attempt) {
    ssize_t size = fgetxattr(file, name, nullptr, 0);
    if (size < 0) return false;
    value->resize(static_cast<std::size_t>(size));
    size = fgetxattr(file, name, value->data(), value->size());
    if (size >= 0) {
      value->resize(static_cast<std::size_t>(size));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

bool CopyAttributes(int oldFile, int newFile, const std::vector<char>& names, int* hostError) {
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (!AttributeValue(oldFile, name, &value)) continue;
    if (fsetxattr(newFile, name, value.data(), value.size(), 0) != 0 && !CannotHold(errno))
      return Fail(errno, hostError);
  }
  return true;
}

bool HasAttribute(const std::vector<char>& names, const char* wanted) {
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1)
    if (std::strcmp(names.data() + at, wanted) == 0) return true;
  return false;
}

}  // namespace

bool CopyFileAttributes(int oldFile, const struct stat& old, int newFile, int modeFault,
                        int* hostError) {
  // Ownership first: a change of owner clears the set-id bits that the mode then restores.
  // Only the superuser may give a file away; others keep their own new file, in the old
  // file's group where they are a member of it, so that the group may still write it.
  if (fchown(newFile, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int grouped = fchown(newFile, static_cast<uid_t>(-1), old.st_gid);
  }
  std::vector<char> names;
  if (!AttributeNames(oldFile, &names, hostError)) return false;
  // A directory with a default ACL gives the new file an ACL of its own; the old file's
  // (or none) is what the replacement must have.
  if (!HasAttribute(names, kAccessAcl)) fremovexattr(newFile, kAccessAcl);
  const int modeError = modeFault != 0                              ? modeFault
                        : fchmod(newFile, old.st_mode & 07777) == 0 ? 0
                                                                    : errno;
  if (modeError != 0 && !CannotHold(modeError)) return Fail(modeError, hostError);
  // The ACL, copied last, sets the group bits to its mask, as the old file has them.
  return CopyAttributes(oldFile, newFile, names, hostError);
}

}  // namespace pc
