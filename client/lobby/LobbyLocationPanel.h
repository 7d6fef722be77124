#pragma once

#include <cstdint>

namespace qlx {

class GUIComponent;
class LocationScreen;

// The location page's global map view.
class LobbyLocationPanel {
 public:
  explicit LobbyLocationPanel(LocationScreen& screen) : screen_(screen) {}

  // Builds the map view on the area root.
  void OpenGlobalMap(GUIComponent& areaRoot, float width, float height);
  // Drops the map view.
  void ReleaseGlobalMap();
  // Moves the open view's marker to the area.
  void MoveGlobalMapTo(int16_t area);

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
