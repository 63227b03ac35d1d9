// The whole-file advisory lock (see file_lock.h): flock(2), retried with growing pauses
// while another holds it, since flock itself cannot be told how long to wait.
#include "platform/files/file_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <ctime>

#include "platform/files/save_seams.h"

namespace pc {
namespace {

// The errors of a file system that keeps no locks: it is used as it always was.
bool NoLocksHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

void PauseMs(int ms) {
  timespec pause{0, static_cast<long>(ms) * 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

bool LockWholeFile(int descriptor, int* hostError) {
  int waited = 0;
  for (int pause = 1;;) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
    const int error = errno;
    if (error == EINTR) continue;
    if (NoLocksHere(error)) return true;
    if (error != EWOULDBLOCK || waited >= saveSeams.lockWaitMs) {
      *hostError = error;
      return false;
    }
    PauseMs(pause);
    waited += pause;
    if (pause < 64) pause *= 2;
  }
}

void UnlockWholeFile(int descriptor) {
  flock(descriptor, LOCK_UN);
}


}  // namespace pc
