// Host errno to FailureCode, and each FailureCode's meaning: the whole translation, as
// two tables.
#include "torvane/failure_codes.h"

#include <cerrno>

#include "platform/files/text_file.h"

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

struct FailureMeaning {
  int failureCode;
  const char* text;
};

constexpr FailureMeaning kFailureMeanings[] = {
    {kOutOfMemory, "not enough memory"},
    {kOtherFailure, "the file system reported a failure"},
    {kFileNotFound, "file not found"},
    {kDeviceError, "device input/output error"},
    {kFileChanged, "the file was replaced or changed while it was converted"},
    {kDiskFull, "disk full"},
    {kInputPastEnd, "input past end"},
    {kBadFileName, "bad file name"},
    {kTooManyFiles, "too many files open"},
    {kWriteProtected, "disk write-protected"},
    {kDriveNotReady, "drive not ready"},
    {kMediaError, "disk media error"},
    {kAccessRefused, "access refused"},
    {kPathNotFound, "path not found"},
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

const char* FailureText(int failureCode) {
  for (const FailureMeaning& meaning : kFailureMeanings) {
    if (meaning.failureCode == failureCode) return meaning.text;
  }
  return "the file system reported a failure";
}

std::string FailureReason(int failureCode) {
  std::string reason = FailureText(failureCode);
  reason.append(" (error ").append(std::to_string(failureCode)).append(")");
  return reason;
}

}  // namespace torvane
