// One command of an [autoexec] section read as the emulators' MOUNT and IMGMOUNT read their
// command lines: the drive, the folder or the image files, and the options that say what
// DOS may do on the drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class MountKind {
  kNone,        // no command that mounts or unmounts a drive
  kFolder,      // MOUNT X FOLDER, -t dir (the default)
  kFloppy,      // -t floppy: a folder, as a floppy drive
  kCdrom,       // -t cdrom: a folder, read-only as a CD-ROM is
  kOverlay,     // -t overlay: a folder laid over the drive's own, which DOS reads first
  kImage,       // IMGMOUNT X IMAGE...
  kUnmount,     // MOUNT -u X or IMGMOUNT -u X
  kUnreadable,  // a mount this reader cannot follow: problem says what
};

struct MountCommand {
  MountKind kind = MountKind::kNone;
  char drive = 0;                    // 'A' to 'Z'; 0 where none could be read
  std::string folder;                // the folder as written, quotes taken off
  std::vector<std::string> images;   // IMGMOUNT's image files as written, in order
  std::string imageType;             // IMGMOUNT -t: floppy, hdd, iso or cdrom; empty if not given
  std::string fileSystem;            // IMGMOUNT -fs: fat, iso or none; empty if not given
  std::string size;                  // -size as written (IMGMOUNT's geometry)
  bool readOnly = false;             // -ro
  std::vector<std::string> options;  // every option word and its value, in order, as written
  std::string problem;               // kUnreadable: what could not be read, named
};

// Reads one autoexec line. Arguments are separated by blanks and a pair of double quotes
// keeps blanks in one; options start with "-", may stand anywhere and are matched without
// regard to case, as the emulators match them. A line of any other command is kNone (REM,
// a comment, a drive change, CD: a drive's current folder stays its root); a MOUNT or
// IMGMOUNT under IF or FOR, with a variable (%NAME%), an option this reader does not know
// or more than one folder is kUnreadable, never guessed.
MountCommand ReadMountCommand(std::string_view line);

}  // namespace pc
