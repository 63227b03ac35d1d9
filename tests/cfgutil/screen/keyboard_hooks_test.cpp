// The keyboard interrupt hooks: Ctrl plus the configured scan codes report their events
// and still reach the BIOS; ScanCodeHook reports make codes only; the vector found at
// installation comes back on removal and on every way out of the program.
#include "cfgutil/screen/keyboard_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/key_codes.h"
#include "platform/pc/program.h"
#include "support/bios_read_key.h"
#include "support/screen_session.h"

namespace {

// The make codes the hooks watch unless a case says otherwise: the arrows' own.
constexpr uint8_t kArrowUp = pc::kScanUp;
constexpr uint8_t kArrowDown = pc::kScanDown;

struct Seen {
  uint8_t event;
  pc::Keystroke key;
};

TEST(CtrlArrowHook, CtrlWithConfiguredCodesReportsEventsAndPassesKeysOn) {
  struct Case {
    const char* name;
    pc::KeyPress key;
    uint8_t ctrlUp, ctrlDown;
    uint8_t event;
    pc::Keystroke reaches;  // what the BIOS buffer then holds
  };
  const Case kCases[] = {
      {"Ctrl-Up", {pc::kScanUp, true, pc::kModCtrl}, 0x48, 0x50, cfg::kCtrlUpEvent, {0xE0, 0x8D}},
      {"Ctrl-Down",
       {pc::kScanDown, true, pc::kModCtrl},
       0x48,
       0x50,
       cfg::kCtrlDownEvent,
       {0xE0, 0x91}},
      {"Up without Ctrl", {pc::kScanUp, true}, 0x48, 0x50, 0, {0xE0, 0x48}},
      {"codes come from the caller",
       {0x11, false, pc::kModCtrl},
       0x11,
       0x1F,
       cfg::kCtrlUpEvent,
       {0x17, 0x11}},
      {"Ctrl with another key", {0x1E, false, pc::kModCtrl}, 0x48, 0x50, 0, {0x01, 0x1E}},
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    session.Press(c.key);
    Seen seen{};
    screen_test::RunInSession(session, [&] {
      cfg::InstallKeyboardHooks(&c.ctrlUp, &c.ctrlDown);
      screen_test::DeliverPendingEvents();
      seen.event = cfg::keyEvent;
      seen.key = pc::BiosReadKey();
    });
    EXPECT_EQ(seen.event, c.event) << c.name;
    // The BIOS hands a grey key's E0h back as 00h.
    const uint8_t character = c.reaches.character == 0xE0 ? 0 : c.reaches.character;
    EXPECT_EQ(seen.key.character, character) << c.name;
    EXPECT_EQ(seen.key.scan, c.reaches.scan) << c.name;
  }
}

TEST(ScanCodeHook, ReportsMakeCodesIgnoresReleasesAndPassesKeysOn) {
  pc::HeadlessSession session;
  session.Scan({0x1E});  // "a" down
  uint8_t afterMake = 0, afterRelease = 0xFF;
  pc::Keystroke key{};
  session.Then([] {});   // the release waits until the make's event has been taken and cleared
  session.Scan({0x9E});  // "a" up
  screen_test::RunInSession(session, [&] {
    cfg::InstallKeyboardHooks(&kArrowUp, &kArrowDown);
    cfg::SelectHook(cfg::ScanCodeHook);
    key = pc::BiosReadKey();
    afterMake = cfg::keyEvent;
    cfg::keyEvent = 0;
    screen_test::DeliverPendingEvents();
    afterRelease = cfg::keyEvent;
  });
  EXPECT_EQ(afterMake, 0x1E);
  EXPECT_EQ(afterRelease, 0);
  EXPECT_EQ(key.character, 'a');
}

TEST(KeyboardHooks, ClearOnlyBit7OfPort61AndOnlyWhenTheyReadTheCode) {
  // Bits 0 and 1 of port 61h gate the speaker; a hook must leave them as they are.
  struct Case {
    const char* name;
    pc::InterruptHandler hook;
    pc::KeyPress key;
    uint8_t portAfter;
  };
  const Case kCases[] = {
      {"CtrlArrowHook with Ctrl", cfg::CtrlArrowHook, {pc::kScanUp, true, pc::kModCtrl}, 0x03},
      {"CtrlArrowHook without Ctrl", cfg::CtrlArrowHook, {pc::kScanUp, true}, 0x83},
      {"ScanCodeHook", cfg::ScanCodeHook, {0x1E, false}, 0x03},
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    session.Press(c.key);
    uint8_t port = 0;
    screen_test::RunInSession(session, [&] {
      cfg::InstallKeyboardHooks(&kArrowUp, &kArrowDown);
      cfg::SelectHook(c.hook);
      pc::OutPort(pc::kSystemControlPort, 0x83);
      screen_test::DeliverPendingEvents();
      port = pc::InPort(pc::kSystemControlPort);
    });
    EXPECT_EQ(port, c.portAfter) << c.name;
  }
}

// A handler of somebody else's in front of the BIOS, to show the exact vector comes back.
void ForeignHandler() {
  pc::BiosKeyboardHandler();
}

TEST(RemoveKeyboardHooks, RestoresTheVectorFoundAtInstallationOnce) {
  pc::HeadlessSession session;
  session.Press({pc::kScanUp, true, pc::kModCtrl});
  std::vector<pc::InterruptHandler> vectors;
  uint8_t event = 0;
  screen_test::RunInSession(session, [&] {
    pc::SetIntVec(pc::kKeyboardInterrupt, ForeignHandler);
    cfg::InstallKeyboardHooks(&kArrowUp, &kArrowDown);
    cfg::InstallKeyboardHooks(&kArrowUp, &kArrowDown);  // again: must not chain the hook to itself
    vectors.push_back(pc::GetIntVec(pc::kKeyboardInterrupt));
    screen_test::DeliverPendingEvents();
    event = cfg::keyEvent;
    cfg::SelectHook(cfg::ScanCodeHook);
    cfg::RemoveKeyboardHooks();
    vectors.push_back(pc::GetIntVec(pc::kKeyboardInterrupt));
    pc::SetIntVec(pc::kKeyboardInterrupt, pc::BiosKeyboardHandler);
    cfg::RemoveKeyboardHooks();  // a second time: nothing saved, nothing written
    vectors.push_back(pc::GetIntVec(pc::kKeyboardInterrupt));
  });
  EXPECT_EQ(event, cfg::kCtrlUpEvent);
  ASSERT_EQ(vectors.size(), 3u);
  EXPECT_EQ(vectors[0], &cfg::CtrlArrowHook);
  EXPECT_EQ(vectors[1], &ForeignHandler);
  EXPECT_EQ(vectors[2], &pc::BiosKeyboardHandler);
}

pc::InterruptHandler vectorAtExit = nullptr;
void NoteVectorAtExit() {
  vectorAtExit = pc::GetIntVec(pc::kKeyboardInterrupt);
}

TEST(InstallKeyboardHooks, EveryWayOutPutsTheVectorBack) {
  // Exit procedures run newest first, so one registered before the hooks sees the vector
  // after the hooks' own exit procedure ran.
  struct Case {
    const char* name;
    int script;
  };
  for (const Case c : {Case{"Halt", 0}, Case{"return", 1}, Case{"break", 2}}) {
    pc::HeadlessSession session;
    if (c.script == 2) session.Type("\x03");  // Ctrl-C
    vectorAtExit = nullptr;
    screen_test::RunInSession(session, [&] {
      pc::AddExitProc(NoteVectorAtExit);
      cfg::InstallKeyboardHooks(&kArrowUp, &kArrowDown);
      if (c.script == 0) pc::Halt(3);
      if (c.script == 2) pc::ReadKey();
    });
    EXPECT_EQ(vectorAtExit, &pc::BiosKeyboardHandler) << c.name;
  }
}

}  // namespace
