// Locating, verifying, loading and saving the configuration area inside the editor file.
// Only the area's own bytes are ever written; the file keeps its length.
#include "cfgutil/area/area_file.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/program.h"
#include "platform/timer.h"

namespace cfg {

AreaFileState areaFile;

namespace {

// Compares the bytes at the file's position with the signature; a failed seek counts as a
// mismatch, and the sticky flag ends the probe at the first differing byte.
void ProbeAt(uint32_t offset) {
  signatureOffset = offset;
  int hostError = 0;
  probeFailed = !pc::Seek(targetFile, offset, &hostError);
  for (uint8_t expected : kBuiltInImage.areaSignature)
    if (ReadAreaByte() != expected) probeFailed = true;
}

}  // namespace

int AreaSize() {
  return areaLayout == AreaLayout::LongLayout ? kLongAreaSize : kShortAreaSize;
}

uint8_t ReadAreaByte() {
  uint8_t byte = 0;
  if (probeFailed) return byte;
  std::size_t got = 0;
  int hostError = 0;
  if (!pc::ReadBlock(targetFile, &byte, 1, &got, &hostError) || got != 1) probeFailed = true;
  return byte;
}

bool LocateConfigArea() {
  pc::ClrScr();
  pc::GotoXY(1, 1);
  pc::Write("Locating configuration area...");
  return ProbeConfigArea();
}

bool ProbeConfigArea() {
  areaLayout = AreaLayout::ShortLayout;
  ProbeAt(kShortSignatureOffset);
  if (probeFailed) {
    ProbeAt(kLongSignatureOffset);
    areaLayout = AreaLayout::LongLayout;
  }

  // The tag is compared with its length byte, so "3.0" behind a length of 03h fails too.
  bool tagMatches = true;
  for (uint8_t expected : kBuiltInImage.versionTag)
    if (ReadAreaByte() != expected) tagMatches = false;
  return !probeFailed && tagMatches;
}

LoadResult LoadConfigArea() {
  pc::WriteLn();
  pc::Write("Loading configuration data...");
  pc::Delay(50);

  int hostError = 0;
  const LoadResult result = ReadConfigArea(&hostError);
  if (hostError != 0) FatalHostError(hostError);
  return result;
}

LoadResult ReadConfigArea(int* hostError) {
  *hostError = 0;
  std::size_t got = 0;
  const auto size = static_cast<std::size_t>(AreaSize());
  if (!pc::ReadBlock(targetFile, AreaBytes(), size, &got, hostError)) return LoadResult::ShortRead;
  if (got < size) return LoadResult::ShortRead;
  std::memcpy(&loadedArea, &configArea, size);

  if (areaLayout == AreaLayout::LongLayout &&
      std::memcmp(configArea.layoutMarker, kBuiltInImage.area.layoutMarker,
                  sizeof configArea.layoutMarker) != 0)
    return LoadResult::WrongMarker;
  return LoadResult::Loaded;
}

namespace {

void ReportSaveError() {
  pc::WriteLn();
  pc::WriteLn();
  pc::WriteLn("Error saving configuration data.");
}

}  // namespace

bool SaveConfigArea() {
  // A file removed, or another renamed over its name, since the start would take the
  // changes where no one finds them: no save, and the user is told.
  if (!pc::StillAtItsName(targetFile)) {
    ReportSaveError();
    return false;
  }
  const uint32_t place = signatureOffset + kAreaDistance;
  const auto size = static_cast<std::size_t>(AreaSize());
  int hostError = 0;
  // The file's own bytes there, to put back should the write stop part-way (none when the
  // file cannot be read back).
  uint8_t before[kLongAreaSize];
  std::size_t got = 0;
  if (!pc::Seek(targetFile, place, &hostError)) FatalHostError(hostError);
  if (!pc::ReadBlock(targetFile, before, size, &got, &hostError)) got = 0;
  if (!pc::Seek(targetFile, place, &hostError)) FatalHostError(hostError);

  std::size_t written = 0;
  if (!pc::WriteBlock(targetFile, AreaBytes(), size, &written, &hostError))
    FatalHostError(hostError);
  if (written < size) {
    // A full disk or a file-size limit took only the first bytes: the area must not be
    // left half new, half old, so those go back as they were.
    std::size_t restored = 0;
    if (written > 0 && got >= written && pc::Seek(targetFile, place, &hostError))
      pc::WriteBlock(targetFile, before, written, &restored, &hostError);
    ReportSaveError();
    return false;
  }
  // A save that the disk has not taken is no save: a failing flush is reported like a
  // failing write.
  if (!pc::Flush(targetFile, &hostError)) FatalHostError(hostError);
  return true;
}

std::string FatalErrorReport(int hostError) {
  return "Fatal error " + std::to_string(hostError) + ": " + pc::HostErrorText(hostError);
}

void FatalHostError(int hostError) {
  pc::WriteLn();
  pc::WriteLn();
  pc::WriteLn(FatalErrorReport(hostError));
  pc::Halt(hostError);
}

void CloseTargetFile() {
  if (targetFile.descriptor >= 0) pc::Close(targetFile);
  targetFile = pc::DosFile{};
}

void ResetTargetFile() {
  CloseTargetFile();
  areaFile = AreaFileState{};
}

}  // namespace cfg
