#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Vector3f.h"

namespace qlx {

class LocationScreen;

inline constexpr int32_t kClanPowerButtonCount = 5;
// Member places a clan may buy at most.
inline constexpr int32_t kClanMaxBoughtPlaces = 3;

// The member-place button: shown below three bought places, enabled when the money covers the price.
struct ClanEnlargeState {
  bool visible = false;
  bool enabled = false;
  std::u16string hint;
};
ClanEnlargeState ClanEnlargeFor(int32_t boughtPlaces, int32_t nextPrice, int32_t money);

// Clan power button of level 1..5: the player's ability value of that level and whether the clan can still
// upgrade a feature at it.
struct ClanPowerButtonState {
  bool visible = false;
  bool enabled = false;
  std::u16string hint;
};
ClanPowerButtonState ClanPowerButtonFor(int32_t level, int32_t value, bool upgradable);

// The clan message button is enabled unless the silence lasts beyond the server's now.
bool ClanMessageEnabled(int64_t silencedTill, int64_t serverNow);

// The clan text's attack line: the two attack-ability counters.
std::u16string ClanAttackAbilityLine(int32_t first, int32_t second);

// The x of each shown button packed from originX to the right, a 30 px gap between neighbours; a hidden
// button keeps originX.
std::array<float, kClanPowerButtonCount> PackClanPowerButtons(
    float originX, const std::array<float, kClanPowerButtonCount>& widths,
    const std::array<bool, kClanPowerButtonCount>& shown);

// The clan page: bonuses, power buttons and the clan's places.
class LobbyClanPanel {
 public:
  explicit LobbyClanPanel(LocationScreen& screen) : screen_(screen) {}

  // Reads the power buttons' layout places once, after the layout is loaded.
  void ReadPowerButtonPlaces();
  // Rebuilds the page from the own clan's data.
  void UpdateClanBonusPanel();

 private:
  void UpdatePowerButtons();

  LocationScreen& screen_;
  bool placesRead_ = false;
  // Each button's layout position and its parent's, so that packing never builds on its own results.
  std::array<Vector3f, kClanPowerButtonCount> buttonPlaces_{};
  std::array<Vector3f, kClanPowerButtonCount> holderPlaces_{};
};

}  // namespace qlx
