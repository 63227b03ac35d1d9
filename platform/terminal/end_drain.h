// The way out's two jobs on the terminal's input and the shell's screen: what the terminal
// still sends once the program ended (the answer to the start-up queries, the rest of a
// paste) is read and dropped, not left for the shell; the program's last screen is left
// behind as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/clock.h"
#include "platform/text/host_charset.h"
#include "platform/tty/input_decoder.h"
#include "platform/tty/keyboard_protocol.h"

namespace pc::term {

// Neither the answer to the device attributes request, which may still be on its way, nor
// the rest of a paste the program ended in is the shell's input. What is there is read;
// more is waited for only while the answer is due or the paste goes on, and the wait ends
// the moment the answer or the paste's end mark comes.
void DrainInput(int fd, const Clock& clock, InputDecoder& decoder, KeyboardProtocol& protocol);

// The screen's rows from the first to the last with text, as lines ending in lineEnd,
// without colours, glyphs as the charset shows them; "" for a blank screen or none.
std::string ScreenAsText(const uint8_t* screen, HostCharset charset, std::string_view lineEnd);

}  // namespace pc::term
