#pragma once

#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

// The transition's action: the battle starts, then the game client takes datagrams again.
class SwitchToGameAction : public TransitionScreen::Action {
 public:
  void perform() override;
};

// Fades into the battle screen: the open activities close and the game client pauses until the battle
// has started.
void SwitchToGameScreen();

}  // namespace qlx
