// Host key sequences as key records, stated as the PC's scan codes they send: xterm, Linux
// console and rxvt forms with modifiers, Alt as an Esc prefix, the lone Esc, sequences split
// across reads, control bytes, UTF-8 (in its shortest forms only), kitty press/release
// reports, and bracketed paste with its bounds.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/pc/keyboard.h"
#include "platform/tty/input_decoder.h"
#include "support/bios_read_key.h"
#include "support/decoded_codes.h"

namespace pc::term {
namespace {

// The scan codes of everything decoded, in order; characters without a key as 100h + code.
std::vector<int> Decode(InputDecoder& decoder, std::string_view bytes, bool expire = true) {
  std::vector<InputEvent> events;
  decoder.Feed(bytes, &events);
  if (expire) decoder.Expire(&events);
  return PcCodes(events);
}

struct Case {
  const char* name;
  std::string_view bytes;
  std::vector<int> codes;
};

TEST(TerminalInput, LegacySequencesBecomeWholeKeys) {
  const Case cases[] = {
      {"xterm Ctrl+Up", "\x1b[1;5A", {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}},
      {"rxvt Ctrl+Up", "\x1bOa", {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}},
      {"rxvt Shift+Down", "\x1b[b", {0x2A, 0xE0, 0x50, 0xE0, 0xD0, 0xAA}},
      {"SS3 Right", "\x1bOC", {0xE0, 0x4D, 0xE0, 0xCD}},
      {"Home", "\x1b[1~", {0xE0, 0x47, 0xE0, 0xC7}},
      {"rxvt Ctrl+Ins", "\x1b[2^", {0x1D, 0xE0, 0x52, 0xE0, 0xD2, 0x9D}},
      {"Ctrl+Del", "\x1b[3;5~", {0x1D, 0xE0, 0x53, 0xE0, 0xD3, 0x9D}},
      {"PgDn", "\x1b[6~", {0xE0, 0x51, 0xE0, 0xD1}},
      {"F1 SS3", "\x1bOP", {0x3B, 0xBB}},
      {"Shift+F1", "\x1b[1;2P", {0x2A, 0x3B, 0xBB, 0xAA}},
      {"Linux console F1", "\x1b[[A", {0x3B, 0xBB}},
      {"Linux console F5", "\x1b[[E", {0x3F, 0xBF}},
      {"Ctrl+F5", "\x1b[15;5~", {0x1D, 0x3F, 0xBF, 0x9D}},
      {"Alt+F5", "\x1b[15;3~", {0x38, 0x3F, 0xBF, 0xB8}},
      {"F12", "\x1b[24~", {0x58, 0xD8}},
      {"Shift+F12", "\x1b[24;2~", {0x2A, 0x58, 0xD8, 0xAA}},
      {"rxvt Shift+F3", "\x1b[25~", {0x2A, 0x3D, 0xBD, 0xAA}},
      {"Shift+Tab", "\x1b[Z", {0x2A, 0x0F, 0x8F, 0xAA}},
      {"Alt+x", "\x1bx", {0x38, 0x2D, 0xAD, 0xB8}},
      {"Alt+X", "\x1bX", {0x38, 0x2A, 0x2D, 0xAD, 0xAA, 0xB8}},
      {"Alt as Esc prefix of a sequence", "\x1b\x1b[A", {0x38, 0xE0, 0x48, 0xE0, 0xC8, 0xB8}},
      {"lone Esc after the timeout", "\x1b", {0x01, 0x81}},
      {"two Escs", "\x1b\x1b", {0x01, 0x81, 0x01, 0x81}},
      {"Ctrl+K", "\x0b", {0x1D, 0x25, 0xA5, 0x9D}},
      {"Tab", "\t", {0x0F, 0x8F}},
      {"Enter as CR", "\r", {0x1C, 0x9C}},
      {"LF is Ctrl+J, not Enter", "\n", {0x1D, 0x24, 0xA4, 0x9D}},
      {"Backspace as DEL", "\x7f", {0x0E, 0x8E}},
      {"Backspace as BS", "\x08", {0x0E, 0x8E}},
      {"capital letter", "Q", {0x2A, 0x10, 0x90, 0xAA}},
      {"UTF-8 e acute is CP437 82h", "\xc3\xa9", {0x182}},
      {"a glyph without a CP437 code", "\xe2\x82\xac", {}},
      {"modifyOtherKeys Ctrl+Shift+A", "\x1b[27;6;65~", {0x1D, 0x2A, 0x1E, 0x9E, 0xAA, 0x9D}},
      {"unknown sequence is dropped, the next key kept", "\x1b[99xq", {0x10, 0x90}},
      // st with keypad-transmit off sends its editing keys as editing commands.
      {"st Delete", "\x1b[P", {0xE0, 0x53, 0xE0, 0xD3}},
      {"st Insert", "\x1b[4h", {0xE0, 0x52, 0xE0, 0xD2}},
      {"st Ctrl+End", "\x1b[J", {0x1D, 0xE0, 0x4F, 0xE0, 0xCF, 0x9D}},
      {"st Shift+Home", "\x1b[2J", {0x2A, 0xE0, 0x47, 0xE0, 0xC7, 0xAA}},
      {"st Ctrl+Delete", "\x1b[M", {0x1D, 0xE0, 0x53, 0xE0, 0xD3, 0x9D}},
      {"xterm Ctrl+F1 is still F1", "\x1b[1;5P", {0x1D, 0x3B, 0xBB, 0x9D}},
      // The keypad in application mode.
      {"keypad +", "\x1bOk", {0x4E, 0xCE}},
      {"keypad * with Ctrl", "\x1bO5j", {0x1D, 0x37, 0xB7, 0x9D}},
      {"keypad /", "\x1bOo", {0xE0, 0x35, 0xE0, 0xB5}},
      {"keypad 7 is the keypad's key", "\x1bOw", {0x47, 0xC7}},
      {"keypad 7 with Ctrl", "\x1bO5w", {0x1D, 0x47, 0xC7, 0x9D}},
      {"keypad point", "\x1bOn", {0x53, 0xD3}},
      {"keypad = types its character", "\x1bOX", {0x0D, 0x8D}},
      {"keypad Enter", "\x1bOM", {0xE0, 0x1C, 0xE0, 0x9C}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.bytes), c.codes) << c.name;
  }
}

TEST(TerminalInput, EscWaitsForTheRestOfASequence) {
  InputDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\x1b", false), std::vector<int>{});
  EXPECT_TRUE(decoder.Pending());
  // The rest arrives split across reads before the timeout.
  EXPECT_EQ(Decode(decoder, "[1;", false), std::vector<int>{});
  EXPECT_EQ(Decode(decoder, "5B", false), (std::vector<int>{0x1D, 0xE0, 0x50, 0xE0, 0xD0, 0x9D}));
  EXPECT_FALSE(decoder.Pending());
  // A UTF-8 character split across reads.
  EXPECT_EQ(Decode(decoder, "\xc3", false), std::vector<int>{});
  EXPECT_EQ(Decode(decoder, "\xa9", false), std::vector<int>{0x182});
  // A lead byte whose next byte cannot continue it waits for nothing: the key after it
  // (Ctrl+A) comes at once, and the timeout takes a cut-off character alone.
  EXPECT_EQ(Decode(decoder, "\xf0\x9f\x01", false), (std::vector<int>{0x1D, 0x1E, 0x9E, 0x9D}));
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Decode(decoder, "\xe2\x94"), std::vector<int>{});
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Decode(decoder, "a", false), (std::vector<int>{0x1E, 0x9E}));
}

