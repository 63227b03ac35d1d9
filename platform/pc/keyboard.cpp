// The keyboard side of the machine: the controller ports, the interrupt vector table, the
// queue of hardware events, the BIOS interrupt 9 handler with its shift flags and 16-entry
// key buffer, and the keyboard BIOS reads.
#include "platform/pc/keyboard.h"

#include <array>
#include <deque>

#include "platform/pc/bios_key_table.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

constexpr std::size_t kKeyBufferSize = 16;
constexpr uint8_t kAcknowledgeBit = 0x80;  // port 61h bit 7, pulsed to clear the latch

// One hardware event: a byte from the keyboard controller, or a keystroke that goes
// straight into the buffer (a character without a key, entered the Alt+keypad way).
struct HardwareEvent {
  bool isCharacter;
  uint8_t value;
};

// The interrupt vector table at power-on: only interrupt 9 leads anywhere, to the BIOS.
constexpr std::array<InterruptHandler, 256> PowerOnVectors() {
  std::array<InterruptHandler, 256> table{};
  table[kKeyboardInterrupt] = BiosKeyboardHandler;
  return table;
}

// The keyboard side of the machine as it powers on.
struct KeyboardState {
  std::array<InterruptHandler, 256> vectors = PowerOnVectors();
  std::deque<HardwareEvent> pending;  // events not yet delivered to interrupt 9
  uint8_t dataPort = 0;               // port 60h: the last code from the controller
  uint8_t controlPort = 0;            // port 61h
  uint8_t shiftFlags = 0;             // BIOS data byte 0040:0017h
  bool greyPrefix = false;            // an E0h came and its key is still to come
  std::deque<Keystroke> keyBuffer;
};
KeyboardState keyboard;

void StoreKeystroke(uint8_t character, uint8_t scan) {
  if (keyboard.keyBuffer.size() >= kKeyBufferSize) return;  // a full buffer drops the new key
  keyboard.keyBuffer.push_back({character, scan});
}

// The shift-flag bit a modifier make code stands for, 0 for other keys.
uint8_t ModifierBit(uint8_t make, bool grey) {
  switch (make) {
    case kScanCtrl:
      return kCtrlHeld;  // E0h 1Dh is the right Ctrl: same bit
    case kScanAlt:
      return kAltHeld;  // E0h 38h is the right Alt
    case kScanLeftShift:
      return grey ? 0 : kLeftShiftHeld;
    case kScanRightShift:
      return grey ? 0 : kRightShiftHeld;
    default:
      return 0;
  }
}

}  // namespace

uint16_t BiosKeystrokeFor(uint8_t make, bool grey, uint8_t shiftFlags) {
  const BiosKeyRow* row = grey ? GreyKeyRow(make) : &MainKeyRow(make);
  if (row == nullptr) return 0;
  // The BIOS gives Alt precedence over Ctrl, and Ctrl over Shift.
  if (shiftFlags & kAltHeld) return row->alt;
  if (shiftFlags & kCtrlHeld) return row->ctrl;
  if (shiftFlags & (kLeftShiftHeld | kRightShiftHeld)) return row->shift;
  return row->plain;
}

uint8_t InPort(uint16_t port) {
  if (port == kKeyboardDataPort) return keyboard.dataPort;
  if (port == kSystemControlPort) return keyboard.controlPort;
  return 0xFF;  // an unconnected port reads as all ones
}

void OutPort(uint16_t port, uint8_t value) {
  if (port == kSystemControlPort) keyboard.controlPort = value;
}

InterruptHandler GetIntVec(uint8_t vector) {
  return keyboard.vectors[vector];
}
void SetIntVec(uint8_t vector, InterruptHandler handler) {
  keyboard.vectors[vector] = handler;
}

