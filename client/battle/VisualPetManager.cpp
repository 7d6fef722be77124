/*
 * Keeps the battle's pets in insertion order and passes work on to them. Update runs their
 * behaviour on game time, while the cell and owner queries are plain searches over the same list,
 * so the first match wins. MovePetTo builds on FindByOwner and does nothing for a player without a
 * pet.
 */
#include "client/battle/VisualPetManager.h"

#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPet.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "game/battle/Map.h"

namespace qlx {

VisualPetManager::VisualPetManager() { VisualPet::ResetIndexCount(); }

VisualPetManager::~VisualPetManager() = default;

void VisualPetManager::Add(const IntrusivePtr<VisualPet>& pet) {
  // Null pets are dropped here, so the loops below can use each entry unchecked.
  if (pet) pets_.push_back(pet);
}

void VisualPetManager::Update() {
  const auto now = static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime());
  if (now - lastUpdate_ < kUpdateMs || !BattleSession::Instance().battleRunning) return;
  // Stored only when a pass runs: with 1000 stored, a call at 1049 returns and one at 1050 goes
  // on.
  lastUpdate_ = now;
  // A copy: a pet's behaviour may reach the manager.
  const std::vector<IntrusivePtr<VisualPet>> pets = pets_;
  for (const IntrusivePtr<VisualPet>& pet : pets) pet->UpdateBehaviour();
}

IntrusivePtr<VisualPet> VisualPetManager::FindAtCell(CellPoint cell) const {
  for (const IntrusivePtr<VisualPet>& pet : pets_) {
    if (pet->GetCell() == cell) return pet;
  }
  return nullptr;
}

IntrusivePtr<VisualPet> VisualPetManager::FindByOwner(int64_t playerId) const {
  for (const IntrusivePtr<VisualPet>& pet : pets_) {
    if (pet->GetOwnerPlayerId() == playerId) return pet;
  }
  return nullptr;
}

void VisualPetManager::ScatterFromCell(CellPoint cell) {
  const BattleSession& session = BattleSession::Instance();
  const Map* map = session.visualMap ? session.visualMap->GetMap().get() : nullptr;
  if (map == nullptr || !map->IsValidCell(cell)) return;
  for (const IntrusivePtr<VisualPet>& pet : pets_) pet->MoveAsideFrom(cell);
}

void VisualPetManager::MovePetTo(int64_t playerId, CellPoint cell) {
  if (const IntrusivePtr<VisualPet> pet = FindByOwner(playerId)) pet->GoTo(cell, true);
}

}  // namespace qlx
