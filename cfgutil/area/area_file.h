// The editor file: finding the configuration area at its two places, checking its version,
// loading it into the in-memory area and writing it back, and the fatal host-error report.
#pragma once

#include <cstdint>
#include <string>

#include "cfgutil/area/config_area.h"
#include "platform/dos_file.h"

namespace cfg {

// The editor file and what the start-up found in it; ResetTargetFile puts a run's start
// values back (no file, the short layout's place, probeFailed false).
// Open for reading and writing from the start-up to the end sequence.
extern pc::DosFile targetFile;
// Where the signature matched, and which layout that place holds.
extern uint32_t signatureOffset;
extern AreaLayout areaLayout;
// Sticky: once a probe read failed or a byte differed, ReadAreaByte reads nothing more.
extern bool probeFailed;
// The area's bytes and the file's length as the load found them and this session's saves
// wrote them, kept for the whole run: what the save expects to find again, less what
// another session saved meanwhile.
extern uint8_t loadedArea[kLongAreaSize];
extern int64_t loadedFileSize;

// The area's size in the layout found: 174 or 705 bytes.
int AreaSize();

// One byte at the file's position; sets probeFailed when nothing can be read. Returns an
// arbitrary value once probeFailed is set.
uint8_t ReadAreaByte();

// Probes the first place, then the second, and checks the version tag behind the signature.
// Writes "Locating configuration area..." first. False: not this editor's version.
bool LocateConfigArea();
// The same without a word on the screen (cfgutil --print).
bool ProbeConfigArea();

enum class LoadResult { Loaded, ShortRead, WrongMarker };
// Reads the area from the file's position (behind the version tag) into configArea.
// Writes "Loading configuration data..." first. A host error during the read is fatal.
LoadResult LoadConfigArea();
// The same without a word on the screen; a host error during the read is left in
// *hostError (0 when there was none) for the caller to report.
LoadResult ReadConfigArea(int* hostError);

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
