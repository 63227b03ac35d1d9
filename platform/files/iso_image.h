// A file inside an ISO 9660 image (a CD-ROM), read as DOS's CD-ROM extensions read it:
// the primary volume descriptor, folders of directory records, names matched without regard
// to case and without their ";1" version. Read only: a CD is never written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/partition_table.h"

namespace pc {

// Whether sector 16 of the image holds a volume descriptor ("CD001").
bool LooksLikeIsoImage(const ImageBytes& image);

// A file's place in the image: one extent of its length.
struct IsoFile {
  std::string dosPath;        // its path as found, names joined by "\"
  uint64_t start = 0;         // its first byte in the image
  uint32_t size = 0;          // its length in bytes
  uint64_t recordOffset = 0;  // its directory record in the image

  bool operator==(const IsoFile&) const = default;
};

enum class IsoLookup { kFound, kNotFound, kDamaged };

// Finds the file at dosPath ("\" and "/" separate); *problem says why for anything but
// kFound. Every record and extent followed lies inside the image.
IsoLookup FindIsoFile(const ImageBytes& image, std::string_view dosPath, IsoFile* file,
                      std::string* problem);

}  // namespace pc
