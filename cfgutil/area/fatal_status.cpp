// Host errno to the exit status of a fatal error: the whole translation, as one table.
#include "cfgutil/area/fatal_status.h"

#include <cerrno>

namespace cfg {
namespace {

struct FatalKind {
  int hostError;
  int kind;  // added to kFatalStatusBase
};

constexpr FatalKind kFatalKinds[] = {
    {EIO, 1},        // the disk could not read or write the sectors
    {ENOSPC, 2},     // a flush that finds the disk full
    {EDQUOT, 2},     // the same, for the user's quota
    {EFBIG, 2},      // beyond the file-size limit
    {EROFS, 3},      // the file system was made read-only since the start
    {ESTALE, 4},     // a network file removed on the server
    {ENXIO, 4},      // the device behind the file is gone
    {ENODEV, 4},
    {ENOMEDIUM, 4},  // the disk was taken out
    {EBADF, 5},      // the file's handle is no longer open for this
    {EACCES, 6},
    {EPERM, 6},
};

}  // namespace

int FatalExitStatus(int hostError) {
  for (const FatalKind& fatal : kFatalKinds)
    if (fatal.hostError == hostError) return kFatalStatusBase + fatal.kind;
  return kFatalStatusBase;
}

}  // namespace cfg