void BiosKeyboardHandler() {
  uint8_t code = InPort(kKeyboardDataPort);
  // Acknowledge, so that the controller can send the next code.
  uint8_t control = InPort(kSystemControlPort);
  OutPort(kSystemControlPort, static_cast<uint8_t>(control | kAcknowledgeBit));
  OutPort(kSystemControlPort, control);

  if (code == kExtendedPrefix) {
    keyboard.greyPrefix = true;
    return;
  }
  bool grey = keyboard.greyPrefix;
  keyboard.greyPrefix = false;
  bool release = (code & kBreakBit) != 0;
  uint8_t make = static_cast<uint8_t>(code & ~kBreakBit);

  if (uint8_t bit = ModifierBit(make, grey); bit != 0) {
    keyboard.shiftFlags = release ? static_cast<uint8_t>(keyboard.shiftFlags & ~bit)
                                  : static_cast<uint8_t>(keyboard.shiftFlags | bit);
    return;
  }
  if (release) return;

  bool ctrl = (keyboard.shiftFlags & kCtrlHeld) != 0;
  if (ctrl && make == kScanScrollLock) {  // Ctrl-Break (Ctrl with Scroll Lock): the flag only
    RequestBreak();
    return;
  }

  const uint16_t stroke = BiosKeystrokeFor(make, grey, keyboard.shiftFlags);
  if (stroke == 0) return;
  StoreKeystroke(static_cast<uint8_t>(stroke & 0xFF), static_cast<uint8_t>(stroke >> 8));
}

uint8_t& BiosShiftFlags() {
  return keyboard.shiftFlags;
}

void ResetKeyboard() {
  keyboard = KeyboardState{};
  ResetIdleTests();
}

bool HardwareEventsPending() {
  return !keyboard.pending.empty();
}

bool DeliverHardwareEvent() {
  if (keyboard.pending.empty()) return false;
  HardwareEvent event = keyboard.pending.front();
  keyboard.pending.pop_front();
  NoteProgramMoved();
  if (event.isCharacter) {
    StoreKeystroke(event.value, 0);
    return true;
  }
  keyboard.dataPort = event.value;
  if (InterruptHandler handler = keyboard.vectors[kKeyboardInterrupt]; handler != nullptr)
    handler();
  return true;
}

void PollPoint(int idleTimeoutMs) {
  if (DeliverHardwareEvent()) return;
  if (Frontend* frontend = CurrentFrontend(); frontend != nullptr) {
    frontend->Poll(idleTimeoutMs);
    DeliverHardwareEvent();
  }
}

bool KeyBufferEmpty() {
  return keyboard.keyBuffer.empty();
}

bool RemoveKeystroke(uint8_t character) {
  for (auto it = keyboard.keyBuffer.begin(); it != keyboard.keyBuffer.end(); ++it) {
    if (it->character == character) {
      keyboard.keyBuffer.erase(it);
      return true;
    }
  }
  return false;
}

bool BiosKeyWaiting() {
  PollPoint(keyboard.keyBuffer.empty() ? IdleTestWaitMs() : 0);
  return !keyboard.keyBuffer.empty();
}

Keystroke TakeKeystroke() {
  Keystroke key = keyboard.keyBuffer.front();
  keyboard.keyBuffer.pop_front();
  // The enhanced read hands the grey keys' E0h marker back as 00h; a typed character E0h
  // (scan code 0) stays what it is.
  if (key.character == kExtendedPrefix && key.scan != 0) key.character = 0;
  return key;
}

uint8_t BiosReadShiftFlags() {
  PollPoint(IdleTestWaitMs());
  return keyboard.shiftFlags;
}

bool CtrlArrowsDistinct() {
  Frontend* frontend = CurrentFrontend();
  return frontend == nullptr || frontend->DistinctCtrlArrows();
}

void PostScanCode(uint8_t code) {
  keyboard.pending.push_back({false, code});
}

void PostCharacter(uint8_t character) {
  keyboard.pending.push_back({true, character});
}

}  // namespace pc
