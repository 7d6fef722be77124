#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameContainer;
class Unit;

// The game state the equipment presets work on: the three squad units, their inventories and the
// account's storage. The game client implements it and registers it; tests register their own.
class EquipGameState {
 public:
  virtual ~EquipGameState() = default;

  // Unit u (0 to 2), or null.
  virtual IntrusivePtr<Unit> GetUnit(int32_t u) = 0;
  // Unit u's inventory, or null.
  virtual IntrusivePtr<GameContainer> GetInventory(int32_t u) = 0;
  // The account's storage, or null.
  virtual IntrusivePtr<GameContainer> GetStorage() = 0;
};

// The state without a game client: no units, no containers.
class NullEquipGameState : public EquipGameState {
 public:
  IntrusivePtr<Unit> GetUnit(int32_t) override;
  IntrusivePtr<GameContainer> GetInventory(int32_t) override;
  IntrusivePtr<GameContainer> GetStorage() override;
};

// The registered state: the null state until one is set. Reset with the singletons.
class EquipGameStateRegistry {
 public:
  // Registers the state; null goes back to the null state.
  static void Set(std::shared_ptr<EquipGameState> state);
  // The registered state, or the null state; never creates the registry, so it is safe at exit.
  static EquipGameState& Get();

 private:
  std::shared_ptr<EquipGameState> state_;
};

}  // namespace qlx
