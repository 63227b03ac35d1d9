// The life of a program on the virtual PC: the power-on reset, the attached frontend, the
// exit procedures and Halt.
#include "platform/pc/program.h"

#include <cstdlib>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/video.h"

namespace pc {
namespace {

// What Halt throws to leave the program's main procedure; only RunProgram catches it.
// It derives from nothing, so a program's handlers for std::exception never see it.
struct ProgramHalt {
  int exitCode;
};

Frontend* attached = nullptr;
std::vector<ExitProc> exitProcs;

// The start-up mode from PC_VIDEO_MODE, 3 when unset or not a number.
uint8_t EnvironmentVideoMode() {
  const char* text = std::getenv("PC_VIDEO_MODE");
  if (text == nullptr || *text == '\0') return kColorTextMode;
  char* end = nullptr;
  long value = std::strtol(text, &end, 0);
  if (*end != '\0' || value < 0 || value > 0xFF) return kColorTextMode;
  return static_cast<uint8_t>(value);
}

}  // namespace

Frontend* CurrentFrontend() {
  return attached;
}

void RunExitProcs() {
  // Each procedure is taken off the list before it runs, so one that halts or is cut short
  // by a signal is not run twice.
  while (!exitProcs.empty()) {
    ExitProc proc = exitProcs.back();
    exitProcs.pop_back();
    proc();
  }
}

void AddExitProc(ExitProc proc) {
  if (proc != nullptr) exitProcs.push_back(proc);
}

[[noreturn]] void Halt(int exitCode) {
  throw ProgramHalt{exitCode};
}

[[noreturn]] void EndProgramFromFrontend(int exitCode) {
  Halt(exitCode);
}

int RunProgram(Frontend& frontend, const ProgramMain& programMain) {
  return RunProgram(frontend, programMain, EnvironmentVideoMode());
}

int RunProgram(Frontend& frontend, const ProgramMain& programMain, uint8_t startupMode) {
  exitProcs.clear();
  ResetVideo(startupMode);
  ResetKeyboard();
  ResetConsole();
  attached = &frontend;

  int exitCode = 0;
  try {
    frontend.Start();
    exitCode = programMain();
  } catch (const ProgramHalt& halt) {
    exitCode = halt.exitCode;
  }
  // An exit procedure may itself halt (as one that reports a late failure would); the
  // newest code wins and the remaining procedures still run.
  for (;;) {
    try {
      RunExitProcs();
      break;
    } catch (const ProgramHalt& halt) {
      exitCode = halt.exitCode;
    }
  }
  frontend.Stop(exitCode);
  attached = nullptr;
  return exitCode;
}

}  // namespace pc
