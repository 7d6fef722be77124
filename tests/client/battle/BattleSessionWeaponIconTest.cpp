/*
 * Checks the icon a battle session builds for a weapon: prototype 50001 with a stack of 36 rounds
 * in the container gives a vivid node with one child at each of two depths, while prototype 20001
 * gives null.
 */
#include <gtest/gtest.h>

#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test::battle_session_weapon_icon_test {
namespace {

IntrusivePtr<Stuff> WeaponIconItem(int64_t id, uint16_t proto) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  return stuff;
}

using BattleSessionWeaponIcon = TextFixture;

TEST_F(BattleSessionWeaponIcon, ForwardsToTheItemPicture) {
  GameContainer container(1, 20);
  auto ammo = WeaponIconItem(2, 49000);
  ammo->count = 36;
  container.Add(ammo);
  auto icon = BattleSession::BuildWeaponIcon(WeaponIconItem(1, 50001), &container, nullptr);
  ASSERT_NE(nullptr, icon);
  EXPECT_TRUE(icon->IsVivid());
  // The rifle's picture, the ammunition badge and its count.
  int32_t badges = 0;
  int32_t texts = 0;
  for (const auto& child : icon->ChildSnapshot()) {
    // Depth alone tells the children apart. The static_cast checks nothing at run time, so each
    // child has to be a SceneNode; -1 and -2 are exact in a float, so == is reliable.
    const float z = static_cast<SceneNode*>(child.get())->GetPosition()->z;
    badges += z == -1.0f ? 1 : 0;
    texts += z == -2.0f ? 1 : 0;
  }
  EXPECT_EQ(1, badges);
  EXPECT_EQ(1, texts);
  EXPECT_EQ(nullptr, BattleSession::BuildWeaponIcon(WeaponIconItem(3, 20001), &container, nullptr));
}

}  // namespace
}  // namespace qlx::test::battle_session_weapon_icon_test
