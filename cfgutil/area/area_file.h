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

// Why a save did not write the area.
enum class SaveResult {
  kSaved,
  kLockHeld,         // another program kept holding the file's lock past the wait
  kReadOnly,         // the file was made read-only (or its disk) since it was opened
  kNotTheLoadedFile, // removed, replaced, moved over, truncated or grown, its signature,
                     // tag or marker gone
  kConflict,         // another session saved a part that this session changed too
  kShortWrite,       // the disk took only part of the bytes (full, a file-size limit)
  kInUse,            // inside a disk image that another program holds open (an emulator,
                     // which may write its own copy of the sectors back) or that backs a
                     // loop device: saveRefusalWhy names it
};

// What more the last refused save has to say than its kind: the image's name and who holds
// it, or why it is read-only; empty otherwise.
extern std::string saveRefusalWhy;

// Writes the area back where it was found and flushes it to disk, under the file's lock
// (LockFile), so that two saves, or a save and another lock-aware program, never mix.
// First it finds the file still writable as a new open would (a file made read-only since
// it was opened is not written; inside an image, the image neither read-only nor held by
// another program), then, with the lock held (inside an image, the whole image's), still
// the editor file it loaded, and the image still not held:
// at its name, of the same length, with the signature, the version tag and (long layout)
// the layout marker in place, and the area as loaded, but for the parts that another
// session saved meanwhile, which are kept (MergeArea). Only the bytes that this session
// changed are written. Anything else gives its reason without writing a byte; so does a
// short write, after putting back the bytes it did write. Writes no message. A host error
// is fatal.
SaveResult WriteConfigArea();

// The save as --set and --apply run it: WriteConfigArea, and after a refusal two line ends,
// "Error saving configuration data." (and saveRefusalWhy on a line of its own) and the
// reason's line. True when the area was saved.
bool SaveConfigArea();
// The message of a refused save.
void ReportSaveError();
// The reason of a refusal in one line, as the user can act on it ("The file is
// read-only."); empty for kSaved.
const char* SaveRefusalText(SaveResult result);
// Text in the PC's code page written as lines broken between words, so that no word of a
// long refusal (an image's path, a program's name) is cut at the screen's edge.
void WriteWrapped(const std::string& text);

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
