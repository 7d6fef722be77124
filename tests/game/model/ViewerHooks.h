#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ModelHooks.h"

namespace qlx::test {

// Model hooks of a signed-in viewer whose flags, clan, enemy clans, clan names and server time offset
// a test sets.
class ViewerHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t) override { return false; }
  int64_t ServerTimeOffset() override { return offset; }
  IntrusivePtr<ClanTagBlock> ClanTags() override { return clans; }
  uint32_t PlayerFlags() override { return flags; }
  int16_t PlayerClanId() override { return clanId; }
  bool IsEnemyClan(int16_t clan) override { return enemies.count(clan) != 0; }

  int64_t offset = 0;
  IntrusivePtr<ClanTagBlock> clans = MakeIntrusive<ClanTagBlock>();
  uint32_t flags = 0;
  int16_t clanId = 0;
  std::set<int16_t> enemies;
};

// Registers new viewer hooks and returns them; the test reset removes them.
inline std::shared_ptr<ViewerHooks> InstallViewerHooks() {
  auto hooks = std::make_shared<ViewerHooks>();
  ModelHooksRegistry::Set(hooks);
  return hooks;
}

}  // namespace qlx::test
