// The start-up check of an editor file, the one way in for the interactive start-up, the
// report of cfgutil --print and the commands that change settings: the name rules, open,
// locate the area at its two places, verify the version tag, load the area (and the long
// layout's marker). The outcome and its message come back as a value.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

enum class StartupOutcome {
  kReady,         // targetFile open, configArea loaded, signatureOffset and areaLayout set
  kNotExe,        // "Must be a .EXE program file."
  kNotFound,      // "File not found." (also a file that cannot be opened as asked)
  kWrongVersion,  // "File specified is not version 3.00 of Quorvel."
  kShortArea,     // "Could not load configuration data."
  kHostError,     // a read of the area failed: hostError, FatalErrorReport's words
  kImageRefused,  // a disk image that holds no FAT file system or a damaged one: message
};

struct StartupCheck {
  StartupOutcome outcome = StartupOutcome::kReady;
  std::string message;  // the start-up's words for a refusal; empty when ready
  int hostError = 0;    // the host's error number behind kNotFound and kHostError, or 0
  // Beside kNotFound for a name with a drive letter: what the user's DOS machine says of it
  // (the drive not mounted, a read-only drive for writing), one line without the name.
  // Empty otherwise.
  std::string detail;

  bool Ready() const { return outcome == StartupOutcome::kReady; }
  // Whether the outcome came once the area was being located, behind the progress lines.
  bool AfterProgress() const {
    return outcome != StartupOutcome::kNotExe && outcome != StartupOutcome::kNotFound &&
           outcome != StartupOutcome::kImageRefused;
  }
};

enum class FileAccess { kReadOnly, kReadWrite };
enum class Progress { kShown, kSilent };

// Puts a fresh area and target file in place, works the name as typed at "Modify file
// [QUORVEL]: " and checks the file it names. kShown writes "Locating configuration area..."
// and "Loading configuration data..." on the screen as the interactive start-up does.
// Anything but kReady leaves the file closed. A name IMAGE::DOSPATH, where IMAGE is an
// existing file, names the file at DOSPATH inside the FAT disk image IMAGE (image_file.h);
// the name rules apply to DOSPATH.
StartupCheck CheckEditorFile(std::string_view typedName, FileAccess access, Progress progress);

// The same, read only and silent, for a host path as it stands, without the name rules
// (the file names that git hands a text conversion), and for the bytes of standard input
// (cfgutil --print -).
StartupCheck CheckHostFile(const std::string& hostPath);
StartupCheck CheckStandardInput();

}  // namespace cfg
