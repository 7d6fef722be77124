/*
 * Checks a single battle unit: action points, hit points, moves, equipment lookups, leaving the
 * battle, reading a binary record and building the hint. The tests write stats and state straight
 * into a GameUnit, call a method and compare what it leaves behind. Effects on the screen are read
 * from RecordingBattleView, which the fixture installs as the view and which logs calls as text;
 * clearing the log after the preparation leaves just the calls of the step under test. Most hint
 * tests also swap in a text table, so their expected strings do not depend on a language file.
 */
#include "game/battle/GameUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/battle/VisualUnitBase.h"
#include "game/model/GameContainer.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

// Indices into GetStats().parameters. Entry 2 caps the hit points; entries 4 and 5 are the full
// sizes of the two action point pools.
constexpr size_t kHp = 2;
constexpr size_t kApCommon = 4;
constexpr size_t kApMove = 5;

// Units over the sample prototypes, shown by a recording view of a 20 × 20 map.
class GameUnitTest : public NodeFileFixture {
 protected:
  void SetUp() override {
    NodeFileFixture::SetUp();
    // With the clock above zero a leave time equals the clock; zero is kept for units that have
    // not left.
    AdvanceTime(10000);
    view = RecordingBattleView::Install(20, 20);
  }

  // A unit with the "hp" stat and hit points, 4 common and 3 move points of 4 and 3.
  static IntrusivePtr<GameUnit> MakeUnit(float hpStat = 100.0f, int16_t hp = 100, int32_t relation = 0) {
    // Relation 0 is the own unit, 1 an ally and 2 an enemy. The unit has no cell and no picture
    // until a test calls MoveTo or CreateVisual.
    auto unit = MakeIntrusive<GameUnit>();
    unit->GetStats().parameters[kHp] = hpStat;
    unit->GetStats().parameters[kApCommon] = 4.0f;
    unit->GetStats().parameters[kApMove] = 3.0f;
    unit->GetState().hitPoints = hp;
    unit->GetState().commonActionPoints = 4;
    unit->GetState().moveActionPoints = 3;
    unit->SetRelation(relation);
    return unit;
  }

  static std::vector<int32_t> Pools(const GameUnit& unit) {
    return {unit.GetState().moveActionPoints, unit.GetState().commonActionPoints};
  }

  // Holding the view here keeps its log readable after a test sets the registered port to null.
  std::shared_ptr<RecordingBattleView> view;
};

TEST(GameUnitSpending, MoveFirstThenCommonNeverBelowZero) {
  struct Case {
    int8_t move, common;
    int16_t amount;
    bool moveFirst;
    int8_t moveAfter, commonAfter;
  };
  // With moveFirst, a cost of 3 from pools 2 and 5 takes the 2 move points and 1 common one,
  // leaving 0 and 4; without it the common pool pays, 5 - 3 = 2. Costs beyond the pools stop at 0
  // and negative costs change nothing. A move pool already at -1 is left alone and does not raise
  // the cost, so the common pool goes from 3 to 1.
  const Case cases[] = {
      {2, 5, 3, true, 0, 4},  {2, 5, 3, false, 2, 2},  {0, 4, 9, false, 0, 0}, {3, 1, 5, true, 0, 0},
      {2, 5, -3, true, 2, 5}, {2, 5, -3, false, 2, 5}, {2, 5, 0, true, 2, 5},  {-1, 3, 2, true, -1, 1},
  };
  for (const Case& c : cases) {
    GameUnit unit;
    unit.GetState().moveActionPoints = c.move;
    unit.GetState().commonActionPoints = c.common;
    unit.SpendActionPoints(c.amount, c.moveFirst);
    EXPECT_EQ(unit.GetState().moveActionPoints, c.moveAfter) << int{c.move} << " " << c.amount;
    EXPECT_EQ(unit.GetState().commonActionPoints, c.commonAfter) << int{c.common} << " " << c.amount;
  }
}

TEST(GameUnitActionPoints, ByKind) {
  struct Case {
    float apCommon, apMove;
    int8_t common, move;
    int32_t kind;
    int8_t points;
  };
  // Kind 0 is the common pool, 1 the move pool, 2 their sum and 3 the points missing from the full
  // pools. With 4 + 3 full and 1 left, kind 3 gives 6. A stat of 3.5 counts as 4, so 4 + 3 - 3 =
  // 4. The result is cut to eight bits: 300 becomes 44 and 200 becomes -56. Stats of 3.0e9 are
  // first limited to 2147483647 apiece, and the low byte of their sum, 0xFE, is -2.
  const Case cases[] = {
      {4.0f, 3.0f, 4, 3, 0, 4},       {4.0f, 3.0f, 4, 3, 1, 3},      {4.0f, 3.0f, 4, 3, 2, 7},
      {4.0f, 3.0f, 4, 3, 3, 0},       {4.0f, 3.0f, 4, 3, 5, 0},      {4.0f, 3.0f, 4, 3, -1, 0},
      {4.0f, 3.0f, 1, 0, 3, 6},       {3.5f, 3.0f, 1, 2, 3, 4},      {200.0f, 100.0f, 0, 0, 3, 44},
      {4.0f, 3.0f, 100, 100, 2, -56}, {3.0e9f, 3.0e9f, 0, 0, 3, -2},
  };
  for (const Case& c : cases) {
    GameUnit unit;
    unit.GetStats().parameters[kApCommon] = c.apCommon;
    unit.GetStats().parameters[kApMove] = c.apMove;
    unit.GetState().commonActionPoints = c.common;
    unit.GetState().moveActionPoints = c.move;
    EXPECT_EQ(unit.GetActionPoints(c.kind), c.points) << c.kind << " " << c.apCommon;
  }
}

