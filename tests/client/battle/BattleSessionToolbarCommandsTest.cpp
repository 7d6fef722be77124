/*
 * Checks the battle commands a player gives from the toolbar: using an item, entering throw mode,
 * switching weapons and using a bonus. A command ends in one of three ways: a request is sent at
 * once, the session enters an action mode that waits for a target, or it is refused. The tests
 * therefore look at the return value, actionMode, actionItemProto and the list of sent requests
 * together. Requests pile up in one list, so a test clears it between steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameTrap.h"
#include "game/battle/TrapManager.h"
#include "tests/client/battle/PanelsFixture.h"

namespace qlx::test {
namespace {

using ToolbarSentList = std::vector<std::string>;

// The id 7701 is 0x1E15, written as eight bytes with the lowest first: 15 1E and six zeros. As a
// string literal it joins with the neighbouring literals in the expected requests.
#define TB_U7701 "15 1E 00 00 00 00 00 00"

class BattleSessionToolbarCommands : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
    Session().actionMode = 0;
    Session().actionItemProto = 0;
  }
  // The team decides how the trap counts: team 1 is the player's own side in these cases and team
  // 2 the enemy's.
  static void AddTrap(int64_t id, int16_t team, CellPoint cell) {
    Session().trapManager->AddTrap(MakeIntrusive<GameTrap>(kTrap, id, cell, team));
  }
};

TEST_F(BattleSessionToolbarCommands, UseToolbarItemTable) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    uint16_t proto;
    bool alternate;
    bool result;
    int32_t mode;
    uint16_t modeProto;
    ToolbarSentList requests;
  };
  // Sets hit points of 80 against a parameter of 100, which is what makes the medikit usable on
  // the unit itself.
  const auto hurt = [] {
    UnitOf(7701)->GetStats().parameters[2] = 100.0f;
    UnitOf(7701)->GetState().hitPoints = 80;
  };
  // The medikit request 522 holds the user, the item and the target: item 501 is 0x01F5, sent as
  // F5 01, and the unit's id appears twice because it heals itself. With the alternate flag
  // nothing is sent yet, and mode 4 waits for another unit.
  const std::vector<Case> cases = {
      {"medikit on an unhurt unit", [] { Give(7701, kMedikit, 501); }, kMedikit, false, false, 0, 0, {}},
      {"medikit on a hurt unit heals it",
       [hurt] {
         hurt();
         Give(7701, kMedikit, 501);
       },
       kMedikit,
       false,
       true,
       0,
       0,
       {"522: " TB_U7701 " F5 01 00 00 00 00 00 00 " TB_U7701}},
      {"medikit for another unit", [] { Give(7701, kMedikit, 501); }, kMedikit, true, true, 4, kMedikit, {}},
      {"medikit not carried", [] {}, kMedikit, false, false, 0, 0, {}},
      {"trap 2.0 from an own trap",
       [] {
         Give(7701, kTrap, 502);
         AddTrap(9001, 1, CellPoint(6, 4));
       },
       kTrap,
       false,
       true,
       0,
       0,
       {"524: " TB_U7701 " F6 01 00 00 00 00 00 00"}},
      {"trap beside an enemy trap",
       [] {
         // The cell (5, 5) refuses the trap when the trap there is the player's own, as the next
         // test shows. An enemy trap on it does not.
         Give(7701, kTrap, 502);
         AddTrap(9001, 2, CellPoint(5, 5));
       },
       kTrap,
       false,
       true,
       0,
       0,
       {"524: " TB_U7701 " F6 01 00 00 00 00 00 00"}},
      {"optic on the weapon", [] { InHand(7701)->upgrades[1] = 30011; }, 30011, false, true, 1, 30011, {}},
      {"loose optic", [] { Give(7701, 30001, 503); }, 30001, false, true, 1, 30001, {}},
      {"sword part", [] { InHand(7701)->upgrades[3] = 58901; }, 58901, false, true, 0, 58901, {}},
      {"launcher part", [] { InHand(7701)->upgrades[2] = 57501; }, 57501, false, true, 3, 57501, {}},
      {"grenade with the throw bonus",
       [] {
         // The perk effect at index 7 is the only difference from the next case, where the same
         // grenade is refused.
         Give(7701, kGrenade, 504);
         UnitOf(7701)->GetStats().perkEffects[7] = 1;
       },
       kGrenade,
       false,
       true,
       3,
       kGrenade,
       {}},
      {"grenade without the throw bonus",
       [] { Give(7701, kGrenade, 504); },
       kGrenade,
       false,
       false,
       0,
       0,
       {}},
      {"not the own turn",
       [] {
         // The alternate use succeeds earlier in the table with the same item, so only the foreign
         // turn can explain this refusal.
         Give(7701, kMedikit, 501);
         Session().turnPlayerId = kEnemyPlayer;
       },
       kMedikit,
       true,
       false,
       0,
       0,
       {}},
      {"too few points",
       [] {
         Give(7701, kMedikit, 501);
         UnitOf(7701)->GetState().commonActionPoints = 1;
       },
       kMedikit,
       true,
       false,
       0,
       0,
       {}},
      {"prototype 0", [] {}, 0, false, false, 0, 0, {}},
      {"unknown prototype", [] {}, 1234, false, false, 0, 0, {}},
  };
  for (const Case& k : cases) {
    // Redrawing gives each case a field without the items, traps and requests of the one before.
    // The mode fields are set to 0 as well, so a refused case can expect 0 in both.
    DrawField();
    Session().actionMode = 0;
    Session().actionItemProto = 0;
    k.setUp();
    EXPECT_EQ(Session().UseToolbarItem(k.proto, k.alternate), k.result) << k.name;
    EXPECT_EQ(Session().actionMode, k.mode) << k.name;
    EXPECT_EQ(Session().actionItemProto, k.modeProto) << k.name;
    EXPECT_EQ(Requests(), k.requests) << k.name;
  }
}

TEST_F(BattleSessionToolbarCommands, TrapBesideAnOwnTrapIsRefusedWithAHold) {
  Give(7701, kTrap, 502);
  AddTrap(9001, 1, CellPoint(5, 5));
  // The refusal sends nothing but holds the packet queue until 200 past this moment on the game
  // clock.
  const int64_t before = GameNow();
  EXPECT_FALSE(Session().UseToolbarItem(kTrap, false));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), before + 200);
}

TEST_F(BattleSessionToolbarCommands, EnterThrowModeOnlyWithAnExplosive) {
  EXPECT_FALSE(Session().EnterThrowMode());
  EXPECT_EQ(Session().actionMode, 0);
  UnitOf(7701)->GetUnit()->slotStuffIds[1] = 0;
  // The grenade in slot 1 turns the refused call into an accepted one, with the same mode 3 that
  // the toolbar sets for a grenade.
  Hold(7701, 1, kGrenade, 601);
  EXPECT_TRUE(Session().EnterThrowMode());
  EXPECT_EQ(Session().actionMode, 3);
  Session().turnPlayerId = kEnemyPlayer;
  Session().actionMode = 0;
  EXPECT_FALSE(Session().EnterThrowMode());
}

TEST_F(BattleSessionToolbarCommands, SwitchWeapon) {
  EXPECT_TRUE(Session().SwitchWeapon());
  EXPECT_EQ(Requests(), ToolbarSentList{"519: " TB_U7701});
  Requests().clear();
  UnitOf(7701)->GetState().commonActionPoints = 1;
  UnitOf(7701)->GetStats().perkEffects[12] = 1;
  EXPECT_FALSE(Session().SwitchWeapon()) << "the switch costs 2";
  // The unit still has 1 point against a cost of 2, so it is the paid flag alone that lets the
  // switch through.
  Session().weaponSwitchPaid = true;
  EXPECT_TRUE(Session().SwitchWeapon()) << "paid already";
  // Cleared so that the empty list at the end speaks only for the two refusals below.
  Requests().clear();
  Session().selectedUnitId = 7702;
  EXPECT_FALSE(Session().SwitchWeapon()) << "both slots empty";
  Session().selectedUnitId = 8801;
  EXPECT_FALSE(Session().SwitchWeapon()) << "a foreign unit";
  EXPECT_TRUE(Requests().empty());
}

// The kind follows the unit id as four bytes, lowest first. The values -1 and 2 sit just outside
// the accepted range on either side.
TEST_F(BattleSessionToolbarCommands, UseBonusSendsOnlyKindsZeroAndOne) {
  EXPECT_FALSE(Session().UseBonus(2));
  EXPECT_FALSE(Session().UseBonus(-1));
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Session().UseBonus(0));
  EXPECT_TRUE(Session().UseBonus(1));
  EXPECT_EQ(Requests(), (ToolbarSentList{"523: " TB_U7701 " 00 00 00 00", "523: " TB_U7701 " 01 00 00 00"}));
  Requests().clear();
  UnitOf(7701)->GetState().commonActionPoints = 0;
  EXPECT_FALSE(Session().UseBonus(1));
  EXPECT_TRUE(Requests().empty());
}

TEST_F(BattleSessionToolbarCommands, ContainerHintCloseGivesTheViewTheGameTimerOnlyWithAScript) {
  // The view starts on the system timer, so a call that does nothing and a call that switches to
  // the game timer can be told apart.
  BattleMapView& view = BattleMapView::Instance();
  view.SetClock(Core::Instance().GetSystemTimer());
  BattleSession::OnTutorialContainerHintClosed();
  EXPECT_EQ(view.GetClock(), Core::Instance().GetSystemTimer());
  Session().script = MakeIntrusive<GameScript>(nullptr);
  BattleSession::OnTutorialContainerHintClosed();
  EXPECT_EQ(view.GetClock(), Core::Instance().GetGameTimer());
  Session().script = nullptr;
}

#undef TB_U7701

}  // namespace
}  // namespace qlx::test
