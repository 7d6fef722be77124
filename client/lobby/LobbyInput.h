#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class LocationArea;
class LocationScreen;
class Player;

// What a click on a global map area does.
enum class GlobalMapClick : int32_t {
  kNothing,        // no area, or the player's own
  kEnter,          // request the change of area
  kOutpostClosed,  // an outpost that opens later
  kCannotEnter,
};

// The click outcome for an area; the server time decides an outpost's opening.
GlobalMapClick GlobalMapClickOf(const LocationArea* area, const IntrusivePtr<Player>& player,
                                int16_t currentArea, int64_t serverNow);

// The lobby's per-frame input extras.
class LobbyInput {
 public:
  explicit LobbyInput(LocationScreen& screen) : screen_(screen) {}

  // After the screen's input pass.
  void ProcessInput();
  // When the lobby is the top screen again.
  void OnActivate();

 private:
  // The location page's map: drag, click into an area, hover, then the view's update.
  void ProcessGlobalMap();

  LocationScreen& screen_;
  CellPoint mapMouse_{0, 0};
  bool mapLeftDown_ = false;
  bool mapDragged_ = false;
};

}  // namespace qlx
