// A DOS name as it is meant on the user's DOS machine: a name with a drive letter is looked
// up through the drives that the emulator's configuration mounts; one without is a host
// path. What a name resolves to is a file on the host or a file inside a disk image, with
// the configuration line that made it so and whether DOS may write it.
#pragma once

#include <string>
#include <vector>

#include "platform/files/emulator_configs.h"

namespace pc {

struct ResolvedName {
  enum class Kind {
    kHostFile,   // hostPath is the file
    kImageFile,  // pathInImage inside the disk image images[0] (the others: a CD's swaps)
  };
  Kind kind = Kind::kHostFile;
  std::string hostPath;             // kHostFile: the file on the host (it may not exist)
  std::vector<std::string> images;  // kImageFile: the image files on the host, in order
  std::string pathInImage;          // kImageFile: from the image's root, "\QV\QUORVEL.EXE"
  std::string imageType;            // kImageFile: IMGMOUNT -t (floppy, hdd, iso, cdrom) or ""
  std::string fileSystem;           // kImageFile: IMGMOUNT -fs (fat, iso, none) or ""
  // kImageFile: the IMGMOUNT line's options, each word as written, for the image reader
  // (image_file.h's ReadImgmountOptions reads them as the emulator does).
  std::vector<std::string> imageOptions;
  // Why DOS may not write the file (a CD-ROM, a read-only mount, a file that lies only
  // below an overlay), naming the drive and the line; empty where it may.
  std::string writeRefusal;
  // Where the drive came from: the configuration (as shown in messages), the line's number
  // and its text. Empty for a name without a drive letter.
  std::string conf;
  int line = 0;
  std::string lineText;
  char drive = 0;  // 'A' to 'Z', or 0 for a host path
};

struct NameResolution {
  bool ok = false;
  ResolvedName name;    // when ok
  std::string problem;  // when not: why, one line ("drive C: is not mounted in ...")
};

// The configuration files given on the command line (--dosbox-conf, in order), which take
// the place of the emulators' own files for the rest of the run.
void GiveDosboxConfs(std::vector<std::string> confs);

// Resolves a name with the files given, or those found (emulator_configs.h), from the
// environment's places. A name without a drive letter is the host path HostPathFor makes.
// A drive letter is looked up in every machine found: where none exists, where no machine
// mounts the drive, where two mount it to different places, or where a line that bears on
// it cannot be read, the name does not resolve and problem says why. The path on the drive
// is taken from its root (a drive's current folder is its root), "." and ".." within it,
// never above it, and each component matched without regard to case. An overlay is looked
// in first, as DOS sees the drive.
NameResolution ResolveDosName(const std::string& name);
NameResolution ResolveDosName(const std::string& name, const std::vector<std::string>& givenConfs,
                              const HostPlaces& places);

}  // namespace pc
