// The converter program: its main flow from the file name to "Conversion is complete!",
// and the one FailureHandler that answers every failure of its file steps.
#pragma once

namespace torvane {

// Runs the converter on the host's standard input and output, with the host's command
// line, and returns its exit status: 0 after "Conversion is complete!", the FailureCode
// after the general failure message, 1 after a refused length or the end of the input at
// a prompt, 255 after a break. "--help" or "--version" as the only argument writes the
// usage or the version and returns 0.
int TorvaneMain(int argc, char** argv);

}  // namespace torvane
