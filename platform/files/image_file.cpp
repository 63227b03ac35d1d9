// Files inside disk images as DosFiles (see image_file.h): the names and imgmount options
// that lead to one, its opening, and its reads, writes and checks through fat_image.h.
#include "platform/files/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/dos_file.h"
#include "platform/files/file_size_signal.h"
#include "platform/files/image_holders.h"

namespace pc {
namespace {

// Turns a name or an imgmount line into an open DosFile and then serves that file's block reads
// and writes. SplitImageName or ReadImgmountOptions fills an ImageTarget; OpenInImage tries it as
// FAT, or as a CD, and ends in Opened, which hands the descriptor and the shared ImageFile to the
// DosFile. That ImageFile is what the later calls share: the volume, the file as found at opening,
// and the position that reads and writes both advance. WriteRefusalFor has to be asked before
// writing, since ImageWriteBlock looks for no holders itself. ImageStillTheFile searches afresh
// and compares the result with what the opening found.
constexpr char kIsoReadOnly[] = "an iso image is read-only";
// Bit 0 of a directory entry's attributes: DOS opens such a file for reading only, and
// an open for writing gets "Access denied".
constexpr uint8_t kDosReadOnlyAttribute = 0x01;
// The attribute byte follows the 8 + 3 bytes of the short name, hence offset 11.
constexpr std::size_t kEntryAttributes = 11;

// Follows symbolic links, so a link to an image counts as the image; a missing path or a folder
// gives false.
bool RegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Changes ASCII letters alone, whatever the locale, which is enough for option words.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// imgmount's -t: the kinds of image it mounts, and how each is read.
struct ImageType {
  std::string_view name;
  ImageLayout layout;
  bool iso;
};
// The layout counts for the iso rows too: -t iso together with -fs fat is opened as FAT, with the
// layout given here.
constexpr ImageType kImageTypes[] = {
    {"hdd", ImageLayout::kAny, false},
    {"floppy", ImageLayout::kFloppy, false},
    {"iso", ImageLayout::kAny, true},
    {"cdrom", ImageLayout::kAny, true},
};

// Reads the number before the first comma and ignores the rest: "512,63,16,142" gives 512. Without
// a comma the whole value is the number. The target stays as it was when the size is refused.
bool ReadSize(const std::string& value, ImageTarget* target) {
  const std::size_t comma = value.find(',');
  const std::string bytes = value.substr(0, comma);
  char* end = nullptr;
  const unsigned long sector = std::strtoul(bytes.c_str(), &end, 10);
  if (bytes.empty() || *end != '\0' ||
      (sector != 512 && sector != 1024 && sector != 2048 && sector != 4096))
    return false;
  target->volume.sectorSize = static_cast<uint32_t>(sector);
  return true;
}

// An offset as mtools takes it after @@: digits, then perhaps one of K, M, G or S.
bool ReadOffset(const std::string& text, uint64_t* offset) {
  // Example: "63S" is 63 * 512 = 32256, and "1M" is 1048576. A bare "S" has no digits and "10KB"
  // has two letters, so both are refused.
  struct Unit {
    char letter;
    uint64_t bytes;
  };
  constexpr Unit kUnits[] = {{'K', 1024}, {'M', 1024 * 1024}, {'G', 1024 * 1024 * 1024},
                             {'S', 512}};
  std::size_t digits = 0;
  uint64_t value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // Checked before each multiplication: a value of at most 2^40, times ten plus a digit, stays
    // far inside 64 bits, however many digits follow.
    if (value > (uint64_t{1} << 40)) return false;
    value = value * 10 + static_cast<uint64_t>(text[digits++] - '0');
  }
  if (digits == 0 || text.size() > digits + 1) return false;
  uint64_t unit = 1;
  if (text.size() == digits + 1) {
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "63s" reads like
    // "63S".
    const char letter = static_cast<char>(text[digits] & ~0x20);
    // Zero marks a letter not found in the table. It must be refused before the range check below,
    // which divides by the unit.
    unit = 0;
    for (const Unit& known : kUnits)
      if (known.letter == letter) unit = known.bytes;
    if (unit == 0) return false;
  }
  // No image is an exabyte long.
  if (value > (uint64_t{1} << 60) / unit) return false;
  *offset = value * unit;
  return true;
}

// A path inside an image as DOS works it out before it looks: "." and ".." taken away (never
// above the root), so that QV\..\QV\QUORVEL.EXE is QV\QUORVEL.EXE, as on a drive.
std::string WorkedOutPath(std::string_view dosPath) {
  std::vector<std::string> names;
  for (std::string& name : DosPathComponents(dosPath)) {
    if (name == "..") {
      // A ".." at the root is dropped without an error, so ..\A.EXE is A.EXE, while A\B\..\C.EXE
      // becomes A\C.EXE.
      if (!names.empty()) names.pop_back();
    } else if (name != ".") {
      names.push_back(std::move(name));
    }
  }
  std::string path;
  for (const std::string& name : names) path += (path.empty() ? "" : "\\") + name;
  return path;
}

ImageOpen Outcome(ImageOpenOutcome outcome, std::string problem, int hostError = 0) {
  return {outcome, std::move(problem), hostError};
}

// The last step of a successful opening. From here the DosFile carries the descriptor; before this
// point each failing path has to close it itself. The device and inode are kept so that the image
// can be recognised later, even if its name then leads to another file.
ImageOpen Opened(std::shared_ptr<ImageFile> image, const struct stat& info, DosFile* file) {
  *file = DosFile{};
  file->descriptor = image->bytes.descriptor;
  file->hostPath = image->target.imagePath;
  file->device = info.st_dev;
  file->inode = info.st_ino;
  // Moved last, because the lines above still read the descriptor and the path through the
  // pointer.
  file->image = std::move(image);
  return {};
}

// Takes over the open descriptor: it goes into the DosFile when the file is found and is closed on
// the other two results. A missing file is reported as kNotFound, a damaged file system as
// kRefused.
ImageOpen OpenOnCd(std::shared_ptr<ImageFile> image, const struct stat& info, DosFile* file) {
  const std::string& name = image->target.imagePath;
  std::string problem;
  switch (FindIsoFile(image->bytes, image->target.dosPath, &image->isoFile, &problem)) {
    case IsoLookup::kFound:
      return Opened(std::move(image), info, file);
    case IsoLookup::kNotFound:
      close(image->bytes.descriptor);
      return Outcome(ImageOpenOutcome::kNotFound, name + ": " + problem);
    case IsoLookup::kDamaged:
      break;
  }
  close(image->bytes.descriptor);
  return Outcome(ImageOpenOutcome::kRefused, name + " " + problem);
}

}  // namespace

