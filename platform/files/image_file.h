// A file inside a FAT disk image, opened as a DosFile (dos_file.h): read, and written in
// place inside the clusters that already hold it, through the same calls as any file.
// Named as mtools users name it, IMAGE::DOSPATH (hdd.img::QV\QUORVEL.EXE), or by the
// options of an emulator's imgmount line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_file.h"
#include "platform/files/fat_image.h"
#include "platform/files/iso_image.h"
#include "platform/files/partition_table.h"

namespace pc {

// Which file, in which image, taken how.
struct ImageTarget {
  std::string imagePath;  // the image on the host, as given
  std::string dosPath;    // the file inside it, without a drive letter
  VolumeRequest volume;
  // An ISO 9660 image (a CD-ROM: imgmount -t iso or -fs iso), which is read-only.
  bool iso = false;
  // Why nothing inside may be written (an iso image, a read-only mount), or empty.
  std::string readOnly;
  // Why nothing inside may be read at all (imgmount's -fs none), or empty.
  std::string unreadable;
};

// Splits IMAGE::DOSPATH where IMAGE (the text before the first "::") names an existing
// regular file on the host; false for any other name, which is then no image's. As in
// mtools, IMAGE@@OFFSET::DOSPATH takes the file system at that byte of the image (a
// partition's start: a number of bytes, or of K, M, G (1024, 1024², 1024³) or S (512-byte
// sectors) with that letter after it).
bool SplitImageName(const std::string& name, ImageTarget* target);
// The image as such a name gives it: its path, with @@OFFSET where the target has one.
std::string ImageNameOf(const ImageTarget& target);

// Reads the options of an imgmount line (the words after the drive and the image) as the
// emulator reads them: -t hdd|floppy|iso|cdrom (an iso or cdrom is ISO 9660 and read-only),
// -fs fat|iso|none, -size BYTES,SECTORS,HEADS,CYLINDERS (its first number the sector size),
// -ro, and -u, -q, -ide N and -label L, which change nothing here. False with the word it
// cannot read in *problem.
bool ReadImgmountOptions(const std::vector<std::string>& options, ImageTarget* target,
                         std::string* problem);

enum class ImageOpenOutcome {
  kOpened,
  kNotFound,   // no such file inside (or the image cannot be opened: *hostError)
  kRefused,    // no FAT file system, a damaged one, a file that cannot be written now
  kHostError,  // a read of the image failed: *hostError
};
struct ImageOpen {
  ImageOpenOutcome outcome = ImageOpenOutcome::kOpened;
  std::string problem;  // for all but kOpened: the image's name and what is wrong
  int hostError = 0;
};

// Opens the file inside the image, for reading or (forWriting) for reading and writing:
// the image opened, its file system found and checked, the file found and its chain
// checked. An IMAGE::DOSPATH image that holds no FAT file system but is a CD's (ISO 9660)
// is read as one. A read-only image (target.readOnly, every CD) is opened for reading only
// whatever is asked; WriteRefusal says so before anything is written. An image without any write
// permission is refused for writing with EACCES, as OpenExisting refuses a file.
ImageOpen OpenInImage(const ImageTarget& target, bool forWriting, DosFile* file);

// Why the file may not be written now: never for a file on the host's own file system; for
// one inside an image, a read-only image, a process that holds the image or a loop device
// that it backs (image_holders.h). A process of this program, or of the one named
// lockAware, is no holder: it writes only under the image's lock.
enum class WriteBar { kNone, kReadOnly, kHeld };
struct WriteRefusal {
  WriteBar bar = WriteBar::kNone;
  std::string why;  // the image's name and the reason, for the user
};
WriteRefusal WriteRefusalFor(const DosFile& file, std::string_view lockAware = {});

// The name that opens the file again, for the user's words: its host path, or for a file
// inside an image IMAGE::DOSPATH, the path as DOS names it (QV\QUORVEL.EXE).
std::string NameToOpenAgain(const DosFile& file);
// The file's own name, without its folders: the last part of either path.
std::string OwnName(const DosFile& file);

// What dos_file.cpp calls for a file inside an image: the file as found at its opening.
struct ImageFile {
  ImageTarget target;
  ImageBytes bytes;
  FatVolume volume;  // a FAT image's
  FatFile file;
  IsoFile isoFile;  // a CD's (target.iso)
  uint64_t position = 0;

  const std::string& DosPath() const { return target.iso ? isoFile.dosPath : file.dosPath; }
  uint32_t Size() const { return target.iso ? isoFile.size : file.size; }
};
bool ImageReadBlock(ImageFile& image, void* buffer, std::size_t count, std::size_t* transferred,
                    int* hostError);
// A full disk under a sparse image is a short count, as for any file.
bool ImageWriteBlock(ImageFile& image, const void* buffer, std::size_t count,
                     std::size_t* transferred, int* hostError);
// Whether the image still stands at its name, of its length, and the file in it is still
// the one found: the same directory entry, byte for byte, at the same place, with the
// same clusters.
bool ImageStillTheFile(const DosFile& file);

}  // namespace pc
