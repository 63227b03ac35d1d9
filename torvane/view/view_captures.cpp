// Reading each capture, its SAUCE record and its text, onto a canvas, and writing the
// canvas's rows out (see view_captures.h).
#include "torvane/view/view_captures.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/break/break_flag.h"
#include "platform/files/byte_stream.h"
#include "platform/files/dos_file.h"
#include "platform/files/file_size_signal.h"
#include "platform/line_console/stdio_console.h"
#include "torvane/capture_text.h"
#include "torvane/console.h"
#include "torvane/failure_codes.h"
#include "torvane/file_name.h"
#include "torvane/filter.h"
#include "torvane/sauce.h"
#include "torvane/view/ansi_canvas.h"
#include "torvane/view/view_output.h"

namespace torvane {
namespace {

constexpr int kBreakStatus = 255;
constexpr int kRefusedStatus = 1;
constexpr std::string_view kStandardInput = "-";
// Rows are written in pieces of about this size, so that a long picture does not wait
// whole in memory as text.
constexpr std::size_t kPieceBytes = 64 * 1024;

struct Capture {
  std::string bytes;
  int failureCode = 0;       // of the read; 0 when it was read whole
  bool failureTold = false;  // the failed read was said on standard error already
  bool tooLarge = false;
};

// Up to kMaxViewBytes + 1 bytes, so that a longer capture is told from one of that size.
Capture ReadStandardInputCapture() {
  Capture capture;
  std::string piece(kPieceBytes, '\0');
  for (;;) {
    std::size_t got = 0;
    int hostError = 0;
    if (!pc::ReadStandardInput(piece.data(), piece.size(), &got, &hostError)) {
      // Standard input closed, a folder or open for writing is said to be so, as the
      // filter says it, never taken for a failure of a file.
      capture.failureCode = StreamFailure(STDIN_FILENO, hostError);
      capture.failureTold = true;
      return capture;
    }
    if (got == 0) return capture;
    capture.bytes.append(piece.data(), got);
    if (capture.bytes.size() > kMaxViewBytes) {
      capture.tooLarge = true;
      return capture;
    }
  }
}

Capture ReadFileCapture(const std::string& name) {
  Capture capture;
  // A FIFO waits for its writer and then for its bytes; Ctrl-C ends either wait, which
  // the break signal's own handler would only restart.
  const pc::InterruptAsBreak interruptIsBreak;
  pc::DosFile file;
  int hostError = 0;
  if (!pc::OpenHostStreamForReading(name, &file, &hostError, kMaxViewBytes + 1)) {
    capture.failureCode = FailureCodeFor(hostError, name);
    return capture;
  }
  capture.bytes.resize(kMaxViewBytes + 1);
  std::size_t got = 0;
  if (!pc::ReadBlock(file, capture.bytes.data(), capture.bytes.size(), &got, &hostError)) {
    capture.failureCode = FailureCodeFor(hostError, name);
  }
  pc::Close(file);
  capture.bytes.resize(got);
  capture.tooLarge = got > kMaxViewBytes;
  return capture;
}

// A capture whose escape bytes still stand as caret pairs: no escape byte, and a "^[".
bool StillHoldsCarets(std::string_view text) {
  return text.find('\x1b') == std::string_view::npos && text.find("^[") != std::string_view::npos;
}

// The name as a command line typed into the shell hands it to torvane: behind "./" where
// it would be taken for an option or for a DOS drive ("c:art.ans" is C: to the converter,
// but a Linux path to --view), and quoted where the shell would take a character of it for
// its own.
std::string AsArgument(const std::string& shown) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-+,:=@%/";
  const bool driveLike = shown.size() >= 2 && shown[1] == ':' &&
                         std::isalpha(static_cast<unsigned char>(shown[0])) != 0;
  const std::string name = shown.starts_with('-') || driveLike ? "./" + shown : shown;
  return name.find_first_not_of(kPlain) == std::string::npos ? name : QuotedForShell(name);
}

// Writes the canvas's shown rows; 0, or the failure code of the write.
int WriteRows(const AnsiCanvas& canvas, const ViewStyle& style) {
  const int rows = ShownRows(canvas, style);
  std::string out;
  for (int row = 0; row < rows; ++row) {
    AppendRow(out, canvas, row, style);
    if (out.size() < kPieceBytes && row + 1 < rows) continue;
    if (pc::BreakRequested()) return kBreakStatus;
    if (const int failure = WriteToStandardOutput(out); failure != 0) return failure;
    out.clear();
  }
  return 0;
}

// Shows one capture; its status as ViewCaptures counts it. *outputFailed tells a failed
// write, after which no other capture is shown.
int ViewCapture(const std::string& name, ViewStyle style, bool* outputFailed) {
  const bool standardInput = name == kStandardInput;
  const std::string shown = standardInput ? "standard input" : ShownFileName(name);
  const Capture capture = standardInput ? ReadStandardInputCapture() : ReadFileCapture(name);
  if (pc::BreakRequested()) return kBreakStatus;
  if (capture.failureCode != 0) {
    if (capture.failureTold) return capture.failureCode;
    ErrorLine(shown + ": " + FailureReason(capture.failureCode));
    return capture.failureCode;
  }
  if (capture.tooLarge) {
    ErrorLine(shown + ": too large to view (more than 16 MiB)");
    return kRefusedStatus;
  }

  // Nothing from the first 1Ah on is shown, nor a SAUCE record that has none before it.
  const std::string_view bytes = capture.bytes;
  const std::optional<SauceRecord> sauce = ReadSauce(bytes);
  std::size_t end = std::min(bytes.find(kEndOfTextByte), bytes.size());
  if (sauce) end = std::min(end, sauce->start);
  const std::string_view text = bytes.substr(0, end);
  if (StillHoldsCarets(text)) {
    ErrorLine(shown + ": the escape bytes are still caret pairs (^[), shown as they stand; " +
              (standardInput ? std::string("torvane FILE") : "torvane " + AsArgument(shown)) +
              " converts the file");
  }

  AnsiCanvas canvas(sauce && sauce->width > 0 ? sauce->width : kDosColumns);
  if (sauce && sauce->iceColours) style.bitSeven = pc::term::BitSeven::kBrightBackground;
  FeedAnsi(canvas, text);
  if (const int failure = WriteRows(canvas, style); failure != 0) {
    *outputFailed = failure != kBreakStatus;
    return failure;
  }
  if (canvas.cut) {
    ErrorLine(shown + ": cut to fit: at most " +
              std::to_string(kMaxCanvasCells / static_cast<std::size_t>(canvas.width)) +
              " rows of " + std::to_string(canvas.width) + " columns, 16 Mi cells in all");
    return kRefusedStatus;
  }
  return 0;
}

}  // namespace

int ViewCaptures(const std::vector<std::string>& names) {
  pc::InstallBreakSignal();
  pc::EndOnBrokenPipe();
  // Output beyond a file-size limit is a full disk, reported as one, not the signal's end.
  pc::IgnoreFileSizeSignal fileSizeLimit;
  const ViewStyle style = ViewStyleFromEnvironment();
  int firstFailure = 0;
  for (const std::string& name : names) {
    bool outputFailed = false;
    const int status = ViewCapture(name, style, &outputFailed);
    if (status == kBreakStatus || pc::BreakRequested()) return kBreakStatus;
    if (firstFailure == 0) firstFailure = status;
    if (outputFailed) break;
  }
  return firstFailure;
}

}  // namespace torvane
