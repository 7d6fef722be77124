/*
 * Checks how a trap picks its colour and hint, when it gets a picture, what its destruction shows
 * and how a manager of traps finds, lists and drops them. The tests build real traps over sample
 * prototypes and read the effects from a recording view as an exact, ordered list of calls. Each
 * trap is counted by reference, so the moment a test drops its last handle decides when the
 * destruction effect appears. The manager tests then reuse the same fixture with four traps
 * already added.
 */
#include "game/battle/GameTrap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "game/battle/BattleSide.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/TrapProto.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

constexpr uint16_t kMine = 60201;    // a trap with a weapon
constexpr uint16_t kSensor = 60202;  // a trap without one

// Traps over the sample prototypes, shown by a recording view of a 20 × 20 map.
class GameTrapTest : public NodeFileFixture {
 protected:
  // The base fixture is set up first. The view is installed anew for each test, so a test may
  // replace the registered one without affecting the next.
  void SetUp() override {
    NodeFileFixture::SetUp();
    AdvanceTime(1000);
    view = RecordingBattleView::Install(20, 20);
  }

  // The cell comes last here so that it can default to (-1, -1), off the map, while the
  // constructor takes it before the team.
  static IntrusivePtr<GameTrap> Trap(uint16_t proto, int64_t id, int16_t team,
                                     CellPoint cell = CellPoint(-1, -1)) {
    return MakeIntrusive<GameTrap>(proto, id, cell, team);
  }

  // A turn manager with one player of the given id and colour byte.
  static IntrusivePtr<GameTurnManager> OnePlayer(int64_t playerId, int8_t colour) {
    auto player = MakeIntrusive<Player>();
    player->id = playerId;
    auto item = MakeIntrusive<PlayerItem>(player);
    item->colour = colour;
    return MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{item});
  }

  std::shared_ptr<RecordingBattleView> view;
};

using GameTrapColors = GameTrapTest;

