// A disk image's bytes, never read or written outside the image, and where in the image a
// FAT file system stands: at its start (a floppy or a superfloppy, which have no partition
// table) or in a partition of the PC's partition table in sector 0 (a hard disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// An image file open on the host, of the length it had when it was opened.
struct ImageBytes {
  int descriptor = -1;
  uint64_t size = 0;
};

// The PC's numbers in an image: little-endian, the low byte first.
inline uint32_t Little16(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
}
inline uint32_t Little32(const uint8_t* bytes) {
  return Little16(bytes) | Little16(bytes + 2) << 16;
}

// Reads or writes count bytes at offset: false when any of them lies outside the image
// (*hostError 0, nothing read or written) or the host's call fails (*hostError its error;
// *written says how many went out before it).
bool ReadImage(const ImageBytes& image, uint64_t offset, void* buffer, std::size_t count,
               int* hostError);
bool WriteImage(const ImageBytes& image, uint64_t offset, const void* buffer, std::size_t count,
                std::size_t* written, int* hostError);

// How the image is to be taken, as the emulator's imgmount takes it.
enum class ImageLayout {
  kAny,       // a FAT boot sector in sector 0, else the partition table's first FAT partition
  kFloppy,    // -t floppy: the file system starts at sector 0
  kHardDisk,  // -t hdd: sector 0 holds the partition table
  kAtOffset,  // IMAGE@@OFFSET, as mtools names it: the file system starts at offset
};

struct VolumeRequest {
  ImageLayout layout = ImageLayout::kAny;
  // The partition table counts in sectors of this size (imgmount's -size gives it first).
  uint32_t sectorSize = 512;
  // 1 to 4: that entry of the partition table; 0: the first that holds a FAT file system.
  int partition = 0;
  // kAtOffset: the byte where the file system starts (a partition's first sector times
  // its size, as sfdisk -l lists it).
  uint64_t offset = 0;
};

// The PC's partition types of a FAT file system (hidden ones included): 01h FAT12, 04h and
// 06h FAT16, 0Bh and 0Ch FAT32, 0Eh FAT16 by LBA; 1xh the same, hidden.
bool IsFatPartitionType(uint8_t type);

// Whether the 512 bytes hold a boot sector whose parameter block could be a FAT file
// system's: a jump instruction first, a power of two from 512 to 4096 bytes a sector, a
// power of two sectors a cluster, reserved sectors, FATs and a media byte DOS knows.
bool LooksLikeFatBootSector(const uint8_t sector[512]);

// Where the requested file system starts and where its place ends (at most the image's
// end). False with the reason in *problem: no partition table, no FAT partition, an entry
// that is empty or lies outside the image, a read that failed.
bool FindVolumePlace(const ImageBytes& image, const VolumeRequest& request, uint64_t* start,
                     uint64_t* end, std::string* problem);

}  // namespace pc
