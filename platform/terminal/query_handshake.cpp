// The terminal frontend's side of the keyboard-protocol handshake: the queries go out when
// the program first reads keys, and a protocol answer that comes before the device
// attributes answer turns on the protocol's real presses and releases.
#include "platform/terminal/terminal_frontend.h"

namespace pc::term {

void TerminalFrontend::AskTerminal() {
  if (protocol_.Asked()) return;
  if (options_.depth == ColourDepth::kAnsi16 && traits_.asksPalette) {
    out_.Send(kPaletteQuery);
    decoder_.SetPaletteAnswerDue(true);
  }
  out_.Send(kKeyboardQuery);
  protocol_.QuerySent(Millis());
}

void TerminalFrontend::OnTerminalAnswer(const InputEvent& answer) {
  if (answer.kind == InputEvent::Kind::kDeviceAttributes) {
    protocol_.OnDeviceAttributes(Millis());
    decoder_.SetPaletteAnswerDue(false);  // every answer before it is in
    return;
  }
  if (answer.kind == InputEvent::Kind::kPaletteReport) {
    // It has colour 255: the 256-colour palette's nearest to each PC colour, from the next
    // frame on, which draws the whole screen.
    if (answer.value == kLastOf256Colours && options_.depth == ColourDepth::kAnsi16) {
      options_.depth = ColourDepth::k256;
      renderer_.SetOptions(options_);
      Render();
    }
    return;
  }
  if (answer.kind == InputEvent::Kind::kModeReport) {
    // Set or reset, the terminal knows the mode: frames are wrapped in it from now on, and
    // a frame cut off on the way out cannot leave the terminal holding its screen.
    const bool known = answer.setting == 1 || answer.setting == 2;
    if (answer.value == kSynchronizedOutputMode && known && !synchronizedOutput_) {
      synchronizedOutput_ = true;
      undo_.PushOutput("", kFrameEnd);
    }
    return;
  }
  if (protocol_.OnProtocolAnswer(Millis())) {
    out_.Drain(kEndWriteMs);  // the push must not land inside a frame still going out
    undo_.PushOutput(kKeyboardPush, kKeyboardPop);
    decoder_.SetRealEvents(true);
  }
}

}  // namespace pc::term
