#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;
class GlobalMapManager;
class LocationScreen;

// The location page's global map view.
class LobbyLocationPanel {
 public:
  explicit LobbyLocationPanel(LocationScreen& screen);
  ~LobbyLocationPanel();

  // Builds the map view on the area root: marker and view centre on the player's area, the team marker
  // and the selector shown.
  void OpenGlobalMap(GUIComponent& areaRoot, float width, float height);
  // Drops the map view.
  void ReleaseGlobalMap();
  // Walks the open view's marker to the area.
  void MoveGlobalMapTo(int16_t area);
  // Null while the location page is not shown.
  const IntrusivePtr<GlobalMapManager>& GetGlobalMap() const { return globalMap_; }

 private:
  [[maybe_unused]] LocationScreen& screen_;
  IntrusivePtr<GlobalMapManager> globalMap_;
};

}  // namespace qlx
