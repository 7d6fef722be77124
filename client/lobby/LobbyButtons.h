#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The lobby's counters and tutorial buttons.
class LobbyButtons {
 public:
  explicit LobbyButtons(LocationScreen& screen) : screen_(screen) {}

  // The number of players online in the area.
  void UpdateOnlineCount();
  // The tutorial page's buttons for the tutorial counter.
  void UpdateTutorialButtons();

 private:
  LocationScreen& screen_;
};

}  // namespace qlx
