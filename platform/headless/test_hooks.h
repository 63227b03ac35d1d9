// For tests only (library qv_headless, which the programs do not link): the seams of the
// saves and of the file lock, to run a step at the most delicate moments of a save, to make
// its host calls fail as a disk or a file system would, to move its clock and to shorten
// the waits.
#pragma once

#include "platform/files/save_seams.h"

namespace pc {

// A step that every save runs once the new content is written and flushed (and before an
// unnamed file gets its name), with the signals held. Null for none.
void SetStepBeforeRename(SaveStep step);

// A step that every save runs once the new content has its temporary name, just before
// the exchange (or the last checks of the name and the rename), with the signals held.
// Null for none.
void SetStepBeforeExchange(SaveStep step);

// Host calls of the save that fail with a given error, as a disk or a file system would
// make them fail (0: the call runs).
void SetSaveFault(SaveCall call, int hostError);

// Moves the clock by which a save tells how long a temporary file was left alone this
// many seconds ahead of the host's (0 puts it back).
void SetSaveClockAhead(int seconds);

// How long a lock held by another is waited for (kLockWaitMs puts the usual wait back).
void SetLockWait(int ms);

}  // namespace pc
