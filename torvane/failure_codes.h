// The converter's failure codes, and the one place where a host error becomes one of them.
#pragma once

#include <string>

namespace torvane {

// FailureCode values, by the condition that gives each.
constexpr int kOutOfMemory = 7;
constexpr int kOtherFailure = 51;  // anything the file system reports that is not below
constexpr int kFileNotFound = 53;
constexpr int kDeviceError = 57;
// The name no longer refers to the file that was loaded (another file renamed over it, a
// link or a directory put in its place, or the file changed meanwhile): DOS's "file
// already exists", since what stands at the name now is not to be overwritten.
constexpr int kFileChanged = 58;
constexpr int kDiskFull = 61;      // a write stored fewer bytes than asked
constexpr int kInputPastEnd = 62;  // a load met the end of the text before its count
constexpr int kBadFileName = 64;   // the name is empty when the file is opened
constexpr int kTooManyFiles = 67;
constexpr int kWriteProtected = 70;
constexpr int kDriveNotReady = 71;
constexpr int kMediaError = 72;
constexpr int kAccessRefused = 75;
constexpr int kPathNotFound = 76;

// The FailureCode for a host errno met while working on the file at path. A missing file
// whose directory is missing too is a missing path (76), not a missing file (53).
int FailureCodeFor(int hostError, const std::string& path);

// What a FailureCode means, in a few words for a line on standard error: "file not found".
const char* FailureText(int failureCode);

// FailureText and the number after it, "file not found (error 53)", as a line on standard
// error gives a failure.
std::string FailureReason(int failureCode);

}  // namespace torvane
