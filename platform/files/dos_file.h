// A file of bytes opened by a DOS name: open an existing file for reading and writing,
// seek to a 32-bit offset, read and write blocks with the count transferred, flush, close.
// Failures come back as false with the host error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct ImageFile;

struct DosFile {
  int descriptor = -1;
  // The host path it was opened by, and the file found there then (device and inode).
  std::string hostPath;
  uint64_t device = 0;
  uint64_t inode = 0;
  // A file inside a disk image (image_file.h): the descriptor, path, device and inode are
  // then the image's, which the lock and the flush take whole, and the reads, writes and
  // checks go through the file's clusters.
  std::shared_ptr<ImageFile> image;
};

// Names between the PC and the host's encoding: text/host_text.h.

// Whether the name starts with a drive letter and a colon ("C:\QV", "c:qv"); "./C:\X" is a
// host path.
bool HasDriveLetter(const std::string& name);

// Maps a name onto the host's files: "\" and "/" both separate directories, a drive
// prefix such as "C:" is dropped, and each component that does not exist as given is looked
// up case-insensitively in its directory, so "QUORVEL.EXE" finds quorvel.exe. The name is
// in the host's encoding (PcTextToHost turns a typed one); its bytes are taken as they stand.
// The programs take a name with a drive letter through dos_drives.h, which comes here only
// for the path below a drive's folder.
std::string HostPathFor(const std::string& dosName);
// The names of a DOS path between its separators ("\" and "/"), in order, empty ones (a
// doubled or a leading separator) left out: "QV\QUORVEL.EXE" is QV, QUORVEL.EXE.
std::vector<std::string> DosPathComponents(std::string_view name);
// The same for a DOS path (no drive) below a host folder taken exactly as it stands: each
// component below it matched without regard to case. dosPath holds no "." or "..".
std::string HostPathBelow(const std::string& folder, const std::string& dosPath);

// Opens an existing file for reading and writing; never creates one. A file without write
// permission is read-only and refused with EACCES, also for the superuser.
bool OpenExisting(const std::string& dosName, DosFile* file, int* hostError);
// The same for a host path taken exactly as it stands.
bool OpenExistingHostFile(const std::string& hostPath, DosFile* file, int* hostError);
// Opens an existing regular file for reading only, read-only files included; a directory
// is refused with EISDIR, as the read-write open refuses it, and a FIFO, socket or device
// with EINVAL, without waiting for it.
bool OpenForReading(const std::string& dosName, DosFile* file, int* hostError);
// The same for a host path taken exactly as it stands: no name rules, no lookup.
bool OpenHostFileForReading(const std::string& hostPath, DosFile* file, int* hostError);
// Opens the bytes of standard input for reading: a regular file there is read in place;
// anything else (a pipe, a terminal) is read first into an unnamed file in memory, so that
// it can be read at any offset: to its end, or its first limit bytes where it goes on (an
// endless device stops there).
bool OpenStandardInput(DosFile* file, int* hostError, std::size_t limit);
// The same for a host path that names a text to read (a file, a FIFO, /dev/stdin, the
// shell's <(...)): a regular file is read in place, anything else but a directory as
// standard input is. While the interrupt signal is taken as a break (InterruptAsBreak), a
// break ends the wait for a FIFO's writer or its bytes: false with EINTR.
bool OpenHostStreamForReading(const std::string& hostPath, DosFile* file, int* hostError,
                              std::size_t limit);
bool Seek(DosFile& file, uint32_t offset, int* hostError);
// Reads or writes up to count bytes at the current position; *transferred says how many.
// End of file is not an error: it is a short count, and so are a full disk and a write
// beyond the process's file-size limit.
bool ReadBlock(DosFile& file, void* buffer, std::size_t count, std::size_t* transferred,
               int* hostError);
bool WriteBlock(DosFile& file, const void* buffer, std::size_t count, std::size_t* transferred,
                int* hostError);
// Whether the host path still leads to the file that was opened: false once the file was
// removed, or another file renamed over its name, since it was opened. Inside an image:
// the image so, and the file's directory entry and clusters as they were found.
bool StillAtItsName(const DosFile& file);
// Whether a new open for writing would take the file now: it has a write permission (the
// rule of OpenExisting) and the user may write it. A file made read-only since it was opened
// is still open for writing, so a save asks this first. False with EACCES (or the host's
// error, such as EROFS). A name that leads nowhere now is left to StillAtItsName.
bool StillWritable(const DosFile& file, int* hostError);
// The file's length now, as DOS gives it by a seek to the end (the position stays); inside
// an image, the length its directory entry gave when it was found (StillAtItsName checks
// that entry).
bool FileSize(const DosFile& file, int64_t* size, int* hostError);
// Locks the whole file against other programs that lock it (DOS's record lock, here the
// host's advisory lock: other runs of these tools, flock(1)), waiting a moment for one
// that holds it. True where the file system keeps no locks; false with EWOULDBLOCK when
// another still holds it, or with the host error.
bool LockFile(DosFile& file, int* hostError);
void UnlockFile(DosFile& file);
// Pushes what was written to the disk.
bool Flush(DosFile& file, int* hostError);
void Close(DosFile& file);

// The host's text for an error number.
std::string HostErrorText(int hostError);

}  // namespace pc