using GameUnitActionCost = GameUnitTest;

TEST_F(GameUnitActionCost, TableAndWeaponSwitchModifier) {
  GameUnit unit;
  const uint16_t costs[] = {1, 1, 1, 1, 2, 2, 1, 0};
  for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(unit.GetActionCost(kind), costs[kind]) << kind;
  struct Case {
    int8_t modifier;
    uint16_t cost;
  };
  // Kind 6 has a base cost of 1, to which perkEffects[12] is added. The sum stops at 0 for -2 and
  // -128, and 1 + 127 has to give 128, which an int8_t could not hold.
  for (const Case c : {Case{-2, 0}, Case{0, 1}, Case{3, 4}, Case{-128, 0}, Case{127, 128}}) {
    unit.GetStats().perkEffects[12] = c.modifier;
    EXPECT_EQ(unit.GetActionCost(6), c.cost) << int{c.modifier};
  }
  // No message has been logged so far, which ties the two entries below to the two invalid kinds.
  // A kind outside 0 to 7 costs 0.
  EXPECT_EQ(Logged("GameUnit::GetActionCost"), 0u);
  EXPECT_EQ(unit.GetActionCost(8), 0);
  EXPECT_EQ(unit.GetActionCost(-1), 0);
  EXPECT_EQ(Logged("GameUnit::GetActionCost: invalid kind: 8"), 1u);
  EXPECT_EQ(Logged("GameUnit::GetActionCost: invalid kind: -1"), 1u);
}

using GameUnitHitPoints = GameUnitTest;

TEST_F(GameUnitHitPoints, FloorAndCap) {
  struct Case {
    float stat;
    int16_t hp, delta, after;
  };
  // The sum is limited by the stat from above and then by -10000 from below, in that order: with a
  // stat of -20000 the floor wins. It needs more than 16 bits, as 32000 + 32767 = 64767 has to end
  // at the cap of 120. A stat of 1.0e9 is itself limited to 32767, the most the field can hold.
  for (const Case c :
       {Case{120.0f, 100, -30000, -10000}, Case{120.0f, 100, 500, 120}, Case{120.0f, -9000, -32768, -10000},
        Case{120.0f, 32000, 32767, 120}, Case{120.0f, 100, -50, 50}, Case{1.0e9f, 32000, 32767, 32767},
        Case{-2.0e4f, 100, 0, -10000}}) {
    auto unit = MakeUnit(c.stat, c.hp);
    unit->ChangeHitPoints(c.delta);
    EXPECT_EQ(unit->GetState().hitPoints, c.after) << c.hp << " " << c.delta;
  }
}

TEST_F(GameUnitHitPoints, HealthOnThePictureAndTheHitFlash) {
  struct Case {
    float stat;
    int16_t hp, delta;
    std::vector<std::string> calls;
  };
  // The picture gets hit points over stat, kept between 0 and 1: 60 / 100 gives 0.6, and a stat of
  // 0 gives 0 without a division. A loss plays the flash even when the health shown stays at 0; a
  // change of 0 refreshes the health alone.
  const Case cases[] = {
      {0.0f, 100, -5, {"unit1.SetHealth 0", "unit1.PlayNodeEffect 0"}},
      {100.0f, 0, -50, {"unit1.SetHealth 0", "unit1.PlayNodeEffect 0"}},
      {119.6f, 120, 0, {"unit1.SetHealth 1"}},
      {100.0f, 50, 10, {"unit1.SetHealth 0.6"}},
  };
  for (const Case& c : cases) {
    view = RecordingBattleView::Install(20, 20);
    auto unit = MakeUnit(c.stat, c.hp);
    unit->CreateVisual();
    view->ClearCalls();
    unit->ChangeHitPoints(c.delta);
    EXPECT_EQ(view->Calls(), c.calls) << c.stat << " " << c.hp;
  }
}

using GameUnitMoves = GameUnitTest;

