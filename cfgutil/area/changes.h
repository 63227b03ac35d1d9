// The flag through which the option editors report that they changed the area. The main
// menu clears it when its phase starts and asks about saving only when it is set.
#pragma once

namespace cfg {

// The flag as a menu phase starts with it.
struct ChangeState {
  // Set by an option editor that changed the area (changesMade = true;); nothing else
  // clears it during the menu phase.
  bool changesMade = false;
};
extern ChangeState changeState;
inline bool& changesMade = changeState.changesMade;

}  // namespace cfg
