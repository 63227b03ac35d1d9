// libFuzzer target for the terminal input decoder and the key records it emits. Two ways
// of feeding it, picked by bit 0 of the first byte:
// - A raw byte stream in chunks of any size, in the charset that bits 1-2 of the first byte
//   pick, with the Esc timeout expiring between chunks where the input says and the
//   real-event mode switched on and off: nothing crashes, never
//   more events have come out than bytes went in (each event uses at least one byte), the
//   timeout always empties the buffer, and after an end-of-paste mark, the timeout and a
//   run of plain letters, each letter is its own key again: nothing is stuck.
// - A stream of whole sequences a terminal sends (plain and control bytes, UTF-8
//   characters, CSI and SS3 sequences with any parameters, Alt with a character, the Linux
//   console's function keys, Alt with a CSI sequence): each alone gives at most one event
//   and is never held back waiting for more; all of them one after the other, cut into
//   chunks anywhere, give exactly the events of each one alone, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/tty/input_decoder.h"

namespace {

using pc::term::InputDecoder;
using pc::term::InputEvent;

void Check(bool holds) {
  if (!holds) std::abort();
}

struct Reader {
  const uint8_t* data;
  std::size_t size;
  bool Empty() const { return size == 0; }
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

void RawStream(Reader in, pc::term::HostCharset charset) {
  InputDecoder decoder;
  decoder.SetCharset(charset);
  std::vector<InputEvent> events;
  std::size_t bytesIn = 0, eventsOut = 0;
  while (!in.Empty()) {
    const uint8_t control = in.Byte();
    if (control & 0x40) decoder.SetRealEvents((control & 0x20) != 0);
    std::string chunk;
    for (int n = control & 0x1F; n > 0 && !in.Empty(); --n) chunk += static_cast<char>(in.Byte());
    events.clear();
    decoder.Feed(chunk, &events);
    bytesIn += chunk.size();
    eventsOut += events.size();
    Check(eventsOut <= bytesIn);
    if (control & 0x80) {
      events.clear();
      decoder.Expire(&events);
      Check(!decoder.Pending());
      eventsOut += events.size();
      Check(eventsOut <= bytesIn);
    }
  }
  events.clear();
  decoder.Feed(pc::term::kPasteEnd, &events);
  decoder.Expire(&events);
  Check(!decoder.Pending() && !decoder.InPaste());

  InputDecoder fresh;
  std::vector<InputEvent> one;
  fresh.Feed("x", &one);
  Check(one.size() == 1);
  events.clear();
  decoder.Feed(std::string(32, 'x'), &events);
  Check(!decoder.Pending());
  Check(events.size() == 32);
  for (const InputEvent& event : events) Check(event == one[0]);
}

// CSI 200 ~ starts a paste: a mode, not a key. The decoder reads the number as any CSI
// number: leading zeros and parts after a ":" do not count.
bool PasteStart(const std::string& parameters, char final) {
  if (final != '~' || parameters.find(';') != std::string::npos) return false;
  const std::string number = parameters.substr(0, parameters.find(':'));
  const std::size_t digits = number.find_first_not_of('0');
  return digits != std::string::npos && number.substr(digits) == "200";
}

// One whole sequence of the kinds a terminal sends, shaped by the input.
std::string Sequence(Reader& in) {
  const uint8_t kind = in.Byte() % 9;
  const auto printable = [&] { return static_cast<char>(0x20 + in.Byte() % 0x5F); };
  const auto finalByte = [&] { return static_cast<char>(0x40 + in.Byte() % 0x3F); };
  const auto parameters = [&] {
    static constexpr char kParameterBytes[] = "0123456789;:";
    std::string p;
    const uint8_t shape = in.Byte();
    if (shape & 0x80) p += "?><="[shape & 3];
    for (int n = (shape >> 2) % 12; n > 0; --n) p += kParameterBytes[in.Byte() % 12];
    return p;
  };
  switch (kind) {
    case 0: {  // a printable byte
      return std::string(1, printable());
    }
    case 1: {  // a control byte other than Esc, or DEL
      const uint8_t b = in.Byte() % 33;
      if (b == 32) return "\x7f";
      return std::string(1, static_cast<char>(b == 0x1B ? 0x1C : b));
    }
    case 2: {  // a UTF-8 character of two, three or four bytes
      uint32_t code = 0x80 + ((in.Byte() | in.Byte() << 8 | in.Byte() << 16) % (0x110000 - 0x80));
      if (code >= 0xD800 && code <= 0xDFFF) code = 0xE9;
      std::string s;
      pc::AppendUtf8(s, code);
      return s;
    }
    case 3:
    case 4: {  // CSI: parameters and a final byte; the paste start mark is a mode, no key
      std::string p = parameters();
      char f = finalByte();
      if (PasteStart(p, f)) f = 'A';
      if (p.empty() && f == '[') f = 'B';  // ESC [ [ is the Linux console's, below
      return "\x1b[" + p + f;
    }
    case 5: {  // SS3 with an optional modifier digit
      std::string s = "\x1bO";
      const uint8_t digit = in.Byte() % 11;
      if (digit < 10) s += static_cast<char>('0' + digit);
      return s + finalByte();
    }
    case 6: {  // Alt with a character: Esc and a byte that starts no sequence
      char c = static_cast<char>(0x20 + in.Byte() % 0x60);  // 20h..7Fh
      if (c == '[' || c == 'O') c = 'o';
      return std::string("\x1b") + c;
    }
    case 7: {  // the Linux console's function keys
      return "\x1b[[" + std::string(1, printable());
    }
    default: {  // Alt with a CSI sequence (rxvt, screen)
      std::string p = parameters();
      char f = finalByte();
      if (PasteStart(p, f)) f = 'A';
      if (f == '[') f = 'C';
      return "\x1b\x1b[" + p + f;
    }
  }
}

void WholeSequences(Reader in) {
  const bool realEvents = (in.Byte() & 1) != 0;
  std::string stream;
  std::vector<InputEvent> expected;
  std::vector<std::size_t> cuts;
  for (int count = 0; !in.Empty() && count < 64; ++count) {
    const std::string sequence = Sequence(in);
    InputDecoder alone;
    alone.SetRealEvents(realEvents);
    std::vector<InputEvent> events;
    alone.Feed(sequence, &events);
    Check(!alone.Pending() && !alone.InPaste());
    Check(events.size() <= 1);
    expected.insert(expected.end(), events.begin(), events.end());
    stream += sequence;
    cuts.push_back(in.Byte() % 8);
  }
  InputDecoder decoder;
  decoder.SetRealEvents(realEvents);
  std::vector<InputEvent> events;
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t n = i < cuts.size() && cuts[i] > 0 ? cuts[i] : stream.size() - at;
    decoder.Feed(std::string_view(stream).substr(at, n), &events);
    at += n;
  }
  Check(!decoder.Pending());
  Check(events == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Reader in{data + 1, size - 1};
  if (data[0] & 1) {
    WholeSequences(in);
  } else {
    constexpr pc::term::HostCharset kCharsets[] = {
        pc::term::HostCharset::kUtf8, pc::term::HostCharset::kLatin1,
        pc::term::HostCharset::kAscii, pc::term::HostCharset::kOther};
    RawStream(in, kCharsets[(data[0] >> 1) & 3]);
  }
  return 0;
}
