// Running a program of the virtual PC where no one watches a screen: a command that reads
// and writes files and reads no key (cfgutil --set). The program gets the machine, its exit
// procedures and Halt as on a terminal; what it wrote on the screen (the message of a failed
// save, a fatal error's report) goes to standard error when it ends.
#pragma once

#include "platform/pc/program.h"

namespace pc {

// Runs the program without a terminal and returns its exit code. Every non-blank row of the
// screen it leaves is written to standard error, one line each, trailing blanks cut. A key
// read never comes back with a key: the program must not wait for one.
int RunWithoutScreen(ProgramMain programMain);

}  // namespace pc
