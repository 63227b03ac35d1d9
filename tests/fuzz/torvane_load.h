// The converter's load as its failure handler drives it, for the fuzz targets that check
// the file mode: the bytes written to a file, opened, and loaded again one byte shorter
// after each "input past end", until the load succeeds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/text_file.h"
#include "torvane/capture_text.h"
#include "torvane/failure_codes.h"

namespace fuzz_support {

// Writes bytes to the file called name in the working folder and loads it into file;
// *fileLength is the file's length at the open, then the count of the load that succeeded.
// Aborts when a step fails.
inline std::string LoadAsTheConverter(const char* name, std::string_view bytes,
                                      torvane::CaptureFile* file, int64_t* openedLength,
                                      int64_t* fileLength) {
  std::FILE* out = std::fopen(name, "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    std::abort();
  }
  std::fclose(out);
  file->name = name;
  int hostError = 0;
  if (!pc::OpenForReading(name, &file->input, &hostError) ||
      !pc::FileLength(file->input, fileLength, &hostError)) {
    std::abort();
  }
  *openedLength = *fileLength;
  std::string captureText;
  int code = torvane::LoadText(*file, *fileLength, &captureText);
  while (code == torvane::kInputPastEnd && *fileLength > 0) {
    --*fileLength;
    code = torvane::LoadText(*file, *fileLength, &captureText);
  }
  if (code != 0) std::abort();
  return captureText;
}

}  // namespace fuzz_support
