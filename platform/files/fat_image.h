// A FAT12, FAT16 or FAT32 file system inside a disk image file, read as DOS reads it: the
// boot sector checked, a file found by its DOS path (8.3 names, case-blind, long-name
// entries stepped over), its cluster chain checked, and its bytes read and written in place
// inside the clusters that already hold it. Nothing here writes a FAT, a directory entry
// or any byte that is not the file's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/partition_table.h"

namespace pc {

enum class FatKind { kFat12, kFat16, kFat32 };

// Where a file system stands in the image, from its boot sector. Every offset is the
// image's; every byte reached through it lies inside [start, end), which lies inside the
// image.
struct FatVolume {
  FatKind kind = FatKind::kFat12;
  uint64_t start = 0;         // the boot sector
  uint64_t end = 0;           // past its last sector, which lies inside its place
  uint32_t clusterBytes = 0;  // bytes a sector times sectors a cluster
  uint32_t clusterCount = 0;  // data clusters, numbered 2 .. clusterCount + 1
  uint64_t fatStart = 0;      // the FAT DOS reads: the first, or FAT32's active one
  uint64_t fatBytes = 0;      // the size of one FAT
  uint64_t rootStart = 0;     // FAT12/16: the fixed root folder
  uint32_t rootBytes = 0;     //   and its size (32 bytes an entry)
  uint32_t rootCluster = 0;   // FAT32: the root folder's first cluster
  uint64_t dataStart = 0;     // cluster 2

  bool operator==(const FatVolume&) const = default;
};

// Finds the FAT file system that the request asks for (partition_table.h picks the place)
// and checks its boot sector. False, with the reason in *problem, for an image with no FAT
// file system there or a boot sector whose numbers make no file system inside the image.
bool OpenFatVolume(const ImageBytes& image, const VolumeRequest& request, FatVolume* volume,
                   std::string* problem);

// A file found inside the volume, as it stood when it was found.
struct FatFile {
  std::string dosPath;             // its path as DOS names it: 8.3 names joined by "\"
  uint64_t entryOffset = 0;        // its directory entry in the image
  uint8_t entry[32] = {};          // that entry's bytes
  uint32_t size = 0;               // its length in bytes, from the entry
  std::vector<uint32_t> clusters;  // its cluster chain, exactly as many as its size needs
};

enum class FatLookup {
  kFound,
  kNotFound,   // a name of the path is in no entry of its folder (or names no folder)
  kDamaged,    // a chain that loops, runs outside the image, or is too short or too long
  kNotAFile,   // the path names a folder or the volume label
  kReadError,  // the host's read failed: *hostError
};

// Finds the file at dosPath ("QV\QUORVEL.EXE"; "\" and "/" both separate, a leading one is
// the root; no drive letter) and checks its chain against its size. Each name is matched
// against the 8.3 names as DOS sees them, without regard to case; a long name is no name
// here. *problem says what was wrong for every outcome but kFound.
FatLookup FindFatFile(const ImageBytes& image, const FatVolume& volume, std::string_view dosPath,
                      FatFile* file, std::string* problem, int* hostError);

// Reads or writes up to count bytes of the file from offset within it: only the bytes
// inside its length, which lie in its clusters; *transferred says how many (short at the
// end of the file, as at the end of any file). False with the host's error.
bool ReadFatFile(const ImageBytes& image, const FatVolume& volume, const FatFile& file,
                 uint64_t offset, void* buffer, std::size_t count, std::size_t* transferred,
                 int* hostError);
bool WriteFatFile(const ImageBytes& image, const FatVolume& volume, const FatFile& file,
                  uint64_t offset, const void* buffer, std::size_t count, std::size_t* transferred,
                  int* hostError);

// The 11 bytes of a directory entry's name for one name of a path: the name in upper case
// padded to 8, the extension to 3. False for a name DOS could not hold (more than 8 or 3
// characters, a second ".", an empty name, "." or "..").
bool ShortNameFor(std::string_view name, uint8_t shortName[11]);

}  // namespace pc