// The picture is created already standing on the new cell and is then moved there once more with
// the caller's 5. This is an own unit, yet it pays nothing, as it had no map cell to step from.
TEST_F(GameUnitMoves, FirstPlacementCreatesThePictureAndSpendsNothing) {
  auto unit = MakeUnit();
  unit->SetFlag(0);
  unit->MoveTo(CellPoint(3, 4), 5);
  EXPECT_EQ(view->Calls(), (std::vector<std::string>{"CreateVisualUnit unit1 0", "unit1.MoveTo (3,4) -1",
                                                     "unit1.SetHealth 1", "unit1.MoveTo (3,4) 5"}));
  EXPECT_EQ(Pools(*unit), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(unit->GetCell(), CellPoint(3, 4));
}

TEST_F(GameUnitMoves, OnlyTheOwnUnitsStepsBetweenMapCellsSpend) {
  struct Case {
    int32_t relation;
    CellPoint from, to;
    bool pending;
    std::vector<int32_t> pools;  // move, common
  };
  // One point is spent, from the move pool first, when four things hold together: relation 0, a
  // start on the map, a different target cell and no pending placement. The rows after the first
  // break one of them at a time.
  const Case cases[] = {
      {0, CellPoint(3, 4), CellPoint(4, 4), false, {2, 4}},
      {0, CellPoint(3, 4), CellPoint(3, 4), false, {3, 4}},
      {1, CellPoint(3, 4), CellPoint(4, 4), false, {3, 4}},
      {2, CellPoint(3, 4), CellPoint(4, 4), false, {3, 4}},
      {0, CellPoint(3, 4), CellPoint(4, 4), true, {3, 4}},
      {0, CellPoint(-1, -1), CellPoint(4, 4), false, {3, 4}},
  };
  for (const Case& c : cases) {
    view = RecordingBattleView::Install(20, 20);
    auto unit = MakeUnit(100.0f, 100, c.relation);
    unit->CreateVisual();
    unit->MoveTo(c.from, 1);
    unit->GetState().moveActionPoints = 3;
    unit->GetState().commonActionPoints = 4;
    unit->GetVisual()->SetPendingPlacement(c.pending);
    view->ClearCalls();
    unit->MoveTo(c.to, 7);
    EXPECT_EQ(Pools(*unit), c.pools) << c.relation << " " << c.from.x << " " << c.pending;
    EXPECT_EQ(view->Calls(), (std::vector<std::string>{"unit1.MoveTo " + BattleCallLog::Cell(c.to) + " 7"}));
  }
}

TEST_F(GameUnitMoves, NullPortNeverSpends) {
  // Without a port there is no map to step on, so even an own unit moving between two cells pays
  // nothing.
  BattleViewRegistry::Set(nullptr);
  auto unit = MakeUnit();
  unit->MoveTo(CellPoint(3, 4), 1);
  unit->MoveTo(CellPoint(4, 4), 1);
  EXPECT_EQ(unit->GetVisual(), nullptr);
  EXPECT_EQ(Pools(*unit), (std::vector<int32_t>{3, 4}));
}

// A container with a melee weapon (id 11, prototype 58901) and an armour (id 12, prototype 10001).
class GameUnitEquipment : public GameUnitTest {
 protected:
  void SetUp() override {
    GameUnitTest::SetUp();
    // The record names items by id in its slots and the container holds the items themselves, so a
    // lookup needs both. The tests fill the slots.
    container = MakeIntrusive<GameContainer>();
    container->Add(Item(11, 58901));
    container->Add(Item(12, 10001));
    record = MakeIntrusive<Unit>(500, 50);
    unit = MakeUnit();
    unit->SetUnit(record);
    unit->SetContainer(container);
  }

  static IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->id = id;
    stuff->SetPrototype(proto);
    return stuff;
  }

  IntrusivePtr<GameContainer> container;
  IntrusivePtr<Unit> record;
  IntrusivePtr<GameUnit> unit;
};

TEST_F(GameUnitEquipment, Weapons) {
  struct Case {
    int32_t slot;
    int64_t slotId;
    int64_t id;      // of the weapon returned
    uint16_t proto;  // of the weapon returned; 0 for null
  };
  // Slots 1 and 2 are the weapons. An id of 0, an id missing from the container (99) and an item
  // that is no weapon (the armour, 12) fall back to the unarmed weapon 58999 with id 0. Slot 0
  // belongs to the armour and gives null here, like slots out of range.
  const Case cases[] = {
      {1, 11, 11, 58901}, {2, 11, 11, 58901}, {1, 0, 0, 58999}, {1, 12, 0, 58999},
      {1, 99, 0, 58999},  {0, 11, 0, 0},      {3, 11, 0, 0},    {-1, 11, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.slot >= 0 && c.slot <= 2) record->slotStuffIds[static_cast<size_t>(c.slot)] = c.slotId;
    const IntrusivePtr<Stuff> weapon = unit->GetWeapon(c.slot);
    if (c.proto == 0) {
      EXPECT_EQ(weapon, nullptr) << c.slot;
      continue;
    }
    ASSERT_NE(weapon, nullptr) << c.slot << " " << c.slotId;
    EXPECT_EQ(weapon->id, c.id);
    EXPECT_EQ(weapon->prototypeId, c.proto);
    EXPECT_NE(weapon->prototype, nullptr);
  }
  // Without a container there is no fallback either: the result is null, not the unarmed weapon.
  unit->SetContainer(nullptr);
  EXPECT_EQ(unit->GetWeapon(1), nullptr);
}

TEST_F(GameUnitEquipment, ArmorHurtAndOverload) {
  EXPECT_EQ(unit->GetArmor(), nullptr);
  record->slotStuffIds[0] = 12;
  ASSERT_NE(unit->GetArmor(), nullptr);
  EXPECT_EQ(unit->GetArmor()->id, 12);

  EXPECT_FALSE(unit->IsHurt());
  unit->GetState().hitPoints = 99;
  EXPECT_TRUE(unit->IsHurt());

  const int32_t weight = container->GetTotalWeight();
  ASSERT_GT(weight, 0);
  // Carrying exactly the limit is allowed; overload starts above it. The check for a weight over
  // zero keeps the lowered limit from going negative.
  unit->GetStats().parameters[0] = static_cast<float>(weight);
  EXPECT_FALSE(unit->IsOverloaded());
  unit->GetStats().parameters[0] = static_cast<float>(weight) - 1.0f;
  EXPECT_TRUE(unit->IsOverloaded());
  unit->SetContainer(nullptr);
  EXPECT_FALSE(unit->IsOverloaded());
  EXPECT_EQ(unit->GetArmor(), nullptr);
}

