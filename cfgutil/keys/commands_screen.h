// The editor commands installation screen: the 65 editor commands with their factory and
// current keys, re-keying one, restoring the factory keys, and leaving with the change and
// duplicate checks. Only the long layout holds the command keys.
#pragma once

namespace cfg {

// Opens its window over the whole screen, works on the KeySlots of the area in place, sets
// changesMade when the user keeps a changed table, closes its window and returns. The
// console writes straight into screen memory while the screen is open.
void CommandsScreen();

}  // namespace cfg
