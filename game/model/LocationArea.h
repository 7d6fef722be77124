#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/LocationSetting.h"

namespace qlx {

class Player;
class SceneNode;
class XMLElement;

// One area of the world: its entry level, team limits, map settings, place on the global map, music and
// background node; an outpost area also has outpost settings. The server sets the dynamic values.
class LocationArea : public Counted {
 public:
  static constexpr int32_t kHighestLevel = 50;

  LocationArea();
  // Applies the element's children; a missing or empty element logs a warning and keeps the defaults.
  // Clamps the team limits afterwards.
  explicit LocationArea(const IntrusivePtr<XMLElement>& element);
  ~LocationArea() override;

  // The localised title, or "???" without a title or above the highest level.
  std::u16string GetTitle() const;
  // Needs a setting; an outpost needs a clan unless the player is staff; then the level decides.
  bool CanEnter(const IntrusivePtr<Player>& player) const;
  // Empties the set and adds the game type of every setting.
  void CollectGameTypes(std::set<int64_t>& types) const;
  // The global map's hint; empty for an area the player cannot enter above the highest level.
  std::u16string BuildMapHint(const IntrusivePtr<Player>& player) const;

  bool IsOutpost() const { return static_cast<bool>(blockpost); }
  // requiredLevelMin as the signed 16-bit number it is compared as.
  int16_t MinLevel() const { return static_cast<int16_t>(requiredLevelMin); }

  uint16_t id = 0;
  uint16_t requiredLevelMin = 1;
  uint16_t requiredLevelMax = kHighestLevel;
  float expFactor = 1.0f;
  int8_t maxPlayersInGame = 10;
  int8_t maxTeamsInGame = 5;
  int32_t rankBonus = 1000;
  IntrusivePtr<BlockpostSettings> blockpost;
  std::u16string title;  // a "$hierarchy." key
  std::vector<LocationSetting> settings;
  Vector2<int16_t> position{0, 0};  // cell on the global map
  std::string music;
  IntrusivePtr<SceneNode> node;
  // Set by the server's area states.
  int16_t players = 0;
  uint16_t ownerClanId = 0;
  uint16_t ownerCount = 0;
};

}  // namespace qlx
