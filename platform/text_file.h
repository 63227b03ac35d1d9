// A host text file for a program that runs on standard input and output: opened by its
// host path for sequential reading, its length, its bytes, and the save that replaces it
// without ever leaving it half written. Failures come back as false with the host errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

struct TextFile {
  int descriptor = -1;
};

// Opens an existing file for reading from its first byte. A directory is refused with
// EISDIR; a FIFO or device is opened without waiting for a writer.
bool OpenForReading(const std::string& path, TextFile* file, int* hostError);
// The length the file system reports for the open file; the read position does not move.
bool FileLength(const TextFile& file, int64_t* length, int* hostError);
// Reads from the current position until end of file or until maxBytes were read.
bool ReadAll(TextFile& file, std::size_t maxBytes, std::string* bytes, int* hostError);
void CloseTextFile(TextFile& file);

// Whether the directory that would hold path exists ("." for a bare name). Tells a missing
// file from a missing directory when an open fails with ENOENT.
bool ParentDirectoryExists(const std::string& path);

// Replaces the content of the existing file at path by bytes. The new content goes to a
// temporary file in the same directory, is flushed to the disk and then renamed over the
// old name, so any failure leaves the old file whole (and the temporary file removed).
// A file with no write permission bit, or one the caller may not write, is refused with
// EACCES before anything is written, also for the superuser. The new file keeps the old
// one's permission bits (and its owner, where the caller may set it). When path is a
// symbolic link, the file it points to is replaced and the link stays. A write that stores
// nothing more reports ENOSPC; one beyond the process's file-size limit reports EFBIG.
bool SaveReplacing(const std::string& path, std::string_view bytes, int* hostError);

}  // namespace pc
