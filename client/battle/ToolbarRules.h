#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/battle/ToolbarEntry.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameUnit;
class Stuff;

// What the toolbar may offer a unit besides the unit itself.
struct ToolbarInput {
  int32_t playerLevel = 0;
  bool ownTurn = false;
  // The running route follower moves this unit.
  bool unitWalking = false;
  // The prototype of the own player's trap on the unit's cell; 0 none.
  uint16_t ownTrapProto = 0;
  // A live unit of the own team stands within 1.6 cells.
  bool allyNear = false;
  // The clan bonus button may be added (clan features allowed, no spectator, a clan and a player entry
  // with an active feature).
  bool clanButton = false;
};

// One button of the toolbar as the rules decide it; the battle screen turns it into nodes.
struct ToolbarCandidate {
  ToolbarEntry entry;
  // The item of an item button or the trap to pick up; null for the kamikaze and clan buttons.
  IntrusivePtr<Stuff> item;
  // The count label, shown above 1.
  int32_t count = -1;
  // The cost label "#{ap} <cost>", shown when not 0.
  int16_t cost = 0;
  bool enabled = false;
  bool module = false;
  // The item's own picture (at half size) is the icon.
  bool itemPicture = false;
  // The status node file shown as (or on) the icon; empty none.
  std::string statusNode;
  // Colour of that status node; 0 keeps its own.
  uint32_t statusColour = 0;
};

// The hotkey engine code of button i: KEY_F1 for the first, then the following codes.
int32_t ToolbarHotkey(int32_t index);

// One action button (kind 0 kamikaze, 1 trap pick-up): a cost below 1 takes the default 1; enabled with the
// cost in common points on the own turn while the unit is not walking.
ToolbarCandidate MakeActionCandidate(const GameUnit& unit, const ToolbarInput& input, int32_t kind,
                                     int16_t cost);
// One item button: a module of the weapon in hand or a carried item with its count (-1 none).
ToolbarCandidate MakeItemCandidate(const GameUnit& unit, const ToolbarInput& input,
                                   const IntrusivePtr<Stuff>& item, int32_t count, bool module);
// The clan bonus panel's button, enabled on the own turn.
ToolbarCandidate MakeClanCandidate(const ToolbarInput& input);

// The buttons for the unit in toolbar order (kamikaze, trap pick-up, the sword, launcher and optic modules
// of the weapon in hand, carried optics, grenades, traps, medikits, the clan button), at most 20; none
// without a unit or a weapon in hand.
std::vector<ToolbarCandidate> CollectToolbarCandidates(const GameUnit* unit, const ToolbarInput& input);

}  // namespace qlx
