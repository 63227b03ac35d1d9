// Saving the configuration area inside the editor file.
// Only the area's own bytes are ever written; the file keeps its length.
#include "cfgutil/area/area_file.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/program.h"

namespace cfg {

AreaFileState areaFile;

int AreaSize() {
  return areaLayout == AreaLayout::LongLayout ? kLongAreaSize : kShortAreaSize;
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