// Example: hdd.img@@63S::QV\A.EXE gives the image hdd.img, offset 32256 and the path QV\A.EXE. The
// target is written on success alone, and then replaced as a whole, with whatever options it held
// before.
bool SplitImageName(const std::string& name, ImageTarget* target) {
  const std::size_t split = name.find("::");
  if (split == std::string::npos || split == 0) return false;
  std::string image = name.substr(0, split);
  ImageTarget found;
  // The full text is tried as a file first, so an image whose own name contains @@ can still be
  // opened. The last @@ is taken as the separator only when no such file exists.
  if (!RegularFile(image)) {
    // mtools' IMAGE@@OFFSET, when IMAGE is the file.
    const std::size_t at = image.rfind("@@");
    uint64_t offset = 0;
    if (at == std::string::npos || at == 0 || !RegularFile(image.substr(0, at)) ||
        !ReadOffset(image.substr(at + 2), &offset))
      return false;
    found.volume.layout = ImageLayout::kAtOffset;
    found.volume.offset = offset;
    image.erase(at);
  }
  found.imagePath = image;
  found.dosPath = name.substr(split + 2);
  *target = std::move(found);
  return true;
}

// The offset is written in plain bytes, so @@63S comes back as @@32256, which SplitImageName reads
// as the same place.
std::string ImageNameOf(const ImageTarget& target) {
  if (target.volume.layout != ImageLayout::kAtOffset) return target.imagePath;
  return target.imagePath + "@@" + std::to_string(target.volume.offset);
}

// Words are compared in lower case, but problems quote them as typed. An option that needs a value
// and stands last matches no branch and is reported as one that cannot be read. On false the
// target may already hold the options read before the bad one.
bool ReadImgmountOptions(const std::vector<std::string>& options, ImageTarget* target,
                         std::string* problem) {
  std::string fileSystem;
  bool iso = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string word = Lower(options[i]);
    const bool hasValue = i + 1 < options.size();
    if (word == "-t" && hasValue) {
      // Stepping i here consumes the value, so the loop does not take it for an option, and
      // options[i] in the message below is the value.
      const std::string type = Lower(options[++i]);
      const ImageType* known = nullptr;
      for (const ImageType& candidate : kImageTypes)
        if (candidate.name == type) known = &candidate;
      if (known == nullptr) {
        *problem = "-t " + options[i] + " is no image type imgmount knows (hdd, floppy, iso)";
        return false;
      }
      target->volume.layout = known->layout;
      iso = known->iso;
    } else if (word == "-fs" && hasValue) {
      fileSystem = Lower(options[++i]);
      if (fileSystem != "fat" && fileSystem != "iso" && fileSystem != "none") {
        *problem = "-fs " + options[i] + " is no file system imgmount knows (fat, iso, none)";
        return false;
      }
    } else if (word == "-size" && hasValue) {
      if (!ReadSize(options[++i], target)) {
        *problem = "-size " + options[i] + " gives no sector size of 512, 1024, 2048 or 4096";
        return false;
      }
    } else if (word == "-ro") {
      target->readOnly = "the image is mounted read-only (-ro)";
    } else if (word == "-u" || word == "-q") {
      // Neither changes where the file system is.
    } else if ((word == "-label" || word == "-ide") && hasValue) {
      ++i;
    } else {
      *problem = options[i] + " is an imgmount option this program does not read";
      return false;
    }
  }
  // Decided after the loop because -t and -fs may come in either order. -fs iso makes a CD of any
  // type; -t iso or cdrom does so unless -fs says fat or none.
  if (fileSystem == "iso" || (iso && fileSystem != "none" && fileSystem != "fat")) {
    target->iso = true;
    target->readOnly = kIsoReadOnly;
  }
  if (fileSystem == "none")
    target->unreadable = "the image is mounted without a file system (-fs none)";
  return true;
}

