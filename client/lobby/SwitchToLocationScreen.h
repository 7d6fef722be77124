#pragma once

#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

// The transition's action: the battle session reset, a new lobby on the stack, its first refresh.
class SwitchToLocationAction : public TransitionScreen::Action {
 public:
  void perform() override;
};

// Fades into a new lobby: the game client pauses until the lobby's first frame, the battle's overlay
// screens close, and an open pre-game room on top closes.
void SwitchToLocationScreen();

}  // namespace qlx
