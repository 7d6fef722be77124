/*
 * Feeds shot records to the session's OnShot and checks what one shot does: the time the packet
 * queue is held, the points, durability and ammunition the shooter pays, and the messages, sounds,
 * shake, scroll and flash that are shown. The hold is the centre of it, since the delayed messages
 * and the flash start when it ends. The fixture draws one battle with own, enemy and unseen units,
 * clears the hold and pauses the game clock, so times can be compared exactly. Helpers build
 * records and read messages, sounds and items back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/CellEffectManager.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/Noise.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"
#include "game/model/ShotRecord.h"
#include "game/model/Stuff.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test {
namespace {

constexpr uint16_t kRifle = 50001;
constexpr uint16_t kRocket = 57001;
constexpr uint16_t kGrenade = 59001;
constexpr uint16_t kSword = 58901;
constexpr uint16_t kPlantedMine = 60001;
constexpr uint16_t kAmmo = 49000;

// The message keys this suite works with, each mapped to a short word. The fixture installs the
// map for the length of a case.
const std::map<std::u16string, std::u16string> kShotTexts = {
    {u"Message.OutOfAmmo", u"NoAmmo"},    {u"Message.Killer", u"Killer"},
    {u"Message.BrokenWeapon", u"Broken"}, {u"Message.Kamikaze", u"Kami"},
    {u"Message.concentration", u"Conc"},  {u"Message.Trap", u"Trap"},
    {u"Message.KnockOut", u"KO"},
};

// Fills what the cases have in common. The killer, the ammunition item and the value keep their
// defaults unless a case sets them afterwards.
ShotRecord Shot(int64_t actor, CellPoint from, CellPoint to, uint16_t proto, uint16_t flags = 0) {
  ShotRecord record;
  record.actorId = actor;
  record.from = from;
  record.to = to;
  record.weaponProtoId = proto;
  record.flags = flags;
  return record;
}

// A 20 × 20 battle, every cell seen but the top-right corner (x 15.., y 0..2): own 7701 at (5, 5) with
// rifle 77011 selected, own 7702 at (3, 3) unarmed, the enemy's 8801 at (9, 5) with a rifle and 8802 at
// (16, 1) in the unseen corner; an enemy trap 6001 at (12, 12). The game clock is held still.
class BattleSessionShotTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // The texts are in place before the battle is drawn and are dropped after the base teardown,
    // so they outlast whatever the battle shows.
    texts = std::make_unique<ScopedTokenLocalizer>(kShotTexts);
    std::vector<std::string> rows(20, std::string(20, '.'));
    // Columns 15 to 19 of the top three rows are unseen, which hides 8802 at (16, 1).
    for (int y = 0; y < 3; ++y) rows[y].replace(15, 5, "~~~~~");
    DrawBattle(rows,
               {{.id = 7701, .cell = CellPoint(5, 5), .commonPoints = 9, .weaponProto = kRifle},
                {.id = 7702, .cell = CellPoint(3, 3)},
                {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(9, 5), .weaponProto = kRifle},
                {.id = 8802, .owner = kEnemyPlayer, .cell = CellPoint(16, 1), .weaponProto = kRifle}},
               {{.id = 6001, .cell = CellPoint(12, 12)}});
    Session().selectedUnitId = 7701;
    // A hold left from the drawing would hide what the shot sets.
    Session().packetQueue.SetHoldUntil(0);
    // With the clock stopped, a time read before a shot still holds after it. TearDown lets it run
    // again before the base cleans up.
    PauseGame();
  }
  void TearDown() override {
    ResumeGame();
    BattleFixture::TearDown();
    texts.reset();
  }

  static int64_t Hold() { return Session().packetQueue.GetHoldUntil(); }
  // The first keyframe times of the messages popping over a cell, in order: the start of a delayed one.
  static std::vector<int64_t> MessageStarts(CellPoint cell) {
    std::vector<int64_t> starts;
    const IntrusivePtr<CellEffectRoot> root =
        qlx::BattleMapView::Instance().GetCellEffects().Find(cell, false);
    // No effect root over the cell means that no message was popped there. A message without
    // keyframes is listed as -1, so it still counts.
    if (!root) return starts;
    for (const auto& child : root->GetNode()->ChildSnapshot()) {
      const auto& keys = StaticPointerCast<SceneNode>(child)->GetKeyframes();
      starts.push_back(keys.empty() ? -1 : keys.front()->GetTime());
    }
    std::sort(starts.begin(), starts.end());
    return starts;
  }
  size_t Played(const std::string& sound) const {
    return static_cast<size_t>(std::count(sounds->played.begin(), sounds->played.end(), sound));
  }
  // Puts a stack into the unit's bag under an id chosen by the case. The ids must differ from
  // those already there, as the cases look items up by id.
  static IntrusivePtr<Stuff> AddStack(int64_t unitId, int64_t id, uint16_t proto, int16_t count) {
    auto stack = MakeIntrusive<Stuff>();
    stack->SetPrototype(proto);
    stack->id = id;
    stack->count = count;
    UnitOf(unitId)->GetContainer()->Add(stack);
    return stack;
  }
  // Looked up anew on each call, so it gives null once the weapon has left the bag.
  static IntrusivePtr<Stuff> Rifle() { return UnitOf(7701)->GetContainer()->FindById(77011); }

  std::unique_ptr<ScopedTokenLocalizer> texts;
};

using BattleSessionShot = BattleSessionShotTest;

// The record is stored before the prototype is looked at, so lastShot changes although the shot is
// refused and neither hold nor points move.
TEST_F(BattleSessionShot, PrototypeZeroOnlyStoresTheRecord) {
  ShotRecord record = Shot(7701, CellPoint(5, 5), CellPoint(9, 5), 0);
  record.value = 42;
  EXPECT_FALSE(Session().OnShot(record));
  EXPECT_EQ(Session().lastShot.value, 42);
  EXPECT_EQ(Session().lastShot.to, CellPoint(9, 5));
  EXPECT_EQ(Hold(), 0);
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9);
}

// The rifle and the mine hold for a fixed time, while thrown and flying weapons hold for their
// flight. Over 10 cells the rocket needs 600 ms, which is 60 per cell, and the grenade 1200 ms,
// which is 120 per cell.
TEST_F(BattleSessionShot, TheHoldFollowsTheWeapon) {
  const int64_t now = GameNow();
  const struct {
    const char* name;
    uint16_t proto;
    CellPoint from;
    CellPoint to;
    int64_t hold;
  } cases[] = {
      {"rifle", kRifle, {9, 5}, {5, 5}, 300},
      {"mine", kPlantedMine, {9, 5}, {5, 5}, 500},
      {"rocket over 10 cells", kRocket, {0, 10}, {10, 10}, 600},
      {"grenade over 10 cells", kGrenade, {0, 10}, {10, 10}, 1200},
  };
  for (const auto& c : cases) {
    // Each row starts without a hold, so a longer one from an earlier row cannot pass for its own.
    Session().packetQueue.SetHoldUntil(0);
    EXPECT_TRUE(Session().OnShot(Shot(8801, c.from, c.to, c.proto))) << c.name;
    EXPECT_EQ(Hold(), now + c.hold) << c.name;
  }
}

TEST_F(BattleSessionShot, AMineSplashesAndShakesTheMap) {
  const int64_t now = GameNow();
  const IntrusivePtr<SceneNode>& root = qlx::BattleMapView::Instance().GetRoot();
  // Counted before the shot, as the root already has children from the drawn battle.
  const size_t before = root->ChildSnapshot().size();
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(5, 5), kPlantedMine)));
  EXPECT_EQ(root->ChildSnapshot().size(), before + 3)
      << "particles and cloud at 8801, splash-trap.xml at (5, 5)";
  const IntrusivePtr<Noise>& noise = root->GetNoise();
  ASSERT_TRUE(noise);
  EXPECT_EQ(noise->start, now);
  // The shake lasts 300 ms and moves the map by up to 5 in x and y; depth and scale stay still.
  EXPECT_EQ(noise->end, now + 300);
  EXPECT_EQ(noise->period, 10);
  EXPECT_EQ(noise->positionAmplitude, Vector3f(5.0f, 5.0f, 0.0f));
  EXPECT_EQ(noise->scaleAmplitude, Vector2f(0.0f, 0.0f));
}

TEST_F(BattleSessionShot, AnOwnShooterPaysTheWeaponInHand) {
  // A mode is set first to show that the own unit's shot ends it.
  Session().actionMode = 3;
  EXPECT_TRUE(Session().OnShot(Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kRifle)));
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9 - 4);
  EXPECT_EQ(Session().actionMode, 0);
  // With an attrition of 200 one shot takes one point off the durability.
  EXPECT_EQ(Rifle()->durability, 199) << "attrition 200";

  // A foreign shooter pays nothing here.
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(5, 5), kRifle)));
  EXPECT_EQ(UnitOf(8801)->GetState().commonActionPoints, 5);
}

TEST_F(BattleSessionShot, ASwordPartIsChargedItsOwnCostWithoutStats) {
  // The sword is built into the rifle as a part, and the record names the part. The charge is the
  // sword's own 2 points and not the rifle's 4.
  Rifle()->upgrades[3] = kSword;
  EXPECT_TRUE(Session().OnShot(Shot(7701, CellPoint(5, 5), CellPoint(6, 5), kSword)));
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9 - 2);
}

TEST_F(BattleSessionShot, AThrowBonusTakesTheGrenadeStack) {
  // With this perk effect set, the shot is paid with the grenade stack from the bag, although the
  // rifle is the weapon in hand.
  UnitOf(7701)->GetStats().perkEffects[7] = 1;
  const IntrusivePtr<Stuff> grenades = AddStack(7701, 500, kGrenade, 5);
  EXPECT_TRUE(Session().OnShot(Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kGrenade)));
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9 - 3);

  // Without a stack there is nothing in hand: no shot, no hold.
  UnitOf(7701)->GetContainer()->RemoveById(500);
  Session().packetQueue.SetHoldUntil(0);
  EXPECT_FALSE(Session().OnShot(Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kGrenade)));
  EXPECT_EQ(Hold(), 0);
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9 - 3);
}

// One rifle shot uses three rounds. The stack named in the record gives its 2 and leaves the bag,
// and the next stack gives 1 of its 5, so 4 stay.
TEST_F(BattleSessionShot, ThreeRoundsComeFromTheRecordStackThenTheNext) {
  AddStack(7701, 600, kAmmo, 2);
  AddStack(7701, 601, kAmmo, 5);
  ShotRecord record = Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kRifle);
  record.ammoItemId = 600;
  EXPECT_TRUE(Session().OnShot(record));
  const IntrusivePtr<GameContainer>& bag = UnitOf(7701)->GetContainer();
  EXPECT_FALSE(bag->FindById(600));
  ASSERT_TRUE(bag->FindById(601));
  EXPECT_EQ(bag->FindById(601)->count, 4);
  EXPECT_TRUE(MessageStarts(CellPoint(5, 5)).empty()) << "ammunition is left";
}

// Here 2 + 1 rounds are just enough and both stacks are used up. The message waits for the end of
// the rifle's 300 ms hold.
TEST_F(BattleSessionShot, TheLastRoundsShowOutOfAmmoAfter300) {
  const int64_t now = GameNow();
  AddStack(7701, 600, kAmmo, 2);
  AddStack(7701, 601, kAmmo, 1);
  ShotRecord record = Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kRifle);
  record.ammoItemId = 600;
  EXPECT_TRUE(Session().OnShot(record));
  EXPECT_FALSE(UnitOf(7701)->GetContainer()->FindById(601));
  EXPECT_EQ(MessageStarts(CellPoint(5, 5)), (std::vector<int64_t>{now + 300}));
}

TEST_F(BattleSessionShot, ASpentWeaponLeavesAndTheSecondMovesUp) {
  const IntrusivePtr<Stuff> second = AddStack(7701, 77012, kRifle, 1);
  const IntrusivePtr<Unit>& record = UnitOf(7701)->GetUnit();
  // Slot 1 already holds the rifle 77011; the second weapon is entered in slot 2 by hand, as
  // adding it to the bag does not put it in a slot.
  record->slotStuffIds[2] = 77012;
  // One point is left, so this shot uses the weapon up. It leaves the bag, the id from slot 2
  // moves to slot 1, and slot 2 falls to 0.
  Rifle()->durability = 1;
  EXPECT_TRUE(Session().OnShot(Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kRifle)));
  EXPECT_FALSE(UnitOf(7701)->GetContainer()->FindById(77011));
  EXPECT_EQ(record->slotStuffIds[1], 77012);
  EXPECT_EQ(record->slotStuffIds[2], 0);
}

TEST_F(BattleSessionShot, ShooterMessagesPopWhenTheHoldEnds) {
  const int64_t now = GameNow();
  // A bonus waiting for the next shot that can show it. It is back at -1 once shown.
  Session().pendingClanBonus = 7;
  ShotRecord record = Shot(7701, CellPoint(5, 5), CellPoint(9, 5), kRifle, 0x8 | 0x4 | 0x10 | 0x2);
  record.killer = 1;
  EXPECT_TRUE(Session().OnShot(record));
  // Four messages pop over the shooter and one over the target, all at the end of the rifle's 300
  // ms hold.
  EXPECT_EQ(MessageStarts(CellPoint(5, 5)),
            (std::vector<int64_t>{now + 300, now + 300, now + 300, now + 300}));
  EXPECT_EQ(MessageStarts(CellPoint(9, 5)), (std::vector<int64_t>{now + 300}));
  EXPECT_EQ(Played("/sound/weaponbroken.ogg"), 1u);
  EXPECT_EQ(Played("/sound/bonus1.ogg"), 1u);
  EXPECT_EQ(Played("/sound/damage_critical.ogg"), 1u);
  EXPECT_EQ(Session().pendingClanBonus, -1);
}

TEST_F(BattleSessionShot, AnUnseenOriginShowsNoShooterMessage) {
  Session().pendingClanBonus = 7;
  // The shooter stands in the unseen corner while the target is in view. The shot itself still
  // counts, so OnShot returns true.
  ShotRecord record = Shot(8802, CellPoint(16, 1), CellPoint(5, 5), kRifle, 0x8 | 0x4 | 0x10);
  record.killer = 1;
  EXPECT_TRUE(Session().OnShot(record));
  EXPECT_TRUE(MessageStarts(CellPoint(16, 1)).empty());
  EXPECT_EQ(Played("/sound/weaponbroken.ogg"), 0u);
  // The bonus was not shown, so it is kept and not used up.
  EXPECT_EQ(Session().pendingClanBonus, 7);
}

TEST_F(BattleSessionShot, ATrapShowsItsTextAndTheKillerMessage) {
  const int64_t now = GameNow();
  // The actor is the trap's id and no unit's, and the shot starts and ends on the trap's own cell.
  // The mine's hold is 500 ms.
  ShotRecord record = Shot(6001, CellPoint(12, 12), CellPoint(12, 12), kPlantedMine, 0x8 | 0x4);
  record.killer = 1;
  EXPECT_TRUE(Session().OnShot(record));
  // The trap text pops at once (its first key is the swell at 100), the killer mark when the hold ends.
  EXPECT_EQ(MessageStarts(CellPoint(12, 12)), (std::vector<int64_t>{now + 100, now + 500}));
}

TEST_F(BattleSessionShot, TheViewFollowsTheTargetOffTheOwnTurn) {
  qlx::BattleMapView& view = qlx::BattleMapView::Instance();
  // The view starts at a known offset away from the target, so that following it needs a scroll.
  view.SetViewOffset(Vector2f(0.0f, 0.0f));
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(5, 5), kRifle)));
  EXPECT_FALSE(view.IsScrolling()) << "own turn";
  Session().turnPlayerId = kEnemyPlayer;
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(5, 5), kRifle)));
  EXPECT_TRUE(view.IsScrolling()) << "towards (270, 0)";
}

// The white quads on layer 20 the shot registered with the graph.
std::vector<const SceneNode*> Flashes(const RecordingGraph& graph) {
  std::vector<const SceneNode*> flashes;
  for (const HierarchyNode* node : graph.Registered()) {
    const auto* scene = dynamic_cast<const SceneNode*>(node);
    if (scene != nullptr && scene->GetLayer() == 20) flashes.push_back(scene);
  }
  return flashes;
}

TEST_F(BattleSessionShot, ABlindingWeaponFlashesWhenTheHoldEnds) {
  const int64_t now = GameNow();
  // The graph has to be in place before the shots, as it can list just the nodes registered while
  // it exists.
  RecordingGraph graph(true);
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(5, 5), kRifle)));
  EXPECT_TRUE(Flashes(graph).empty());
  // Flash grenade 59003 over 4 cells: the hold is its 480 ms flight.
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(5, 5), 59003)));
  ASSERT_EQ(Flashes(graph).size(), 1u);
  const SceneNode& flash = *Flashes(graph)[0];
  // The flash outlives the hold by 800 ms: 480 + 800 = 1280, which is also the time of its last
  // key.
  EXPECT_EQ(flash.GetDeathTime(), now + 480 + 800);
  EXPECT_EQ(flash.GetVisualProperties()->width, ReferenceSize::Width());
  EXPECT_EQ(flash.GetVisualProperties()->height, ReferenceSize::Height());
  EXPECT_EQ(flash.GetVisualProperties()->color[0], 0x00FFFFFFu);
  const auto& keys = flash.GetKeyframes();
  ASSERT_EQ(keys.size(), 3u);
  // White throughout; the alpha alone changes. It is clear until the hold ends at 480, full 100 ms
  // later at 580, and clear again at 1280.
  EXPECT_EQ(keys[0]->GetTime(), now + 480);
  EXPECT_EQ(keys[0]->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(keys[1]->GetTime(), now + 580);
  EXPECT_EQ(keys[1]->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(keys[2]->GetTime(), now + 1280);
  EXPECT_EQ(keys[2]->GetColor(), 0x00FFFFFFu);

  // No flight, no hold: the first key is left out.
  EXPECT_TRUE(Session().OnShot(Shot(8801, CellPoint(9, 5), CellPoint(9, 5), 59003)));
  ASSERT_EQ(Flashes(graph).size(), 2u);
  EXPECT_EQ(Flashes(graph)[1]->GetKeyframes().size(), 2u);
  EXPECT_EQ(Flashes(graph)[1]->GetKeyframes()[0]->GetTime(), now + 100);
}

// Each row breaks one part of a record, and OnShot must still accept it and set a hold that makes
// sense. An unknown actor's grenade flies 4 cells, 4 x 120 = 480 ms; a grenade with cells off the
// map falls back to 300; a rocket fired onto its own cell holds for 0.
TEST_F(BattleSessionShot, BadRecordsAreSafe) {
  const int64_t now = GameNow();
  const struct {
    const char* name;
    ShotRecord record;
    int64_t hold;
  } cases[] = {
      {"unknown prototype", Shot(7701, CellPoint(5, 5), CellPoint(9, 5), 65535, 0xFFFF), 300},
      {"actor 0", Shot(0, CellPoint(5, 5), CellPoint(9, 5), kRifle, 0xFFFF), 300},
      {"unknown actor", Shot(4242, CellPoint(5, 5), CellPoint(9, 5), kGrenade), 480},
      {"cells off the map", Shot(8801, CellPoint(-1, -1), CellPoint(30000, 30000), kGrenade, 0xFFFF), 300},
      {"a mine off the map", Shot(8801, CellPoint(-1, -1), CellPoint(30000, 30000), kPlantedMine), 500},
      {"from = to", Shot(8801, CellPoint(9, 5), CellPoint(9, 5), kRocket), 0},
  };
  for (const auto& c : cases) {
    ShotRecord record = c.record;
    // Every row also gets a killer value far out of range and an ammunition id that is in no bag.
    record.killer = -128;
    record.ammoItemId = 987654321;
    Session().packetQueue.SetHoldUntil(0);
    EXPECT_TRUE(Session().OnShot(record)) << c.name;
    EXPECT_EQ(Hold(), now + c.hold) << c.name;
  }
  // 7701 is the shooter in the first row alone, where the prototype is unknown, so the 9 points it
  // began with must all be there.
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 9) << "an unknown prototype charges nothing";
}

}  // namespace
}  // namespace qlx::test
