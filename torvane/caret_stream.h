// The conversion of a capture that arrives in pieces, as the filter reads it: the same
// bytes as the whole-file conversion and its tail, in one pass and in memory that does not
// grow with the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

struct CaretStream {
  bool inTail = false;        // the first 1Ah has come: from it on every byte is kept
  bool caretWaiting = false;  // the last piece ended in a caret whose next byte is to come
  uint64_t removed = 0;       // bytes the converted pairs gave up, for a SAUCE FileSize
  // The last bytes of the tail so far, at most kSauceSize: a SAUCE record at the very end
  // is only known to be one when the input ends.
  std::string tailEnd;
};

// Converts the next piece of the input and appends what is settled to out: the text up to
// the first 1Ah with each caret pair as its control byte, then the tail as it stands, but
// for a caret at the end of the piece and the last bytes of the tail, which are held back.
void FeedCarets(CaretStream& stream, std::string_view piece, std::string* out);

// The input has ended: appends what was held back (a last caret as it stands, the end of
// the tail with a SAUCE record's FileSize lowered by the bytes removed).
void EndCarets(CaretStream& stream, std::string* out);

}  // namespace torvane
