// The seams of the saves and the file lock: what a test may change about them through
// test_hooks.h (steps run at the most delicate moments, host calls that fail, the save's
// clock, how long a lock is waited for). A program never changes them and runs with the
// values they start with.
#pragma once

#include "platform/files/file_lock.h"

namespace pc {

// A step run during a save, with the signals held.
using SaveStep = void (*)();
// The host calls of a save that a test can make fail.
enum class SaveCall { kModeChange, kExchange, kDirectoryFlush, kCount };

// A save takes milliseconds; a temporary file that nothing touched for this long belongs to
// a save that was killed.
constexpr int kLeftoverSeconds = 600;

struct SaveSeams {
  SaveStep stepBeforeRename = nullptr;    // the new content written and flushed, unnamed
  SaveStep stepBeforeExchange = nullptr;  // the new content under its temporary name
  int faults[static_cast<int>(SaveCall::kCount)] = {};  // 0: the call runs
  int clockAheadSeconds = 0;                            // the save's clock, as against the host's
  int lockWaitMs = kLockWaitMs;
};
extern SaveSeams saveSeams;

}  // namespace pc
