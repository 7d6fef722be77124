/*
 * Calls the battle session's handlers for unit outfits, action points, weapon switches, optics,
 * used items and planted traps directly and checks what they change. SetUp builds one small battle
 * on top of the battle fixture and then clears the recorded screen calls and the packet hold, so a
 * test can count from zero. Results are read in three places: the units, containers and traps of
 * the game model, the nodes and effects of the map view, and the recorded sounds and screen calls.
 * The refused calls in a test mostly come first, since later steps change the shared state those
 * checks compare with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/CellEffectManager.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/OpticProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

constexpr uint16_t kUnitPacketsRifle = 50001;
constexpr uint16_t kPistol = 58001;
constexpr uint16_t kBinocular = 30001;
constexpr uint16_t kHugeOptic = 30095;
constexpr uint16_t kMedikit = 20001;
constexpr uint16_t kArmour = 10001;

// The item belongs to no container until the caller adds it. Durability is not set here, so a test
// about wear sets it after the item is in place.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto, int16_t count = 1) {
  auto item = MakeIntrusive<Stuff>();
  item->id = id;
  item->SetPrototype(proto);
  item->count = count;
  return item;
}

// A 20 × 20 battle: own 7701 at (5, 5) selected with the rifle 77011 in hand and the pistol 77012 in its
// second slot, own 7702 at (3, 3), own 7703 without a figure at (4, 4), the enemy's 8801 at (9, 5).
class BattleSessionUnitPacketsTest : public BattleFixture {
 protected:
  // The base fixture goes first because the drawing, the units and the recorders used below come
  // from it.
  void SetUp() override {
    BattleFixture::SetUp();
    texts = std::make_unique<ScopedTokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"hint.action_door_open", u"Door opened"}, {u"hint.action_switch_weapon", u"Switched"}});
    // An assertion, since the optic tests mean nothing without their prototypes; a failed load
    // ends the setup here and the test body does not run.
    ASSERT_TRUE(PrototypeRepository::Instance().LoadProtoFile<OpticProto>(
        "tests/client/battle/fixtures/optic-stuff.xml"));
    DrawBattle(std::vector<std::string>(20, std::string(20, '.')),
               {{.id = 7701, .cell = CellPoint(5, 5), .weaponProto = kUnitPacketsRifle},
                {.id = 7702, .cell = CellPoint(3, 3)},
                {.id = 7703, .cell = CellPoint(4, 4), .visual = false},
                {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(9, 5)}});
    const IntrusivePtr<GameUnit> unit = UnitOf(7701);
    unit->GetContainer()->Add(Item(77012, kPistol));
    // The slot holds just the item's id, so the pistol must be in the unit's container as well.
    // Index 1 is the hand and index 2 the second slot; a switch swaps the two ids.
    unit->GetUnit()->slotStuffIds[2] = 77012;
    Session().selectedUnitId = 7701;
    // A hold of 0 lets a test tell an untouched queue from one that a handler has put on hold.
    Session().packetQueue.SetHoldUntil(0);
    screens->calls.clear();
  }
  // The texts go last, in the reverse order of SetUp, so they are still there while the battle is
  // taken down.
  void TearDown() override {
    BattleFixture::TearDown();
    texts.reset();
  }

  // Counts the nodes under the cell's effect root. A cell without a root answers 0, so a test may
  // ask about a cell that has had no effect yet. Effects add up: an earlier hint stays in the
  // count while its node lives.
  static size_t EffectsOn(CellPoint cell) {
    const IntrusivePtr<CellEffectRoot> root =
        qlx::BattleMapView::Instance().GetCellEffects().Find(cell, false);
    return root ? root->GetNode()->ChildSnapshot().size() : 0;
  }
  size_t Played(const std::string& sound) const {
    return static_cast<size_t>(std::count(sounds->played.begin(), sounds->played.end(), sound));
  }
  // Counts from the end of SetUp, where the recorded calls are cleared; refreshes made while the
  // battle was drawn are left out.
  size_t Refreshes() const {
    return static_cast<size_t>(
        std::count(screens->calls.begin(), screens->calls.end(), "RefreshInventoryScreen"));
  }
  // The view-zone nodes on the map view's root (layer 3 at depth -2).
  static std::vector<IntrusivePtr<SceneNode>> Zones() {
    std::vector<IntrusivePtr<SceneNode>> zones;
    for (const auto& child : qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot()) {
      auto node = StaticPointerCast<SceneNode>(child);
      // The exact comparison of floats works because -2 has an exact float value and the depth is
      // stored, not calculated on the way.
      if (node->GetLayer() == 3 && node->GetPosition()->z == -2.0f) zones.push_back(node);
    }
    return zones;
  }
  // This is not the container SetUp puts the pistol in: that one belongs to the battle's unit,
  // while ItemsUsedUp adds two items here and finds a count of exactly 2.
  static IntrusivePtr<GameContainer> OwnContainer(int32_t slot) {
    return GameClient::Instance().GetUnitContainer(slot);
  }

  std::unique_ptr<ScopedTokenLocalizer> texts;
};

using BattleSessionUnitPackets = BattleSessionUnitPacketsTest;

// Three things are refused: a unit without a figure, an unknown id and a battle that is not
// running. The enemy's unit is refused and then accepted with the same summary, so the running
// flag alone makes the difference.
TEST_F(BattleSessionUnitPackets, OutfitGoesToUnitsWithAFigureWhileTheBattleRuns) {
  UnitEquipmentSummary summary;
  summary.weapons[0].protoId = kPistol;
  summary.armorProtoId = kArmour;

  EXPECT_FALSE(Session().ApplyUnitRecord(7703, summary)) << "no figure";
  EXPECT_EQ(UnitOf(7703)->GetEquipment().armorProtoId, 0);
  EXPECT_FALSE(Session().ApplyUnitRecord(4242, summary));

  Session().battleRunning = false;
  EXPECT_FALSE(Session().ApplyUnitRecord(8801, summary));
  EXPECT_EQ(UnitOf(8801)->GetEquipment().armorProtoId, 0);

  Session().battleRunning = true;
  EXPECT_TRUE(Session().ApplyUnitRecord(8801, summary));
  EXPECT_EQ(UnitOf(8801)->GetEquipment().armorProtoId, kArmour);
  EXPECT_EQ(UnitOf(8801)->GetEquipment().weapons[0].protoId, kPistol);
}

// Both point values are stored whatever the hint is. A hint appears for value 1 on the own turn,
// and it also holds the packet queue for 200 ms.
TEST_F(BattleSessionUnitPackets, ActionPointsAndTheirHint) {
  BattleSession& session = Session();
  const int64_t now = GameNow();
  struct Case {
    int8_t hint;
    int64_t turnPlayer;
    size_t effects;
    int64_t hold;
  };
  // The row that shows a hint must stay last: its effect and its hold remain, so a later row
  // expecting 0 would fail.
  const Case cases[] = {
      {0, kOwnPlayer, 0, 0},   {6, kOwnPlayer, 0, 0},         {-1, kOwnPlayer, 0, 0},
      {7, kOwnPlayer, 0, 0},   {127, kOwnPlayer, 0, 0},       {-128, kOwnPlayer, 0, 0},
      {1, kEnemyPlayer, 0, 0}, {1, kOwnPlayer, 1, now + 200},
  };
  // New values for every row, so a call that stored nothing cannot pass on the values of the row
  // before. The first row writes 1 and 2, the eighth 8 and 9; the two differ so that a mix-up of
  // the fields shows.
  int8_t points = 0;
  for (const Case& c : cases) {
    // As an int, because an int8_t would be printed as a character.
    SCOPED_TRACE(int{c.hint});
    session.turnPlayerId = c.turnPlayer;
    ++points;
    EXPECT_TRUE(session.SetUnitActionState(7702, points, static_cast<int8_t>(points + 1), c.hint));
    EXPECT_EQ(UnitOf(7702)->GetState().moveActionPoints, points);
    EXPECT_EQ(UnitOf(7702)->GetState().commonActionPoints, points + 1);
    EXPECT_EQ(EffectsOn(CellPoint(3, 3)), c.effects);
    EXPECT_EQ(session.packetQueue.GetHoldUntil(), c.hold);
  }
  EXPECT_FALSE(session.SetUnitActionState(4242, 1, 1, 1));
}

TEST_F(BattleSessionUnitPackets, ActionPointsRebuildTheExchangeButtons) {
  BattleSession& session = Session();
  // The local pointer keeps the old button alive, so a new one cannot get the same address and the
  // comparison of pointers below is reliable.
  auto stale = MakeIntrusive<GUIComponent>();
  session.exchangeButtons[0] = stale;
  EXPECT_TRUE(session.SetUnitActionState(7702, 1, 1, -1));
  EXPECT_NE(session.exchangeButtons[0], stale);
}

// The first switch costs one common point, 5 to 4, and sets weaponSwitchPaid; the second finds the
// flag set and costs nothing. Sound and inventory refresh come with both, the hint with the first.
TEST_F(BattleSessionUnitPackets, ASecondSwitchIsFreeAndSilent) {
  BattleSession& session = Session();
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);
  unit->GetState().commonActionPoints = 5;

  EXPECT_TRUE(session.OnWeaponSwitched(7701));
  EXPECT_EQ(unit->GetState().commonActionPoints, 4);
  EXPECT_TRUE(session.weaponSwitchPaid);
  EXPECT_EQ(unit->GetUnit()->slotStuffIds[1], 77012);
  EXPECT_EQ(unit->GetUnit()->slotStuffIds[2], 77011);
  EXPECT_EQ(session.actionItemProto, kPistol);
  EXPECT_EQ(EffectsOn(CellPoint(5, 5)), 1u);

  // Switching again swaps the same two slots back, so the rifle returns to the hand and to
  // actionItemProto.
  EXPECT_TRUE(session.OnWeaponSwitched(7701));
  EXPECT_EQ(unit->GetState().commonActionPoints, 4);
  EXPECT_EQ(unit->GetUnit()->slotStuffIds[1], 77011);
  EXPECT_EQ(session.actionItemProto, kUnitPacketsRifle);
  EXPECT_EQ(EffectsOn(CellPoint(5, 5)), 1u) << "no second hint";
  EXPECT_EQ(Played("/sound/switchweapon.ogg"), 2u);
  EXPECT_EQ(Refreshes(), 2u);

  EXPECT_FALSE(session.OnWeaponSwitched(4242));
}

// Mode 5 stays through a switch while mode 3 falls back to 0. The item in action follows the new
// weapon even where the mode is kept.
TEST_F(BattleSessionUnitPackets, TheMapMarkModeSurvivesASwitch) {
  BattleSession& session = Session();
  session.actionMode = 5;
  session.turnPlayerId = kEnemyPlayer;
  EXPECT_TRUE(session.OnWeaponSwitched(7701));
  EXPECT_EQ(session.actionMode, 5);
  EXPECT_EQ(session.actionItemProto, kPistol);
  EXPECT_EQ(EffectsOn(CellPoint(5, 5)), 0u) << "no hint on another player's turn";

  session.actionMode = 3;
  EXPECT_TRUE(session.OnWeaponSwitched(7701));
  EXPECT_EQ(session.actionMode, 0);
}

TEST_F(BattleSessionUnitPackets, AnOpticShowsItsZoneAndOpensTheView) {
  BattleSession& session = Session();
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);
  unit->GetState().commonActionPoints = 5;

  // An unknown prototype, a prototype that is no optic and an unknown unit are all refused before
  // a zone, a view or a point is touched, as the four checks after them show.
  EXPECT_FALSE(session.OnOpticUsed(7701, 1234, CellPoint(12, 12)));
  EXPECT_FALSE(session.OnOpticUsed(7701, kUnitPacketsRifle, CellPoint(12, 12))) << "not an optic";
  EXPECT_FALSE(session.OnOpticUsed(4242, kBinocular, CellPoint(12, 12)));
  EXPECT_TRUE(Zones().empty());
  EXPECT_TRUE(session.opticViewZones.empty());
  EXPECT_EQ(unit->GetState().commonActionPoints, 5);

  // Read before the call, as the fade times below are counted from the moment of use.
  const int64_t now = GameNow();
  EXPECT_TRUE(session.OnOpticUsed(7701, kBinocular, CellPoint(12, 12)));
  EXPECT_EQ(unit->GetState().commonActionPoints, 4);
  ASSERT_EQ(session.opticViewZones.size(), 1u);
  // The eye is the cell of the unit that uses the optic, the centre is the target cell.
  EXPECT_EQ(session.opticViewZones[0].eye, CellPoint(5, 5));
  EXPECT_EQ(session.opticViewZones[0].centre, CellPoint(12, 12));
  EXPECT_EQ(session.opticViewZones[0].radius, 3);
  EXPECT_TRUE(session.opticJustUsed);
  // The view scrolls so that (12, 12) at (150, 0) comes to the middle.
  EXPECT_EQ(qlx::BattleMapView::Instance().GetScrollTarget(), Vector2f(-150.0f, 0.0f));

  const auto zones = Zones();
  ASSERT_EQ(zones.size(), 1u);
  const SceneNode& zone = *zones[0];
  EXPECT_EQ(*zone.GetPosition(), Vector3f(150.0f, 0.0f, -2.0f));
  // The width grows with the radius by 60 times the root of two, about 84.8528 for a cell: 3 ×
  // 84.8528 = 254.558. The height is half of it.
  EXPECT_NEAR(zone.GetScale()->x, 254.558441f, 1e-3f);
  EXPECT_NEAR(zone.GetScale()->y, 127.279221f, 1e-3f);
  // The zone starts invisible, comes up to 0x99FFFFFF within 200 ms and fades out until 2000 ms.
  // The last key and the node's death share one time, so it disappears fully faded.
  EXPECT_EQ(zone.GetAlpha(), 0);
  EXPECT_EQ(zone.GetDeathTime(), now + 2000);
  const auto& keys = zone.GetKeyframes();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0]->GetTime(), now + 200);
  EXPECT_EQ(keys[0]->GetColor(), 0x99FFFFFFu);
  EXPECT_EQ(keys[1]->GetTime(), now + 2000);
  EXPECT_EQ(keys[1]->GetColor(), 0x00FFFFFFu);

  // An enemy's optic spends nothing here but opens the view too.
  const int8_t enemyPoints = UnitOf(8801)->GetState().commonActionPoints;
  EXPECT_TRUE(session.OnOpticUsed(8801, kBinocular, CellPoint(15, 5)));
  EXPECT_EQ(UnitOf(8801)->GetState().commonActionPoints, enemyPoints);
  // Views are added behind the earlier ones, so the enemy's is at index 1 and the first is kept.
  ASSERT_EQ(session.opticViewZones.size(), 2u);
  EXPECT_EQ(session.opticViewZones[1].eye, CellPoint(9, 5));
}

// The zone is drawn for a spectator, but no point is spent and no view is opened or flagged.
TEST_F(BattleSessionUnitPackets, ASpectatorOnlySeesTheZone) {
  BattleSession& session = Session();
  session.isSpectator = true;
  const int8_t points = UnitOf(7701)->GetState().commonActionPoints;
  EXPECT_TRUE(session.OnOpticUsed(7701, kBinocular, CellPoint(12, 12)));
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, points);
  EXPECT_TRUE(session.opticViewZones.empty());
  EXPECT_FALSE(session.opticJustUsed);
  EXPECT_EQ(Zones().size(), 1u);
  // Set back by hand so that the flag does not outlive this test in the session.
  session.isSpectator = false;
}

TEST_F(BattleSessionUnitPackets, OpticRadiiFromDataAreTamed) {
  BattleSession& session = Session();
  // A radius far over the map stops at its larger side.
  EXPECT_TRUE(session.OnOpticUsed(7701, kHugeOptic, CellPoint(12, 12)));
  ASSERT_EQ(session.opticViewZones.size(), 1u);
  // The map is 20 × 20, which makes 20 the limit; the drawn zone uses the limited radius too, 20 ×
  // 84.8528 = 1697.056.
  EXPECT_EQ(session.opticViewZones[0].radius, 20);
  ASSERT_EQ(Zones().size(), 1u);
  EXPECT_NEAR(Zones()[0]->GetScale()->x, 1697.05627f, 1e-2f);

  // A negative one (a perk bonus of -128) counts as 0.
  UnitOf(7702)->GetStats().perkEffects[5] = -128;
  // The binocular's 3 and the bonus of -128 would give -125. The call still succeeds and opens a
  // view with radius 0.
  EXPECT_TRUE(session.OnOpticUsed(7702, kBinocular, CellPoint(3, 4)));
  ASSERT_EQ(session.opticViewZones.size(), 2u);
  EXPECT_EQ(session.opticViewZones[1].radius, 0);
}

// The answer tells whether the unit is an own one, not whether something changed: a missing item
// and the id 0 answer true, yet spend no points and refresh nothing.
TEST_F(BattleSessionUnitPackets, ItemsUsedUp) {
  BattleSession& session = Session();
  const IntrusivePtr<GameContainer> container = OwnContainer(0);
  ASSERT_TRUE(container);
  container->Add(Item(501, kMedikit, 1));
  container->Add(Item(502, kArmour, 2));
  container->FindById(502)->durability = 10;
  UnitOf(7701)->GetState().commonActionPoints = 9;

  EXPECT_FALSE(session.OnUnitStuffChanged(8801, 501)) << "not an own unit";
  EXPECT_TRUE(session.OnUnitStuffChanged(7701, 999)) << "not there";
  EXPECT_TRUE(session.OnUnitStuffChanged(7701, 0));
  EXPECT_EQ(container->GetCount(), 2);
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9);
  EXPECT_EQ(Refreshes(), 0u);

  // The last medikit is gone, its use cost spent.
  EXPECT_TRUE(session.OnUnitStuffChanged(7701, 501));
  EXPECT_FALSE(container->FindById(501));
  // One medikit costs two common points, 9 to 7.
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 7);
  EXPECT_EQ(Refreshes(), 1u);

  // An item with durability wears by one as its count drops.
  EXPECT_TRUE(session.OnUnitStuffChanged(7701, 502));
  ASSERT_TRUE(container->FindById(502));
  EXPECT_EQ(container->FindById(502)->count, 1);
  EXPECT_EQ(container->FindById(502)->durability, 9);
  EXPECT_EQ(Refreshes(), 2u);
}

// The same item id lies in two own containers, to show that one planted trap takes one item.
TEST_F(BattleSessionUnitPackets, TrapsPlanted) {
  BattleSession& session = Session();
  OwnContainer(1)->Add(Item(7001, 60201));
  OwnContainer(2)->Add(Item(7001, 60201));

  // The own trap leaves the first own container that holds it.
  EXPECT_TRUE(session.OnTrapPlaced(kOwnPlayer, kOwnTeam, 60201, 7001, 4));
  EXPECT_FALSE(OwnContainer(1)->FindById(7001));
  EXPECT_TRUE(OwnContainer(2)->FindById(7001));
  EXPECT_EQ(Refreshes(), 1u);
  EXPECT_EQ(Played("/sound/trap_placed.ogg"), 1u);
  const IntrusivePtr<GameTrap> first = session.trapManager->FindTrap(7001);
  ASSERT_TRUE(first);
  // The call carries no cell, so the trap is known by its id but has no place on the map yet.
  EXPECT_EQ(first->GetCell(), CellPoint(-1, -1));
  EXPECT_EQ(first->GetTeam(), kOwnTeam);
  EXPECT_EQ(first->GetOwner(), kOwnPlayer);
  // The call's last argument ends up in this skill of the trap's own stats.
  EXPECT_EQ(first->GetStats().skills[10], 4);

  // An enemy's trap makes no sound; a known id is replaced.
  EXPECT_TRUE(session.OnTrapPlaced(kEnemyPlayer, kEnemyTeam, 60202, 7001, 9));
  EXPECT_EQ(Played("/sound/trap_placed.ogg"), 1u);
  const IntrusivePtr<GameTrap> second = session.trapManager->FindTrap(7001);
  ASSERT_TRUE(second);
  // The first trap is still held here, so the new one must be another object and not the old one
  // rewritten.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetOwner(), kEnemyPlayer);
  EXPECT_EQ(second->GetStats().skills[10], 9);
  EXPECT_TRUE(OwnContainer(2)->FindById(7001)) << "not the own player's";
  // Finding the id would not show a leftover; the full list proves that the old trap was replaced.
  TrapManager::TrapList all;
  session.trapManager->GetTraps(all);
  EXPECT_EQ(all.size(), 1u);
}

// Prototype ids and teams at the ends of their ranges, from an owner no unit belongs to. A trap is
// made all the same and keeps the team exactly as given.
TEST_F(BattleSessionUnitPackets, HostileTrapRecordsStillGiveATrap) {
  BattleSession& session = Session();
  const struct {
    uint16_t proto;
    int16_t team;
  } cases[] = {{0, kEnemyTeam}, {65535, kEnemyTeam}, {60201, 127}, {60201, -32768}};
  int64_t id = 8000;
  for (const auto& c : cases) {
    // A new id for each row, 8001 to 8004, so no row replaces the trap of another.
    EXPECT_TRUE(session.OnTrapPlaced(4242, c.team, c.proto, ++id, 0));
    ASSERT_TRUE(session.trapManager->FindTrap(id));
    EXPECT_EQ(session.trapManager->FindTrap(id)->GetTeam(), c.team);
  }
  EXPECT_EQ(Played("/sound/trap_placed.ogg"), 0u);
}

}  // namespace
}  // namespace qlx::test
