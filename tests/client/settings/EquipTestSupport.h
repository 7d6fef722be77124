#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/settings/EquipGameState.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameContainer.h"
#include "game/model/ModelHooks.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/Unit.h"
#include "game/model/WeaponProto.h"

namespace qlx::test {

// The fixture prototypes the sample data lacks: rifle 50002 (attrition 201) and its silencer 50032,
// which installs as 50031 like the sample rifle's 50030.
inline constexpr const char* kEquipProtoFixtures = "tests/client/settings/fixtures/protos/-stuff";

// The sample item prototypes, then the fixture ones.
inline void LoadEquipPrototypes() {
  PrototypeRepository& repository = PrototypeRepository::Instance();
  repository.LoadStuff("data/prototype/-stuff");
  repository.LoadProtoFile<WeaponProto>(std::string(kEquipProtoFixtures) + "/50000-50999-assault.xml");
  repository.LoadProtoFile<StuffUpgradeProto>(std::string(kEquipProtoFixtures) + "/50010-58450-upgrade.xml");
}

// Three units with their inventories and a storage, built by the tests.
class FixtureGameState : public EquipGameState {
 public:
  FixtureGameState() {
    for (int64_t u = 0; u < 3; ++u) {
      units[static_cast<size_t>(u)] = MakeIntrusive<Unit>(1000 + u, 77);
      inventories[static_cast<size_t>(u)] = MakeIntrusive<GameContainer>(1000 + u, 10);
    }
  }
  IntrusivePtr<Unit> GetUnit(int32_t u) override { return units[static_cast<size_t>(u)]; }
  IntrusivePtr<GameContainer> GetInventory(int32_t u) override { return inventories[static_cast<size_t>(u)]; }
  IntrusivePtr<GameContainer> GetStorage() override { return storage; }

  std::array<IntrusivePtr<Unit>, 3> units;
  std::array<IntrusivePtr<GameContainer>, 3> inventories;
  IntrusivePtr<GameContainer> storage = MakeIntrusive<GameContainer>(77, 100);
};

// Items on the market by id.
class EquipMarketHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t stuffId) override { return onMarket.count(stuffId) != 0; }
  std::set<int64_t> onMarket;
};

// What an item is made of, for building one.
struct ItemSpec {
  int64_t id = 0;
  uint16_t protoId = 0;
  std::optional<int16_t> count{};
  std::optional<int16_t> durability{};
  std::array<uint16_t, 5> upgrades{};
  std::array<int8_t, 3> modifications{};
};

inline IntrusivePtr<Stuff> MakeItem(const ItemSpec& spec) {
  auto item = MakeIntrusive<Stuff>();
  item->SetPrototype(spec.protoId);
  item->id = spec.id;
  if (spec.count) item->count = *spec.count;
  if (spec.durability) item->durability = *spec.durability;
  item->upgrades = spec.upgrades;
  for (int32_t slot = 0; slot < 3; ++slot)
    item->modifications.SetSlot(slot, spec.modifications[static_cast<size_t>(slot)]);
  return item;
}

inline void Fill(GameContainer& container, const std::vector<ItemSpec>& specs) {
  for (const ItemSpec& spec : specs) container.Add(MakeItem(spec));
}

// "id:proto", then "x<count>" for a count other than 1 and "+<id>" per installed upgrade, items joined by
// blanks.
inline std::string Contents(const GameContainer& container) {
  std::string text;
  for (const auto& item : container.GetItems()) {
    if (!text.empty()) text += ' ';
    text += std::to_string(item->id) + ":" + std::to_string(item->prototypeId);
    if (item->count != 1) text += "x" + std::to_string(item->count);
    for (uint16_t upgrade : item->upgrades) {
      if (upgrade != 0) text += "+" + std::to_string(upgrade);
    }
  }
  return text;
}

}  // namespace qlx::test
