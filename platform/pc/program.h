// The life of a program on the virtual PC: running its main procedure on a frontend, its
// exit procedures, and Halt, the one way to end it with an exit code.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

class Frontend;

// The program's main procedure: returns its exit code, or ends through Halt. It may carry
// what the host's command line gave the program.
using ProgramMain = std::function<int()>;

// Puts the machine into its power-on state (screen memory, video mode, interrupt vectors,
// key buffer, shift flags, console), attaches the frontend, runs the program, runs its exit
// procedures and detaches the frontend. Returns the exit code. Nothing the program leaves
// behind survives into the next RunProgram. The display starts in startupMode (a mode
// that is no text mode starts as mode 3).
int RunProgram(Frontend& frontend, const ProgramMain& programMain, uint8_t startupMode);
// The same in the mode that the environment variable PC_VIDEO_MODE names (3 when it is
// unset or no number), as a terminal user chooses it.
int RunProgram(Frontend& frontend, const ProgramMain& programMain);

// Ends the program with an exit code: the exit procedures run newest first, then the
// frontend restores the host (in a terminal: raw mode off, screen left as the program left
// it) and the process exits; under the headless frontend control returns from RunProgram.
[[noreturn]] void Halt(int exitCode);

// Registers a procedure that runs when the program ends in any way: a normal return,
// Halt, a break, a fatal host error or a terminating signal.
using ExitProc = void (*)();
void AddExitProc(ExitProc proc);

}  // namespace pc
