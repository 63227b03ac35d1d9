// The colour sets editor: a set, then a group of the editor's screen elements, then one
// element, whose colour the picker changes.
#pragma once

namespace cfg {

// Runs with the whole screen as the text window. Each set chosen is copied into workingSet
// and copied back over the area's set when the user leaves it, changed or not; nothing is
// written to the editor file. Closes every window it opened.
void ColorsScreen();

}  // namespace cfg
