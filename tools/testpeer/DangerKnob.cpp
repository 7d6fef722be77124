/*
 * Extends a roster with two more units owned by its first player, and encodes a player's quit as
 * the bare 64-bit id.
 */
#include "tools/testpeer/DangerKnob.h"

#include <algorithm>

#include "tools/testpeer/Roster.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

void AddDangerUnits(Roster& roster) {
  if (roster.players.empty()) return;
  const int64_t owner = roster.players.front().id;
  const Roster::Unit extra[] = {{7702, owner, "Birch", 0}, {7703, owner, "Cedar", 0, 0, 5}};
  for (const Roster::Unit& unit : extra) {
    // Matching on the id lets a repeated call add nothing; a unit already held under 7702 or 7703
    // keeps its own fields.
    const bool known = std::any_of(roster.units.begin(), roster.units.end(),
                                   [&](const Roster::Unit& held) { return held.id == unit.id; });
    if (!known) roster.units.push_back(unit);
  }
}

Bytes PlayerQuitBody(int64_t playerId) {
  WireWriter writer;
  writer.I64(playerId);
  return writer.Get();
}

}  // namespace qlx::testpeer
