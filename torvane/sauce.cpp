// Reading the SAUCE record at the end of a picture (see sauce.h).
#include "torvane/sauce.h"

namespace torvane {
namespace {

uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

constexpr uint8_t kCharacterData = 1;
// The file types of a character picture whose TInfo1 is its width: plain text, ANSI,
// ANSImation, PCBoard, Avatar and TundraDraw. RIPscrip's is in pixels, HTML and source
// code have none.
constexpr uint8_t kTypesWithWidth[] = {0, 1, 2, 4, 5, 8};

}  // namespace

std::optional<SauceRecord> ReadSauce(std::string_view bytes) {
  if (bytes.size() < kSauceSize) return std::nullopt;
  const std::string_view record = bytes.substr(bytes.size() - kSauceSize);
  if (!record.starts_with(kSauceId)) return std::nullopt;
  SauceRecord sauce;
  sauce.fileSize = LittleEndian(record, kSauceFileSize, 4);
  sauce.start = bytes.size() - kSauceSize;
  if (static_cast<uint8_t>(record[kSauceDataType]) == kCharacterData) {
    const auto fileType = static_cast<uint8_t>(record[kSauceFileType]);
    for (uint8_t type : kTypesWithWidth) {
      if (type == fileType) sauce.width = static_cast<int>(LittleEndian(record, kSauceTInfo1, 2));
    }
    sauce.iceColours = (record[kSauceTFlags] & 1) != 0;
  }
  const std::size_t lines = static_cast<unsigned char>(record[kSauceComments]);
  const std::size_t comments = lines * kCommentLineSize + kCommentId.size();
  if (lines > 0 && comments <= sauce.start &&
      bytes.substr(sauce.start - comments).starts_with(kCommentId)) {
    sauce.start -= comments;
  }
  return sauce;
}

}  // namespace torvane
