/*
 * Checks the parts of a battle that only decorate it: birds, ambient sounds and pets. The first
 * fixture starts battles from a roster and looks at what the start created from the map setting
 * and the player's flags. The second draws a small battle with one raven and scripts the random
 * draws, so that a single Update shows whether a wounded unit drew the bird to it. Both depend on
 * the game clock, which the tests step, pause or compare with lastBirdCheck.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleUpdateMemory.h"
#include "client/battle/Bird.h"
#include "client/battle/BirdManager.h"
#include "client/battle/SoundSurround.h"
#include "client/battle/SoundSurroundStore.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapSetting.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/client/battle/DecorationFixture.h"
#include "tests/support/XmlText.h"

namespace qlx::test::battle_session_decorations_test {
namespace {

constexpr uint16_t kBirdsSetting = 5;  // 40 × 40, ravens, two ambient sounds
constexpr uint16_t kSmallSetting = 1;  // 20 × 20, no birds, one ambient sound
// A bit of the own player's flags. The pet cases also try 0x0040, the bit below it, which must
// bring no pets.
constexpr uint16_t kPetsFlag = 0x0080;
// Index into a unit's stat parameters; the raven cases compare current hit points with half of
// this value.
constexpr size_t kMaxHitPoints = 2;

class BattleSessionDecorations : public BattleFixture {
 protected:
  // The store hands the same sound set to later battles on a setting, so it is destroyed here or
  // the next test would receive this one's set.
  void TearDown() override {
    Singleton<SoundSurroundStore>::Destroy();
    BattleFixture::TearDown();
  }
  // The bird must already have a movement target, since front() on an empty list is undefined.
  static const MovementTarget& TargetOf(const Bird& bird) {
    return bird.GetRootNode()->GetMovementTargets().front();
  }
};

TEST_F(BattleSessionDecorations, StartSpawnsBirdsAndResetsTheSettingsSounds) {
  struct Case {
    uint16_t setting;
    size_t birds;
    size_t sounds;
  };
  const Case cases[] = {{kBirdsSetting, 5, 2}, {kSmallSetting, 0, 1}};
  for (const Case& c : cases) {
    testpeer::Roster roster = testpeer::Roster::Default();
    roster.settingId = c.setting;
    ASSERT_TRUE(StartBattle(roster)) << c.setting;
    BattleSession& session = Session();
    ASSERT_TRUE(session.birdManager) << c.setting;
    ASSERT_EQ(session.birdManager->GetBirds().size(), c.birds) << c.setting;
    for (const IntrusivePtr<Bird>& bird : session.birdManager->GetBirds()) EXPECT_EQ(bird->GetKind(), 1);
    if (c.sounds == 0) {
      EXPECT_FALSE(session.soundSurround) << c.setting;
    } else {
      ASSERT_TRUE(session.soundSurround);
      ASSERT_EQ(session.soundSurround->GetItems().size(), c.sounds);
      // The clock has not moved since the start, so each sound is due exactly 10 s from now.
      for (const SoundSurroundItem& item : session.soundSurround->GetItems())
        EXPECT_EQ(item.nextTime, GameNow() + 10000);
      const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(c.setting);
      // The session must hold the store's own object for this setting, not an equal copy.
      EXPECT_EQ(SoundSurroundStore::Instance().Get(*setting), session.soundSurround);
    }
    // Ends this battle so that the next case starts from an empty session.
    session.Reset();
  }
}

TEST_F(BattleSessionDecorations, TwoBattlesOnOneSettingShareTheSoundSet) {
  testpeer::Roster roster = testpeer::Roster::Default();
  roster.settingId = kBirdsSetting;
  ASSERT_TRUE(StartBattle(roster));
  const IntrusivePtr<SoundSurround> first = Session().soundSurround;
  Session().Reset();
  // Moving the clock by 5 s separates the two starts: a set that was shared but not reset would
  // still show a time 5 s too early.
  Step(5000);
  ASSERT_TRUE(StartBattle(roster));
  EXPECT_EQ(Session().soundSurround, first);
  EXPECT_EQ(first->GetItems()[0].nextTime, GameNow() + 10000) << "reset at each start";
}

TEST_F(BattleSessionDecorations, OwnPetFlagBringsOnePetPerPlayingPlayer) {
  struct Case {
    uint16_t flags;
    std::vector<int64_t> owners;
  };
  // The third case adds an unrelated bit, so the flag has to be tested as a bit and not compared
  // with the whole value.
  const Case cases[] = {{kPetsFlag, {77, 88}}, {0x0040, {}}, {kPetsFlag | 0x0001, {77, 88}}};
  for (const Case& c : cases) {
    testpeer::Roster roster = testpeer::Roster::Default();
    // The watcher is in the roster with status 3 and does not count as playing, so 99 must be
    // missing from the owners in each case.
    testpeer::Roster::Player watcher;
    watcher.id = 99;
    watcher.nick = "Watcher";
    watcher.team = 3;
    watcher.status = 3;
    roster.players.push_back(watcher);
    GameClient::Instance().GetPlayer()->flags = c.flags;
    ASSERT_TRUE(StartBattle(roster)) << c.flags;
    ASSERT_TRUE(Session().petManager);
    std::vector<int64_t> owners;
    for (const IntrusivePtr<VisualPet>& pet : Session().petManager->CollectPets())
      owners.push_back(pet->GetOwnerPlayerId());
    EXPECT_EQ(owners, c.owners) << c.flags;
    for (const IntrusivePtr<VisualPet>& pet : Session().petManager->CollectPets()) {
      EXPECT_FALSE(pet->HasCell());
      // Indices start at 1 and follow the order of CollectPets.
      EXPECT_EQ(pet->GetIndex(), pet == Session().petManager->CollectPets()[0] ? 1 : 2);
    }
    Session().Reset();
  }
}

// A raven over (10, 12) beside the own unit on (10, 10) of a drawn 20 × 20 battle.
class BattleSessionAttraction : public BattleSessionDecorations {
 protected:
  void SetUp() override {
    BattleSessionDecorations::SetUp();
    std::vector<std::string> rows(20, std::string(20, '.'));
    rows[10][10] = '~';
    DrawBattle(rows, {{7701, kOwnPlayer, CellPoint(10, 10)}, {8801, kEnemyPlayer, CellPoint(12, 12)}});
    for (const int64_t id : {7701, 8801}) UnitOf(id)->GetStats().parameters[kMaxHitPoints] = 101.0f;
    // A fresh manager makes the raven the only bird, which is why Raven() can take index 0.
    Session().birdManager = MakeIntrusive<BirdManager>();
    // Spawned on (10, 12), flying there; its first call and wander far ahead.
    draws.Script({12, 10, 32767, 12, 10, 999, 999});
    Session().birdManager->Spawn(1, 1);
    // Drops unused draws so that they cannot shift the sequence scripted for a later pass.
    draws.values.clear();
  }
  const Bird& Raven() const { return *Session().birdManager->GetBirds()[0]; }
  // One frame after more than 15 s since the last pass (or exactly 15 s); true when the raven was sent on.
  // The draws: chance 1, y shift 2 (+1), x shift 0 (-1) unless given, then the flight's speed and wander.
  bool PassAttracts(int64_t sinceLastPass, uint32_t yShift = 2, uint32_t xShift = 0) {
    // Moves the last check back instead of the clock forward, so the bird does not fly on and
    // nothing else in the battle ages.
    BattleUpdateMemory::Instance().lastBirdCheck = GameNow() - sinceLastPass;
    // Copied by value, because Update may replace the target that the reference points to.
    const Vector3f before = TargetOf(Raven()).point;
    draws.Script({1, yShift, xShift, 0, 0});
    Session().Update();
    draws.values.clear();
    // A pass counts only if the target changed, so a scripted shift has to lead somewhere other
    // than the current target.
    return TargetOf(Raven()).point != before;
  }

  DecorationDraws draws;
};

TEST_F(BattleSessionAttraction, OnlyAfterFifteenSecondsAndOnlyBadlyWoundedSeenUnits) {
  struct Case {
    const char* name;
    int64_t unit;
    int16_t hitPoints;
    int64_t since;
    bool attracts;
  };
  // 7701 stands on an unseen cell; 8801 on a seen one. Half of 101 rounded down is 50.
  const Case cases[] = {
      {"wounded, seen, 15.001 s", 8801, 50, 15001, true},
      {"wounded, seen, 15 s", 8801, 50, 15000, false},
      {"above half", 8801, 51, 15001, false},
      {"dead", 8801, 0, 15001, false},
      {"wounded, unseen", 7701, 10, 15001, false},
  };
  for (const Case& c : cases) {
    // Both units go back to 100 of 101 first, well above half, so that only the case's own unit
    // can attract the raven.
    UnitOf(7701)->GetState().hitPoints = 100;
    UnitOf(8801)->GetState().hitPoints = 100;
    UnitOf(c.unit)->GetState().hitPoints = c.hitPoints;
    EXPECT_EQ(PassAttracts(c.since), c.attracts) << c.name;
    Step(20);
  }
  // The first pass sent the raven to (11, 13); this one to (12, 12) shifted by (+1, -1): (13, 11), the
  // view point (150, -30).
  UnitOf(8801)->GetState().hitPoints = 20;
  ASSERT_TRUE(PassAttracts(20000, 0, 2));
  // The view point of cell (13, 11) is x = (13 + 11 - 19) × 30 = 150 and y = (11 - 13) × 15 = -30.
  EXPECT_EQ(TargetOf(Raven()).point, Vector3f(150, -30, 0));
  EXPECT_EQ(BattleUpdateMemory::Instance().lastBirdCheck, GameNow());
}

TEST_F(BattleSessionAttraction, NothingMovesOrPlaysWhileTheGameTimerIsPaused) {
  const IntrusivePtr<XMLElement> ambient = RootOfText(
      "<soundsurround><item><sound>/sound/ambient/wind.ogg</sound><period>0</period></item>"
      "</soundsurround>");
  Session().soundSurround = MakeIntrusive<SoundSurround>(ambient.get());
  Session().soundSurround->Reset();
  // A seen unit with 20 of 101 hit points would attract the raven if game time ran on.
  UnitOf(8801)->GetState().hitPoints = 20;
  PauseGame();
  const int64_t paused = GameNow();
  BattleUpdateMemory::Instance().lastBirdCheck = paused;
  const Vector3f position = *Raven().GetRootNode()->GetPosition();
  sounds->played.clear();
  // Forty steps of 1 s would pass the 15 s bird interval twice on a running clock, so it is the
  // pause that keeps everything still.
  for (int i = 0; i < 40; ++i) {
    Step(1000);
    Session().Update();
  }
  EXPECT_EQ(GameNow(), paused);
  EXPECT_EQ(BattleUpdateMemory::Instance().lastBirdCheck, paused);
  EXPECT_EQ(*Raven().GetRootNode()->GetPosition(), position);
  // Other sounds may play; only bird calls and the ambient sound are ruled out.
  for (const std::string& name : sounds->played) {
    EXPECT_EQ(name.find("bird"), std::string::npos) << name;
    EXPECT_NE(name, "/sound/ambient/wind.ogg");
  }
  ResumeGame();
}

}  // namespace
}  // namespace qlx::test::battle_session_decorations_test
