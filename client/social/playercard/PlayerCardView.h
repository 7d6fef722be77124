#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ClanTagBlock;
class GameContainer;
class LocationManager;
class Player;
class PlayerCardData;
class Stuff;

// What one card component shows after a fill; none leaves that property as the previous fill left it.
struct PlayerCardPart {
  std::optional<bool> visible;
  std::optional<bool> enabled;
  std::optional<int32_t> tag;
  std::optional<std::u16string> hint;
  std::optional<std::u16string> caption;
  // The children "+" and "-".
  std::optional<bool> plusVisible;
  std::optional<bool> minusVisible;
};

// One filled award icon under "awardroot".
struct PlayerCardAward {
  std::u16string caption;
  std::u16string hint;
  float x = 0.0f;
  float y = 0.0f;
};

// The signed-in player as the card sees it.
struct PlayerCardViewer {
  const Player* player = nullptr;
  // The signed-in account's flags byte.
  uint8_t accountFlags = 0;
  // The index of an overloaded squad unit, or negative.
  int32_t overloadedUnit = -1;
  // Whether the lobby screen is on the stack.
  bool lobbyOpen = false;
};

// The viewer's friend and ignore lists as they concern the shown player.
struct PlayerCardLists {
  bool isFriend = false;
  bool isIgnored = false;
};

// The whole player card for one viewer, one record and one moment; the screen only applies it.
// Parts are keyed by component name; unit panel parts as "unitpanel1/unitname".
struct PlayerCardView {
  std::map<std::string, PlayerCardPart> parts;
  std::vector<PlayerCardAward> awards;
  uint8_t awardAlpha = 0xFF;
  // The shown player's deserter-until time is still to come.
  bool deserter = false;
  // The location status after the invisibility rule.
  uint8_t locationStatus = 4;
  int32_t quitPercent = 0;
  bool isAdmin = false;
  bool isSelf = false;

  // The part of the component; an empty part for a name the fill does not touch.
  const PlayerCardPart& Of(const std::string& name) const;

  static PlayerCardView Compute(const PlayerCardViewer& viewer, const PlayerCardData& card,
                                const PlayerCardLists& lists, int64_t serverNow,
                                const LocationManager& locations, const ClanTagBlock* clanTags);
};

// The attack item that names the nick: the first matching item of each container, a later container's
// find replacing an earlier one; null when none matches.
IntrusivePtr<Stuff> FindPlayerCardAttackItem(const std::array<IntrusivePtr<GameContainer>, 3>& containers,
                                             const std::string& nick);

// The hint key of an attack status 1..11; empty for 0 and values above 11.
std::u16string AttackStatusKey(int32_t attackStatus);

// floor(quit / lost × 100 + 0.5) in single precision; 0 without losses; saturated to the int range.
int32_t QuitPercent(int32_t lost, int32_t quit);

}  // namespace qlx