// A sequence split across reads: once Esc and "[" or "O" (or a UTF-8 character's first
// byte) came, the rest is waited for much longer than a lone Esc is, and the parts make one
// key (or one answer); a lone Esc, or two, still waits only briefly.
TEST(TerminalInput, ASplitSequenceIsOneKey) {
  struct Split {
    const char* name;
    std::string_view first, rest;
    int timeoutMs;  // what the first part waits for the rest
    std::vector<int> codes;  // of everything, the device attributes answer as -1
  };
  const Split cases[] = {
      {"Esc [ then C is Right", "\x1b[", "C", kSequenceTimeoutMs, {0xE0, 0x4D, 0xE0, 0xCD}},
      {"Esc O then P is F1", "\x1bO", "P", kSequenceTimeoutMs, {0x3B, 0xBB}},
      {"Esc [ 1 ; then 5 A is Ctrl+Up", "\x1b[1;", "5A", kSequenceTimeoutMs,
       {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}},
      {"Alt as Esc before a split sequence", "\x1b\x1b[", "A", kSequenceTimeoutMs,
       {0x38, 0xE0, 0x48, 0xE0, 0xC8, 0xB8}},
      {"a start-up answer split after its 6", "\x1b[?6", "2;22c", kSequenceTimeoutMs, {-1}},
      {"a UTF-8 character split", "\xc3", "\xa9", kSequenceTimeoutMs, {0x182}},
      {"Alt+Shift+O, then Enter before the timeout", "\x1bO", "\r", kSequenceTimeoutMs,
       {0x38, 0x2A, 0x18, 0x98, 0xAA, 0xB8, 0x1C, 0x9C}},
      {"a lone Esc", "\x1b", "", kEscTimeoutMs, {0x01, 0x81}},
      {"two Escs", "\x1b\x1b", "", kEscTimeoutMs, {0x01, 0x81, 0x01, 0x81}},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(c.first, &events);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.PendingTimeoutMs(), c.timeoutMs);
    decoder.Feed(c.rest, &events);
    decoder.Expire(&events);
    EXPECT_EQ(PcCodes(events, true), c.codes);
  }
}

