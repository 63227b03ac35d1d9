// A host text file for a program that runs on standard input and output: opened by its
// host path for sequential reading, its length, its bytes, and the save that replaces it
// without ever leaving it half written, and only while its name still refers to the file
// that was opened. Failures come back as false with the host errno.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// A save that finds its name no longer referring to the file that was opened reports this.
constexpr int kFileChangedError = ESTALE;

struct TextFile {
  int descriptor = -1;    // for reading: from OpenForReading to CloseTextFile
  int directory = -1;     // the directory that holds the file: until ReleaseTextFile
  std::string entry;      // the file's name in that directory, one component
  struct stat opened {};  // the file as the open found it: device, inode, size, time, mode
};

// Opens an existing file for reading from its first byte. The name is resolved once, here:
// a symbolic link leads to the file it points to, whose directory is kept open for the
// save, so that every later step works on that directory, whatever happens to the names on
// the way to it. A directory is refused with EISDIR; a FIFO or device is opened without
// waiting for a writer. No path is ever made longer than the one given.
bool OpenForReading(const std::string& path, TextFile* file, int* hostError);
// The length the file system reports for the open file; the read position does not move.
bool FileLength(const TextFile& file, int64_t* length, int* hostError);
// Reads from the current position until end of file or until maxBytes were read.
bool ReadAll(TextFile& file, std::size_t maxBytes, std::string* bytes, int* hostError);
// Closes the reading side; the directory stays for the save.
void CloseTextFile(TextFile& file);
// Closes everything the open kept.
void ReleaseTextFile(TextFile& file);

// Whether the directory that would hold path exists ("." for a bare name). Tells a missing
// file from a missing directory when an open fails with ENOENT.
bool ParentDirectoryExists(const std::string& path);

// Replaces the content of the file that OpenForReading opened by bytes. The new content is
// written to an unnamed file in the same directory (a named one, ".save-" and six letters,
// where the file system has no unnamed files), flushed to the disk, given a name there and
// renamed over the file's name, and the directory is flushed; any failure leaves the old
// file whole and no temporary file behind. SIGINT, SIGTERM, SIGHUP and SIGQUIT are held
// for the length of the save and act when it is over, so that none of them can leave a
// temporary file either.
// Just before the rename the name is checked to refer still to the file that was opened
// (same device and inode, same size and modification time); when it does not (another
// file renamed over it, a link or a directory put there, the file changed meanwhile) the
// save reports kFileChangedError, and neither that file nor whatever stands at the name is
// touched.
// A file with no write permission bit, or one the caller may not write, is refused with
// EACCES before anything is written, also for the superuser. The new file keeps the old
// one's permission bits (and its owner, where the caller may set it). A write that stores
// nothing more reports ENOSPC; one beyond the process's file-size limit reports EFBIG.
bool SaveReplacing(TextFile& file, std::string_view bytes, int* hostError);

// For tests: a step that every save runs once the new content is written and flushed (and
// before an unnamed file gets its name), just before the last check of the name and the
// rename, with the signals held. Null for none.
using SaveStep = void (*)();
void SetStepBeforeRename(SaveStep step);

}  // namespace pc