using GameUnitLeave = GameUnitTest;

// Matches the time exactly and gives null when there is no such keyframe, so callers assert the
// result before they read it.
IntrusivePtr<Keyframe> KeyframeAt(const SceneNode& node, int64_t time) {
  for (const auto& keyframe : node.GetKeyframes()) {
    if (keyframe->GetTime() == time) return keyframe;
  }
  return nullptr;
}

// Hit points of -5000 mark a unit that left instead of being killed, which selects another sound
// and no grave.
TEST_F(GameUnitLeave, DepartedUnitFliesOffWithoutAGrave) {
  auto unit = MakeUnit(100.0f, -5000);
  unit->MoveTo(CellPoint(3, 4), 1);
  view->ClearCalls();
  const int64_t now = Now();
  unit->PlayLeaveEffects();
  EXPECT_TRUE(unit->HasLeft());
  EXPECT_EQ(unit->GetLeaveTime(), now);
  EXPECT_EQ(unit->GetVisual(), nullptr);
  EXPECT_EQ(view->Calls(), (std::vector<std::string>{"unit1.released", "PlaySound /sound/leave.ogg",
                                                     "BuildGhostFace 1", "PlaceOnCell (3,4) 6"}));
  ASSERT_EQ(view->placed.size(), 1u);
  const IntrusivePtr<SceneNode>& effect = view->placed[0].node;
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(view->ghosts[0].node->GetParentNode(), effect.get());
  // The effect reaches full size at 700 ms, then doubles and fades to alpha 0 by 800 ms. The node
  // dies at that same moment, so nothing still visible is cut off.
  const IntrusivePtr<Keyframe> grown = KeyframeAt(*effect, now + 700);
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(grown->HasScale());
  EXPECT_FALSE(grown->HasColor());
  EXPECT_EQ(grown->GetScale(), Vector2f(1.0f, 1.0f));
  const IntrusivePtr<Keyframe> gone = KeyframeAt(*effect, now + 800);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(gone->GetScale(), Vector2f(2.0f, 2.0f));
  EXPECT_EQ(effect->GetDeathTime(), now + 800);
  EXPECT_EQ(effect->GetVelocity(), Vector3f(0.0f, -100.0f, 0.0f));
  EXPECT_TRUE(view->root.empty());
}

TEST_F(GameUnitLeave, KilledUnitLeavesASoulAndAGrave) {
  auto unit = MakeUnit(100.0f, 0);
  unit->SetFlag(0);
  unit->MoveTo(CellPoint(3, 4), 1);
  view->ClearCalls();
  const int64_t now = Now();
  unit->PlayLeaveEffects();
  // HasLeft tells by the hit points how the unit went, not whether the leave effects have run; for
  // that, look at GetLeaveTime.
  EXPECT_FALSE(unit->HasLeft());
  EXPECT_EQ(view->Calls(), (std::vector<std::string>{"unit1.released", "PlaySound /sound/arfa.ogg",
                                                     "BuildGhostFace 0 {14,15,16,17,18,19}",
                                                     "PlaceOnCell (3,4) 6", "AddToRoot"}));
  ASSERT_EQ(view->placed.size(), 1u);
  const IntrusivePtr<SceneNode>& soul = view->placed[0].node;
  EXPECT_EQ(soul->GetDeathTime(), now + 5000);
  EXPECT_EQ(view->ghosts[0].node->GetParentNode(), soul.get());
  ASSERT_EQ(view->root.size(), 1u);
  const IntrusivePtr<SceneNode>& grave = view->root[0];
  // Cell (3, 4) of a 20 × 20 map: ((-7 - 6 + 1) × 30, (-6 + 7) × 15).
  EXPECT_EQ(grave->GetPosition()->x, -360.0f);
  EXPECT_EQ(grave->GetPosition()->y, 15.0f);
  EXPECT_EQ(grave->GetLayer(), 4);
  EXPECT_EQ(grave->GetDeathTime(), now + 5000);
  ASSERT_NE(KeyframeAt(*grave, now), nullptr);
  // The grave fades from opaque to transparent over its 5000 ms of life, which is also how long
  // GameUnitManager reports the unit as recently fallen.
  EXPECT_EQ(KeyframeAt(*grave, now)->GetColor(), 0xFFFFFFFFu);
  ASSERT_NE(KeyframeAt(*grave, now + 5000), nullptr);
  EXPECT_EQ(KeyframeAt(*grave, now + 5000)->GetColor(), 0x00FFFFFFu);
}

// A unit without a map cell has nowhere to put a soul or a grave, so the sound alone remains. The
// second call finds a leave time already set and must not move it, or the unit would count as
// freshly fallen again.
TEST_F(GameUnitLeave, OffTheMapOnlyTheSoundAndOnlyOnce) {
  auto unit = MakeUnit(100.0f, 0);
  const int64_t first = Now();
  unit->PlayLeaveEffects();
  AdvanceTime(100);
  unit->PlayLeaveEffects();
  EXPECT_EQ(view->Calls(), (std::vector<std::string>{"PlaySound /sound/arfa.ogg"}));
  EXPECT_EQ(unit->GetLeaveTime(), first);
}

