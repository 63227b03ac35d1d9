// The host's standard input and output as plain byte streams, for a program that works as
// a filter: large reads that a break cuts short, whole writes that report their failure,
// and lines on standard error. Failures come back as false with the host errno.
#pragma once

#include <cstddef>
#include <string_view>

namespace pc {

// Reads what standard input has, up to size bytes, waiting for at least one; *got is 0 at
// the end of the input. While it waits, a break request (SIGINT once the break signal is
// installed) ends the wait: false with EINTR.
bool ReadStandardInput(char* buffer, std::size_t size, std::size_t* got, int* hostError);

// Writes all the bytes to standard output, whatever count each write takes. While it waits
// for a reader to take them, a break request ends the wait: false with EINTR.
bool WriteStandardOutput(std::string_view bytes, int* hostError);

// What is wrong with a standard stream (STDIN_FILENO, STDOUT_FILENO) whose read or write
// failed with hostError, where it is the stream itself rather than what lies behind it:
// closed (the shell's <&- or >&-), a folder (< folder), or open only the other way
// (0> file).
enum class StreamFault { kNone, kClosed, kFolder, kOtherWayOnly };
StreamFault StandardStreamFault(int descriptor, int hostError);

// Writes the bytes to standard error at once; a failing standard error loses them.
void StderrWrite(std::string_view bytes);

// Lets a reader of standard output that goes away end the process by SIGPIPE, as it ends
// any filter of a pipeline, rather than leave the writes failing.
void EndOnBrokenPipe();

}  // namespace pc
