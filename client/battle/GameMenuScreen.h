#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The battle menu, named "GameMenuScreen". A shell so far: its exit handler asks nothing yet.
class GameMenuScreen : public GUIScreen {
 public:
  GameMenuScreen();
  ~GameMenuScreen() override;

  // The exit button's handler; also run without a component by the battle's quit handler.
  static void OnExit(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
};

}  // namespace qlx