TEST_F(GameUnitLeave, NullPortOnlyStampsTheTime) {
  // The time is stamped without a port too, so lookups that pass over departed units do not depend
  // on a view.
  BattleViewRegistry::Set(nullptr);
  auto unit = MakeUnit(100.0f, -5000);
  unit->MoveTo(CellPoint(3, 4), 1);
  unit->PlayLeaveEffects();
  EXPECT_EQ(unit->GetLeaveTime(), Now());
  EXPECT_TRUE(view->Calls().empty());
}

// A battle unit record written by hand, followed by the sentinel 0xEE.
std::vector<uint8_t> UnitRecordBytes() {
  // Numbers are little-endian: 0x2C, 0x01 is 0x012C = 300. The name is a 16-bit length followed by
  // its bytes, without a terminator. The fields stand in the order in which Read takes them, so a
  // change of the format has to be made here too.
  std::vector<uint8_t> bytes = {
      0x03, 0x00,                            // level 3
      0x07, 0x00,                            // clan 7
      0x2C, 0x01,                            // hp 300
      0x00, 0x00, 0x80, 0x3F,                // reserved 1.0
      0x02,                                  // move points 2
      0x05,                                  // common points 5
      0x00, 0x00, 0x00, 0x3F,                // shock 0.5
      0x07, 0x00,                            // poison 7
      0x00, 0x00, 0x80, 0x3E,                // blindness 0.25
      0x02,                                  // team 2
      0x05, 0,    0,    0,    0,   0, 0, 0,  // unit 5
      0x09, 0,    0,    0,    0,   0, 0, 0,  // owner 9
      0x03, 0x00, 'A',  'n',  'n',           // name "Ann"
      0x0B, 0,    0,    0,    0,   0, 0, 0,  // armour slot: item 11
      0x0C, 0,    0,    0,    0,   0, 0, 0,  // weapon 1: item 12
      0x0D, 0,    0,    0,    0,   0, 0, 0,  // weapon 2: item 13
      0x64, 0x00,                            // outfit: permanent layer 0 (body) 100
  };
  // The 70 bytes above and these 154 make 224; the tail adds 32, for 256 with the sentinel.
  bytes.insert(bytes.end(), 154, 0x00);  // the other layers and the expiry times: none
  // Twelve 16-bit skills follow the first byte, so the assault rifle's 1 is at index 4. After them
  // come the perk count and that many 16-bit perk ids.
  const std::vector<uint8_t> tail = {
      0x00,                                            // with skills and perks
      0x05, 0x00,                                      // melee 5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,  // assault rifle 1
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,  // two perks
      0x28, 0x00,                                      // 40: hp +15, assault rifle +2
      0x01, 0x00,                                      // 1: accuracy +0.02
      0xEE,
  };
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TEST(GameUnitRead, TheRecordGivesLevelClanStateTeamUnitAndStatsAtTheLevel) {
  const std::vector<uint8_t> bytes = UnitRecordBytes();
  ASSERT_EQ(bytes.size(), 256u);
  auto file = StreamOf(bytes);
  GameUnit unit;
  ASSERT_TRUE(unit.Read(file));
  // 255 is the index of the sentinel; taking one byte too many would end at 256.
  EXPECT_EQ(file->GetPosition(), 255);
  EXPECT_FALSE(file->HasReadError());

  EXPECT_EQ(unit.GetLevel(), 3);
  EXPECT_EQ(unit.GetClanId(), 7);
  EXPECT_EQ(unit.GetState().hitPoints, 300);
  EXPECT_EQ(unit.GetState().battleValue, 1.0f);
  EXPECT_EQ(unit.GetState().moveActionPoints, 2);
  EXPECT_EQ(unit.GetState().commonActionPoints, 5);
  EXPECT_EQ(unit.GetState().shock, 0.5f);
  EXPECT_EQ(unit.GetState().poison, 7);
  EXPECT_EQ(unit.GetState().blind, 0.25f);
  EXPECT_EQ(unit.GetTeam(), 2);
  ASSERT_NE(unit.GetUnit(), nullptr);
  EXPECT_EQ(unit.GetUnitId(), 5);
  EXPECT_EQ(unit.GetOwnerId(), 9);
  EXPECT_EQ(unit.GetUnit()->name, "Ann");
  EXPECT_EQ(unit.GetUnit()->slotStuffIds, (std::array<int64_t, 3>{11, 12, 13}));
  EXPECT_EQ(unit.GetUnit()->outfit.permanentElements[0], 100);
  EXPECT_EQ(unit.GetUnit()->stats->perks.size(), 2u);

  // Level 3 of the sample preset: 20 hp and 4 force from the level rewards; perk 40 gives 15 hp.
  EXPECT_FLOAT_EQ(unit.GetStats().parameters[kHp], 35.0f);
  EXPECT_FLOAT_EQ(unit.GetStats().parameters[0], 4.0f);
  EXPECT_FLOAT_EQ(unit.GetStats().parameters[8], 0.02f);
  EXPECT_EQ(unit.GetStats().skills[0], 5);
  // Read works out the final stats itself: the record's 1 plus 2 from perk 40.
  EXPECT_EQ(unit.GetStats().skills[4], 3);
  EXPECT_EQ(unit.GetStats().skills[1], 0);
}

// The first byte is the low half of the level. At level 1 the 20 hp and 4 force of the rewards are
// gone, while perk 40 still gives its 15.
TEST(GameUnitRead, ARecordOfLevelOneHasNoLevelRewards) {
  std::vector<uint8_t> bytes = UnitRecordBytes();
  bytes[0] = 0x01;
  GameUnit unit;
  ASSERT_TRUE(unit.Read(StreamOf(bytes)));
  EXPECT_EQ(unit.GetLevel(), 1);
  EXPECT_FLOAT_EQ(unit.GetStats().parameters[kHp], 15.0f);
  EXPECT_FLOAT_EQ(unit.GetStats().parameters[0], 0.0f);
}

TEST(GameUnitRead, EveryShorterPrefixFailsAndLeavesTheUnitUnchanged) {
  const std::vector<uint8_t> bytes = UnitRecordBytes();
  auto record = MakeIntrusive<Unit>(500, 50);
  // Lengths run from 0 to 254. At 255 the record is complete and just the sentinel is missing, so
  // that length would be read with success.
  for (size_t length = 0; length + 1 < bytes.size(); ++length) {
    // The values set below differ from those in the record, so a partial write would show. Read
    // therefore has to take in the whole record before it changes the unit.
    GameUnit unit;
    unit.SetLevel(4);
    unit.SetClanId(1);
    unit.SetTeam(1);
    unit.SetUnit(record);
    unit.GetState().hitPoints = 42;
    unit.GetState().commonActionPoints = 6;
    unit.GetStats().parameters[kHp] = 90.0f;
    auto file =
        StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_FALSE(unit.Read(file)) << length;
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length)) << length;
    EXPECT_EQ(unit.GetLevel(), 4) << length;
    EXPECT_EQ(unit.GetClanId(), 1) << length;
    EXPECT_EQ(unit.GetTeam(), 1) << length;
    EXPECT_EQ(unit.GetUnit(), record) << length;
    EXPECT_EQ(unit.GetState().hitPoints, 42) << length;
    EXPECT_EQ(unit.GetState().commonActionPoints, 6) << length;
    EXPECT_EQ(unit.GetStats().parameters[kHp], 90.0f) << length;
    EXPECT_EQ(unit.GetStats().skills[0], 0) << length;
  }
}

