// The FAT file system inside an image (see fat_image.h): the boot sector's parameter block,
// the FAT's chains, folders and 8.3 names, and a file's bytes through its clusters.
#include "platform/files/fat_image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "platform/files/dos_file.h"

namespace pc {
namespace {

// The BIOS parameter block in the boot sector (offsets in bytes, little-endian).
constexpr std::size_t kBytesPerSector = 0x0B;     // 2 bytes
constexpr std::size_t kSectorsPerCluster = 0x0D;  // 1 byte
constexpr std::size_t kReservedSectors = 0x0E;    // 2 bytes, the boot sector included
constexpr std::size_t kFatCount = 0x10;           // 1 byte
constexpr std::size_t kRootEntries = 0x11;        // 2 bytes; 0 on FAT32
constexpr std::size_t kTotalSectors16 = 0x13;     // 2 bytes; 0 when the 32-bit count holds it
constexpr std::size_t kSectorsPerFat16 = 0x16;    // 2 bytes; 0 on FAT32
constexpr std::size_t kTotalSectors32 = 0x20;     // 4 bytes
constexpr std::size_t kSectorsPerFat32 = 0x24;    // 4 bytes, FAT32 only
constexpr std::size_t kRootCluster32 = 0x2C;      // 4 bytes, FAT32 only
// 2 bytes, FAT32 only: with bit 7 set the FATs are not mirrored, and only the one that the
// low four bits number is in use.
constexpr std::size_t kFatFlags32 = 0x28;
constexpr uint32_t kFatNotMirrored = 0x80;
constexpr uint32_t kActiveFatBits = 0x0F;

// The FAT's kind follows from the count of clusters alone, as DOS decides it.
constexpr uint32_t kMostFat12Clusters = 4084;
constexpr uint32_t kMostFat16Clusters = 65524;
// Clusters larger than 64 KB are no cluster that DOS or the emulators read.
constexpr uint32_t kLargestCluster = 65536;
// A folder holds at most 65536 entries of 32 bytes.
constexpr uint64_t kLargestFolder = 65536 * 32;

// A directory entry: its 8.3 name, attributes, first cluster (high half on FAT32 only) and
// length.
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kEntryAttributes = 11;
constexpr std::size_t kEntryClusterHigh = 20;
constexpr std::size_t kEntryClusterLow = 26;
constexpr std::size_t kEntryLength = 28;
constexpr uint8_t kAttributeVolume = 0x08;
constexpr uint8_t kAttributeFolder = 0x10;
// A long-name entry carries read-only, hidden, system and volume together, so DOS, which
// skips volume labels, never sees it as a name.
constexpr uint8_t kLongNameAttributes = 0x0F;
constexpr uint8_t kEndOfFolder = 0x00;
constexpr uint8_t kDeleted = 0xE5;
// A name whose first byte is E5h (a letter of some code pages) is stored as 05h.
constexpr uint8_t kStoredE5 = 0x05;

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

std::string Number(uint64_t value) {
  return std::to_string(value);
}

// The first value of a FAT entry that ends a chain; the one below it marks a bad cluster.
uint32_t EndOfChain(FatKind kind) {
  switch (kind) {
    case FatKind::kFat12:
      return 0xFF8;
    case FatKind::kFat16:
      return 0xFFF8;
    case FatKind::kFat32:
      return 0x0FFFFFF8;
  }
  return 0xFF8;
}

// Bytes of the FAT that clusters 0 .. count - 1 take.
uint64_t FatBytesFor(FatKind kind, uint64_t count) {
  switch (kind) {
    case FatKind::kFat12:
      return (count * 3 + 1) / 2;
    case FatKind::kFat16:
      return count * 2;
    case FatKind::kFat32:
      return count * 4;
  }
  return 0;
}

bool CheckBootSector(const uint8_t* boot, uint64_t start, uint64_t placeEnd, FatVolume* volume,
                     std::string* problem) {
  if (!LooksLikeFatBootSector(boot)) {
    *problem = "holds no FAT boot sector where its file system should start";
    return false;
  }
  const uint64_t bytesPerSector = Little16(boot + kBytesPerSector);
  const uint64_t sectorsPerCluster = boot[kSectorsPerCluster];
  const uint64_t reserved = Little16(boot + kReservedSectors);
  const uint64_t fats = boot[kFatCount];
  const uint64_t rootEntries = Little16(boot + kRootEntries);
  const uint64_t fat16Sectors = Little16(boot + kSectorsPerFat16);
  const uint64_t total = Little16(boot + kTotalSectors16) != 0 ? Little16(boot + kTotalSectors16)
                                                               : Little32(boot + kTotalSectors32);
  const uint64_t fatSectors = fat16Sectors != 0 ? fat16Sectors : Little32(boot + kSectorsPerFat32);
  const uint64_t rootSectors = (rootEntries * kEntrySize + bytesPerSector - 1) / bytesPerSector;
  const uint64_t firstData = reserved + fats * fatSectors + rootSectors;
  const std::string bad = "has a damaged boot sector: ";
  if (bytesPerSector * sectorsPerCluster > kLargestCluster) {
    *problem = bad + "clusters of " + Number(bytesPerSector * sectorsPerCluster) + " bytes";
    return false;
  }
  if (fatSectors == 0 || total <= firstData) {
    *problem = bad + "no room for data behind its FATs and root folder";
    return false;
  }
  const uint64_t fsEnd = start + total * bytesPerSector;
  if (fsEnd > placeEnd) {
    *problem = bad + "its file system of " + Number(total * bytesPerSector) +
               " bytes is larger than the " + Number(placeEnd - start) + " bytes that hold it";
    return false;
  }
  const uint64_t clusters = (total - firstData) / sectorsPerCluster;
  const FatKind kind = clusters <= kMostFat12Clusters   ? FatKind::kFat12
                       : clusters <= kMostFat16Clusters ? FatKind::kFat16
                                                        : FatKind::kFat32;
  if ((kind == FatKind::kFat32) != (rootEntries == 0 && fat16Sectors == 0)) {
    *problem = bad + "its " + Number(clusters) +
               " clusters do not fit the kind of FAT it "
               "describes";
    return false;
  }
  if (clusters == 0 || FatBytesFor(kind, clusters + 2) > fatSectors * bytesPerSector) {
    *problem = bad + "its FAT is too small for its " + Number(clusters) + " clusters";
    return false;
  }
  FatVolume found;
  found.kind = kind;
  found.start = start;
  found.end = fsEnd;
  found.clusterBytes = static_cast<uint32_t>(bytesPerSector * sectorsPerCluster);
  found.clusterCount = static_cast<uint32_t>(clusters);
  found.fatStart = start + reserved * bytesPerSector;
  found.fatBytes = fatSectors * bytesPerSector;
  found.rootStart = found.fatStart + fats * found.fatBytes;
  found.rootBytes = static_cast<uint32_t>(rootEntries * kEntrySize);
  found.dataStart = start + firstData * bytesPerSector;
  if (kind == FatKind::kFat32) {
    const uint32_t flags = Little16(boot + kFatFlags32);
    if ((flags & kFatNotMirrored) != 0) {
      const uint32_t active = flags & kActiveFatBits;
      if (active >= fats) {
        *problem = bad + "its FAT in use, number " + Number(active + 1) + ", is not among its " +
                   Number(fats) + " FATs";
        return false;
      }
      found.fatStart += active * found.fatBytes;
    }
    found.rootCluster = Little32(boot + kRootCluster32);
    if (found.rootCluster < 2 || found.rootCluster > clusters + 1) {
      *problem = bad + "its root folder's cluster " + Number(found.rootCluster) +
                 " is outside the file system";
      return false;
    }
  }
  *volume = found;
  return true;
}

uint64_t ClusterOffset(const FatVolume& volume, uint32_t cluster) {
  return volume.dataStart + uint64_t{cluster - 2} * volume.clusterBytes;
}

bool ReadFatEntry(const ImageBytes& image, const FatVolume& volume, uint32_t cluster,
                  uint32_t* value, int* hostError) {
  uint8_t bytes[4] = {};
  switch (volume.kind) {
    case FatKind::kFat12:
      // Two entries share three bytes: the even one the low 12 bits, the odd one the high.
      if (!ReadImage(image, volume.fatStart + cluster + cluster / 2, bytes, 2, hostError))
        return false;
      *value = cluster % 2 == 0 ? Little16(bytes) & 0xFFF : Little16(bytes) >> 4;
      return true;
    case FatKind::kFat16:
      if (!ReadImage(image, volume.fatStart + uint64_t{cluster} * 2, bytes, 2, hostError))
        return false;
      *value = Little16(bytes);
      return true;
    case FatKind::kFat32:
      // The top four bits are reserved.
      if (!ReadImage(image, volume.fatStart + uint64_t{cluster} * 4, bytes, 4, hostError))
        return false;
      *value = Little32(bytes) & 0x0FFFFFFF;
      return true;
  }
  return false;
}

bool InFileSystem(const FatVolume& volume, uint32_t cluster) {
  return cluster >= 2 && cluster <= volume.clusterCount + 1;
}

// Follows the chain from first for at most most clusters (or to its end, when most is 0
// and the chain is a folder's, up to a folder's largest size). Anything but a proper end
// where one is wanted is kDamaged, with what it was in *problem.
FatLookup WalkChain(const ImageBytes& image, const FatVolume& volume, uint32_t first,
                    uint64_t wanted, bool folder, const std::string& name,
                    std::vector<uint32_t>* chain, std::string* problem, int* hostError) {
  const std::string its = "the cluster chain of " + name;
  const uint64_t most =
      folder ? (kLargestFolder + volume.clusterBytes - 1) / volume.clusterBytes : wanted;
  std::unordered_set<uint32_t> seen;
  chain->clear();
  uint32_t cluster = first;
  for (;;) {
    if (!InFileSystem(volume, cluster)) {
      *problem = its + " runs outside the file system, to cluster " + Number(cluster);
      return FatLookup::kDamaged;
    }
    if (!seen.insert(cluster).second) {
      *problem = its + " loops back to cluster " + Number(cluster);
      return FatLookup::kDamaged;
    }
    chain->push_back(cluster);
    uint32_t next = 0;
    if (!ReadFatEntry(image, volume, cluster, &next, hostError)) {
      *problem = its + " cannot be read";
      return *hostError != 0 ? FatLookup::kReadError : FatLookup::kDamaged;
    }
    const uint32_t end = EndOfChain(volume.kind);
    if (next >= end) {
      if (folder || chain->size() == wanted) return FatLookup::kFound;
      *problem = name + " is " + Number(wanted) + " clusters long by its size, past the end " +
                 "of its chain of " + Number(chain->size());
      return FatLookup::kDamaged;
    }
    if (next == end - 1) {
      *problem = its + " runs into a cluster marked bad";
      return FatLookup::kDamaged;
    }
    if (next == 0) {
      *problem = its + " runs into free cluster " + Number(cluster);
      return FatLookup::kDamaged;
    }
    if (chain->size() == most) {
      if (seen.count(next) != 0) {
        *problem = its + " loops back to cluster " + Number(next);
      } else {
        *problem = folder ? its + " is longer than any folder can be"
                          : its + " goes on past the " + Number(wanted) + " clusters of its size";
      }
      return FatLookup::kDamaged;
    }
    cluster = next;
  }
}

// One folder's bytes, as pieces of the image: the fixed root of FAT12 and FAT16, or the
// clusters of its chain.
struct Piece {
  uint64_t offset;
  uint64_t size;
};

struct EntryFound {
  uint64_t offset = 0;
  uint8_t bytes[kEntrySize] = {};
};

// Looks for the short name among the folder's entries, up to its end mark.
FatLookup SearchFolder(const ImageBytes& image, const std::vector<Piece>& pieces,
                       const uint8_t shortName[11], EntryFound* found, int* hostError) {
  std::vector<uint8_t> bytes;
  for (const Piece& piece : pieces) {
    bytes.resize(piece.size);
    if (!ReadImage(image, piece.offset, bytes.data(), bytes.size(), hostError))
      return *hostError != 0 ? FatLookup::kReadError : FatLookup::kDamaged;
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
      const uint8_t* entry = bytes.data() + at;
      if (entry[0] == kEndOfFolder) return FatLookup::kNotFound;
      if (entry[0] == kDeleted) continue;
      // Long names (and what any other system kept in such entries) are stepped over whole.
      if ((entry[kEntryAttributes] & 0x3F) == kLongNameAttributes) continue;
      if ((entry[kEntryAttributes] & kAttributeVolume) != 0) continue;
      bool same = true;
      for (int i = 0; i < 11 && same; ++i) {
        const uint8_t stored = i == 0 && entry[0] == kStoredE5 ? kDeleted : entry[i];
        same = Upper(stored) == shortName[i];
      }
      if (!same) continue;
      found->offset = piece.offset + at;
      std::memcpy(found->bytes, entry, kEntrySize);
      return FatLookup::kFound;
    }
  }
  return FatLookup::kNotFound;
}

std::vector<Piece> ChainPieces(const FatVolume& volume, const std::vector<uint32_t>& chain) {
  std::vector<Piece> pieces;
  for (uint32_t cluster : chain)
    pieces.push_back({ClusterOffset(volume, cluster), volume.clusterBytes});
  return pieces;
}

uint32_t FirstCluster(const FatVolume& volume, const uint8_t* entry) {
  const uint32_t high = volume.kind == FatKind::kFat32 ? Little16(entry + kEntryClusterHigh) : 0;
  return high << 16 | Little16(entry + kEntryClusterLow);
}

std::string NameOf(const uint8_t* entry) {
  std::string base(reinterpret_cast<const char*>(entry), 8);
  std::string extension(reinterpret_cast<const char*>(entry) + 8, 3);
  if (!base.empty() && static_cast<uint8_t>(base[0]) == kStoredE5)
    base[0] = static_cast<char>(kDeleted);
  base.erase(base.find_last_not_of(' ') + 1);
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension.empty() ? base : base + "." + extension;
}

// The file's bytes [offset, offset + count) as pieces of the image, count cut to its length.
std::vector<Piece> FilePieces(const FatVolume& volume, const FatFile& file, uint64_t offset,
                              std::size_t count) {
  std::vector<Piece> pieces;
  if (offset >= file.size) return pieces;
  uint64_t left = std::min<uint64_t>(count, file.size - offset);
  while (left > 0) {
    const uint64_t index = offset / volume.clusterBytes;
    const uint64_t within = offset % volume.clusterBytes;
    const uint64_t size = std::min<uint64_t>(left, volume.clusterBytes - within);
    pieces.push_back({ClusterOffset(volume, file.clusters[index]) + within, size});
    offset += size;
    left -= size;
  }
  return pieces;
}

}  // namespace

