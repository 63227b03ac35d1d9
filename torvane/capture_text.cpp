// The conversion of a captured screen file: in a capture the escape byte 1Bh that opens
// every ANSI sequence stands as "^[", so the sequences are inert text until turned back.
#include "torvane/capture_text.h"

#include "torvane/console.h"
#include "torvane/failure_codes.h"

namespace torvane {
namespace {

constexpr char kCaret = '^';                  // 5Eh
constexpr unsigned char kLowestCode = 0x40;   // "@" stands for 00h
constexpr unsigned char kHighestCode = 0x5B;  // "[" stands for 1Bh, the escape byte

bool RefuseLength(bool withBell, std::string_view message) {
  LineBreak();
  if (withBell && !Bell()) return false;
  if (!Text(message)) return false;
  LineBreak();
  LineBreak();
  return false;
}

}  // namespace

bool CheckLength(int64_t fileLength) {
  if (fileLength > kMaxFileBytes) return RefuseLength(true, "The file is too large!");
  if (fileLength < 1) return RefuseLength(false, "That file has 0 bytes!");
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
    file.textBeforeEnd = bytes.substr(0, bytes.find(kEndOfTextByte));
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
    if (byte == kCaret && i + 1 < captureText.size()) {
      unsigned char code = static_cast<unsigned char>(captureText[i + 1]);
      if (code >= kLowestCode && code <= kHighestCode) {
        byte = static_cast<char>(code - kLowestCode);
        ++i;
      }
    }
    captureText[kept++] = byte;
  }
  captureText.resize(kept);
}

int SaveText(CaptureFile& file, const std::string& captureText) {
  pc::CloseTextFile(file.input);
  int hostError = 0;
  if (!pc::SaveReplacing(file.name, captureText, &hostError)) {
    return FailureCodeFor(hostError, file.name);
  }
  return 0;
}

}  // namespace torvane
