// The pictures the utility keeps as crunched images: the colour picker's grid, drawn with
// literal colours, and the seven samples of the editor's screens, drawn with UncrunchMapped
// so that their colour codes act as slots that the colour preview fills from a colour set.
#pragma once

#include "cfgutil/screen/crunched_image.h"

namespace cfg {

// Each image with its encoded length and the cell where its first line starts. The samples
// stay inside columns 29-78, rows 4-18, the interior of the preview window.
extern const CrunchedImage ColorGridImage,  // 576 bytes at 2,5: 16 x 8 colour cells
    WindowSampleImage,                      // 317 bytes at 29,4: menu window, options line
    StatusTextSampleImage,                  //  77 bytes at 29,18: status line, text mode
    RulerSampleImage,                       // 148 bytes at 29,4: rulers, memory counter
    StatusDrawSampleImage,                  //  77 bytes at 29,18: status line, draw mode
    HelpSampleImage,                        // 350 bytes at 49,4: a pop-up help window
    QuickRefSampleImage,                    // 555 bytes at 29,4: quick reference page 1
    DirectorySampleImage;                   // 190 bytes at 29,4: file selection screen

}  // namespace cfg
