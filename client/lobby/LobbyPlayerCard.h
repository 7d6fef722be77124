#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ExpirienceGauge;
class GUIComponent;
class LocationScreen;
class Player;
class Unit;
class UnitFaceComposer;

// The experience gauge's values for a player's experience.
struct PlayerCardExperience {
  int16_t level = 1;
  int64_t experience = 0;
  int64_t levelStart = 0;
  int64_t nextLevelStart = 0;
};

// The "playervalues" text: rank, games, units and damage (given, then taken).
std::u16string PlayerCardValuesText(const Player& player);
// The level of the experience (the game settings' base and factor, at most the top level) and the
// thresholds of that level and the next.
PlayerCardExperience PlayerCardExperienceOf(int32_t experience);
// Whether the unit at the player's level has perk or skill points it has not spent.
bool HasUnspentPoints(const Unit& unit, int16_t level);

// The units page: the player card, the unit faces and the experience gauge.
class LobbyPlayerCard {
 public:
  static constexpr size_t kFaceCount = 3;

  explicit LobbyPlayerCard(LocationScreen& screen);
  ~LobbyPlayerCard();

  // Rebuilds the card from the own player while the units page is current.
  void UpdatePlayerCard();
  // Places the experience gauge on the units page, silent.
  void MakeExpirienceGauge(GUIComponent& unitsPage);

  const IntrusivePtr<ExpirienceGauge>& GetExpirienceGauge() const { return gauge_; }
  const IntrusivePtr<UnitFaceComposer>& GetFace(size_t slot) const { return faces_.at(slot); }

 private:
  void UpdateFaces(const Player& player);
  void UpdateAttentionMarker(const Player& player);

  LocationScreen& screen_;
  IntrusivePtr<ExpirienceGauge> gauge_;
  std::array<IntrusivePtr<UnitFaceComposer>, kFaceCount> faces_;
};

}  // namespace qlx