TEST(TerminalInput, KittyReportsAreRealPressesAndReleases) {
  const Case cases[] = {
      {"bare Ctrl press and release", "\x1b[57442;5u\x1b[57442;5:3u", {0x1D, 0x9D}},
      {"Ctrl+K as the protocol reports it",
       "\x1b[57442;5u\x1b[107;5u\x1b[107;5:3u\x1b[57442;1:3u",
       {0x1D, 0x25, 0xA5, 0x9D}},
      {"Ctrl+Up press, repeat, release",
       "\x1b[1;5A\x1b[1;5:2A\x1b[1;5:3A",
       {0xE0, 0x48, 0xE0, 0x48, 0xE0, 0xC8}},
      {"right Ctrl is grey", "\x1b[57448u\x1b[57448;5:3u", {0xE0, 0x1D, 0xE0, 0x9D}},
      {"F5 release", "\x1b[15;1:3~", {0xBF}},
      {"Esc key", "\x1b[27u\x1b[27;1:3u", {0x01, 0x81}},
      {"Shift+a reports the unshifted key", "\x1b[97;2u\x1b[97;2:3u", {0x1E, 0x9E}},
      {"text outside ASCII: the press only", "\x1b[233u\x1b[233;1:3u", {0x182}},
      {"keypad digit with Num Lock types the digit", "\x1b[57400;129u", {0x02}},
      {"Ctrl+Pause is the Break key",
       "\x1b[57442;5u\x1b[57362;5u\x1b[57362;5:3u\x1b[57442;1:3u",
       {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    decoder.SetRealEvents(true);
    EXPECT_EQ(Decode(decoder, c.bytes), c.codes) << c.name;
  }
  // Without event reporting a CSI u key is a whole key and releases are ignored.
  InputDecoder legacy;
  EXPECT_EQ(Decode(legacy, "\x1b[107;5u\x1b[107;5:3u"), (std::vector<int>{0x1D, 0x25, 0xA5, 0x9D}));
}

TEST(TerminalInput, AnswersToQueriesAreReportedNotTyped) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b[?15u\x1b[?2026;2$y\x1b[?62;22c", &events);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::kKittyFlags);
  EXPECT_EQ(events[0].value, 15);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::kModeReport);
  EXPECT_EQ(events[1].value, 2026);
  EXPECT_EQ(events[1].setting, 2);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::kDeviceAttributes);
  // A report with another intermediate, split anywhere, is no key either: its "y" must
  // answer no question.
  const std::string reports = "\x1b[?2026;0$y\x1b[1$y\x1b[?12;1$y";
  for (std::size_t cut = 0; cut <= reports.size(); ++cut) {
    InputDecoder split;
    std::vector<InputEvent> got;
    split.Feed(reports.substr(0, cut), &got);
    split.Feed(reports.substr(cut), &got);
    for (const InputEvent& e : got) EXPECT_NE(e.kind, InputEvent::Kind::kKey) << cut;
  }
}

// The answer to the palette query (OSC 4), while it is due: a report, however it is cut or
// ended (BEL or ESC \\); not due, ESC ] is Alt with "]" as ever.
TEST(TerminalInput, ThePaletteAnswerIsAReportWhileItIsDue) {
  for (const std::string& answer :
       {std::string("\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\"), std::string("\x1b]4;255;rgb:ee/ee/ee\a")}) {
    const std::string bytes = answer + "\x1b[?62;22c";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      InputDecoder decoder;
      decoder.SetPaletteAnswerDue(true);
      std::vector<InputEvent> events;
      decoder.Feed(bytes.substr(0, cut), &events);
      decoder.Feed(bytes.substr(cut), &events);
      ASSERT_EQ(events.size(), 2u) << cut;
      EXPECT_EQ(events[0].kind, InputEvent::Kind::kPaletteReport) << cut;
      EXPECT_EQ(events[0].value, 255) << cut;
      EXPECT_EQ(events[1].kind, InputEvent::Kind::kDeviceAttributes) << cut;
    }
  }
  InputDecoder due;
  due.SetPaletteAnswerDue(true);
  std::vector<InputEvent> typed;
  due.Feed("\x1b]", &typed);
  due.Expire(&typed);
  due.Feed("\x1b]x", &typed);
  ASSERT_EQ(typed.size(), 3u);  // Alt+], then Alt+] and x
  EXPECT_EQ(typed[0].key.character, U']');
  EXPECT_EQ(typed[0].key.mods, kWithAlt);
  InputDecoder notDue;
  std::vector<InputEvent> keys;
  notDue.Feed("\x1b]4;", &keys);
  ASSERT_EQ(keys.size(), 3u);  // Alt+], 4, ;
  EXPECT_EQ(keys[0].key.mods, kWithAlt);
}

// A bracketed paste comes as typed text: lines end in Enter (CR LF once), and nothing in it
// acts as a control key or starts a sequence; only its end mark ends it, even split.
TEST(TerminalInput, APasteIsTypedText) {
  const Case cases[] = {
      {"letters and lines",
       "\x1b[200~a\r\nb\n\x1b[201~",
       {0x1E, 0x9E, 0x1C, 0x9C, 0x30, 0xB0, 0x1C, 0x9C}},
      {"controls and Esc are dropped, keys come back after the end",
       "\x1b[200~\x03\x1b\x1bx\x1b[A\x1b[201~q",
       {0x2D, 0xAD, 0x1A, 0x9A, 0x2A, 0x1E, 0x9E, 0xAA, 0x10, 0x90}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.bytes), c.codes) << c.name;
    EXPECT_FALSE(decoder.InPaste()) << c.name;
  }
  InputDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\x1b[200~a\x1b[20", false), (std::vector<int>{0x1E, 0x9E}));
  EXPECT_TRUE(decoder.InPaste());
  EXPECT_FALSE(decoder.Pending());  // no Esc timeout inside a paste
  EXPECT_EQ(Decode(decoder, "1~\x1b", true), (std::vector<int>{0x01, 0x81}));
  EXPECT_FALSE(decoder.InPaste());
}

// A paste ends at its end mark, at its length bound, or when the frontend cuts it (at a
// silence or its time bound); whichever it was, a break always breaks: the Break key is
// never pasted text, and after a cut Ctrl-C and Esc are keys again while the end mark, if
// it still comes, is no key.
TEST(TerminalInput, APasteEndsAndABreakAlwaysBreaks) {
  const std::vector<int> ctrlC = {0x1D, 0x2E, 0xAE, 0x9D};
  {
    InputDecoder decoder;
    decoder.SetRealEvents(true);
    EXPECT_EQ(Decode(decoder, "\x1b[200~a\x1b[57362;5ub\x1b[201~"),
              (std::vector<int>{0x1E, 0x9E, 0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D, 0x30, 0xB0}));
  }
  {
    SCOPED_TRACE("past its length bound");
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed("\x1b[200~", &events);
    decoder.Feed(std::string(kPasteLongestBytes, 'a'), &events);
    EXPECT_TRUE(decoder.InPaste());
    events.clear();
    EXPECT_EQ(Decode(decoder, "\x03", false), ctrlC);
    EXPECT_FALSE(decoder.InPaste());
    EXPECT_TRUE(decoder.PasteOpen());
    EXPECT_EQ(Decode(decoder, "\x1b[201~q"), (std::vector<int>{0x10, 0x90}));
    EXPECT_FALSE(decoder.PasteOpen());
  }
  {
    SCOPED_TRACE("cut by the frontend");
    InputDecoder decoder;
    EXPECT_EQ(Decode(decoder, "\x1b[200~\x03", false), std::vector<int>{});
    decoder.CutPaste();
    EXPECT_EQ(Decode(decoder, "\x03\x1b"), (std::vector<int>{0x1D, 0x2E, 0xAE, 0x9D, 0x01, 0x81}));
    EXPECT_TRUE(decoder.PasteOpen());
    decoder.EndPaste();  // the silence after it
    EXPECT_FALSE(decoder.PasteOpen());
  }
}

// The records themselves: the terminal's own keys, not the PC's; whole where the terminal
// reports presses only, presses and releases where it reports them.
TEST(TerminalInput, KeysAreRecordsOfTheTerminalsKeys) {
  using Kind = KeyEvent::Kind;
  struct RecordCase {
    const char* name;
    std::string_view bytes;
    bool realEvents;
    std::vector<KeyEvent> keys;
  };
  const RecordCase cases[] = {
      {"Ctrl+Up", "\x1b[1;5A", false, {{Kind::kWhole, Key::kUp, kWithCtrl, 0}}},
      {"Ctrl+K is the letter with Ctrl",
       "\x0b",
       false,
       {{Kind::kWhole, Key::kCharacter, kWithCtrl, 'k'}}},
      {"a capital as typed", "Q", false, {{Kind::kWhole, Key::kCharacter, 0, 'Q'}}},
      {"a letter outside ASCII", "\xc3\xa9", false, {{Kind::kWhole, Key::kCharacter, 0, 0xE9}}},
      {"the keypad's 8 is its key", "\x1bOx", false, {{Kind::kWhole, PadDigit(8), 0, 0}}},
      {"F12", "\x1b[24~", false, {{Kind::kWhole, FunctionKey(12), 0, 0}}},
      {"kitty: Ctrl alone, pressed and released",
       "\x1b[57442;5u\x1b[57442;1:3u",
       true,
       {{Kind::kPress, Key::kLeftCtrl, kWithCtrl, 0}, {Kind::kRelease, Key::kLeftCtrl, 0, 0}}},
      {"kitty: Shift+a reports the key",
       "\x1b[97;2u",
       true,
       {{Kind::kPress, Key::kCharacter, kWithShift, 'a'}}},
  };
  for (const RecordCase& c : cases) {
    InputDecoder decoder;
    decoder.SetRealEvents(c.realEvents);
    std::vector<InputEvent> events;
    decoder.Feed(c.bytes, &events);
    decoder.Expire(&events);
    std::vector<KeyEvent> keys;
    for (const InputEvent& e : events) keys.push_back(e.key);
    EXPECT_EQ(keys, c.keys) << c.name;
  }
}

// UTF-8 is read in its shortest forms only: an overlong form of a control byte is no
// control key (no Ctrl-C, no Esc that would end a dialogue or start a sequence), typed or
// pasted; it is dropped as any broken character, and what follows it is typed as sent.
TEST(TerminalInput, AnOverlongFormIsNoControlKey) {
  const std::vector<int> a = {0x1E, 0x9E};
  const std::string_view forms[] = {"\xe0\x80\x83", "\xe0\x80\x9b", "\xc0\x83", "\xf0\x80\x80\x83",
                                    "\xe0\x81\x8d"};
  for (std::string_view form : forms) {
    SCOPED_TRACE(testing::PrintToString(std::string(form)));
    InputDecoder typed;
    EXPECT_EQ(Decode(typed, std::string(form) + "a"), a);
    InputDecoder pasted;
    EXPECT_EQ(Decode(pasted, "\x1b[200~" + std::string(form) + "a\x1b[201~"), a);
    EXPECT_FALSE(pasted.InPaste());
    // Split across reads, the same.
    InputDecoder split;
    std::vector<InputEvent> events;
    split.Feed("\x1b[200~", &events);
    for (char byte : form) split.Feed(std::string_view(&byte, 1), &events);
    split.Feed("a\x1b[201~", &events);
    EXPECT_EQ(PcCodes(events), a);
  }
}

Keystroke readKey;
int ReadOneKey() {
  readKey = BiosReadKey();
  return 0;
}

// The whole way: host bytes, decoded scan codes through interrupt 9 and the BIOS tables,
// the keystroke an enhanced key read returns.
TEST(TerminalInput, DecodedSequencesTypeTheirBiosKeystrokes) {
  struct KeystrokeCase {
    const char* name;
    std::string_view bytes;
    Keystroke expected;
  };
  const KeystrokeCase cases[] = {
      {"Ctrl+Up", "\x1b[1;5A", {0x00, 0x8D}},
      {"Ctrl+Left rxvt", "\x1bOd", {0x00, 0x73}},
      {"Ctrl+K", "\x0b", {0x0B, 0x25}},
      {"Alt+x", "\x1bx", {0x00, 0x2D}},
      {"Shift+F1", "\x1b[1;2P", {0x00, 0x54}},
      {"Ctrl+F1 rxvt", "\x1b[11^", {0x00, 0x5E}},
      {"F12", "\x1b[24~", {0x00, 0x86}},
      {"Linux console F1", "\x1b[[A", {0x00, 0x3B}},
      {"lone Esc", "\x1b", {0x1B, 0x01}},
      {"e acute", "\xc3\xa9", {0x82, 0x00}},
      {"Ctrl+J", "\n", {0x0A, 0x24}},
      {"Ctrl+keypad + (tmux, screen)", "\x1bO5k", {0x00, 0x90}},
      {"Ctrl+keypad * (tmux, screen)", "\x1bO5j", {0x00, 0x96}},
      {"keypad +", "\x1bOk", {0x2B, 0x4E}},
      {"keypad - with Ctrl", "\x1bO5m", {0x00, 0x8E}},
      {"rxvt keypad 8 with Num Lock off is Up", "\x1bOx", {0x00, 0x48}},
      {"st Delete", "\x1b[P", {0x00, 0x53}},
      {"st Ctrl+End", "\x1b[J", {0x00, 0x75}},
      {"Ctrl+Home", "\x1b[1;5H", {0x00, 0x77}},
      {"Ctrl+End", "\x1b[1;5F", {0x00, 0x75}},
      {"Insert", "\x1b[2~", {0x00, 0x52}},
  };
  for (const KeystrokeCase& c : cases) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(c.bytes, &events);
    decoder.Expire(&events);
    HeadlessSession session;
    for (const InputEvent& e : events) {
      const PcKey key = PcKeyOf(e.key);
      if (key.isKey) session.Scan(ScanCodesOf(e.key, key).codes);
      if (key.character != 0) session.Type(std::string(1, char(key.character)));
    }
    readKey = {0xFF, 0xFF};
    session.Run(ReadOneKey);
    EXPECT_EQ(readKey.character, c.expected.character) << c.name;
    EXPECT_EQ(readKey.scan, c.expected.scan) << c.name;
  }
}

}  // namespace
}  // namespace pc::term
