// libFuzzer target for the FAT image reader: arbitrary boot sectors, partition tables,
// FATs and folders, opened as each imgmount layout takes them, a few paths looked up in
// them, and what was found read and written. Checked against a model written out here on
// its own: a volume found lies inside the image; a file found has a directory entry of its
// name at the place given, and a chain that the model's own reading of the FAT follows from
// the entry's first cluster to an end mark, cluster for cluster, exactly as long as its
// size needs; its bytes read are the model's bytes of those clusters; a write of the whole
// file changes those bytes and no other byte of the image. Never a crash, never a read or
// write outside the image (the image is a file of exactly its length).
//
// Input: byte 0 says how the image is taken (bits 0-1: any, floppy, hard disk, at an
// offset; bits 2-4: the partition asked for, 0-4, or the offset in sectors, 0-7; bit 6: read it as a CD's ISO 9660 image instead, whose
// files found must lie inside the image, their records naming them; bit 7: the rest of the
// input is the start of a 40 MB image of zeros, so that FAT16 and FAT32 volumes fit); the
// rest is the image.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/files/fat_image.h"
#include "platform/files/iso_image.h"
#include "platform/files/partition_table.h"

namespace {

constexpr uint64_t kLargeImage = 40u << 20;

void Check(bool holds) {
  if (!holds) std::abort();
}

// The image as the model sees it: the input, then zeros to its length.
struct Model {
  const std::vector<uint8_t>& bytes;
  uint64_t size;
  uint8_t At(uint64_t offset) const { return offset < bytes.size() ? bytes[offset] : 0; }
  uint32_t Little(uint64_t offset, int count) const {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | At(offset + i);
    return value;
  }
  // The FAT's entry for a cluster, read from its packed bytes.
  uint32_t FatEntry(const pc::FatVolume& v, uint32_t cluster) const {
    switch (v.kind) {
      case pc::FatKind::kFat12: {
        const uint32_t pair = Little(v.fatStart + cluster * 3 / 2, 2);
        return cluster & 1 ? pair >> 4 : pair & 0xFFF;
      }
      case pc::FatKind::kFat16:
        return Little(v.fatStart + uint64_t{cluster} * 2, 2);
      case pc::FatKind::kFat32:
        return Little(v.fatStart + uint64_t{cluster} * 4, 4) & 0x0FFFFFFF;
    }
    return 0;
  }
  uint64_t ClusterAt(const pc::FatVolume& v, uint32_t cluster) const {
    return v.dataStart + uint64_t{cluster - 2} * v.clusterBytes;
  }
};

uint32_t EndMark(pc::FatKind kind) {
  return kind == pc::FatKind::kFat12 ? 0xFF8 : kind == pc::FatKind::kFat16 ? 0xFFF8 : 0x0FFFFFF8;
}

constexpr const char* kPaths[] = {"QUORVEL.EXE", "QV\\QUORVEL.EXE", "LONGFO~1\\A.TXT", "/A/B/C"};

// The last name of a path in the 11 bytes of a directory entry.
std::string ShortName(const char* path) {
  std::string name(path);
  name = name.substr(name.find_last_of("\\/") + 1);
  const std::size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  base.resize(8, ' ');
  extension.resize(3, ' ');
  return base + extension;
}

void CheckVolume(const pc::FatVolume& v, uint64_t size) {
  Check(v.start < v.end && v.end <= size);
  Check(v.clusterBytes >= 512 && v.clusterCount > 0);
  Check(v.fatStart + v.fatBytes <= v.end);
  Check(v.dataStart + uint64_t{v.clusterCount} * v.clusterBytes <= v.end);
  if (v.kind != pc::FatKind::kFat32) Check(v.rootStart + v.rootBytes <= v.dataStart);
  const uint64_t entries = uint64_t{v.clusterCount} + 2;
  const uint64_t fatNeeds = v.kind == pc::FatKind::kFat12   ? (entries * 3 + 1) / 2
                            : v.kind == pc::FatKind::kFat16 ? entries * 2
                                                            : entries * 4;
  Check(fatNeeds <= v.fatBytes);
}

void CheckFile(const Model& model, const pc::FatVolume& v, const pc::FatFile& file,
               const char* path) {
  Check(file.entryOffset + 32 <= model.size);
  for (std::size_t i = 0; i < 32; ++i) Check(file.entry[i] == model.At(file.entryOffset + i));
  const std::string wanted = ShortName(path);
  for (std::size_t i = 0; i < 11; ++i) {
    uint8_t c = file.entry[i];
    if (i == 0 && c == 0x05) c = 0xE5;
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
    Check(c == static_cast<uint8_t>(wanted[i]));
  }
  Check((file.entry[11] & 0x10) == 0 && (file.entry[11] & 0x3F) != 0x0F);
  Check(file.size == model.Little(file.entryOffset + 28, 4));
  const uint64_t needed = (uint64_t{file.size} + v.clusterBytes - 1) / v.clusterBytes;
  Check(file.clusters.size() == needed);
  const uint32_t high = v.kind == pc::FatKind::kFat32 ? model.Little(file.entryOffset + 20, 2) : 0;
  const uint32_t first = high << 16 | model.Little(file.entryOffset + 26, 2);
  Check(needed == 0 ? first == 0 : file.clusters[0] == first);
  std::set<uint32_t> seen;
  for (std::size_t i = 0; i < file.clusters.size(); ++i) {
    const uint32_t cluster = file.clusters[i];
    Check(cluster >= 2 && cluster <= v.clusterCount + 1 && seen.insert(cluster).second);
    const uint32_t next = model.FatEntry(v, cluster);
    if (i + 1 < file.clusters.size()) {
      Check(next == file.clusters[i + 1]);
    } else {
      Check(next >= EndMark(v.kind));
    }
  }
}

// The file's bytes as the model finds them in its clusters.
std::vector<uint8_t> ModelBytes(const Model& model, const pc::FatVolume& v,
                                const pc::FatFile& file) {
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < file.size; ++i)
    bytes.push_back(
        model.At(model.ClusterAt(v, file.clusters[i / v.clusterBytes]) + i % v.clusterBytes));
  return bytes;
}

