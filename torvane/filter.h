// The converter as a filter ("torvane -"): the capture from standard input, the converted
// bytes and nothing else to standard output, messages on standard error.
#pragma once

#include <string_view>

namespace torvane {

// Converts standard input to standard output until the input ends, and returns the exit
// status: 0 when every byte was converted and written (also for an empty input), the
// FailureCode of a failed read or write after a line on standard error, 255 after a break.
int RunFilter();

// Writes text of the program's own (--help, --version) to standard output: 0 when all of
// it was written, else the FailureCode of the failed write after a line on standard error.
int WriteToStandardOutput(std::string_view text);

// A failed read of standard input or write of standard output (the descriptor says which),
// told on standard error: a stream that is closed, a folder or open the other way only is
// said to be so. Returns the FailureCode of the host error.
int StreamFailure(int descriptor, int hostError);

}  // namespace torvane
