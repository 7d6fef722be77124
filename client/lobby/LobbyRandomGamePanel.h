#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The random-battle panel of the game-list page.
class LobbyRandomGamePanel {
 public:
  explicit LobbyRandomGamePanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the panel; force: even when nothing changed.
  void UpdateRandomGamePanel(bool force);

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