// On success the descriptor belongs to the DosFile; on failure it is closed and the DosFile is
// left untouched.
ImageOpen OpenInImage(const ImageTarget& target, bool forWriting, DosFile* file) {
  const std::string& name = target.imagePath;
  if (!target.unreadable.empty())
    return Outcome(ImageOpenOutcome::kRefused, name + ": " + target.unreadable);
  // A read-only target is opened for reading instead of being refused; WriteRefusalFor gives the
  // reason when a write is wanted.
  forWriting = forWriting && target.readOnly.empty();
  // Without O_NONBLOCK, opening a FIFO that a mount line names would wait for a writer.
  const int fd = open(name.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return Outcome(ImageOpenOutcome::kNotFound, name + ": " + std::strerror(errno), errno);
  struct stat info {};
  // An image without any write permission is read-only, also for the superuser.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (forWriting && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
    close(fd);
    // When fstat fails, info is still all zero and not a regular file, so that case gives EINVAL,
    // as a folder or a FIFO does. A regular file gets EACCES.
    const int error = S_ISREG(info.st_mode) ? EACCES : EINVAL;
    return Outcome(ImageOpenOutcome::kNotFound, name + ": " + std::strerror(error), error);
  }
  auto image = std::make_shared<ImageFile>();
  image->target = target;
  // Stored in its worked-out form, so ImageStillTheFile later looks up the same path as this
  // opening.
  image->target.dosPath = WorkedOutPath(target.dosPath);
  image->bytes = {fd, static_cast<uint64_t>(info.st_size)};
  std::string problem;
  if (!image->target.iso && !OpenFatVolume(image->bytes, target.volume, &image->volume, &problem)) {
    // The CD reading is a fallback for targets that fixed no layout. With a floppy type or an @@
    // offset the user said where the FAT file system is, so its problem is reported instead.
    if (target.volume.layout != ImageLayout::kAny || !LooksLikeIsoImage(image->bytes)) {
      close(fd);
      return Outcome(ImageOpenOutcome::kRefused, name + " " + problem);
    }
    image->target.iso = true;
    // The descriptor may be open for writing by now, since the CD was recognised late. This reason
    // makes WriteRefusalFor refuse, and ImageWriteBlock answers EROFS for a CD.
    image->target.readOnly = kIsoReadOnly;
  }
  if (image->target.iso) return OpenOnCd(std::move(image), info, file);
  int hostError = 0;
  switch (FindFatFile(image->bytes, image->volume, image->target.dosPath, &image->file, &problem,
                      &hostError)) {
    case FatLookup::kFound:
      // An attribute byte of 0x21 has bit 0 set and is refused here, while 0x20 passes. Opening
      // for reading ignores the bit.
      if (forWriting && (image->file.entry[kEntryAttributes] & kDosReadOnlyAttribute) != 0) {
        close(fd);
        return Outcome(ImageOpenOutcome::kNotFound,
                       name + ": " + image->file.dosPath + " is read-only", EACCES);
      }
      break;
    case FatLookup::kNotFound:
    case FatLookup::kNotAFile:
      close(fd);
      return Outcome(ImageOpenOutcome::kNotFound, name + ": " + problem);
    case FatLookup::kDamaged:
      close(fd);
      return Outcome(ImageOpenOutcome::kRefused, name + " is damaged: " + problem);
    case FatLookup::kReadError:
      close(fd);
      return Outcome(ImageOpenOutcome::kHostError, name + ": " + problem, hostError);
  }
  return Opened(std::move(image), info, file);
}

