// Host errno to FailureCode: the whole translation, as one table.
#include "torvane/failure_codes.h"

#include <cerrno>

#include "platform/text_file.h"

namespace torvane {
namespace {

struct HostFailure {
  int hostError;
  int failureCode;
};

constexpr HostFailure kHostFailures[] = {
    {ENOENT, kFileNotFound},   // or kPathNotFound, when the directory is missing too
    {ENOTDIR, kPathNotFound},  // a part of the path is not a directory
    {EACCES, kAccessRefused},
    {EPERM, kAccessRefused},
    {EISDIR, kAccessRefused},  // a directory named as the file: access refused, as DOS has it
    {EWOULDBLOCK, kAccessRefused},  // another program holds the file locked: DOS's sharing
                                    // violation, access refused
    {EROFS, kWriteProtected},
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},  // beyond the file-size limit: the write stored less than asked
    {EIO, kDeviceError},
    {ENOMEDIUM, kDriveNotReady},  // no disk in the drive
    {EMEDIUMTYPE, kMediaError},   // a disk the drive cannot read
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {ENOMEM, kOutOfMemory},
    {pc::kFileChangedError, kFileChanged},
};

}  // namespace

int FailureCodeFor(int hostError, const std::string& path) {
  for (const HostFailure& failure : kHostFailures) {
    if (failure.hostError != hostError) continue;
    if (hostError == ENOENT && !pc::ParentDirectoryExists(path)) return kPathNotFound;
    return failure.failureCode;
  }
  return kOtherFailure;
}

}  // namespace torvane
