#pragma once

#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

// The transition's action: the battle ends, the results screen is pushed.
class SwitchToResultsAction : public TransitionScreen::Action {
 public:
  void perform() override;
};

// Fades into the results screen: the battle's overlay screens close and the game client pauses until the
// results screen closes.
void SwitchToGameFinishScreen();

}  // namespace qlx
