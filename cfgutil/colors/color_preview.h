// The sample previews: a picture of the editor screen that an item belongs to, painted with
// the colours of the set being edited, drawn while the colour picker runs.
#pragma once

#include <cstdint>

namespace cfg {

// Which sample a colour item is shown in while its colour is picked.
using PreviewKind = int16_t;
constexpr PreviewKind kWindowSample = 1;      // a pop-up menu window, the global options line
constexpr PreviewKind kStatusTextSample = 2;  // the status line in text mode
constexpr PreviewKind kRulerSample = 3;       // the rulers and the memory counter
constexpr PreviewKind kStatusDrawSample = 4;  // the status line in draw mode
constexpr PreviewKind kHelpSample = 5;        // a pop-up help window
constexpr PreviewKind kQuickRefSample = 6;    // the first page of the quick reference
constexpr PreviewKind kDirectorySample = 7;   // the file selection screen
constexpr PreviewKind kFirstPreviewKind = kWindowSample;
constexpr PreviewKind kLastPreviewKind = kDirectorySample;

// Fills RemapTable from workingSet for the kind and draws its sample picture into the
// preview window (columns 29-78, rows 4-18). Every colour code the kind does not fill shows
// black, except foreground code 14, which always shows yellow. Any other kind draws nothing.
void DrawColorPreview(PreviewKind kind);

}  // namespace cfg
