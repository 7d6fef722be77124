/*
 * Hands out the registered game state through EquipGameStateRegistry, or a null state whose
 * getters all return null. Callers thus get a valid reference at any time and check only the
 * returned units and containers.
 */
#include "client/settings/EquipGameState.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "game/model/GameContainer.h"
#include "game/model/Unit.h"

namespace qlx {

IntrusivePtr<Unit> NullEquipGameState::GetUnit(int32_t) { return nullptr; }

IntrusivePtr<GameContainer> NullEquipGameState::GetInventory(int32_t) { return nullptr; }

IntrusivePtr<GameContainer> NullEquipGameState::GetStorage() { return nullptr; }

void EquipGameStateRegistry::Set(std::shared_ptr<EquipGameState> state) {
  Singleton<EquipGameStateRegistry>::Instance().state_ = std::move(state);
}

EquipGameState& EquipGameStateRegistry::Get() {
  // Never destroyed: the settings' exit-time save may still ask.
  static NullEquipGameState* const nullState = new NullEquipGameState();
  EquipGameStateRegistry* registry = Singleton<EquipGameStateRegistry>::Peek();
  // Covers both a registry that does not exist and one whose state was never set or was set to
  // null.
  if (registry == nullptr || registry->state_ == nullptr) return *nullState;
  return *registry->state_;
}

}  // namespace qlx