TEST(GameUnitRead, AFailedStreamReadsNothing) {
  auto file = StreamOf(UnitRecordBytes());
  // An error already set on the stream stops Read before it takes a byte, so the position stays 0
  // and the unit keeps its defaults.
  file->SetReadError();
  GameUnit unit;
  EXPECT_FALSE(unit.Read(file));
  EXPECT_EQ(file->GetPosition(), 0);
  EXPECT_EQ(unit.GetLevel(), 1);
  EXPECT_EQ(unit.GetUnit(), nullptr);
  EXPECT_FALSE(unit.Read(nullptr));
}

// Hint texts through a table whose formats show every argument.
class HintTable : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view key) override {
    // The header's arguments are marker colour, nick, name, relation label and extra text. A key
    // that is not listed comes back unchanged, which is why item names appear as raw keys in the
    // expected texts.
    static const std::map<std::u16string, std::u16string> table = {
        {u"$hierarchy.hint.unit_enemy", u"Enemy"},
        {u"$hierarchy.hint.unit_friendly", u"Ally"},
        {u"$hierarchy.hint.unithintheader", u"[%d|%s|%s|%s|%s]"},
        {u"$hierarchy.hint.unitstateshock", u"Shock %d%%"},
        {u"$hierarchy.hint.unitstateblind", u"Blind %d%%"},
        {u"$hierarchy.hint.unitstatepoison", u"Poison %d"},
        {u"$hierarchy.hint.unitstateoverload", u"Overload"},
        {u"$hierarchy.hint.unithintweapon", u"W %s"},
        {u"$hierarchy.hint.unithintarmor", u"A %s"},
        {u"$hierarchy.hint.unithinthp", u"HP %d/%d"},
        {u"$hierarchy.hint.unithinthp_stage", u"Damage: %s"},
        {u"$hierarchy.hint.damagestage0", u"none"},
        {u"$hierarchy.hint.damagestage1", u"scratched"},
        {u"$hierarchy.hint.damagestage2", u"light"},
        {u"$hierarchy.hint.damagestage3", u"medium"},
        {u"$hierarchy.hint.damagestage4", u"heavy"},
        {u"$hierarchy.hint.damagestage5", u"critical"},
    };
    const auto found = table.find(std::u16string(key));
    return found != table.end() ? found->second : std::u16string(key);
  }
};

class GameUnitHint : public GameUnitTest {
 protected:
  void SetUp() override {
    GameUnitTest::SetUp();
    TextLocalizerRegistry::Set(std::make_shared<HintTable>());
  }
};

