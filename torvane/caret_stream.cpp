// The streaming conversion: memchr finds the carets of the text, so the bytes between
// them are copied in blocks; only a caret at the end of a piece and the last 128 bytes of
// the tail wait for the next piece.
#include "torvane/caret_stream.h"

#include <cstring>
#include <utility>

#include "torvane/capture_text.h"

namespace torvane {
namespace {

// Appends the pair byte's control byte when byte completes a pair, else the caret.
// True when byte was taken.
bool TakePairByte(CaretStream& stream, char byte, std::string* out) {
  if (!IsCodeByte(byte)) {
    *out += kCaret;
    return false;
  }
  *out += static_cast<char>(static_cast<unsigned char>(byte) - kLowestCode);
  ++stream.removed;
  return true;
}

// The text of a piece, up to its first 1Ah or its end.
void ConvertText(CaretStream& stream, std::string_view text, bool endsAtEndOfText,
                 std::string* out) {
  std::size_t at = 0;
  if (stream.caretWaiting && !text.empty()) {
    stream.caretWaiting = false;
    if (TakePairByte(stream, text.front(), out)) at = 1;
  }
  while (at < text.size()) {
    const void* found = std::memchr(text.data() + at, kCaret, text.size() - at);
    std::size_t caret = found == nullptr
                            ? text.size()
                            : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    out->append(text.data() + at, caret - at);
    if (caret == text.size()) break;
    if (caret + 1 == text.size()) {
      stream.caretWaiting = true;  // its pair byte, if any, is in the next piece
      break;
    }
    at = TakePairByte(stream, text[caret + 1], out) ? caret + 2 : caret + 1;
  }
  // A caret before the 1Ah is no pair: it stays as it is.
  if (endsAtEndOfText && stream.caretWaiting) {
    stream.caretWaiting = false;
    *out += kCaret;
  }
}

// Passes tail bytes on, holding back the last kSauceSize of them.
void HoldTail(CaretStream& stream, std::string_view bytes, std::string* out) {
  if (bytes.size() >= kSauceSize) {
    *out += stream.tailEnd;
    out->append(bytes.data(), bytes.size() - kSauceSize);
    stream.tailEnd.assign(bytes.substr(bytes.size() - kSauceSize));
    return;
  }
  stream.tailEnd += bytes;
  if (stream.tailEnd.size() > kSauceSize) {
    std::size_t settled = stream.tailEnd.size() - kSauceSize;
    out->append(stream.tailEnd, 0, settled);
    stream.tailEnd.erase(0, settled);
  }
}

}  // namespace

void FeedCarets(CaretStream& stream, std::string_view piece, std::string* out) {
  if (!stream.inTail) {
    std::size_t end = piece.find(kEndOfTextByte);
    bool endOfText = end != std::string_view::npos;
    ConvertText(stream, piece.substr(0, endOfText ? end : piece.size()), endOfText, out);
    if (!endOfText) return;
    stream.inTail = true;
    piece.remove_prefix(end);
  }
  HoldTail(stream, piece, out);
}

void EndCarets(CaretStream& stream, std::string* out) {
  if (stream.caretWaiting) *out += kCaret;
  stream.caretWaiting = false;
  *out += AdjustedTail(std::move(stream.tailEnd), static_cast<std::size_t>(stream.removed));
  stream.tailEnd.clear();
}

}  // namespace torvane
