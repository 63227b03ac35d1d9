// Test support: FAT disk images made at test time by the users' own tools (mkfs.fat from
// dosfstools, mtools' mmd and mcopy, sfdisk from fdisk), their files read back by mtools,
// their file systems checked by fsck.fat, and the apt-get line for a machine without them;
// and a CD's ISO 9660 image of one file, laid out here byte by byte.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fat_images {

inline constexpr char kAptLine[] = "apt-get install -y dosfstools mtools fdisk";

inline bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1 || [ -x /sbin/" + tool +
                      " ] || [ -x /usr/sbin/" + tool + " ]")
                         .c_str()) == 0;
}

// The tools these images need, or the reason to skip.
inline std::string MissingTools() {
  std::string missing;
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mmd", "sfdisk"})
    if (!Have(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  if (missing.empty()) return {};
  return "needs " + missing + " (" + kAptLine + ")";
}

// Runs a shell command with mtools' geometry check off (images of any size are fine) and
// the sbin folders on the path; its status, 0 for success.
inline int Shell(const std::string& command) {
  const std::string line = "PATH=\"$PATH:/sbin:/usr/sbin\" MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=0 " +
                           command + " >/dev/null 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// One kind of image: how it is made, and how mtools and fsck.fat reach its file system.
struct ImageKind {
  const char* name;
  // mkfs.fat's arguments before the image's path, and after it (the size in KB).
  const char* format;
  const char* blocks;
  // The partition table sfdisk writes first, or nothing; its first partition then starts
  // at sector 2048 (1 MB), which mtools is told as @@1M.
  const char* partitions;
  uint64_t imageBytes;
};

inline constexpr ImageKind kFloppy = {"floppy", "-C -F 12", "1440", nullptr, 1474560};
// As small as each kind can be, so that the tests read few bytes: FAT16 needs 4085
// clusters and more, FAT32 65525 (here of one sector each).
inline constexpr ImageKind kSuperfloppy = {"superfloppy", "-C -F 16 -s 2", "8192", nullptr,
                                           8u << 20};
inline constexpr ImageKind kHardDisk = {"hard disk", "--offset 2048 -F 16 -s 2", "15360",
                                        "start=2048, type=6", 16u << 20};
inline constexpr ImageKind kFat32 = {"FAT32", "-C -F 32 -s 1", "34000", nullptr, 34000u << 10};

inline std::string MtoolsImage(const ImageKind& kind, const std::filesystem::path& image) {
  return Quote(image.string() + (kind.partitions != nullptr ? "@@1M" : ""));
}

// How many bytes of two files differ, read a megabyte at a time; -1 when their lengths do.
inline long CountDifferingBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  if (!first || !second || std::filesystem::file_size(a) != std::filesystem::file_size(b))
    return -1;
  std::vector<char> x(1 << 20), y(1 << 20);
  long count = 0;
  while (first.read(x.data(), static_cast<std::streamsize>(x.size())) || first.gcount() > 0) {
    second.read(y.data(), first.gcount());
    for (std::streamsize i = 0; i < first.gcount(); ++i) count += x[i] != y[i];
    if (first.gcount() < static_cast<std::streamsize>(x.size())) break;
  }
  return count;
}

// Makes the image, empty.
inline bool MakeImage(const ImageKind& kind, const std::filesystem::path& image) {
  std::filesystem::remove(image);
  if (kind.partitions != nullptr) {
    if (Shell("truncate -s " + std::to_string(kind.imageBytes) + " " + Quote(image)) != 0 ||
        Shell("echo " + Quote(kind.partitions) + " | sfdisk -q " + Quote(image)) != 0)
      return false;
  }
  return Shell(std::string("mkfs.fat ") + kind.format + " " + Quote(image) + " " + kind.blocks) ==
         0;
}

// Makes a folder inside (its parents first) and copies a host file in, by mtools.
inline bool MakeFolder(const ImageKind& kind, const std::filesystem::path& image,
                       const std::string& folder) {
  return Shell("mmd -i " + MtoolsImage(kind, image) + " " + Quote("::" + folder)) == 0;
}
inline bool CopyIn(const ImageKind& kind, const std::filesystem::path& image,
                   const std::filesystem::path& file, const std::string& inside) {
  return Shell("mcopy -o -i " + MtoolsImage(kind, image) + " " + Quote(file) + " " +
               Quote("::" + inside)) == 0;
}
// The file inside as mtools reads it; empty when it cannot.
inline std::vector<uint8_t> CopyOut(const ImageKind& kind, const std::filesystem::path& image,
                                    const std::string& inside) {
  const std::filesystem::path out = image.string() + ".out";
  std::filesystem::remove(out);
  if (Shell("mcopy -n -i " + MtoolsImage(kind, image) + " " + Quote("::" + inside) + " " +
            Quote(out)) != 0)
    return {};
  return test_support::ReadBytes(out);
}

// Whether fsck.fat, changing nothing, finds the file system clean (a partition is copied
// out first: fsck.fat reads a file system from its start).
inline bool FsckClean(const ImageKind& kind, const std::filesystem::path& image) {
  std::filesystem::path volume = image;
  if (kind.partitions != nullptr) {
    volume = image.string() + ".part";
    if (Shell("dd if=" + Quote(image) + " of=" + Quote(volume) + " bs=512 skip=2048") != 0)
      return false;
  }
  return Shell("fsck.fat -n " + Quote(volume)) == 0;
}

// An ISO 9660 image as a CD writer lays it out: the primary volume descriptor in sector 16,
// the set's terminator in 17, the root folder in 18 ("." and ".." and QV), QV's folder in
// 19, and QUORVEL.EXE;1 from sector 20.
inline std::vector<uint8_t> MakeIso(const std::vector<uint8_t>& file) {
  constexpr std::size_t kSector = 2048;
  std::vector<uint8_t> image(20 * kSector + (file.size() + kSector - 1) / kSector * kSector);
  auto put32 = [](uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
    for (int i = 0; i < 4; ++i) at[4 + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  };
  auto record = [&](uint8_t* at, uint32_t sector, uint32_t size, bool folder,
                    const std::string& name) {
    const std::size_t length = 33 + name.size() + (name.size() % 2 == 0 ? 1 : 0);
    at[0] = static_cast<uint8_t>(length);
    put32(at + 2, sector);
    put32(at + 10, size);
    at[25] = folder ? 2 : 0;
    at[32] = static_cast<uint8_t>(name.size());
    std::memcpy(at + 33, name.data(), name.size());
    return length;
  };
  uint8_t* primary = image.data() + 16 * kSector;
  primary[0] = 1;
  std::memcpy(primary + 1, "CD001", 5);
  primary[6] = 1;
  record(primary + 156, 18, kSector, true, std::string(1, '\0'));
  uint8_t* terminator = image.data() + 17 * kSector;
  terminator[0] = 0xFF;
  std::memcpy(terminator + 1, "CD001", 5);
  uint8_t* root = image.data() + 18 * kSector;
  std::size_t at = record(root, 18, kSector, true, std::string(1, '\0'));
  at += record(root + at, 18, kSector, true, std::string(1, '\1'));
  record(root + at, 19, kSector, true, "QV");
  uint8_t* qv = image.data() + 19 * kSector;
  at = record(qv, 19, kSector, true, std::string(1, '\0'));
  at += record(qv + at, 18, kSector, true, std::string(1, '\1'));
  record(qv + at, 20, static_cast<uint32_t>(file.size()), false, "QUORVEL.EXE;1");
  std::copy(file.begin(), file.end(), image.begin() + 20 * kSector);
  return image;
}

}  // namespace fat_images