// Step 1 compares teams: yellow for the own team, red for another. Only a spectator gets a table
// colour, looked up by the trap's team or, with one player a team, by the owner's colour. An index
// outside the table or an owner not found keeps the step 1 result, so team 14 against own team 1
// stays red.
TEST_F(GameTrapColors, BySideAndOwner) {
  struct Case {
    int8_t ownTeam;
    int16_t trapTeam;
    bool spectator;
    bool singlePlayerTeams;
    std::optional<int8_t> ownerColour;  // none: the owner is not in the turn manager
    uint32_t expected;
  };
  const Case cases[] = {
      {1, 1, false, false, 4, 0xFFFFFF00u},           // own team: yellow
      {1, 2, false, true, 4, 0xFFFF0000u},            // another team: red
      {1, 3, true, false, 4, 0xFFFE7474u},            // spectator, teams of several: by the trap's team
      {1, 1, true, true, 5, 0xFFCCCCCCu},             // spectator, one player a team: by the owner's colour
      {1, 2, true, true, std::nullopt, 0xFFFF0000u},  // owner not found: step 1
      {1, 14, true, false, 4, 0xFFFF0000u},           // team outside the table
      {1, 127, true, false, 4, 0xFFFF0000u},
      {-1, -1, true, false, 4, 0xFFFFFF00u},
      {1, 2, true, true, 14, 0xFFFF0000u},  // colour byte outside the table
      {1, 1, true, true, 127, 0xFFFFFF00u},
      {1, 2, true, true, -1, 0xFFFF0000u},
      {1, 2, true, true, -128, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    BattleSide side;
    side.team = c.ownTeam;
    side.spectator = c.spectator;
    side.singlePlayerTeams = c.singlePlayerTeams;
    side.turns = c.ownerColour.has_value() ? OnePlayer(77, *c.ownerColour) : OnePlayer(78, 5);
    auto trap = Trap(kMine, 1, c.trapTeam);
    trap->SetOwner(77);
    // The int8_t is widened to int because a stream would print it as a character.
    EXPECT_EQ(trap->ColorFor(side), c.expected) << int{c.ownTeam} << " " << c.trapTeam << " " << c.spectator;
    // Placing the trap makes its picture, which must carry the same colour that ColorFor returned.
    trap->SetCell(CellPoint(2, 3), side);
    ASSERT_FALSE(view->traps.empty());
    EXPECT_EQ(view->traps.back()->GetColor(), c.expected);
  }
}

// With no turn manager the owner's colour can't be looked up, even though the flags ask for it.
// Teams 1 and 1 match, so yellow remains.
TEST_F(GameTrapColors, NoTurnManagerKeepsStepOne) {
  BattleSide side;
  side.team = 1;
  side.spectator = true;
  side.singlePlayerTeams = true;
  auto trap = Trap(kMine, 1, 1);
  EXPECT_EQ(trap->ColorFor(side), 0xFFFFFF00u);
}

// The first SetCell creates the picture and leaves two cell records, and each later call adds one.
// The move to (-1, -1) is forwarded like any other and the picture is kept, so the return to (6,
// 1) creates no second one.
TEST_F(GameTrapTest, SetCellCreatesThePictureOnceAndForwardsEveryCell) {
  BattleSide side;
  side.team = 2;
  auto trap = Trap(kMine, 9, 2);
  trap->SetCell(CellPoint(4, 5), side);
  trap->SetCell(CellPoint(-1, -1), side);
  trap->SetCell(CellPoint(6, 1), side);
  EXPECT_EQ(trap->GetCell(), CellPoint(6, 1));
  EXPECT_EQ(view->Calls(),
            (std::vector<std::string>{"CreateVisualTrap trap1 /-object/trap/placed-mine.xml 0xFFFFFF00",
                                      "trap1.SetCell (4,5)", "trap1.SetCell (4,5)", "trap1.SetCell (-1,-1)",
                                      "trap1.SetCell (6,1)"}));
  trap.reset();
  EXPECT_EQ(view->Calls().back(), "trap1.released");
}

// A triggered sensor on a map cell would normally splash when destroyed. With no view registered,
// both the picture and the splash are skipped. The fixture still holds the recording view, so its
// empty call list can be checked.
TEST_F(GameTrapTest, NullPortMakesNoPicture) {
  BattleViewRegistry::Set(nullptr);
  auto trap = Trap(kSensor, 9, 2);
  trap->SetCell(CellPoint(4, 5), BattleSide{});
  EXPECT_EQ(trap->GetVisual(), nullptr);
  trap->SetTriggered(true);
  trap.reset();
  EXPECT_TRUE(view->Calls().empty());
}

using GameTrapDestruction = GameTrapTest;

// A splash needs all three: a prototype without a weapon, the triggered flag and a cell on the
// map. The cell (3, -1) shows that one negative coordinate is enough to count as off the map.
TEST_F(GameTrapDestruction, OnlyATriggeredSensorOnTheMapSplashes) {
  struct Case {
    uint16_t proto;
    CellPoint cell;
    bool triggered;
    bool splash;
  };
  const Case cases[] = {
      {kSensor, CellPoint(3, 4), true, true},   {kSensor, CellPoint(-1, -1), true, false},
      {kSensor, CellPoint(3, -1), true, false}, {kMine, CellPoint(3, 4), true, false},
      {kSensor, CellPoint(3, 4), false, false},
  };
  for (const Case& c : cases) {
    // Both records are emptied for each case, so the exact list and the size of 1 below count this
    // trap alone.
    view->ClearCalls();
    view->placed.clear();
    auto trap = Trap(c.proto, 5, 1, c.cell);
    trap->SetTriggered(c.triggered);
    trap.reset();
    if (!c.splash) {
      EXPECT_TRUE(view->Calls().empty()) << c.proto << " " << c.cell.x;
      continue;
    }
    EXPECT_EQ(view->Calls(), (std::vector<std::string>{"PlaceOnCell (3,4) 6"}));
    ASSERT_EQ(view->placed.size(), 1u);
    ASSERT_NE(view->placed[0].node, nullptr);
    EXPECT_EQ(SceneRepository::Instance().GetNodeSource("/-object/effect/splash-sensor.xml") != nullptr,
              true);
  }
}

TEST_F(GameTrapDestruction, ReplacingAnIdDestroysTheOldTrapFirst) {
  TrapManager traps;
  auto old = Trap(kSensor, 5, 1, CellPoint(3, 4));
  old->SetTriggered(true);
  traps.AddTrap(old);
  // The manager must hold the last reference, otherwise RemoveTrap would not destroy the trap and
  // no splash would be recorded yet.
  old.reset();
  EXPECT_TRUE(traps.RemoveTrap(5));
  EXPECT_EQ(view->Calls(), (std::vector<std::string>{"PlaceOnCell (3,4) 6"}));
  // Id 5 is free again, and the lookup finds the new trap by its default cell (-1, -1) instead of
  // (3, 4).
  traps.AddTrap(Trap(kSensor, 5, 1));
  EXPECT_EQ(traps.FindTrap(5)->GetCell(), CellPoint(-1, -1));
}

using GameTrapHint = GameTrapTest;

// The title is friendly for a spectator whatever the teams, and otherwise only when the teams are
// equal. The prototype's hint follows it unchanged.
TEST_F(GameTrapHint, TitleBySideThenTheItemHint) {
  // The item hints without the full part: the name line with the icon, then the trap section.
  const std::u16string mine =
      u"\n#{s_trap}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}$hierarchy.stuff.trap_1\n"
      u"$hierarchy.hint.viewlevel$hierarchy.hint.trapmine";
  const std::u16string sensor =
      u"\n#{s_trap}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}$hierarchy.stuff.trap_2\n$hierarchy.hint.viewradius";
  // Only the two titles are given words, so the expected hints keep their $hierarchy tokens as
  // they are.
  const ScopedTokenLocalizer localizer(
      {{u"hint.object_enemy", u"Enemy trap"}, {u"hint.object_friendly", u"Friendly trap"}});
  struct Case {
    int8_t ownTeam;
    int16_t trapTeam;
    bool spectator;
    std::u16string title;
  };
  const Case cases[] = {
      {1, 2, false, u"Enemy trap"},   {1, 1, false, u"Friendly trap"}, {1, 2, true, u"Friendly trap"},
      {2, 1, true, u"Friendly trap"}, {0, 1, false, u"Enemy trap"},    {-1, -1, false, u"Friendly trap"},
  };
  for (const Case& c : cases) {
    BattleSide side;
    side.team = c.ownTeam;
    side.spectator = c.spectator;
    side.level = 5;
    EXPECT_EQ(WideToUtf8(Trap(kMine, 1, c.trapTeam)->BuildHint(side)), WideToUtf8(c.title + mine))
        << int{c.ownTeam} << " " << c.trapTeam << " " << c.spectator;
  }
  BattleSide side;
  EXPECT_EQ(WideToUtf8(Trap(kSensor, 2, 3)->BuildHint(side)), WideToUtf8(u"Enemy trap" + sensor));
}

// An unknown prototype logs one line and leaves a trap that can still be placed, triggered and
// stored, but has no picture, no hint and no weapon.
TEST_F(GameTrapTest, BadPrototypesAreLoggedAndHarmless) {
  for (uint16_t proto : {uint16_t{0}, uint16_t{1}, uint16_t{58901}, uint16_t{65535}}) {
    log->lines.clear();
    auto trap = Trap(proto, 3, 1);
    EXPECT_EQ(trap->GetPrototype(), nullptr) << proto;
    EXPECT_EQ(Logged("GameTrap::GameTrap: unknown trap prototype: " + std::to_string(proto)), 1u) << proto;
    EXPECT_FALSE(trap->IsArmed());
    BattleSide side;
    side.spectator = true;
    trap->SetCell(CellPoint(2, 2), side);
    EXPECT_EQ(trap->GetVisual(), nullptr);
    EXPECT_EQ(trap->BuildHint(side), u"");
    trap->SetTriggered(true);
    TrapManager traps;
    traps.AddTrap(trap);
    TrapManager::TrapList armed;
    traps.CollectArmed(armed);
    EXPECT_TRUE(armed.empty());
    trap.reset();
  }
  // Checked after the loop because the local manager also holds each trap until its iteration
  // ends. The destruction of a triggered trap on (2, 2) is thereby covered too.
  EXPECT_TRUE(view->Calls().empty());
}

// Traps 1..4 on the map: 1 (team 1, mine) and 2 (team 2, sensor) on (3, 3); 3 (team 1, sensor) on (4, 4);
// 4 (team 2, mine) off the map.
class TrapManagerTest : public GameTrapTest {
 protected:
  void SetUp() override {
    GameTrapTest::SetUp();
    traps.AddTrap(Trap(kMine, 1, 1, CellPoint(3, 3)));
    traps.AddTrap(Trap(kSensor, 2, 2, CellPoint(3, 3)));
    traps.AddTrap(Trap(kSensor, 3, 1, CellPoint(4, 4)));
    traps.AddTrap(Trap(kMine, 4, 2));
  }

  static std::vector<int64_t> Ids(const TrapManager::TrapList& list) {
    std::vector<int64_t> ids;
    for (const auto& trap : list) ids.push_back(trap->GetId());
    return ids;
  }

  TrapManager traps;
};

TEST_F(TrapManagerTest, Lookups) {
  EXPECT_EQ(traps.FindTrap(3)->GetCell(), CellPoint(4, 4));
  EXPECT_EQ(traps.FindTrap(9), nullptr);
  // Traps 1 and 2 share this cell, and the one added first is returned.
  EXPECT_EQ(traps.FindTrapAt(CellPoint(3, 3))->GetId(), 1);
  EXPECT_EQ(traps.FindTrapAt(CellPoint(5, 5)), nullptr);
  // Off the map is no place: trap 4 sits at (-1, -1) and is not found there.
  EXPECT_EQ(traps.FindTrapAt(CellPoint(-1, -1)), nullptr);
}

// GetTraps is called twice on the same list, which works because it replaces the contents.
// Removing trap 2 keeps the order of the others.
TEST_F(TrapManagerTest, RemovingAnAbsentIdChangesNothing) {
  TrapManager::TrapList before;
  traps.GetTraps(before);
  EXPECT_FALSE(traps.RemoveTrap(9));
  TrapManager::TrapList after;
  traps.GetTraps(after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(traps.RemoveTrap(2));
  traps.GetTraps(after);
  EXPECT_EQ(Ids(after), (std::vector<int64_t>{1, 3, 4}));
}

// The team is the one to leave out: at (3, 3), team 1 leaves trap 2. Team -1 matches none of these
// traps, so both are returned.
TEST_F(TrapManagerTest, CollectTrapsAtLeavesOutTheGivenTeamAndClearsItsOutput) {
  struct Case {
    CellPoint cell;
    int16_t team;
    std::vector<int64_t> ids;
  };
  const Case cases[] = {
      {CellPoint(3, 3), 1, {2}},    {CellPoint(3, 3), 2, {1}}, {CellPoint(3, 3), -1, {1, 2}},
      {CellPoint(3, 3), 5, {1, 2}}, {CellPoint(4, 4), 1, {}},  {CellPoint(-1, -1), -1, {}},
  };
  for (const Case& c : cases) {
    TrapManager::TrapList out;
    traps.GetTraps(out);  // something to clear
    traps.CollectTrapsAt(out, c.cell, c.team);
    EXPECT_EQ(Ids(out), c.ids) << c.cell.x << " " << c.team;
  }
}

// Traps 1 and 4 are the mines, and 4 counts as armed even off the map. Two calls to CollectArmed
// therefore give 1, 4, 1, 4, so a caller wanting a fresh list must clear it first.
TEST_F(TrapManagerTest, CollectArmedAppendsAndGetTrapsReplaces) {
  TrapManager::TrapList out;
  traps.CollectArmed(out);
  traps.CollectArmed(out);
  EXPECT_EQ(Ids(out), (std::vector<int64_t>{1, 4, 1, 4}));
  traps.GetTraps(out);
  EXPECT_EQ(Ids(out), (std::vector<int64_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace qlx::test