bool OpenFatVolume(const ImageBytes& image, const VolumeRequest& request, FatVolume* volume,
                   std::string* problem) {
  uint64_t start = 0;
  uint64_t end = 0;
  if (!FindVolumePlace(image, request, &start, &end, problem)) return false;
  uint8_t boot[512];
  int hostError = 0;
  if (!ReadImage(image, start, boot, sizeof boot, &hostError)) {
    *problem = hostError != 0 ? std::string("cannot be read: ") + std::strerror(hostError)
                              : "ends before its file system's boot sector";
    return false;
  }
  return CheckBootSector(boot, start, end, volume, problem);
}

bool ShortNameFor(std::string_view name, uint8_t shortName[11]) {
  if (name == "." || name == "..") return false;
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 ||
      extension.find('.') != std::string_view::npos)
    return false;
  std::memset(shortName, ' ', 11);
  for (std::size_t i = 0; i < base.size(); ++i) shortName[i] = Upper(static_cast<uint8_t>(base[i]));
  for (std::size_t i = 0; i < extension.size(); ++i)
    shortName[8 + i] = Upper(static_cast<uint8_t>(extension[i]));
  return true;
}

FatLookup FindFatFile(const ImageBytes& image, const FatVolume& volume, std::string_view dosPath,
                      FatFile* file, std::string* problem, int* hostError) {
  *hostError = 0;
  const std::vector<std::string> names = DosPathComponents(dosPath);
  if (names.empty()) {
    *problem = "names no file inside the image";
    return FatLookup::kNotFound;
  }
  // The root folder: a fixed place on FAT12 and FAT16, a chain on FAT32.
  std::vector<Piece> folder;
  if (volume.kind == FatKind::kFat32) {
    std::vector<uint32_t> chain;
    const FatLookup root = WalkChain(image, volume, volume.rootCluster, 0, true, "the root folder",
                                     &chain, problem, hostError);
    if (root != FatLookup::kFound) return root;
    folder = ChainPieces(volume, chain);
  } else {
    folder.push_back({volume.rootStart, volume.rootBytes});
  }
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    uint8_t shortName[11];
    const std::string typed(names[i]);
    if (!ShortNameFor(names[i], shortName)) {
      *problem = "\"" + typed + "\" is no DOS name (8.3: up to 8 letters, a dot, up to 3)";
      return FatLookup::kNotFound;
    }
    EntryFound entry;
    const FatLookup search = SearchFolder(image, folder, shortName, &entry, hostError);
    if (search == FatLookup::kReadError) {
      *problem = "a folder cannot be read: " + std::string(std::strerror(*hostError));
      return search;
    }
    if (search != FatLookup::kFound) {
      *problem = (path.empty() ? "the root folder" : path) + " holds no " + typed;
      return search;
    }
    if (!path.empty()) path += '\\';
    path += NameOf(entry.bytes);
    const bool isFolder = (entry.bytes[kEntryAttributes] & kAttributeFolder) != 0;
    const uint32_t first = FirstCluster(volume, entry.bytes);
    if (!last) {
      if (!isFolder) {
        *problem = path + " is a file, not a folder";
        return FatLookup::kNotFound;
      }
      std::vector<uint32_t> chain;
      const FatLookup walked =
          WalkChain(image, volume, first, 0, true, path, &chain, problem, hostError);
      if (walked != FatLookup::kFound) return walked;
      folder = ChainPieces(volume, chain);
      continue;
    }
    if (isFolder) {
      *problem = path + " is a folder";
      return FatLookup::kNotAFile;
    }
    FatFile found;
    found.dosPath = path;
    found.entryOffset = entry.offset;
    std::memcpy(found.entry, entry.bytes, kEntrySize);
    found.size = Little32(entry.bytes + kEntryLength);
    const uint64_t wanted = (uint64_t{found.size} + volume.clusterBytes - 1) / volume.clusterBytes;
    if (wanted == 0) {
      if (first != 0) {
        *problem = path + " is empty but holds cluster " + Number(first);
        return FatLookup::kDamaged;
      }
    } else {
      const FatLookup walked =
          WalkChain(image, volume, first, wanted, false, path, &found.clusters, problem, hostError);
      if (walked != FatLookup::kFound) return walked;
    }
    *file = std::move(found);
    return FatLookup::kFound;
  }
  return FatLookup::kNotFound;
}

bool ReadFatFile(const ImageBytes& image, const FatVolume& volume, const FatFile& file,
                 uint64_t offset, void* buffer, std::size_t count, std::size_t* transferred,
                 int* hostError) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  *transferred = 0;
  for (const Piece& piece : FilePieces(volume, file, offset, count)) {
    if (!ReadImage(image, piece.offset, bytes + *transferred, piece.size, hostError)) {
      // The image was cut short under the file: its bytes are missing, as at a bad sector.
      if (*hostError == 0) *hostError = EIO;
      return false;
    }
    *transferred += piece.size;
  }
  return true;
}

bool WriteFatFile(const ImageBytes& image, const FatVolume& volume, const FatFile& file,
                  uint64_t offset, const void* buffer, std::size_t count, std::size_t* transferred,
                  int* hostError) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  *transferred = 0;
  for (const Piece& piece : FilePieces(volume, file, offset, count)) {
    std::size_t written = 0;
    const bool put =
        WriteImage(image, piece.offset, bytes + *transferred, piece.size, &written, hostError);
    *transferred += written;
    if (!put) {
      if (*hostError == 0) *hostError = EIO;
      return false;
    }
  }
  return true;
}

}  // namespace pc
