// Saving the configuration area inside the editor file, under its lock.
// Only the area's own bytes are ever written; the file keeps its length.
#include "cfgutil/area/area_file.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "cfgutil/area/area_merge.h"
#include "cfgutil/area/fatal_status.h"
#include "platform/files/image_file.h"
#include "platform/pc/console.h"
#include "platform/text/host_text.h"
#include "platform/pc/program.h"

namespace cfg {

// Their start values stand in ResetTargetFile, which runs once as the program loads.
pc::DosFile targetFile;
uint32_t signatureOffset;
AreaLayout areaLayout;
uint8_t loadedArea[kLongAreaSize];
int64_t loadedFileSize;

int AreaSize() {
  return areaLayout == AreaLayout::LongLayout ? kLongAreaSize : kShortAreaSize;
}

std::string saveRefusalWhy;

namespace {
// A line of the screen short of its last column, which would wrap the cursor on its own.
constexpr std::size_t kLineWidth = 79;
}  // namespace

void WriteWrapped(const std::string& text) {
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      // Shown as its glyphs: a control byte in a path moves nothing.
      pc::WriteGlyphs(line);
      pc::WriteLn();
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) {
    pc::WriteGlyphs(line);
    pc::WriteLn();
  }
}

void ReportSaveError() {
  pc::WriteLn();
  pc::WriteLn();
  pc::WriteLn("Error saving configuration data.");
  if (!saveRefusalWhy.empty()) WriteWrapped(pc::HostTextToPc(saveRefusalWhy));
}

namespace {

// What stands in the file from the signature on, read back just before the save.
struct OnDisk {
  uint8_t bytes[sizeof(BuiltInImage)];
  uint8_t* area() { return bytes + kAreaDistance; }
};

// Whether the file still is the editor file of the layout that was loaded: at its name, of
// its length, with every mark of its layout where it was. The bytes from the signature on
// are left in *disk. A host error of the read is fatal.
bool StillTheLoadedFile(OnDisk* disk) {
  if (!pc::StillAtItsName(targetFile)) return false;
  int hostError = 0;
  int64_t length = 0;
  if (!pc::FileSize(targetFile, &length, &hostError)) FatalHostError(hostError);
  if (length != loadedFileSize) return false;
  const std::size_t wanted = kAreaDistance + static_cast<std::size_t>(AreaSize());
  std::size_t got = 0;
  if (!pc::Seek(targetFile, signatureOffset, &hostError)) FatalHostError(hostError);
  if (!pc::ReadBlock(targetFile, disk->bytes, wanted, &got, &hostError)) FatalHostError(hostError);
  return got == wanted && MarksOf({disk->bytes, got}, areaLayout) == AreaMarks::kAll;
}

// kSaved when nothing keeps the file from being written now (image_file.h); else why not,
// with the words in saveRefusalWhy.
SaveResult WriteBarred() {
  // Another cfgutil session (this build or an installed one) that has the image open saves
  // only under the image's lock, after these same checks: it is no emulator to wait for.
  const pc::WriteRefusal refusal = pc::WriteRefusalFor(targetFile, "cfgutil");
  if (refusal.bar == pc::WriteBar::kNone) return SaveResult::kSaved;
  saveRefusalWhy = refusal.why;
  return refusal.bar == pc::WriteBar::kHeld ? SaveResult::kInUse : SaveResult::kReadOnly;
}

// The file holds the merged area now: a later save of this session starts from it, with
// the other session's parts as its own.
SaveResult Saved(const uint8_t* merged, int size) {
  std::memcpy(loadedArea, merged, static_cast<std::size_t>(size));
  std::memcpy(AreaBytes(), merged, static_cast<std::size_t>(size));
  return SaveResult::kSaved;
}

// The check and the write, with the lock held.
SaveResult SaveLocked() {
  OnDisk disk;
  uint8_t merged[kLongAreaSize];
  const int size = AreaSize();
  if (!StillTheLoadedFile(&disk)) return SaveResult::kNotTheLoadedFile;
  // An emulator may have opened the image since the first look: asked again at the last
  // moment before the write.
  if (const SaveResult barred = WriteBarred(); barred != SaveResult::kSaved) return barred;
  if (!MergeArea(loadedArea, AreaBytes(), disk.area(), size, merged)) return SaveResult::kConflict;
  // Only the bytes that differ from the file's own go out: from the first to the last.
  int first = 0;
  int end = size;
  while (first < end && merged[first] == disk.area()[first]) ++first;
  while (end > first && merged[end - 1] == disk.area()[end - 1]) --end;
  if (first == end) return Saved(merged, size);

  const uint32_t place = signatureOffset + kAreaDistance + static_cast<uint32_t>(first);
  const auto count = static_cast<std::size_t>(end - first);
  int hostError = 0;
  std::size_t written = 0;
  if (!pc::Seek(targetFile, place, &hostError)) FatalHostError(hostError);
  if (!pc::WriteBlock(targetFile, merged + first, count, &written, &hostError))
    FatalHostError(hostError);
  if (written < count) {
    // A full disk or a file-size limit took only the first bytes: the area must not be
    // left half new, half old, so those go back as they were.
    std::size_t restored = 0;
    if (written > 0 && pc::Seek(targetFile, place, &hostError))
      pc::WriteBlock(targetFile, disk.area() + first, written, &restored, &hostError);
    return SaveResult::kShortWrite;
  }
  // A save that the disk has not taken is no save: a failing flush is reported like a
  // failing write.
  if (!pc::Flush(targetFile, &hostError)) FatalHostError(hostError);
  return Saved(merged, size);
}

}  // namespace

