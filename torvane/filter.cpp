// The filter: one read buffer and one output buffer for the whole run, however long the
// input, so its memory is the same for a screen and for gigabytes.
#include "torvane/filter.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/files/byte_stream.h"
#include "platform/files/file_size_signal.h"
#include "platform/line_console/stdio_console.h"
#include "torvane/capture_text.h"
#include "torvane/caret_stream.h"
#include "torvane/console.h"
#include "torvane/failure_codes.h"

namespace torvane {
namespace {

// As much as a pipe holds by default: one read takes what a writer has put there.
constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr int kBreakStatus = 255;

// How a message names a stream that is itself at fault, for standard input and output.
struct StreamFaultWords {
  pc::StreamFault fault;
  const char* input;
  const char* output;
};

constexpr StreamFaultWords kStreamFaultWords[] = {
    {pc::StreamFault::kClosed, "standard input is closed", "standard output is closed"},
    {pc::StreamFault::kFolder, "standard input is a folder", "standard output is a folder"},
    {pc::StreamFault::kOtherWayOnly, "standard input is open for writing only",
     "standard output is open for reading only"},
};

}  // namespace

// What a filter reads and writes has no name; a host error is told by the stream's, and a
// stream that is closed, a folder or open the other way only is said to be so.
int StreamFailure(int descriptor, int hostError) {
  const int failureCode = FailureCodeFor(hostError, "-");
  const bool input = descriptor == STDIN_FILENO;
  std::string what =
      std::string(input ? "standard input" : "standard output") + ": " + FailureText(failureCode);
  const pc::StreamFault fault = pc::StandardStreamFault(descriptor, hostError);
  for (const StreamFaultWords& words : kStreamFaultWords) {
    if (words.fault == fault) what = input ? words.input : words.output;
  }
  ErrorLine(what + " (error " + std::to_string(failureCode) + ")");
  return failureCode;
}

int WriteToStandardOutput(std::string_view text) {
  int hostError = 0;
  if (pc::WriteStandardOutput(text, &hostError)) return 0;
  return StreamFailure(STDOUT_FILENO, hostError);
}

int RunFilter() {
  pc::InstallBreakSignal();
  pc::EndOnBrokenPipe();
  // Output beyond a file-size limit is a full disk, reported as one, not the signal's end.
  pc::IgnoreFileSizeSignal fileSizeLimit;
  CaretStream stream;
  std::string piece(kPieceBytes, '\0');
  std::string out;
  out.reserve(kPieceBytes + kSauceSize);
  int hostError = 0;
  for (;;) {
    std::size_t got = 0;
    if (!pc::ReadStandardInput(piece.data(), piece.size(), &got, &hostError)) {
      if (pc::BreakRequested()) return kBreakStatus;
      return StreamFailure(STDIN_FILENO, hostError);
    }
    out.clear();
    if (got == 0) {
      EndCarets(stream, &out);
    } else {
      FeedCarets(stream, std::string_view(piece.data(), got), &out);
    }
    if (!pc::WriteStandardOutput(out, &hostError)) {
      if (pc::BreakRequested()) return kBreakStatus;
      return StreamFailure(STDOUT_FILENO, hostError);
    }
    if (pc::BreakRequested()) return kBreakStatus;
    if (got == 0) return 0;
  }
}

}  // namespace torvane
