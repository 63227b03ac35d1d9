// The clean-up of a save's temporary name when a fault signal ends the program: the faults
// cannot be held as the other ending signals are, so while a save runs a handler removes
// the name it is using, then lets the signal end the program as it would have.
#pragma once

#include <sys/types.h>

namespace pc {

// While it lives, each fault signal (ending_signals.h) removes the name last tracked, when
// it still holds one of the two files tracked with it, and then acts as it did before
// (the handler it had, or its default action: the program dies of it). The handler makes
// only async-signal-safe calls, on a name kept in a buffer of its own. One at a time.
class RemoveOnFault {
 public:
  RemoveOnFault();
  ~RemoveOnFault();
  RemoveOnFault(const RemoveOnFault&) = delete;
  RemoveOnFault& operator=(const RemoveOnFault&) = delete;

  // From now on a fault removes name in directory, when it holds the file of inode
  // newFile or oldFile on device. A name too long for the buffer is not tracked.
  void Track(int directory, const char* name, dev_t device, ino_t newFile, ino_t oldFile);
  // The name is gone or is no longer the save's to remove.
  void Untrack();
};

}  // namespace pc
