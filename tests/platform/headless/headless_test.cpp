// The headless frontend as tests use it: events delivered one per poll point in order,
// checks at their place in the script, the tone and cursor-shape records, screen dumps.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/timer.h"
#include "platform/pc/video.h"
#include "support/bios_read_key.h"

namespace pc {
namespace {

// Scripts key events and checks on a HeadlessSession, runs a small program inside it, and then
// looks at what the session recorded. The script moves on as the program polls or reads the
// keyboard, so the number of polls decides which events and checks have happened. The programs are
// lambdas without captures, turned into function pointers by the plus sign, and therefore share
// results with their test through statics or globals.
InterruptHandler previous = nullptr;
uint8_t lastCode = 0;
void RecordingHook() {
  // Takes the code from the port before passing the interrupt on. The saved handler must still
  // run, since the shift flags that the test reads are kept up to date behind it.
  lastCode = InPort(kKeyboardDataPort);
  previous();
}

TEST(Headless, AShiftFlagPollingLoopSeesOneEventPerPoll) {
  static std::vector<std::pair<uint8_t, uint8_t>> polls;  // (code seen, Ctrl held)
  static int checksRanAfterPoll = -1;
  // The vector is static and would keep its entries if the test were repeated in one process.
  polls.clear();
  HeadlessSession session;
  session.Press({kScanUp, false, kModCtrl}).Then([] {
    checksRanAfterPoll = static_cast<int>(polls.size());
  });
  session.Run(+[] {
    // Must be saved before the hook goes in; taken afterwards, previous would be RecordingHook
    // itself and call itself without end.
    previous = GetIntVec(kKeyboardInterrupt);
    SetIntVec(kKeyboardInterrupt, RecordingHook);
    for (int i = 0; i < 6; ++i) {
      // Cleared before each poll, so a 0 in the list means that the poll delivered no event.
      lastCode = 0;
      uint8_t flags = BiosReadShiftFlags();
      polls.push_back({lastCode, static_cast<uint8_t>(flags & kCtrlHeld)});
    }
    return 0;
  });
  // The first poll finds the queue empty, takes the script's keys in and delivers the first.
  const std::vector<std::pair<uint8_t, uint8_t>> expected = {
      {0x1D, kCtrlHeld}, {0x48, kCtrlHeld}, {0xC8, kCtrlHeld}, {0x9D, 0}, {0x00, 0}, {0x00, 0}};
  // One Ctrl+Up makes four events: Ctrl down 1Dh, Up down 48h, then the releases with 80h added,
  // C8h and 9Dh. The Ctrl flag is already gone in the poll that delivers 9Dh.
  EXPECT_EQ(polls, expected);
  // The check runs inside the fifth poll, before that poll is recorded, so it counts 4.
  EXPECT_EQ(checksRanAfterPoll, 4) << "the check waits for the last release";
}

TEST(Headless, ChecksSeeTheScreenAtTheirPlaceInTheScript) {
  HeadlessSession session;
  std::vector<std::string> seen;
  session.Then([&] { seen.push_back(session.Row(1).substr(0, 3)); })
      .Type("a")
      .Then([&] { seen.push_back(session.Row(1).substr(0, 3)); })
      .Type("b")
      .Then([&] { seen.push_back(session.Row(1).substr(0, 3)); });
  int code = session.Run(+[] {
    for (int i = 0; i < 2; ++i) Write(ReadKey());
    return 5;
  });
  EXPECT_EQ(code, 5) << "a program that returns does not wait for the last check";
  // The first check runs before "a" is typed, the second once it is on the screen. After "b" the
  // program returns without asking for another key, so the third adds nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"   ", "a  "}));
}

TEST(Headless, RecordsTonesInVirtualTimeAndEveryCursorShapeCall) {
  HeadlessSession session;
  session.Run(+[] {
    Sound(200);
    Delay(50);
    Sound(440);  // no silence between the two
    Delay(50);
    NoSound();
    Delay(10);
    Sound(1000);  // still sounding at the end: closed by the end
    Delay(5);
    SetCursorShape(0xFF, 0x00);
    SetCursorShape(0x06, 0x07);
    SetCursorShape(0x06, 0x07);
    return 0;
  });
  // A new Sound ends the tone before it, and the 10 ms of silence get no entry. Virtual time lets
  // the lengths be compared exactly.
  ASSERT_EQ(session.Tones().size(), 3u);
  EXPECT_EQ(session.Tones()[0].hz, 200);
  EXPECT_EQ(session.Tones()[0].milliseconds, 50);
  EXPECT_EQ(session.Tones()[1].hz, 440);
  EXPECT_EQ(session.Tones()[1].milliseconds, 50);
  EXPECT_EQ(session.Tones()[2].hz, 1000);
  EXPECT_EQ(session.Tones()[2].milliseconds, 5);
  // The repeated 06h/07h call is an entry too; equal shapes are not merged.
  ASSERT_EQ(session.CursorShapes().size(), 3u);
  EXPECT_EQ(session.CursorShapes()[0].startLine, 0xFF);
  EXPECT_EQ(session.CursorShapes()[2].endLine, 0x07);
}

TEST(Headless, ScreenDumpsRenderCp437AndAttributes) {
  HeadlessSession session;
  session.SetStartupVideoMode(kMonoTextMode);
  session.Run(+[] {
    uint8_t* screen = DisplayedScreen();
    const uint8_t cells[] = {0xDA, 0xC4, 0xBF, 0x01, 0xFE, 'A'};
    for (std::size_t i = 0; i < sizeof cells; ++i) {
      // A cell is two bytes, the character and then its attribute.
      screen[i * 2] = cells[i];
      screen[i * 2 + 1] = static_cast<uint8_t>(0x70 + i);
    }
    screen[kScreenBytes - 1] = 0x8F;
    return 0;
  });
  // Row returns UTF-8, so the length is taken in bytes: five characters of three bytes and one "A"
  // make 16.
  EXPECT_EQ(session.Row(1).substr(0, std::string("┌─┐☺■A").size()), "┌─┐☺■A");
  std::string screen = session.Screen();
  EXPECT_EQ(screen.substr(0, session.Row(1).size() + 1), session.Row(1) + "\n");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  std::string attributes = session.Attributes();
  EXPECT_EQ(attributes.substr(0, 18), "70 71 72 73 74 75 ");
  // Two hex digits and a separator for each cell; the last separator of a row is its newline.
  EXPECT_EQ(attributes.size(), 25u * (80 * 3));
  EXPECT_EQ(attributes.substr(attributes.size() - 3), "8F\n");
  // Column first, then row, both from 1, so 80, 25 is the cell whose attribute is the last byte of
  // the screen.
  EXPECT_EQ(session.AttrAt(80, 25), 0x8F);
  EXPECT_EQ(session.CharAt(6, 1), 'A');
}

TEST(Headless, CharactersWithoutAKeyArriveWithScanCodeZero) {
  static Keystroke key{};
  HeadlessSession session;
  session.Type("\xE0");  // α
  session.Run(+[] {
    key = BiosReadKey();
    return 0;
  });
  EXPECT_EQ(key.character, 0xE0) << "a typed E0h is no grey-key marker";
  // The zero scan code sets this character apart from a grey key, whose E0h comes with the scan
  // code of the key.
  EXPECT_EQ(key.scan, 0x00);
}

}  // namespace
}  // namespace pc
