// libFuzzer target for the filter's streaming conversion on arbitrary bytes cut into
// arbitrary pieces, against the file mode's result for the same bytes in a file: its load
// (the text before the first 1Ah, by the failure handler's repeated loads), its conversion,
// and the tail the save puts behind the text (a SAUCE record's FileSize lowered by the
// bytes removed). The first input byte chooses how the rest is cut; pieces of no bytes
// are among the cuts. Whatever the cut, the stream holds back at most a caret and the
// record's 128 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_work_dir.h"
#include "fuzz/torvane_load.h"
#include "torvane/capture_text.h"
#include "torvane/caret_stream.h"

namespace {

const char* const kCapture = "CAPTURE.ANS";

void Check(bool holds) {
  if (!holds) std::abort();
}

// The bytes the file mode writes for a file holding capture: the converted text, then the
// tail as the save puts it behind.
std::string FileModeResult(std::string_view capture) {
  torvane::CaptureFile file;
  int64_t openedLength = 0, fileLength = 0;
  std::string captureText =
      fuzz_support::LoadAsTheConverter(kCapture, capture, &file, &openedLength, &fileLength);
  const std::size_t loaded = captureText.size();
  torvane::ConvertCarets(captureText);
  return captureText + torvane::AdjustedTail(file.tail, loaded - captureText.size());
}

// The stream's output for capture fed in pieces of the lengths that step gives.
std::string Streamed(std::string_view capture, std::size_t step) {
  torvane::CaretStream stream;
  std::string out;
  for (std::size_t i = 1; !capture.empty(); ++i) {
    const std::size_t length = step == 0 ? capture.size() : (step * i) % 41;
    const std::string_view piece = capture.substr(0, length);
    const std::size_t before = out.size();
    torvane::FeedCarets(stream, piece, &out);
    // What a piece settles is never more than the piece and what was held back before it.
    Check(out.size() - before <= piece.size() + 1 + torvane::kSauceSize);
    Check(stream.tailEnd.size() <= torvane::kSauceSize);
    capture.remove_prefix(piece.size());
  }
  torvane::EndCarets(stream, &out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterFreshWorkDir("qv-torvane-filter-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view capture(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t step = data[0] % 37;
  const std::string streamed = Streamed(capture, step);
  // An empty input gives an empty output; the file mode refuses an empty file.
  if (capture.empty()) {
    Check(streamed.empty());
    return 0;
  }
  Check(streamed == FileModeResult(capture));
  Check(Streamed(capture, 0) == streamed);  // the whole input as one piece
  return 0;
}
