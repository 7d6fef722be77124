#pragma once

#include <cstdint>

namespace qlx {

class GUIComponent;
class LocationScreen;

// The units page: the player card, the unit faces and the experience gauge.
class LobbyPlayerCard {
 public:
  explicit LobbyPlayerCard(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the card from the own player.
  void UpdatePlayerCard();
  // Places the experience gauge on the units page.
  void MakeExpirienceGauge(GUIComponent& unitsPage);

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
