// Two sessions on one editor file: the area as this session loaded it, as it changed it,
// and as the file holds it now that another may have saved meanwhile, put together part by
// part, so that neither session's changes undo the other's.
#pragma once

#include <cstdint>

namespace cfg {

// Puts into merged (size bytes) what the file is to hold: each part of the area that this
// session changed (mine differs from loaded) as this session has it, every other part as
// the file holds it now (onDisk). A part is what one screen changes as a whole, such as the
// help path, both scan codes, or all the command keys, which must stay distinct; each
// colour attribute is a part of its own. False when a part was changed by both sessions,
// to different bytes: then neither may be kept without a word.
bool MergeArea(const uint8_t* loaded, const uint8_t* mine, const uint8_t* onDisk, int size,
               uint8_t* merged);

}  // namespace cfg
