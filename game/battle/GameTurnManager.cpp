/*
 * Keeps the ordered list of a battle's players and answers lookups by player id, colour or unit
 * with linear searches. The list comes from a ready vector or from a stream. Entries are shared
 * pointers, so a change made through a returned entry shows in the list as well.
 */
#include "game/battle/GameTurnManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

GameTurnManager::GameTurnManager() = default;

GameTurnManager::GameTurnManager(PlayerList players) : players_(std::move(players)) {
  // IsSingleTeam reads the entries without a null check and relies on this removal.
  std::erase_if(players_, [](const IntrusivePtr<PlayerItem>& item) { return item == nullptr; });
}

GameTurnManager::GameTurnManager(const IntrusivePtr<BaseFile>& file) {
  if (!file) return;
  int16_t count = 0;
  *file >> count;
  // Entries are read one by one: the count never sizes anything.
  PlayerList read;
  // A zero or negative count runs no pass, and the loop ends at the first failed entry.
  for (int32_t i = 0; i < count && !file->HasReadError(); ++i) {
    auto item = MakeIntrusive<PlayerItem>(nullptr);
    if (!item->Read(file)) break;
    read.push_back(std::move(item));
  }
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "GameTurnManager::GameTurnManager: truncated player list";
    // The entries read so far are dropped, since a battle with part of its players would be worse
    // than an empty list; players_ is assigned only after this check.
    return;
  }
  players_ = std::move(read);
}

GameTurnManager::~GameTurnManager() = default;

// Id 0 stands for no player, so it is refused before the search and cannot match an entry that
// carries 0. Entries without a player are passed over.
GameTurnManager::PlayerList::const_iterator GameTurnManager::FindEntry(int64_t playerId) const {
  if (playerId == 0) return players_.end();
  return std::find_if(players_.begin(), players_.end(), [playerId](const IntrusivePtr<PlayerItem>& item) {
    return item != nullptr && item->player != nullptr && item->player->id == playerId;
  });
}

IntrusivePtr<PlayerItem> GameTurnManager::FindPlayer(int64_t playerId) const {
  const auto found = FindEntry(playerId);
  return found != players_.end() ? *found : nullptr;
}

IntrusivePtr<PlayerItem> GameTurnManager::FindBySlot(int8_t slot) const {
  for (const auto& item : players_) {
    if (item != nullptr && item->colour == slot) return item;
  }
  return nullptr;
}

IntrusivePtr<PlayerItem> GameTurnManager::FindPlayerOfUnit(int64_t unitId) const {
  if (unitId == 0) return nullptr;
  for (const auto& item : players_) {
    if (item == nullptr || item->player == nullptr) continue;
    const auto& ids = item->player->unitIds;
    if (std::find(ids.begin(), ids.end(), unitId) != ids.end()) return item;
  }
  return nullptr;
}

// Appends without clearing, so the caller can gather several teams in one list.
void GameTurnManager::CollectTeam(PlayerList& out, int8_t team) const {
  for (const auto& item : players_) {
    if (item != nullptr && (team == 0 || item->team == team)) out.push_back(item);
  }
}

bool GameTurnManager::IsSingleTeam() const {
  // Also protects front(), which must not be called on an empty list.
  if (players_.size() <= 1) return true;
  const int8_t first = players_.front()->team;
  return std::all_of(players_.begin(), players_.end(),
                     [first](const IntrusivePtr<PlayerItem>& item) { return item->team == first; });
}

// The entry itself stays in the list; only its time is changed.
bool GameTurnManager::ClearPlayerValue(int64_t playerId) {
  const auto found = FindEntry(playerId);
  if (found == players_.end()) return false;
  (*found)->timeLeft = 0;
  return true;
}

bool GameTurnManager::RemovePlayer(int64_t playerId) {
  const auto found = FindEntry(playerId);
  if (found == players_.end()) return false;
  // The others keep their order, but iterators and positions taken from GetPlayers earlier no
  // longer hold.
  players_.erase(found);
  return true;
}

}  // namespace qlx
