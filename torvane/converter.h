// The converter program: its main flow from the file name to "Conversion is complete!",
// and the one FailureHandler that answers every failure of its file steps.
#pragma once

namespace torvane {

// Runs the converter on the host's standard input and output, with the host's command
// line, and returns its exit status. One name, or none: 0 after "Conversion is complete!",
// the FailureCode after the general failure message, 1 after a refused length or the end
// of the input at a prompt. Several names: 0 when every file was converted, else the
// status of the first that was not. "-": the filter's status. 255 after a break; 2 after
// a usage error; "-h", "--help" and "--version" write the usage or the version and give 0.
int TorvaneMain(int argc, char** argv);

}  // namespace torvane
