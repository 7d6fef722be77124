/*
 * Keeps the battle's traps in one list and answers lookups by linear search, by id or by cell.
 * Because the list stays in insertion order, the earliest added trap wins when several share an id
 * or a cell. Results hand out shared pointers, so a trap found earlier outlives its removal from
 * the list.
 */
#include "game/battle/TrapManager.h"

#include <algorithm>
#include <utility>

#include "game/battle/GameTrap.h"

namespace qlx {

namespace {

bool IsTrapCell(CellPoint cell) { return cell.x >= 0 && cell.y >= 0; }

}  // namespace

TrapManager::TrapManager() = default;

TrapManager::~TrapManager() = default;

void TrapManager::AddTrap(IntrusivePtr<GameTrap> trap) {
  // Nulls are dropped here, which lets the searches below dereference each entry without a check.
  if (trap != nullptr) traps_.push_back(std::move(trap));
}

IntrusivePtr<GameTrap> TrapManager::FindTrap(int64_t trapId) const {
  for (const auto& trap : traps_) {
    if (trap->GetId() == trapId) return trap;
  }
  return nullptr;
}

IntrusivePtr<GameTrap> TrapManager::FindTrapAt(CellPoint cell) const {
  // Without this test a lookup of (-1, -1) would match a trap that itself holds that cell.
  if (!IsTrapCell(cell)) return nullptr;
  for (const auto& trap : traps_) {
    if (trap->GetCell() == cell) return trap;
  }
  return nullptr;
}

bool TrapManager::RemoveTrap(int64_t trapId) {
  const auto found = std::find_if(traps_.begin(), traps_.end(),
                                  [trapId](const auto& trap) { return trap->GetId() == trapId; });
  if (found == traps_.end()) return false;
  // Released outside the list, so a destruction effect never sees a half-erased list.
  IntrusivePtr<GameTrap> removed = *found;
  traps_.erase(found);
  return true;
}

void TrapManager::CollectTrapsAt(TrapList& out, CellPoint cell, int16_t team) const {
  out.clear();
  if (!IsTrapCell(cell)) return;
  for (const auto& trap : traps_) {
    // With team 2, a trap of team 2 is skipped and one of team 3 is taken; with -1 the team is not
    // compared.
    if (trap->GetCell() == cell && (team == -1 || trap->GetTeam() != team)) out.push_back(trap);
  }
}

void TrapManager::CollectArmed(TrapList& out) const {
  for (const auto& trap : traps_) {
    if (trap->IsArmed()) out.push_back(trap);
  }
}

void TrapManager::GetTraps(TrapList& out) const { out = traps_; }

}  // namespace qlx