SaveResult WriteConfigArea() {
  saveRefusalWhy.clear();
  if (const SaveResult barred = WriteBarred(); barred != SaveResult::kSaved) return barred;
  int hostError = 0;
  if (!pc::StillWritable(targetFile, &hostError)) return SaveResult::kReadOnly;
  if (!pc::LockFile(targetFile, &hostError)) return SaveResult::kLockHeld;
  const SaveResult result = SaveLocked();
  pc::UnlockFile(targetFile);
  return result;
}

const char* SaveRefusalText(SaveResult result) {
  struct Reason {
    SaveResult result;
    const char* text;
  };
  static constexpr Reason kReasons[] = {
      {SaveResult::kLockHeld, "Another program kept the file locked."},
      {SaveResult::kReadOnly, "The file is read-only."},
      {SaveResult::kNotTheLoadedFile,
       "The file was changed, moved or replaced since it was loaded."},
      {SaveResult::kConflict, "Another program saved a setting that was changed here too."},
      {SaveResult::kShortWrite, "The disk did not take the whole area."},
      {SaveResult::kInUse, "Another program has the disk image open."},
  };
  for (const Reason& reason : kReasons)
    if (reason.result == result) return reason.text;
  return "";
}

bool SaveConfigArea() {
  const SaveResult result = WriteConfigArea();
  if (result == SaveResult::kSaved) return true;
  ReportSaveError();
  pc::WriteLn(SaveRefusalText(result));
  return false;
}

std::string FatalErrorReport(int hostError) {
  return "Fatal error " + std::to_string(hostError) + ": " + pc::HostErrorText(hostError);
}

void FatalHostError(int hostError) {
  pc::WriteLn();
  pc::WriteLn();
  pc::WriteLn(FatalErrorReport(hostError));
  pc::Halt(FatalExitStatus(hostError));
}

void CloseTargetFile() {
  if (targetFile.descriptor >= 0) pc::Close(targetFile);
  targetFile = pc::DosFile{};
}

void ResetTargetFile() {
  CloseTargetFile();
  signatureOffset = kShortSignatureOffset;
  areaLayout = AreaLayout::ShortLayout;
  std::memset(loadedArea, 0, sizeof loadedArea);
  loadedFileSize = -1;
}

namespace {
[[maybe_unused]] const bool areaFileAtStart = (ResetTargetFile(), true);
}  // namespace

}  // namespace cfg
