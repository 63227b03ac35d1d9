// The conversion of a captured screen file: in a capture the escape byte 1Bh that opens
// every ANSI sequence stands as "^[", so the sequences are inert text until turned back.
#include "torvane/capture_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "torvane/console.h"
#include "torvane/failure_codes.h"

namespace torvane {
namespace {

bool RefuseLength(bool withBell, std::string_view message) {
  LineBreak();
  if (withBell && !Bell()) return false;
  if (!Text(message)) return false;
  LineBreak();
  LineBreak();
  return false;
}

}  // namespace

LengthRefusal RefusalOf(int64_t fileLength) {
  if (fileLength > kMaxFileBytes) return LengthRefusal::kTooLarge;
  if (fileLength < 1) return LengthRefusal::kEmpty;
  return LengthRefusal::kNone;
}

bool CheckLength(int64_t fileLength) {
  switch (RefusalOf(fileLength)) {
    case LengthRefusal::kTooLarge:
      return RefuseLength(true, "The file is too large!");
    case LengthRefusal::kEmpty:
      return RefuseLength(false, "That file has 0 bytes!");
    case LengthRefusal::kNone:
      break;
  }
  return true;
}

int LoadText(CaptureFile& file, int64_t fileLength, std::string* captureText) {
  if (!file.textBeforeEnd) {
    std::string bytes;
    int hostError = 0;
    std::size_t count = fileLength > 0 ? static_cast<std::size_t>(fileLength) : 0;
    if (!pc::ReadAll(file.input, count, &bytes, &hostError)) {
      return FailureCodeFor(hostError, file.name);
    }
    std::size_t end = std::min(bytes.find(kEndOfTextByte), bytes.size());
    file.tail = bytes.substr(end);
    bytes.resize(end);
    file.textBeforeEnd = std::move(bytes);
  }
  const std::string& text = *file.textBeforeEnd;
  if (static_cast<int64_t>(text.size()) < fileLength) return kInputPastEnd;
  *captureText = text.substr(0, static_cast<std::size_t>(fileLength));
  return 0;
}

void ConvertCarets(std::string& captureText) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < captureText.size(); ++i) {
    char byte = captureText[i];
    if (byte == kCaret && i + 1 < captureText.size() && IsCodeByte(captureText[i + 1])) {
      byte = static_cast<char>(static_cast<unsigned char>(captureText[++i]) - kLowestCode);
    }
    captureText[kept++] = byte;
  }
  captureText.resize(kept);
}

std::string AdjustedTail(std::string tail, std::size_t removed) {
  const std::optional<SauceRecord> sauce = ReadSauce(tail);
  if (!sauce) return tail;
  const std::size_t record = tail.size() - kSauceSize;
  uint32_t fileSize = sauce->fileSize;
  if (fileSize < removed) return tail;
  fileSize -= static_cast<uint32_t>(removed);
  for (std::size_t i = 0; i < 4; ++i) {
    tail[record + kSauceFileSize + i] = static_cast<char>((fileSize >> (8 * i)) & 0xFF);
  }
  return tail;
}

int SaveText(CaptureFile& file, const std::string& captureText) {
  pc::CloseTextFile(file.input);
  const std::size_t loaded = file.textBeforeEnd ? file.textBeforeEnd->size() : 0;
  const std::size_t removed = loaded > captureText.size() ? loaded - captureText.size() : 0;
  const std::string loadedBytes = file.textBeforeEnd.value_or("") + file.tail;
  const std::string bytes = captureText + AdjustedTail(file.tail, removed);
  int hostError = 0;
  if (!pc::SaveReplacing(file.input, {bytes, loadedBytes, kTemporaryMark}, &hostError)) {
    return FailureCodeFor(hostError, file.name);
  }
  return 0;
}

}  // namespace torvane
