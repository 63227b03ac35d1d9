// The editor file: where its configuration area was found (startup_check.h finds and loads
// it), writing the area back, and the fatal host-error report.
#pragma once

#include <cstdint>
#include <string>

#include "cfgutil/area/config_area.h"
#include "platform/files/dos_file.h"

namespace cfg {

// The editor file and what the start-up found in it; ResetTargetFile puts a run's start
// values back (no file, the short layout's place).
// Open for reading and writing from the start-up to the end sequence.
extern pc::DosFile targetFile;
// Where the signature matched, and which layout that place holds.
extern uint32_t signatureOffset;
extern AreaLayout areaLayout;
// The area's bytes and the file's length as the load found them and this session's saves
// wrote them, kept for the whole run: what the save expects to find again, less what
// another session saved meanwhile.
extern uint8_t loadedArea[kLongAreaSize];
extern int64_t loadedFileSize;

// The area's size in the layout found: 174 or 705 bytes.
int AreaSize();

// Writes the area back where it was found and flushes it to disk, under the file's lock
// (LockFile), so that two saves, or a save and another lock-aware program, never mix.
// Just before writing it finds the file still the editor file it loaded: at its name, of
// the same length, with the signature, the version tag and (long layout) the layout marker
// in place, and the area as loaded, but for the parts that another session saved
// meanwhile, which are kept (MergeArea). Only the bytes that this session changed are
// written. Anything else (a file copied over or truncated, a part that both sessions
// changed, a lock that another keeps holding) reports "Error saving configuration data."
// and gives false without writing a byte; so does a short write (a full disk, a file-size
// limit), after putting back the bytes it did write. A host error is fatal.
bool SaveConfigArea();

// The one-line report of a fatal host error: "Fatal error N: <host text>".
std::string FatalErrorReport(int hostError);
// Writes the report below an empty line and ends the program with the error's exit status
// (fatal_status.h).
[[noreturn]] void FatalHostError(int hostError);

// Closes the editor file if it is open.
void CloseTargetFile();

// Closes a file left open and puts a fresh state in place.
void ResetTargetFile();

}  // namespace cfg
