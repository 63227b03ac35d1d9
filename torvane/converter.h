// The converter program: its main flow from the file name to "Conversion is complete!",
// and the one FailureHandler that answers every failure of its file steps.
#pragma once

namespace torvane {

// Runs the converter on the host's standard input and output, with the host's command
// line. Always returns 0, the converter's exit status in every case.
int TorvaneMain(int argc, char** argv);

}  // namespace torvane
