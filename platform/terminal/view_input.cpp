// What the view is decided from, as the running PC has it (see view.h): the displayed
// screen memory, the hardware cursor, the console's newest text window and its line input.
#include "platform/pc/console.h"
#include "platform/pc/video.h"
#include "platform/terminal/view.h"

namespace pc::term {

ViewInput PcViewInput() {
  // The video BIOS keeps the cursor on the screen, and the shape's hide bit is part of the
  // style, so the hardware cursor maps across as it stands.
  const CursorShape shape = GetCursorShape();
  const CursorState cursor{CursorColumn(), CursorRow(),
                           StyleForShape(shape.startLine, shape.endLine)};
  return {DisplayedScreen(), cursor, CurrentWindow(), ReadingLine()};
}

}  // namespace pc::term
