// The screen library as a whole: putting every part of it back to its start.
#pragma once

namespace cfg {

// Puts every part of the screen library back to its start: no windows (their memory
// freed), no screen address, a fresh key reader (lastKey 0), keyEvent 0 and no hooks
// saved. The main program calls it first, so that every run starts from the same state.
void ResetScreenLibrary();

}  // namespace cfg
