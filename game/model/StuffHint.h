#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class GameContainer;
class Stuff;
struct UnitBattleState;
struct UnitStats;

// The hint of an item: name lines, requirements, cost, the section of its kind, count, weight, durability,
// the market note and the moderator line. Full adds all but the name lines, the kind section and the
// moderator line. Level 0 skips the level test; the container is the one searched for ammunition; shooter
// is handed to the weapon, trap and upgrade sections. Empty without a prototype.
std::u16string BuildStuffHint(const Stuff& item, const UnitStats* stats, const UnitBattleState* shooter,
                              int32_t level, const GameContainer* container, bool full, bool grenadeMode);

// "$hierarchy.Screen.Inventory.ErrorRequired", the unmet requirements and a line break; empty when the
// item may be used.
std::u16string BuildStuffRequirementText(const Stuff& item, const UnitStats* stats, int32_t level,
                                         const GameContainer* container, bool grenadeMode);

}  // namespace qlx