void ReadAndWrite(const Model& model, const pc::ImageBytes& image, const pc::FatVolume& v,
                  const pc::FatFile& file) {
  const std::vector<uint8_t> expected = ModelBytes(model, v, file);
  std::vector<uint8_t> read(expected.size() + 16);
  std::size_t got = 0;
  int hostError = 0;
  Check(pc::ReadFatFile(image, v, file, 0, read.data(), read.size(), &got, &hostError));
  Check(got == expected.size());
  read.resize(got);
  Check(read == expected);

  std::vector<uint8_t> changed(expected);
  for (uint8_t& byte : changed) byte = static_cast<uint8_t>(~byte);
  std::size_t put = 0;
  Check(pc::WriteFatFile(image, v, file, 0, changed.data(), changed.size() + 16, &put, &hostError));
  Check(put == changed.size());
  // Every byte of the image is as before, but the file's own, which are the new ones.
  std::vector<uint8_t> after(model.bytes.size());
  Check(pread(image.descriptor, after.data(), after.size(), 0) ==
        static_cast<ssize_t>(after.size()));
  std::vector<uint8_t> want(model.bytes);
  std::set<uint64_t> fileBytes;
  for (uint32_t i = 0; i < file.size; ++i) {
    const uint64_t at = model.ClusterAt(v, file.clusters[i / v.clusterBytes]) + i % v.clusterBytes;
    fileBytes.insert(at);
    if (at < want.size()) want[at] = changed[i];
  }
  Check(after == want);
  // Past the input's last page the image was a hole: the only data there now is in the
  // file's clusters.
  for (off_t at = static_cast<off_t>((model.bytes.size() + 4095) & ~std::size_t{4095});;) {
    const off_t data = lseek(image.descriptor, at, SEEK_DATA);
    if (data < 0 || static_cast<uint64_t>(data) >= model.size) break;
    const off_t hole = lseek(image.descriptor, data, SEEK_HOLE);
    for (off_t page = data; page < hole; page += 4096) {
      bool touched = false;
      for (auto it = fileBytes.lower_bound(static_cast<uint64_t>(page & ~off_t{4095}));
           it != fileBytes.end() && *it < static_cast<uint64_t>((page & ~off_t{4095}) + 4096); ++it)
        touched = true;
      Check(touched);
    }
    at = hole;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::vector<uint8_t> bytes(data + 1, data + size);
  const uint64_t imageSize = (control & 0x80) != 0 ? kLargeImage : bytes.size();
  const int fd = memfd_create("image", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if ((!bytes.empty() &&
       write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ||
      ftruncate(fd, static_cast<off_t>(imageSize)) != 0)
    std::abort();
  const pc::ImageBytes image{fd, imageSize};
  const Model model{bytes, imageSize};

  if ((control & 0x40) != 0) {
    for (const char* path : kPaths) {
      pc::IsoFile file;
      std::string problem;
      if (pc::FindIsoFile(image, path, &file, &problem) != pc::IsoLookup::kFound) {
        Check(!problem.empty());
        continue;
      }
      Check(file.start <= imageSize && file.size <= imageSize - file.start);
      Check(file.recordOffset + 33 <= imageSize);
      const std::string name(path);
      const std::string last = name.substr(name.find_last_of("\\/") + 1);
      Check(model.At(file.recordOffset + 32) >= last.size());
      for (std::size_t i = 0; i < last.size(); ++i) {
        uint8_t c = model.At(file.recordOffset + 33 + i);
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
        Check(c == static_cast<uint8_t>(last[i]));
      }
    }
    close(fd);
    return 0;
  }
  pc::VolumeRequest request;
  const int layout = control & 3;
  request.layout = layout == 1   ? pc::ImageLayout::kFloppy
                   : layout == 2 ? pc::ImageLayout::kHardDisk
                   : layout == 3 ? pc::ImageLayout::kAtOffset
                                 : pc::ImageLayout::kAny;
  request.partition = ((control >> 2) & 7) % 5;
  // At an offset: the partition bits count sectors.
  request.offset = uint64_t{((control >> 2) & 7u)} * 512;
  pc::FatVolume volume;
  std::string problem;
  if (!pc::OpenFatVolume(image, request, &volume, &problem)) {
    Check(!problem.empty());
    close(fd);
    return 0;
  }
  CheckVolume(volume, imageSize);
  for (const char* path : kPaths) {
    pc::FatFile file;
    int hostError = 0;
    const pc::FatLookup found = pc::FindFatFile(image, volume, path, &file, &problem, &hostError);
    Check(hostError == 0);
    if (found != pc::FatLookup::kFound) {
      Check(!problem.empty());
      continue;
    }
    CheckFile(model, volume, file, path);
    // One write a run: later lookups would see the written bytes, not the model's.
    ReadAndWrite(model, image, volume, file);
    break;
  }
  close(fd);
  return 0;
}
