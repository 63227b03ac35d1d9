// The exit status after a fatal host error while the editor file is read or written: a
// fixed base plus the kind of error, so that it never reads as a normal end (0), a refused
// file (1), a usage error (2) or a break (255), whatever the host's error number is.
#pragma once

namespace cfg {

// 100 plus the kind: 101 input/output error, 102 disk full, 103 read-only file system,
// 104 the file or its disk went away, 105 bad file handle, 106 access refused; 100 for any
// other host error.
constexpr int kFatalStatusBase = 100;

// The exit status for a fatal host error (an errno value).
int FatalExitStatus(int hostError);

}  // namespace cfg
