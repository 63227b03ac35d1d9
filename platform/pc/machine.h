// The inside of the virtual PC, for the frontends and the platform's own files: the
// attached frontend, the queue of hardware events and the poll points that deliver them,
// the power-on reset, and the exit path. Programs use the public headers instead.
#pragma once

#include <cstdint>

#include "platform/break/break_flag.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard.h"

namespace pc {

// The frontend of the running program; null outside RunProgram.
Frontend* CurrentFrontend();

// Runs the registered exit procedures once, newest first; later calls do nothing until a
// procedure is registered again. Safe to call from a terminating-signal path before the
// process exits.
void RunExitProcs();

// Ends the running program from inside a frontend (for example when a headless script is
// spent): the same path as Halt, so the exit procedures run and RunProgram returns the code.
[[noreturn]] void EndProgramFromFrontend(int exitCode);

// True while hardware events wait in the queue for delivery to interrupt 9.
bool HardwareEventsPending();

// Delivers the oldest queued event, if any: a scan code goes to port 60h and the handler in
// the interrupt 9 vector runs; a posted character goes straight into the BIOS key buffer.
// Returns false when the queue was empty.
bool DeliverHardwareEvent();

// One poll point: delivers one queued event, or, when none is queued, lets the frontend
// gather input (blocking up to idleTimeoutMs) and then delivers one if it queued any.
void PollPoint(int idleTimeoutMs);

// How long poll points wait for the host when the program waits: a blocking key read waits
// in slices of kBlockingWaitMs; a key test or shift-flag read with nothing to report waits
// kIdleTestWaitMs, so that busy-wait loops leave the host processor idle, or, when nothing
// moved since the last such test, as a blocking read does (IdleTestWaitMs).
constexpr int kBlockingWaitMs = 50;
constexpr int kIdleTestWaitMs = 5;

// The wait of a key test or shift-flag read that has nothing to report: kBlockingWaitMs
// when, over the last several tests, the screen (both memories, the mode, the cursor)
// stayed as it was and the program neither read the clock, delayed nor took in a hardware
// event; else kIdleTestWaitMs. Each call counts as one such test.
int IdleTestWaitMs();
// The program read the clock, delayed or took in a hardware event: the next idle test
// waits briefly, since the program may act on it without drawing first.
void NoteProgramMoved();
void ResetIdleTests();

// Whether the program ended by a break (Ctrl-C, Ctrl-Break, an interrupt from the host)
// through the console's own break handler: its screen, with the "^C" written into whatever
// window was open, is no message of the program's.
bool EndedByBreak();

// Power-on state of each part of the machine; RunProgram calls them in this order.
void ResetVideo(uint8_t startupMode);
void ResetKeyboard();
void ResetConsole();

// The BIOS key buffer, for the console's break test, which takes back the 03h keystroke
// of a Ctrl-C as DOS does.
bool RemoveKeystroke(uint8_t character);
bool KeyBufferEmpty();
// Takes the oldest keystroke as the enhanced read returns it (a grey key's E0h as 00h),
// without a poll point. The buffer must not be empty.
Keystroke TakeKeystroke();

}  // namespace pc
