// ISO 9660 images (see iso_image.h): the primary volume descriptor's root record, and each
// folder's records up to its length.
#include "platform/files/iso_image.h"

#include <cstring>
#include <vector>

#include "platform/files/dos_file.h"

namespace pc {
namespace {

// A CD's logical sectors are 2048 bytes; the volume descriptors start at sector 16.
constexpr uint64_t kSector = 2048;
constexpr uint64_t kFirstDescriptor = 16 * kSector;
// The primary volume descriptor (type 1) holds the root folder's record at 156.
constexpr std::size_t kRootRecord = 156;
// A directory record: its length, its extent's first sector (both-endian, the little half
// first) at 2, its data length at 10, its flags at 25 (bit 1 a folder), its name's length
// at 32 and the name from 33.
constexpr std::size_t kRecordExtent = 2;
constexpr std::size_t kRecordLength = 10;
constexpr std::size_t kRecordFlags = 25;
constexpr std::size_t kRecordNameLength = 32;
constexpr std::size_t kRecordName = 33;
constexpr uint8_t kFolderFlag = 0x02;
// A folder larger than this is no folder a CD holds.
constexpr uint32_t kLargestFolder = 16u << 20;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The record's name as DOS shows it: without its ";1" and a lone trailing dot.
std::string RecordName(const uint8_t* record) {
  std::string name(reinterpret_cast<const char*>(record + kRecordName), record[kRecordNameLength]);
  const std::size_t version = name.find(';');
  if (version != std::string::npos) name.erase(version);
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

bool SameName(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

bool LooksLikeIsoImage(const ImageBytes& image) {
  uint8_t descriptor[6];
  int hostError = 0;
  return ReadImage(image, kFirstDescriptor, descriptor, sizeof descriptor, &hostError) &&
         std::memcmp(descriptor + 1, "CD001", 5) == 0;
}

IsoLookup FindIsoFile(const ImageBytes& image, std::string_view dosPath, IsoFile* file,
                      std::string* problem) {
  uint8_t primary[kSector];
  int hostError = 0;
  if (!ReadImage(image, kFirstDescriptor, primary, sizeof primary, &hostError) || primary[0] != 1 ||
      std::memcmp(primary + 1, "CD001", 5) != 0) {
    *problem = "holds no ISO 9660 primary volume descriptor in sector 16";
    return IsoLookup::kDamaged;
  }
  uint64_t folderStart = Little32(primary + kRootRecord + kRecordExtent) * kSector;
  uint32_t folderSize = Little32(primary + kRootRecord + kRecordLength);
  const std::vector<std::string> names = DosPathComponents(dosPath);
  if (names.empty()) {
    *problem = "names no file inside the image";
    return IsoLookup::kNotFound;
  }
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (folderSize > kLargestFolder) {
      *problem = "has a folder of " + std::to_string(folderSize) + " bytes, larger than any CD's";
      return IsoLookup::kDamaged;
    }
    std::vector<uint8_t> folder(folderSize);
    if (!ReadImage(image, folderStart, folder.data(), folder.size(), &hostError)) {
      *problem = "has a folder that runs outside the image";
      return IsoLookup::kDamaged;
    }
    bool found = false;
    for (std::size_t at = 0; at < folder.size();) {
      const uint8_t length = folder[at];
      // Records do not cross a sector's end: a zero length pads to the next sector.
      if (length == 0) {
        at = (at / kSector + 1) * kSector;
        continue;
      }
      if (length < kRecordName || at + length > folder.size() ||
          kRecordName + folder[at + kRecordNameLength] > length) {
        *problem = "has a damaged directory record";
        return IsoLookup::kDamaged;
      }
      const uint8_t* record = folder.data() + at;
      const bool isFolder = (record[kRecordFlags] & kFolderFlag) != 0;
      const bool last = i + 1 == names.size();
      if (isFolder != last && record[kRecordNameLength] > 1 &&
          SameName(RecordName(record), names[i])) {
        if (!path.empty()) path += '\\';
        path += RecordName(record);
        const uint64_t start = Little32(record + kRecordExtent) * kSector;
        const uint32_t size = Little32(record + kRecordLength);
        if (start > image.size || size > image.size - start) {
          *problem = path + " runs outside the image";
          return IsoLookup::kDamaged;
        }
        if (last) {
          *file = {path, start, size, folderStart + at};
          return IsoLookup::kFound;
        }
        folderStart = start;
        folderSize = size;
        found = true;
        break;
      }
      at += length;
    }
    if (!found) {
      *problem = (path.empty() ? "the root folder" : path) + " holds no " + std::string(names[i]);
      return IsoLookup::kNotFound;
    }
  }
  *problem = "names no file inside the image";
  return IsoLookup::kNotFound;
}

}  // namespace pc
