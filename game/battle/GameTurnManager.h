#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class PlayerItem;

// The players of a battle, one entry each, in the order the battle start sends them.
class GameTurnManager : public Counted {
 public:
  using PlayerList = std::vector<IntrusivePtr<PlayerItem>>;

  // Empty.
  GameTurnManager();
  explicit GameTurnManager(PlayerList players);
  // int16 count (none below 1), then the entries in order. A null stream gives an empty manager; an entry
  // that fails to read leaves it empty (logged) with the stream's read-error flag set.
  explicit GameTurnManager(const IntrusivePtr<BaseFile>& file);
  ~GameTurnManager() override;

  // The entry of the player id; null for id 0.
  IntrusivePtr<PlayerItem> FindPlayer(int64_t playerId) const;
  // The first entry with that colour index.
  IntrusivePtr<PlayerItem> FindBySlot(int8_t slot) const;
  // The first entry whose player has the unit in one of its three slots; null for id 0.
  IntrusivePtr<PlayerItem> FindPlayerOfUnit(int64_t unitId) const;
  // Appends the entries of the team in list order; team 0 appends every entry.
  void CollectTeam(PlayerList& out, int8_t team) const;
  // True for at most one entry or when every entry has the team of the first.
  bool IsSingleTeam() const;
  // Sets the player's remaining turn time to 0; false when the player is absent.
  bool ClearPlayerValue(int64_t playerId);
  // False when the player is absent.
  bool RemovePlayer(int64_t playerId);

  const PlayerList& GetPlayers() const { return players_; }

 private:
  PlayerList::const_iterator FindEntry(int64_t playerId) const;

  PlayerList players_;
};

}  // namespace qlx
