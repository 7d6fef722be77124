#pragma once

#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

// The transition's action: a new shop on the stack, then the game client dispatches again.
class SwitchToShopAction : public TransitionScreen::Action {
 public:
  void perform() override;
};

// Fades into a new shop: the battle's overlay screens close and the game client pauses until the shop
// is on the stack.
void SwitchToShopScreen();

}  // namespace qlx