// The reason is taken from the opened file's own target, which may have become read-only during
// the opening. It is tested first because it needs no search through the running processes.
WriteRefusal WriteRefusalFor(const DosFile& file, std::string_view lockAware) {
  if (!file.image) return {};
  if (!file.image->target.readOnly.empty())
    return {WriteBar::kReadOnly, file.hostPath + ": " + file.image->target.readOnly};
  std::string held = ImageHoldersRefusal(file.hostPath, file.device, file.inode, lockAware);
  if (held.empty()) return {};
  return {WriteBar::kHeld, std::move(held)};
}

// Uses the path as the lookup found it, not as the user typed it, and keeps any offset:
// hdd.img@@32256::QV\QUORVEL.EXE.
std::string NameToOpenAgain(const DosFile& file) {
  if (!file.image) return file.hostPath;
  return ImageNameOf(file.image->target) + "::" + file.image->DosPath();
}

// The separator depends on the kind of path, because a backslash is an ordinary character in a
// host file name. A path without a separator is returned whole.
std::string OwnName(const DosFile& file) {
  const std::string& path = file.image ? file.image->DosPath() : file.hostPath;
  const std::size_t separator = path.find_last_of(file.image ? "\\" : "/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool ImageReadBlock(ImageFile& image, void* buffer, std::size_t count, std::size_t* transferred,
                    int* hostError) {
  if (image.target.iso) {
    // A CD's file is one extent.
    *transferred = 0;
    // At or past the end is a success with nothing transferred, which is how the caller sees the
    // end of the file. It also keeps the subtraction below from wrapping around.
    if (image.position >= image.isoFile.size) return true;
    // Example: in a file of 5000 bytes, at position 4096, a request for 4096 is cut to 904.
    const std::size_t length =
        static_cast<std::size_t>(std::min<uint64_t>(count, image.isoFile.size - image.position));
    if (!ReadImage(image.bytes, image.isoFile.start + image.position, buffer, length, hostError)) {
      // A failure that brought no host error becomes EIO, so that false comes with an error to
      // report.
      if (*hostError == 0) *hostError = EIO;
      return false;
    }
    *transferred = length;
    image.position += length;
    return true;
  }
  const bool read = ReadFatFile(image.bytes, image.volume, image.file, image.position, buffer,
                                count, transferred, hostError);
  // Advanced even after a failure, by what was transferred, so the position matches the bytes the
  // caller received.
  image.position += *transferred;
  return read;
}

bool ImageWriteBlock(ImageFile& image, const void* buffer, std::size_t count,
                     std::size_t* transferred, int* hostError) {
  if (image.target.iso) {
    *transferred = 0;
    *hostError = EROFS;
    return false;
  }
  // Must live across the write below: past a file-size limit the signal would end the process,
  // where now EFBIG comes back and is handled as a full disk.
  const IgnoreFileSizeSignal fileSizeSignalIgnored;
  bool written = WriteFatFile(image.bytes, image.volume, image.file, image.position, buffer, count,
                              transferred, hostError);
  // A full disk is no error to DOS: the write just comes back short.
  if (!written && (*hostError == ENOSPC || *hostError == EFBIG)) written = true;
  // If 1536 of 4096 bytes went in before the disk was full, the caller gets true with 1536, and
  // the position moves by 1536.
  image.position += *transferred;
  return written;
}

// Only for a file inside an image: file.image is used without a test. A lookup that fails for
// whatever reason counts as a changed file.
bool ImageStillTheFile(const DosFile& file) {
  const ImageFile& image = *file.image;
  struct stat info {};
  // The name is compared by device and inode, which catches an image replaced by another file
  // under the same name. The size then comes from the open descriptor and catches one that was cut
  // or extended in place.
  if (stat(file.hostPath.c_str(), &info) != 0 || info.st_dev != file.device ||
      info.st_ino != file.inode || fstat(file.descriptor, &info) != 0 ||
      static_cast<uint64_t>(info.st_size) != image.bytes.size)
    return false;
  std::string problem;
  if (image.target.iso) {
    IsoFile now;
    return FindIsoFile(image.bytes, image.target.dosPath, &now, &problem) == IsoLookup::kFound &&
           now == image.isoFile;
  }
  // The volume is read again from the image, because an equal directory entry proves little if the
  // layout around it has changed.
  FatVolume volume;
  FatFile now;
  int hostError = 0;
  if (!OpenFatVolume(image.bytes, image.target.volume, &volume, &problem) ||
      !(volume == image.volume) ||
      FindFatFile(image.bytes, volume, image.target.dosPath, &now, &problem, &hostError) !=
          FatLookup::kFound)
    return false;
  // The cluster list is compared too, since the chain can be altered while the entry, with its
  // first cluster and size, stays the same.
  return now.entryOffset == image.file.entryOffset &&
         std::memcmp(now.entry, image.file.entry, sizeof now.entry) == 0 &&
         now.clusters == image.file.clusters;
}

}  // namespace pc
