#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The tournament page; for now only its tab, shown for an open tournament the player may see.
class LobbyTournamentPanel {
 public:
  explicit LobbyTournamentPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the page from the game client's tournament.
  void UpdateTournamentPanel();

 private:
  LocationScreen& screen_;
};

}  // namespace qlx
