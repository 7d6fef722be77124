#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The tournament page.
class LobbyTournamentPanel {
 public:
  explicit LobbyTournamentPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the page from the game client's tournament.
  void UpdateTournamentPanel();

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