TEST_F(GameUnitHint, RelationDetailsAndDamageStage) {
  struct Case {
    int32_t relation;
    bool details;
    float stat;
    int16_t hp;
    std::u16string text;
    float fill;
  };
  // An enemy without details gets a word in place of the numbers. Stage 0 needs full health, and
  // an exact limit belongs to the worse stage: 80 percent is light, 60 medium, 40 heavy and 20
  // critical, while 99.9 is scratched. The bar is 122 long at full health and does not go below 0;
  // a stat of 0 counts as no health.
  const Case cases[] = {
      {2, false, 100.0f, 79, u"[-1|||Enemy|x]\nDamage: light\n#[*0]#{hpbar}", 0.79f * 122.0f},
      {2, false, 100.0f, 80, u"[-1|||Enemy|x]\nDamage: light\n#[*0]#{hpbar}", 0.8f * 122.0f},
      {2, false, 100.0f, 100, u"[-1|||Enemy|x]\nDamage: none\n#[*0]#{hpbar}", 122.0f},
      {2, false, 1000.0f, 999, u"[-1|||Enemy|x]\nDamage: scratched\n#[*0]#{hpbar}", 0.999f * 122.0f},
      {2, false, 100.0f, 60, u"[-1|||Enemy|x]\nDamage: medium\n#[*0]#{hpbar}", 0.6f * 122.0f},
      {2, false, 100.0f, 40, u"[-1|||Enemy|x]\nDamage: heavy\n#[*0]#{hpbar}", 0.4f * 122.0f},
      {2, false, 100.0f, 20, u"[-1|||Enemy|x]\nDamage: critical\n#[*0]#{hpbar}", 0.2f * 122.0f},
      {2, false, 100.0f, -30, u"[-1|||Enemy|x]\nDamage: critical\n#[*0]#{hpbar}", 0.0f},
      {2, true, 100.0f, 79, u"[-1|||Enemy|x]\nHP 79/100\n#[*0]#{hpbar}", 0.79f * 122.0f},
      {1, false, 100.0f, 79, u"[-1|||Ally|x]\nHP 79/100\n#[*0]#{hpbar}", 0.79f * 122.0f},
      {0, false, 100.0f, 79, u"[-1||||x]\nHP 79/100\n#[*0]#{hpbar}", 0.79f * 122.0f},
      {0, false, 0.0f, 79, u"[-1||||x]\nHP 79/0\n#[*0]#{hpbar}", 0.0f},
      {2, false, 0.0f, 79, u"[-1|||Enemy|x]\nDamage: critical\n#[*0]#{hpbar}", 0.0f},
  };
  for (const Case& c : cases) {
    auto unit = MakeUnit(c.stat, c.hp, c.relation);
    const GameUnit::Hint hint = unit->BuildHintText(u"x", c.details);
    EXPECT_EQ(hint.text, c.text) << c.relation << " " << c.hp;
    EXPECT_FLOAT_EQ(hint.fill, c.fill) << c.relation << " " << c.hp;
  }
}

