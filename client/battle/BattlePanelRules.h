#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// staff only). liveUnits is the player's count of units with hit points; clanIcon our own clan markup. A
// nick longer than nickLength characters is cut there and ends in "...". A nick colour too dark for the
// list's black outline (a fallen player's, the dark blue team's) is drawn without it, on the light plate.
std::optional<std::u16string> BuildPlayerLine(const PlayerItem& player, int32_t liveUnits,
                                              std::u16string_view clanIcon, const PlayerListViewer& viewer,
                                              size_t nickLength = std::u16string::npos);

// BuildPlayerLine with the nick cut to the longest length whose line measure finds no wider than room;
// the shortest cut when none fits.
std::optional<std::u16string> BuildFittedPlayerLine(const PlayerItem& player, int32_t liveUnits,
                                                    std::u16string_view clanIcon,
                                                    const PlayerListViewer& viewer, float room,
                                                    const std::function<float(std::u16string_view)>& measure);

// True when a colour's relative luminance is too low for a glyph to read inside a black outline.
bool IsTooDarkForOutline(uint32_t argb);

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

// What a click on a clan feature button finds.
struct ClanClickFacts {
  // A route follower runs.
  bool walking = false;
  bool usedThisTurn = false;
  // The turn is the own player's and it has a player entry.
  bool ownTurnEntry = false;
  int8_t level = 0;
  // The feature's action-point cost.
  int16_t cost = 0;
  bool hasUnit = false;
  int8_t unitCommonPoints = 0;
  float unitShock = 0.0f;
  float unitBlindness = 0.0f;
  int16_t unitPoison = 0;
};

// What the click does: nothing, an action mode, the pending bonus (re-selecting the unit), or request 527.
enum class ClanClickAction { kNone, kActionMode, kPendingBonus, kSendRequest };

struct ClanClickOutcome {
  // The "ClanFeatures.clanbonusmsg<n>" floating text; -1 none.
  int32_t message = -1;
  ClanClickAction action = ClanClickAction::kNone;
  // The action mode (kActionMode).
  int32_t mode = 0;
  // Action mode 0 is chosen first.
  bool resetMode = false;
  bool closePanel = false;

  bool operator==(const ClanClickOutcome&) const = default;
};

// The rules of a clan feature button's click; a feature index outside 0..19 does nothing.
ClanClickOutcome DecideClanFeatureClick(int32_t feature, const ClanClickFacts& facts);

}  // namespace qlx
