// The seams of the saves and the file lock: what a test may change about them through
// test_hooks.h (a step run just before the exchange, host calls that fail, how old a
// leftover must be, how long a lock is waited for). A program never changes them and runs
// with the values they start with.
#pragma once

#include "platform/files/file_lock.h"

namespace pc {

// A step run once the new content is written and flushed, with the signals held.
using SaveStep = void (*)();
// The host calls of a save that a test can make fail.
enum class SaveCall { kModeChange, kExchange, kDirectoryFlush, kCount };

// A save takes milliseconds; a temporary file that nothing touched for this long belongs to
// a save that was killed.
constexpr int kLeftoverSeconds = 600;

struct SaveSeams {
  SaveStep stepBeforeRename = nullptr;
  int faults[static_cast<int>(SaveCall::kCount)] = {};  // 0: the call runs
  int leftoverSeconds = kLeftoverSeconds;
  int lockWaitMs = kLockWaitMs;
};
extern SaveSeams saveSeams;

}  // namespace pc
