// The advisory lock on a whole open file that lock-aware programs take (flock(1), another
// run of these tools): exclusive, waited for a short while, let go with the descriptor.
#pragma once

namespace pc {

// How long a lock held by another is waited for before the caller gives up.
constexpr int kLockWaitMs = 2000;

// Takes the exclusive lock on the open file. True once it is held, and also where the file
// system keeps no locks (the file is then used without one). False with EWOULDBLOCK when
// another still holds it after kLockWaitMs, or with the host error.
bool LockWholeFile(int descriptor, int* hostError);
void UnlockWholeFile(int descriptor);

}  // namespace pc
