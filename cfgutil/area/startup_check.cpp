// The start-up check: each step gives an outcome, and the first that is not kReady ends it.
#include "cfgutil/area/startup_check.h"

#include <cerrno>
#include <cstring>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/startup_messages.h"
#include "cfgutil/area/target_name.h"
#include "platform/files/dos_drives.h"
#include "platform/files/image_file.h"
#include "platform/pc/console.h"
#include "platform/pc/timer.h"

namespace cfg {
namespace {

StartupCheck RefusalOf(StartupOutcome outcome, int hostError) {
  CloseTargetFile();
  switch (outcome) {
    case StartupOutcome::kNotExe:
      return {outcome, std::string(kNotExeMessage), hostError, {}};
    case StartupOutcome::kNotFound:
      return {outcome, std::string(kNotFoundMessage), hostError, {}};
    case StartupOutcome::kWrongVersion:
      return {outcome, VersionMessage(), hostError, {}};
    case StartupOutcome::kShortArea:
      return {outcome, std::string(kShortAreaMessage), hostError, {}};
    case StartupOutcome::kHostError:
      return {outcome, FatalErrorReport(hostError), hostError, {}};
    case StartupOutcome::kImageRefused:  // carries its own words
    case StartupOutcome::kReady:
      break;
  }
  return {};
}

StartupCheck Refusal(StartupOutcome outcome, int hostError = 0, std::string detail = {}) {
  StartupCheck check = RefusalOf(outcome, hostError);
  check.detail = std::move(detail);
  return check;
}

// What stands in the editor file from the signature on, as far as the check has read it.
using FileImage = uint8_t[sizeof(BuiltInImage)];

// Reads the signature and the version tag at the layout's place; a failed seek or read is a
// mismatch. Leaves the file at the area.
AreaMarks MarksAt(AreaLayout layout, FileImage& image) {
  areaLayout = layout;
  signatureOffset = layout == AreaLayout::LongLayout ? kLongSignatureOffset : kShortSignatureOffset;
  std::size_t got = 0;
  int hostError = 0;
  if (!pc::Seek(targetFile, signatureOffset, &hostError) ||
      !pc::ReadBlock(targetFile, image, kAreaDistance, &got, &hostError))
    got = 0;
  return MarksOf({image, got}, layout);
}

// The first place, then the second; the version tag behind the signature is compared with
// its length byte, so "3.0" behind a length of 03h fails too.
bool Locate(FileImage& image) {
  AreaMarks marks = MarksAt(AreaLayout::ShortLayout, image);
  if (marks == AreaMarks::kNoSignature) marks = MarksAt(AreaLayout::LongLayout, image);
  return marks != AreaMarks::kNoSignature && marks != AreaMarks::kNoVersionTag;
}

StartupCheck Load(FileImage& image) {
  int hostError = 0;
  std::size_t got = 0;
  const auto size = static_cast<std::size_t>(AreaSize());
  uint8_t* area = image + kAreaDistance;
  if (!pc::ReadBlock(targetFile, area, size, &got, &hostError))
    return Refusal(StartupOutcome::kHostError, hostError);
  if (got < size) return Refusal(StartupOutcome::kShortArea);
  if (!pc::FileSize(targetFile, &loadedFileSize, &hostError))
    return Refusal(StartupOutcome::kHostError, hostError);
  if (MarksOf({image, kAreaDistance + size}, areaLayout) != AreaMarks::kAll)
    return Refusal(StartupOutcome::kWrongVersion);
  std::memcpy(AreaBytes(), area, size);
  // What the save expects to find again.
  std::memcpy(loadedArea, area, size);
  return {};
}

StartupCheck LocateAndLoad(Progress progress) {
  if (progress == Progress::kShown) {
    pc::ClrScr();
    pc::GotoXY(1, 1);
    pc::Write("Locating configuration area...");
  }
  FileImage image = {};
  if (!Locate(image)) return Refusal(StartupOutcome::kWrongVersion);
  if (progress == Progress::kShown) {
    pc::WriteLn();
    pc::Write("Loading configuration data...");
    pc::Delay(50);
  }
  return Load(image);
}

void FreshStart() {
  ResetConfigArea();
  ResetTargetFile();
}

// The editor file inside a disk image: a missing one is "File not found." as anywhere, an
// image that cannot be read as a FAT file system says why.
StartupCheck CheckFileInImage(pc::ImageTarget image, FileAccess access, Progress progress) {
  const TargetName target = ApplyTargetNameRules(image.dosPath);
  if (!target.isExe) return Refusal(StartupOutcome::kNotExe);
  image.dosPath = target.name;
  // The drive letter is the image itself.
  if (image.dosPath.size() >= 2 && image.dosPath[1] == ':') image.dosPath.erase(0, 2);
  const pc::ImageOpen opened =
      pc::OpenInImage(image, access == FileAccess::kReadWrite, &targetFile);
  switch (opened.outcome) {
    case pc::ImageOpenOutcome::kOpened:
      return LocateAndLoad(progress);
    case pc::ImageOpenOutcome::kNotFound:
      return Refusal(StartupOutcome::kNotFound, opened.hostError);
    case pc::ImageOpenOutcome::kRefused:
      CloseTargetFile();
      return {StartupOutcome::kImageRefused, opened.problem, 0, {}};
    case pc::ImageOpenOutcome::kHostError:
      return Refusal(StartupOutcome::kHostError, opened.hostError);
  }
  return Refusal(StartupOutcome::kNotFound);
}

// The editor file on a drive that an imgmount line mounts: the image taken as the line's
// options say, as the emulator takes it.
StartupCheck CheckFileOnImageDrive(const pc::ResolvedName& name, FileAccess access,
                                   Progress progress) {
  pc::ImageTarget image;
  image.imagePath = name.images.front();
  image.dosPath = name.pathInImage;
  std::string problem;
  if (!pc::ReadImgmountOptions(name.imageOptions, &image, &problem))
    return Refusal(StartupOutcome::kNotFound, 0,
                   problem + " (" + name.conf + ", line " + std::to_string(name.line) + ")");
  if (!name.writeRefusal.empty()) image.readOnly = name.writeRefusal;
  return CheckFileInImage(std::move(image), access, progress);
}

}  // namespace

StartupCheck CheckEditorFile(std::string_view typedName, FileAccess access, Progress progress) {
  FreshStart();
  pc::ImageTarget image;
  if (pc::SplitImageName(std::string(typedName), &image))
    return CheckFileInImage(std::move(image), access, progress);
  const TargetName target = ApplyTargetNameRules(typedName);
  if (!target.isExe) return Refusal(StartupOutcome::kNotExe);
  // A drive letter means the drive of the user's DOS machine; what keeps the name from a
  // file there is said beside the start-up's own message.
  const pc::NameResolution resolved = pc::ResolveDosName(target.name);
  if (!resolved.ok)
    return Refusal(StartupOutcome::kNotFound, 0, resolved.problem);
  if (access == FileAccess::kReadWrite && !resolved.name.writeRefusal.empty())
    return Refusal(StartupOutcome::kNotFound, EACCES,
                   "cannot be written: " + resolved.name.writeRefusal);
  if (resolved.name.kind == pc::ResolvedName::Kind::kImageFile)
    return CheckFileOnImageDrive(resolved.name, access, progress);
  int hostError = 0;
  const std::string& path = resolved.name.hostPath;
  const bool opened = access == FileAccess::kReadWrite
                          ? pc::OpenExistingHostFile(path, &targetFile, &hostError)
                          : pc::OpenHostFileForReading(path, &targetFile, &hostError);
  if (!opened) return Refusal(StartupOutcome::kNotFound, hostError);
  return LocateAndLoad(progress);
}

StartupCheck CheckHostFile(const std::string& hostPath) {
  FreshStart();
  int hostError = 0;
  if (!pc::OpenHostFileForReading(hostPath, &targetFile, &hostError))
    return Refusal(StartupOutcome::kNotFound, hostError);
  return LocateAndLoad(Progress::kSilent);
}

StartupCheck CheckStandardInput() {
  FreshStart();
  int hostError = 0;
  // The check reads nothing past the end of the long layout's area.
  constexpr std::size_t kBytesChecked = kLongSignatureOffset + sizeof(BuiltInImage);
  if (!pc::OpenStandardInput(&targetFile, &hostError, kBytesChecked))
    return Refusal(StartupOutcome::kNotFound, hostError);
  return LocateAndLoad(Progress::kSilent);
}

}  // namespace cfg
