#pragma once

#include <cstdint>

#include "client/settings/EquipGameState.h"

namespace qlx {

// The equipment presets' game state over the game client: its three team units, their containers and the
// storage, each null until the player data arrived.
class GameClientEquipState : public EquipGameState {
 public:
  IntrusivePtr<Unit> GetUnit(int32_t u) override;
  IntrusivePtr<GameContainer> GetInventory(int32_t u) override;
  IntrusivePtr<GameContainer> GetStorage() override;
};

}  // namespace qlx
