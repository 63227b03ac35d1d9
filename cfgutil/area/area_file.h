// The editor file: where its configuration area was found (startup_check.h finds and loads
// it), writing the area back, and the fatal host-error report.
#pragma once

#include <cstdint>
#include <string>

#include "cfgutil/area/config_area.h"
#include "platform/dos_file.h"

namespace cfg {

// The editor file and what the start-up found in it, as a run starts with them.
struct AreaFileState {
  // Open for reading and writing from the start-up to the end sequence.
  pc::DosFile targetFile;
  // Where the signature matched, and which layout that place holds.
  uint32_t signatureOffset = kShortSignatureOffset;
  AreaLayout areaLayout = AreaLayout::ShortLayout;
};
extern AreaFileState areaFile;
inline pc::DosFile& targetFile = areaFile.targetFile;
inline uint32_t& signatureOffset = areaFile.signatureOffset;
inline AreaLayout& areaLayout = areaFile.areaLayout;

// The area's size in the layout found: 174 or 705 bytes.
int AreaSize();

// Writes the area back where it was found and flushes it to disk. A short write (a full
// disk, a file-size limit) puts back the bytes it did write, reports "Error saving
// configuration data." and gives false; so does a file that is no longer at its name (removed
// or replaced since the start), without writing anything. A host error is fatal.
bool SaveConfigArea();

// The one-line report of a fatal host error: "Fatal error N: <host text>".
std::string FatalErrorReport(int hostError);
// Writes the report below an empty line and ends the program with the error's number.
[[noreturn]] void FatalHostError(int hostError);

// Closes the editor file if it is open.
void CloseTargetFile();

// Closes a file left open and puts a fresh state in place.
void ResetTargetFile();

}  // namespace cfg
