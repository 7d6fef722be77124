#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class PlayerItem;

// The action-point row: the icon markup and the counter.
struct ActionPointCaption {
  std::u16string icons;
  std::u16string counter;
};

// A common, B move and C lost points (each below 0 counts as 0 icons); mode 0 highlights an action's cost
// from the common points, mode 1 a move's cost from the move points first; a cost below 0 counts as 0 and a
// move dearer than A + B highlights nothing. The counter is A + B.
ActionPointCaption BuildActionPointCaption(int8_t common, int8_t move, int8_t lost, int32_t mode,
                                           int32_t cost);

// Who looks at the player list and what kind of battle it is.
struct PlayerListViewer {
  int64_t playerId = 0;
  uint16_t playerFlags = 0;
  int8_t ownTeam = 0;
  int64_t turnPlayerId = 0;
  bool freeForAll = false;
  bool flagGame = false;
};

// One line of the player list; none when the viewer may not see the player (a spectator is listed for
// staff only). liveUnits is the player's count of units with hit points; clanIcon our own clan markup.
std::optional<std::u16string> BuildPlayerLine(const PlayerItem& player, int32_t liveUnits,
                                              std::u16string_view clanIcon, const PlayerListViewer& viewer);

// The clan bonus panel laid out for n listed features on a W × H window.
struct ClanPanelGeometry {
  int32_t columns = 3;
  int32_t rows = 0;
  float halfWidth = 0.0f;
  Vector3f buttonRoot;
  Vector2f frameMin;
  Vector2f frameMax;
  Vector3f closeButton;
  Vector3f panel;
  int32_t width = 0;
  int32_t height = 0;
};
ClanPanelGeometry ComputeClanPanelGeometry(int32_t count, float width, float height);
// The i-th button's place under the button root.
Vector3f ClanButtonPosition(int32_t index, int32_t columns);

}  // namespace qlx