TEST_F(GameUnitHint, WeaponAndArmourLinesByRelationAndDetails) {
  const std::u16string knife = u"W #{!0xFF999999}$hierarchy.stuff.melee_1#{!}";
  const std::u16string unarmed = u"W #{!0xFF999999}$hierarchy.stuff.melee_unarmed#{!}";
  const std::u16string armour = u"A #{!0xFF999999}$hierarchy.stuff.armor_1#{!}";
  struct Case {
    int32_t relation;
    bool details;
    uint16_t first, second, armor;
    std::vector<std::u16string> lines;
  };
  // A prototype of 0 means no item. Own and allied units without details show the first weapon
  // alone, and not even that when it is the unarmed 58999, so the third row hides the knife in the
  // second slot. With details both slots are listed, unarmed included. An enemy shows no equipment
  // until details are asked for.
  const Case cases[] = {
      {0, false, 58901, 58901, 10001, {knife, armour}},
      {1, false, 58901, 0, 0, {knife}},
      {0, false, 58999, 58901, 0, {}},
      {0, true, 58999, 58901, 10001, {unarmed, knife, armour}},
      {0, true, 0, 58999, 0, {unarmed}},
      {2, false, 58901, 58901, 10001, {}},
      {2, true, 58901, 58999, 10001, {knife, unarmed, armour}},
      {2, true, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    auto unit = MakeUnit(100.0f, 100, c.relation);
    unit->GetEquipment().weapons[0].protoId = c.first;
    unit->GetEquipment().weapons[1].protoId = c.second;
    unit->GetEquipment().armorProtoId = c.armor;
    std::u16string expected = c.relation == 2   ? u"[-1|||Enemy|]"
                              : c.relation == 1 ? u"[-1|||Ally|]"
                                                : u"[-1||||]";
    for (const std::u16string& line : c.lines) expected += u"\n" + line;
    expected += c.relation == 2 && !c.details ? u"\nDamage: none" : u"\nHP 100/100";
    expected += u"\n#[*0]#{hpbar}";
    EXPECT_EQ(WideToUtf8(unit->BuildHintText(u"", c.details).text), WideToUtf8(expected))
        << c.relation << " " << c.details << " " << c.first;
  }
}

TEST_F(GameUnitHint, ModifiedItemsShowTheirWordsInTheirColour) {
  auto unit = MakeUnit(100.0f, 100, 0);
  unit->GetEquipment().weapons[0].protoId = 58901;
  // One filled modification slot is enough to turn the name blue, here index 1 and for the armour
  // index 0. The suffix text is followed at once by the item name, with no space added.
  unit->GetEquipment().weapons[0].modifications.SetSlot(1, 14);
  unit->GetEquipment().armorProtoId = 10001;
  unit->GetEquipment().armorModifications.SetSlot(0, 20);
  EXPECT_EQ(WideToUtf8(unit->BuildHintText(u"", false).text),
            "[-1||||]"
            "\nW #{!0xFF3366FF}$hierarchy.stuff.modification_holy $hierarchy.stuff.modification_suffix"
            "$hierarchy.stuff.melee_1#{!}"
            "\nA #{!0xFF3366FF}$hierarchy.stuff.modification_accessible $hierarchy.stuff.modification_suffix"
            "$hierarchy.stuff.armor_1#{!}"
            "\nHP 100/100\n#[*0]#{hpbar}");
}

TEST_F(GameUnitHint, StateLinesInTheirColours) {
  auto record = MakeIntrusive<Unit>(500, 50);
  record->name = "Rex";
  for (const int32_t relation : {2, 0}) {
    auto unit = MakeUnit(100.0f, 100, relation);
    unit->SetUnit(record);
    unit->GetState().shock = 0.25f;
    // 12.6 percent is shown as 13, so the share is rounded, not cut.
    unit->GetState().blind = 0.126f;
    unit->GetState().poison = 7;
    auto container = MakeIntrusive<GameContainer>();
    auto heavy = MakeIntrusive<Stuff>();
    heavy->id = 1;
    heavy->SetPrototype(58901);
    container->Add(heavy);
    unit->SetContainer(container);
    // With a limit of 0 the one knife in the container is an overload. It gets no weapon line,
    // because those lines come from GetEquipment(), not from the container.
    unit->GetStats().parameters[0] = 0.0f;
    unit->MoveTo(CellPoint(2, 2), 1);
    unit->GetVisual()->SetMarkerColor(7);
    unit->GetVisual()->SetText(u"T");
    const std::u16string color = relation == 2 ? u"FF888888" : u"FFFF2200";
    const std::u16string label = relation == 2 ? u"Enemy" : u"";
    EXPECT_EQ(unit->BuildHintText(u"", true).text,
              u"[7|T|Rex|" + label + u"|]\n#{!0x" + color + u"}Shock 25%#{!}\n#{!0x" + color +
                  u"}Blind 13%#{!}\n#{!0x" + color + u"}Poison 7#{!}\n#{!0x" + color +
                  u"}Overload#{!}\nHP 100/100\n#[*0]#{hpbar}");
  }
}

TEST_F(GameUnitHint, LinksInTheNameAreDropped) {
  auto record = MakeIntrusive<Unit>(500, 50);
  record->name = "Rex#{:www|x}";
  auto unit = MakeUnit();
  unit->SetUnit(record);
  const std::u16string text = unit->BuildHintText(u"", false).text;
  EXPECT_EQ(text.find(u"#{:"), std::u16string::npos) << WideToUtf8(text);
  EXPECT_NE(text.find(u"Rex"), std::u16string::npos);
}

// The name sits inside the header's own codes: an opener in it must not pair with a later brace of ours.
TEST_F(GameUnitHint, NoCodeOfTheNameSurvivesInTheLaidOutHint) {
  Font::Load(0, "/sample/font/block8x16.xml");
  ASSERT_TRUE(Font::GetByIndex(0));
  int32_t links = 0;
  // Counts the links that are laid out. It captures a local by reference, so it must be unset
  // before the test ends.
  RichTextSettings::SetLinkFactory([&links](const TextStyle& style) -> IntrusivePtr<TextObject> {
    ++links;
    return MakeIntrusive<TextObject>(MakeIntrusive<SceneNode>(), style.text, true, Vector2f());
  });
  struct Case {
    const char* name;
    const char16_t* extra;
    const char16_t* header;
  };
  // The first name opens a code without closing it, and the extra text supplies a brace. If the
  // opener stayed, the two would pair into a link across the header; dropping "#{" leaves ":x|" as
  // plain text. Complete codes in a name go entirely, while a link in the caller's extra text
  // stays.
  const Case cases[] = {
      {"#{:x|", u"}", u"[-1||:x|||}]"},
      {"Rex#{coin}", u"", u"[-1||Rex||]"},
      {"#{!0xFF00FF00}Rex#{!}", u"", u"[-1||Rex||]"},
      {"#{:www|x}Rex", u"", u"[-1||Rex||]"},
      {"Rex", u"#{:nick|Ann}", u"[-1||Rex||#{:nick|Ann}]"},
  };
  for (const Case& c : cases) {
    auto record = MakeIntrusive<Unit>(500, 50);
    record->name = c.name;
    auto unit = MakeUnit();
    unit->SetUnit(record);
    const std::u16string text = unit->BuildHintText(c.extra, false).text;
    EXPECT_EQ(WideToUtf8(text.substr(0, text.find(u'\n'))), WideToUtf8(c.header)) << c.name;
    links = 0;
    unit->BuildHint(c.extra, false);
    // Only the caller's own link is laid out.
    EXPECT_EQ(links, c.extra[0] == u'#' ? 1 : 0) << c.name;
  }
  RichTextSettings::SetLinkFactory(nullptr);
}

TEST_F(GameUnitHint, NodeCarriesTheBar) {
  auto unit = MakeUnit(100.0f, 50);
  IntrusivePtr<SceneNode> node = unit->BuildHint(u"", true);
  ASSERT_NE(node, nullptr);
  int32_t bars = 0;
  for (const auto& child : node->ChildSnapshot()) {
    const auto* properties = AsScene(child)->GetVisualProperties();
    // Half health gives a bar of 0.5 × 122 = 61, and that width picks it out among the children. A
    // child may have no visual properties, hence the null check.
    if (properties != nullptr && properties->width == 61.0f) ++bars;
  }
  EXPECT_EQ(bars, 1);
}

}  // namespace
}  // namespace qlx::test
