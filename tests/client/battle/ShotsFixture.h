#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {

// The aiming texts as short tokens.
inline const std::map<std::u16string, std::u16string> kShotsAimTexts = {
    {u"Message.NotEnoughtAP", u"NoAP"},    {u"Message.NotEnoughtAmmo", u"NoAmmo"},
    {u"Message.TargetNear", u"Near"},      {u"Message.TargetFar", u"Far"},
    {u"Message.TargetClosed", u"Closed"},  {u"Message.Damage", u"D %s %d"},
    {u"Message.DamageRocket", u"R %s %d"},
};

// A 20 × 20 battle for aiming, drawn from `rows` (walls '#'): own 7701 at (5, 5) with rifle 50001 (item
// 77011), 9 common points and 30 rounds (item 600) selected; own 7702 at (3, 3); the enemy's 8801 at
// (9, 5) and 8802 at (16, 5). Cell (x, y) lies at ((x + y − 19) × 30, (y − x) × 15) in map space.
class ShotsFixture : public BattleFixture {
 protected:
  void DrawAimBattle(const std::vector<std::string>& rows) {
    texts = std::make_unique<ScopedTokenLocalizer>(kShotsAimTexts);
    DrawBattle(rows, {{.id = 7701, .cell = CellPoint(5, 5), .commonPoints = 9, .weaponProto = 50001},
                      {.id = 7702, .cell = CellPoint(3, 3)},
                      {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(9, 5)},
                      {.id = 8802, .owner = kEnemyPlayer, .cell = CellPoint(16, 5)}});
    Session().selectedUnitId = 7701;
    GiveStack(7701, 600, 49000, 30);
  }
  void SetUp() override {
    BattleFixture::SetUp();
    DrawAimBattle(std::vector<std::string>(20, std::string(20, '.')));
  }
  void TearDown() override {
    BattleFixture::TearDown();
    texts.reset();
  }

  static IntrusivePtr<Stuff> GiveStack(int64_t unitId, int64_t id, uint16_t proto, int16_t count) {
    auto stack = MakeIntrusive<Stuff>();
    stack->SetPrototype(proto);
    stack->id = id;
    stack->count = count;
    UnitOf(unitId)->GetContainer()->Add(stack);
    return stack;
  }
  // A weapon of the prototype (not in any container).
  static IntrusivePtr<Stuff> Weapon(uint16_t proto) {
    auto weapon = MakeIntrusive<Stuff>();
    weapon->SetPrototype(proto);
    return weapon;
  }
  static int32_t Cursor() { return Session().gameScreen->GetAskedCursor(); }
  // "x,y" of each position in the node's children.
  static std::vector<std::string> ChildPositions(const IntrusivePtr<SceneNode>& node) {
    std::vector<std::string> out;
    if (!node) return out;
    for (const auto& child : node->ChildSnapshot()) {
      const Vector3f* p = StaticPointerCast<SceneNode>(child)->GetPosition();
      out.push_back(std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)) +
                    "," + std::to_string(static_cast<int>(p->z)));
    }
    return out;
  }

  std::unique_ptr<ScopedTokenLocalizer> texts;
};

}  // namespace qlx::test
