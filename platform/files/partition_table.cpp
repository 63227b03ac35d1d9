// The image's bounded reads and writes and the place of its file system (see
// partition_table.h).
#include "platform/files/partition_table.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pc {
namespace {

// Sector 0 of a PC hard disk: the partition table's four 16-byte entries at 1BEh, then the
// signature 55h AAh at 1FEh (also behind every boot sector that DOS 2 and later wrote).
constexpr std::size_t kPartitionTable = 0x1BE;
constexpr std::size_t kPartitionEntrySize = 16;
constexpr std::size_t kSignature = 0x1FE;
// In an entry: its status (80h the active one, else 00h), its type, its first sector and
// its count of sectors, both little-endian and counted from the disk's start.
constexpr std::size_t kEntryStatus = 0;
constexpr std::size_t kEntryType = 4;
constexpr std::size_t kEntryFirstSector = 8;
constexpr std::size_t kEntrySectors = 12;

constexpr uint8_t kFatPartitionTypes[] = {0x01, 0x04, 0x06, 0x0B, 0x0C, 0x0E,
                                          0x11, 0x14, 0x16, 0x1B, 0x1C, 0x1E};

bool PowerOfTwo(uint32_t value) {
  return value != 0 && (value & (value - 1)) == 0;
}

bool Inside(const ImageBytes& image, uint64_t offset, std::size_t count, int* hostError) {
  if (offset <= image.size && count <= image.size - offset) return true;
  *hostError = 0;
  return false;
}

bool ReadSectorZero(const ImageBytes& image, uint8_t sector[512], std::string* problem) {
  int hostError = 0;
  if (ReadImage(image, 0, sector, 512, &hostError)) return true;
  *problem = hostError != 0 ? std::string("cannot be read: ") + std::strerror(hostError)
                            : "is shorter than one sector";
  return false;
}

bool PartitionPlace(const ImageBytes& image, const VolumeRequest& request,
                    const uint8_t sector[512], uint64_t* start, uint64_t* end,
                    std::string* problem) {
  if (sector[kSignature] != 0x55 || sector[kSignature + 1] != 0xAA) {
    *problem = "has no partition table in sector 0 (no 55h AAh at its end)";
    return false;
  }
  for (int number = 1; number <= 4; ++number) {
    if (request.partition != 0 && number != request.partition) continue;
    const uint8_t* entry = sector + kPartitionTable + (number - 1) * kPartitionEntrySize;
    const uint32_t first = Little32(entry + kEntryFirstSector);
    const uint32_t count = Little32(entry + kEntrySectors);
    const bool fat = IsFatPartitionType(entry[kEntryType]);
    const bool sane =
        (entry[kEntryStatus] == 0x00 || entry[kEntryStatus] == 0x80) && first != 0 && count != 0;
    if (request.partition == 0 && !(fat && sane)) continue;
    const std::string name = "partition " + std::to_string(number);
    if (!sane) {
      *problem = name + " of its partition table is empty or damaged";
      return false;
    }
    if (!fat) {
      char type[8];
      std::snprintf(type, sizeof type, "%02Xh", entry[kEntryType]);
      *problem = name + " is of type " + type + ", no FAT file system";
      return false;
    }
    const uint64_t from = uint64_t{first} * request.sectorSize;
    if (from >= image.size) {
      *problem = name + " starts past the end of the image";
      return false;
    }
    *start = from;
    const uint64_t to = from + uint64_t{count} * request.sectorSize;
    *end = to < image.size ? to : image.size;
    return true;
  }
  *problem = "holds no FAT partition in its partition table";
  return false;
}

}  // namespace

bool ReadImage(const ImageBytes& image, uint64_t offset, void* buffer, std::size_t count,
               int* hostError) {
  if (!Inside(image, offset, count, hostError)) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(image.descriptor, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The image was cut short since it was opened: its bytes are not there.
      *hostError = got < 0 ? errno : 0;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteImage(const ImageBytes& image, uint64_t offset, const void* buffer, std::size_t count,
                std::size_t* written, int* hostError) {
  std::size_t& done = *written;
  done = 0;
  if (!Inside(image, offset, count, hostError)) return false;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t put =
        pwrite(image.descriptor, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      *hostError = put < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool IsFatPartitionType(uint8_t type) {
  for (uint8_t fat : kFatPartitionTypes)
    if (type == fat) return true;
  return false;
}

bool LooksLikeFatBootSector(const uint8_t sector[512]) {
  // EBh xx 90h (a short jump) or E9h xx xx (a near one) over the parameter block.
  const bool jump = (sector[0] == 0xEB && sector[2] == 0x90) || sector[0] == 0xE9;
  const uint32_t bytesPerSector = uint32_t{sector[11]} | uint32_t{sector[12]} << 8;
  const uint32_t sectorsPerCluster = sector[13];
  const uint32_t reserved = uint32_t{sector[14]} | uint32_t{sector[15]} << 8;
  const uint32_t fats = sector[16];
  const uint8_t media = sector[21];
  return jump && PowerOfTwo(bytesPerSector) && bytesPerSector >= 512 && bytesPerSector <= 4096 &&
         PowerOfTwo(sectorsPerCluster) && reserved != 0 && fats != 0 &&
         (media == 0xF0 || media >= 0xF8);
}

bool FindVolumePlace(const ImageBytes& image, const VolumeRequest& request, uint64_t* start,
                     uint64_t* end, std::string* problem) {
  if (request.layout == ImageLayout::kAtOffset) {
    if (request.offset >= image.size) {
      *problem = "ends before the offset " + std::to_string(request.offset) + " given after @@";
      return false;
    }
    *start = request.offset;
    *end = image.size;
    return true;
  }
  uint8_t sector[512];
  if (!ReadSectorZero(image, sector, problem)) return false;
  const bool wholeDisk = request.layout == ImageLayout::kFloppy ||
                         (request.layout == ImageLayout::kAny && request.partition == 0 &&
                          LooksLikeFatBootSector(sector));
  if (wholeDisk) {
    *start = 0;
    *end = image.size;
    return true;
  }
  if (request.layout == ImageLayout::kAny && request.partition == 0 &&
      (sector[kSignature] != 0x55 || sector[kSignature + 1] != 0xAA)) {
    *problem =
        "holds no FAT file system: sector 0 is neither a FAT boot sector nor a "
        "partition table";
    return false;
  }
  if (PartitionPlace(image, request, sector, start, end, problem)) return true;
  // A jump first is a boot sector's start (also of some partition tables' code): with no
  // FAT partition behind it, it is most likely a boot sector that is damaged.
  const bool jump = (sector[0] == 0xEB && sector[2] == 0x90) || sector[0] == 0xE9;
  if (request.layout == ImageLayout::kAny && request.partition == 0 && jump)
    *problem = "has a damaged boot sector (and no FAT partition in a partition table)";
  return false;
}

}  // namespace pc
