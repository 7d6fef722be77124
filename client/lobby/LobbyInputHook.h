#pragma once

#include <array>
#include <cstdint>

#include "client/lobby/LobbyTables.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

// The lobby input hook's values that outlive every lobby screen: the welcome check runs once per run, a
// game tip follows the last one of the run, and leaving the lobby keeps the mouse and key record. Reset
// with the singletons.
class LobbyInputHook {
 public:
  static LobbyInputHook& Instance();
  // Tests: the values of a fresh run.
  static void ResetForTest();

  // The system timer's time of the last game tip (0: none yet) and of the last market flash.
  int64_t lastGameTip = 0;
  int64_t lastMarketFlash = 0;
  // The next input frame is the run's first.
  bool firstInput = true;
  // Whether each tab button was visible in the last frame.
  std::array<bool, kLobbyTabCount> tabVisible{};
  // Screen-centred pointer of this frame and the last.
  CellPoint mouse{0, 0};
  CellPoint previousMouse{0, 0};
  bool left = false;
  bool previousLeft = false;
  int32_t key = 0;
  int32_t previousKey = 0;
  // A release selects a map cell only when no drag happened since the press.
  bool mapClickArmed = true;
};

}  // namespace qlx
