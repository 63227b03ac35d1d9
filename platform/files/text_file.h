// A host text file for a program that runs on standard input and output: opened by its
// host path for sequential reading, its length, its bytes, and the save that replaces it
// without ever leaving it half written, and only while its name still refers to the file
// that was opened. Failures come back as false with the host errno. The save itself lives
// in text_save.cpp.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// A save that finds its name no longer referring to the file that was opened reports this.
constexpr int kFileChangedError = ESTALE;

// A temporary file of an earlier save that a save found at one of its names and left
// alone, since it could not tell it for a leftover of its own.
struct KeptTemporaryFile {
  std::string path;  // absolute where the folder's path can be learnt, else the name alone
  bool mayBeInUse;   // touched lately: perhaps another save's at work; else not the
                     // caller's plain file of one link
};

struct TextFile {
  int descriptor = -1;    // for reading: from OpenForReading to CloseTextFile
  int kept = -1;          // the same open file, holding its lock: until ReleaseTextFile
  int directory = -1;     // the directory that holds the file: until ReleaseTextFile
  std::string entry;      // the file's name in that directory, one component
  struct stat opened {};  // the file as the open found it: device, inode, size, time, mode
  std::vector<KeptTemporaryFile> keptTemporaryFiles;  // what the last save left alone
};

// What a save writes, and what it knows of the file.
struct Replacement {
  std::string_view bytes;   // the new content
  std::string_view loaded;  // the file's whole content as it was read
  std::string_view mark;    // the program's mark in temporary names: "torvane"
};

// Opens an existing file for reading from its first byte. The name is resolved once, here:
// a symbolic link leads to the file it points to, whose directory is kept open for the
// save, so that every later step works on that directory, whatever happens to the names on
// the way to it. A directory is refused with EISDIR; a FIFO or device is opened without
// waiting for a writer. No path is ever made longer than the one given. A regular file is
// locked (file_lock.h) until ReleaseTextFile, so that lock-aware programs do not write it
// while it is converted; one that another holds locked for longer than the wait is refused
// with EWOULDBLOCK.
bool OpenForReading(const std::string& path, TextFile* file, int* hostError);
// The length the file system reports for the open file; the read position does not move.
bool FileLength(const TextFile& file, int64_t* length, int* hostError);
// Reads from the current position until end of file or until maxBytes were read.
bool ReadAll(TextFile& file, std::size_t maxBytes, std::string* bytes, int* hostError);
// Closes the reading side; the directory and the lock stay for the save.
void CloseTextFile(TextFile& file);
// Closes everything the open kept.
void ReleaseTextFile(TextFile& file);

// Whether the directory that would hold path exists ("." for a bare name). Tells a missing
// file from a missing directory when an open fails with ENOENT.
bool ParentDirectoryExists(const std::string& path);

// Replaces the content of the file that OpenForReading opened by replacement.bytes, only
// if the name still refers to that file, unchanged, and without ever leaving it half
// written.
// The new content goes to an unnamed file in the same directory (a named one where the
// file system has no unnamed files) with the old file's owner, permission bits, ACL and
// extended attributes, as far as the file system holds them and the caller may set them
// (one that cannot hold a mode, such as FAT, gets the file without it); it is flushed to
// the disk, given its temporary name (temporary_name.h: the file's name, the mark and a
// hash, within the longest name the file system takes) and at once exchanged with
// whatever stands at the file's name (renameat2's RENAME_EXCHANGE). What came out must be
// the file that was opened, with its size and modification time as the open found them:
// if it is not (another file renamed over the name, a link or a directory put there, the
// file written meanwhile), it is put back under the name, the new content goes, and the
// save reports kFileChangedError. Where the file system has no exchange, the name is
// checked just before a plain rename instead, which leaves the few microseconds between
// the two. Where the exchange is missing, and on FAT, exFAT and FUSE file systems (whose
// times may be too coarse to show a write, and no call tells), the file is also read again
// right before its name changes: content other than replacement.loaded is
// kFileChangedError, nothing replaced. Then the old file goes and the directory is
// flushed; a failed flush is reported with its error (the new content is at the name
// then, but may not be on the disk). Any failure before the exchange leaves the old file
// whole and no temporary file behind.
// Every signal that would end the program (ending_signals.h) is held for the length of
// the save and acts when it is over; a fault signal removes the temporary name and then
// ends the program (fault_cleanup.h). A kill, which nothing holds or catches, finds a
// temporary file only between the naming and the exchange, two calls apart (on a file
// system without unnamed files, for the whole save). The save reads no folder: a later
// save of the same file meets such a leftover at its own temporary name and removes it
// when it is the caller's own plain file of one link untouched for 10 minutes; anything
// else there is left alone, named in file.keptTemporaryFiles, and the next name tried.
// A file with no write permission bit, or one the caller may not write, is refused with
// EACCES before anything is written, also for the superuser. A write that stores nothing
// more reports ENOSPC; one beyond the process's file-size limit reports EFBIG. Every
// temporary name in the way is EEXIST. A file with other hard links is replaced under this
// one name only; the others keep the old content.
bool SaveReplacing(TextFile& file, const Replacement& replacement, int* hostError);

}  // namespace pc
