#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/StuffModificationSet.h"

namespace qlx {

class BaseFile;
class GameContainer;

// The weapons and armour other players see on a unit; zero when empty.
struct UnitEquipmentSummary {
  // One weapon slot: prototype (0 = none), installed upgrades in the item's slot order, modifications.
  struct Weapon {
    uint16_t protoId = 0;
    std::array<uint16_t, 5> upgrades{};
    StuffModificationSet modifications;
  };

  std::array<Weapon, 2> weapons{};
  uint16_t armorProtoId = 0;
  StuffModificationSet armorModifications;
};

// 6 to 35 bytes: per weapon its prototype id and, when non-zero, five upgrade ids and three modification
// bytes; then the armour's id and, when non-zero, its modification bytes. Changes the summary only when
// the whole record was read.
bool ReadUnitEquipmentSummary(const IntrusivePtr<BaseFile>& file, UnitEquipmentSummary& summary);
// What the unit wears, looked up by the slot ids (armour, weapon 1, weapon 2) in the container.
void CollectUnitStuff(UnitEquipmentSummary& summary, const std::array<int64_t, 3>& slotStuffIds,
                      const IntrusivePtr<GameContainer>& container);
// A preview: the weapon with its built-in upgrades and the armour.
void MakeEquipmentSummary(UnitEquipmentSummary& summary, uint16_t weaponProtoId, uint16_t armorProtoId);

}  // namespace qlx
