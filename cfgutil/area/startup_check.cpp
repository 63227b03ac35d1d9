// The start-up check: each step gives an outcome, and the first that is not kReady ends it.
#include "cfgutil/area/startup_check.h"

#include <cstring>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/startup_messages.h"
#include "cfgutil/area/target_name.h"
#include "platform/pc/console.h"
#include "platform/pc/timer.h"

namespace cfg {
namespace {

StartupCheck Refusal(StartupOutcome outcome, int hostError = 0) {
  CloseTargetFile();
  switch (outcome) {
    case StartupOutcome::kNotExe:
      return {outcome, std::string(kNotExeMessage), hostError};
    case StartupOutcome::kNotFound:
      return {outcome, std::string(kNotFoundMessage), hostError};
    case StartupOutcome::kWrongVersion:
      return {outcome, VersionMessage(), hostError};
    case StartupOutcome::kShortArea:
      return {outcome, std::string(kShortAreaMessage), hostError};
    case StartupOutcome::kHostError:
      return {outcome, FatalErrorReport(hostError), hostError};
    case StartupOutcome::kReady:
      break;
  }
  return {};
}

// Whether the bytes at offset are the signature; a failed seek or a short read is a
// mismatch.
bool SignatureAt(uint32_t offset) {
  uint8_t bytes[kSignatureSize];
  std::size_t got = 0;
  int hostError = 0;
  return pc::Seek(targetFile, offset, &hostError) &&
         pc::ReadBlock(targetFile, bytes, sizeof bytes, &got, &hostError) && got == sizeof bytes &&
         std::memcmp(bytes, kBuiltInImage.areaSignature, sizeof bytes) == 0;
}

// The first place, then the second; the version tag behind the signature is compared with
// its length byte, so "3.0" behind a length of 03h fails too. Leaves the file at the area.
bool Locate() {
  areaLayout = AreaLayout::ShortLayout;
  signatureOffset = kShortSignatureOffset;
  if (!SignatureAt(signatureOffset)) {
    areaLayout = AreaLayout::LongLayout;
    signatureOffset = kLongSignatureOffset;
    if (!SignatureAt(signatureOffset)) return false;
  }
  uint8_t tag[kVersionTagSize];
  std::size_t got = 0;
  int hostError = 0;
  return pc::ReadBlock(targetFile, tag, sizeof tag, &got, &hostError) && got == sizeof tag &&
         std::memcmp(tag, kBuiltInImage.versionTag, sizeof tag) == 0;
}

StartupCheck Load() {
  int hostError = 0;
  std::size_t got = 0;
  const auto size = static_cast<std::size_t>(AreaSize());
  if (!pc::ReadBlock(targetFile, AreaBytes(), size, &got, &hostError))
    return Refusal(StartupOutcome::kHostError, hostError);
  if (got < size) return Refusal(StartupOutcome::kShortArea);
  // What the save expects to find again.
  std::memcpy(loadedArea, AreaBytes(), size);
  if (!pc::FileSize(targetFile, &loadedFileSize, &hostError))
    return Refusal(StartupOutcome::kHostError, hostError);
  if (areaLayout == AreaLayout::LongLayout && !HasLayoutMarker(AreaBytes()))
    return Refusal(StartupOutcome::kWrongVersion);
  return {};
}

StartupCheck LocateAndLoad(Progress progress) {
  if (progress == Progress::kShown) {
    pc::ClrScr();
    pc::GotoXY(1, 1);
    pc::Write("Locating configuration area...");
  }
  if (!Locate()) return Refusal(StartupOutcome::kWrongVersion);
  if (progress == Progress::kShown) {
    pc::WriteLn();
    pc::Write("Loading configuration data...");
    pc::Delay(50);
  }
  return Load();
}

void FreshStart() {
  ResetConfigArea();
  ResetTargetFile();
}

}  // namespace

StartupCheck CheckEditorFile(std::string_view typedName, FileAccess access, Progress progress) {
  FreshStart();
  const TargetName target = ApplyTargetNameRules(typedName);
  if (!target.isExe) return Refusal(StartupOutcome::kNotExe);
  int hostError = 0;
  const bool opened = access == FileAccess::kReadWrite
                          ? pc::OpenExisting(target.name, &targetFile, &hostError)
                          : pc::OpenForReading(target.name, &targetFile, &hostError);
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
