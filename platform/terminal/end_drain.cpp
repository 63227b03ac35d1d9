// Draining the terminal's input at the end, and the last screen as text (see end_drain.h).
#include "platform/terminal/end_drain.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "platform/pc/video.h"
#include "platform/text/glyphs.h"

namespace pc::term {
namespace {

// The rest of a paste that the program ended in is read and dropped until its end mark or
// a silence, up to bounds that no real paste reaches (minutes of a slow link). One that
// was cut off for going on too long is most likely a start mark without an end, and what
// follows it the user's keys (Ctrl-C again and again): its rest gets a few seconds.
constexpr int kPasteDrainMs = 120000;
constexpr int kCutPasteDrainMs = 3000;
constexpr std::size_t kPasteDrainBytes = 64u << 20;

// The columns of a row up to its last one that is not blank.
int RowEnd(const uint8_t* screen, int row) {
  int end = kScreenColumns;
  while (end > 0 && ShowsBlank(screen[(row * kScreenColumns + end - 1) * 2])) --end;
  return end;
}

bool RowBlank(const uint8_t* screen, int row) {
  return RowEnd(screen, row) == 0;
}

}  // namespace

void DrainInput(int fd, const Clock& clock, InputDecoder& decoder, KeyboardProtocol& protocol) {
  const uint64_t start = clock.Now();
  const uint64_t answerBy = protocol.AnswerDueBy();
  uint64_t lastBytes = start;
  std::size_t dropped = 0;
  for (;;) {
    const uint64_t now = clock.Now();
    const uint64_t drainBy = start + (decoder.InPaste() ? kPasteDrainMs : kCutPasteDrainMs);
    if (now >= drainBy || dropped >= kPasteDrainBytes) return;
    uint64_t until = now;
    if (protocol.Awaiting()) until = std::max(until, answerBy);
    if (decoder.PasteOpen()) {
      until = std::max(until, std::min<uint64_t>(lastBytes + kPasteSilenceMs, drainBy));
    }
    pollfd input{fd, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(until - now)) <= 0) return;
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    dropped += static_cast<std::size_t>(n);
    lastBytes = clock.Now();
    std::vector<InputEvent> events;
    decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), &events);
    for (const InputEvent& e : events) {
      if (e.kind == InputEvent::Kind::kDeviceAttributes) protocol.OnDeviceAttributes(clock.Now());
    }
  }
}

std::string ScreenAsText(const uint8_t* screen, HostCharset charset, std::string_view lineEnd) {
  if (screen == nullptr) return {};
  int first = 0, last = kScreenRows - 1;
  while (first <= last && RowBlank(screen, first)) ++first;
  while (last >= first && RowBlank(screen, last)) --last;
  std::string text;
  for (int row = first; row <= last; ++row) {
    const int end = RowEnd(screen, row);
    // A raw control byte would act on the terminal: every cell goes out as its glyph.
    for (int column = 0; column < end; ++column) {
      AppendGlyph(text, screen[(row * kScreenColumns + column) * 2], charset);
    }
    text += lineEnd;
  }
  return text;
}

}  // namespace pc::term
