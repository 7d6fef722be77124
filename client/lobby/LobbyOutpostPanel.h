#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The outpost page of an outpost area.
class LobbyOutpostPanel {
 public:
  explicit LobbyOutpostPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the page from the game client's outpost state.
  void UpdateBlockpostPanel();

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
