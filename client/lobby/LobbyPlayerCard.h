#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ExpirienceGauge;
class GUIComponent;
class LocationScreen;

// The units page: the player card, the unit faces and the experience gauge.
class LobbyPlayerCard {
 public:
  explicit LobbyPlayerCard(LocationScreen& screen);
  ~LobbyPlayerCard();

  // Rebuilds the card from the own player.
  void UpdatePlayerCard();
  // Places the experience gauge on the units page, silent.
  void MakeExpirienceGauge(GUIComponent& unitsPage);

  const IntrusivePtr<ExpirienceGauge>& GetExpirienceGauge() const { return gauge_; }

 private:
  [[maybe_unused]] LocationScreen& screen_;
  IntrusivePtr<ExpirienceGauge> gauge_;
};

}  // namespace qlx
