// The sample previews: a picture of the editor screen that an item belongs to, painted with
// the colours of the set being edited, drawn while the colour picker runs.
#pragma once

#include <cstdint>

namespace cfg {

// Which sample a colour item is shown in:
//   1 the pop-up menu window and the global options line of the edit screen,
//   2 the status line in text mode, 3 the rulers and the memory counter,
//   4 the status line in draw mode, 5 a pop-up help window, 6 the quick reference page,
//   7 the file selection screen.
using PreviewKind = int16_t;
constexpr PreviewKind kFirstPreviewKind = 1;
constexpr PreviewKind kLastPreviewKind = 7;

// Fills RemapTable from workingSet for the kind and draws its sample picture into the
// preview window (columns 29-78, rows 4-18). Every colour code the kind does not fill shows
// black, except foreground code 14, which always shows yellow. Any other kind draws nothing.
void DrawColorPreview(PreviewKind kind);

}  // namespace cfg
