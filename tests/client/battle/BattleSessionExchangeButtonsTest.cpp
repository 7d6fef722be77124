/*
 * Follows the buttons that open an item exchange between the selected unit 7701 and its team mates
 * standing near. UpdateExchangeButtons fills the session's slots and returns whether there are
 * buttons to show; action modes, holds, the enemy's turn and Reset empty them. A button's tag is
 * the index of the other unit in the team, and OnExchangeButtonClick turns it back into that unit
 * before it sends the request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualUnit.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/KeyframeNode.h"
#include "tests/client/battle/PanelsFixture.h"

namespace qlx::test {
namespace {

class BattleSessionExchangeButtons : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
  }
  // A fresh field where the rifle is the only item: 7701 carries one, 7702 nothing.
  static int32_t Shown() {
    // The slots are a fixed set in which an unused one holds null, so the buttons are counted
    // rather than taken from the container's size.
    int32_t n = 0;
    for (const IntrusivePtr<GUIComponent>& button : Session().exchangeButtons) n += button ? 1 : 0;
    return n;
  }
};

TEST_F(BattleSessionExchangeButtons, EmptyContainersGetNoButton) {
  // The rifle was the only item on the field, so now neither unit has anything to exchange.
  UnitOf(7701)->GetContainer()->Clear();
  EXPECT_FALSE(Session().UpdateExchangeButtons(false));
  EXPECT_EQ(Shown(), 0);
}

TEST_F(BattleSessionExchangeButtons, OneCarryingGivesAButtonOnTheOther) {
  ASSERT_TRUE(Session().UpdateExchangeButtons(false));
  ASSERT_EQ(Shown(), 1);
  const IntrusivePtr<GUIComponent>& button = Session().exchangeButtons[0];
  EXPECT_EQ(button->GetName(), "exchangebutton0");
  EXPECT_EQ(button->GetWidth(), 22);
  EXPECT_EQ(button->GetHeight(), 22);
  const Vector3f at = button->GetPosition();
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_FLOAT_EQ(at.y, -90.0f);
  EXPECT_FLOAT_EQ(at.z, -20.0f);
  EXPECT_EQ(button->GetCaption(), u"#{btn_change}");
  EXPECT_EQ(button->GetHint(), u"$hierarchy.hint.exchange_items");
  EXPECT_EQ(button->GetTag(), 1) << "7702 is the second team unit";
  ASSERT_TRUE(button->GetNode());
  // The button hangs under the other unit's visual root, so its position above is relative to that
  // unit.
  EXPECT_EQ(button->GetNode()->GetParent().get(),
            static_cast<HierarchyNode*>(VisualOf(7702)->GetRoot().get()));
}

TEST_F(BattleSessionExchangeButtons, OneCommonPointIsTooFew) {
  UnitOf(7701)->GetState().commonActionPoints = 1;
  EXPECT_FALSE(Session().UpdateExchangeButtons(false));
  EXPECT_EQ(Shown(), 0);
}

TEST_F(BattleSessionExchangeButtons, NoneDuringAHoldOrOffTheOwnTurn) {
  Session().packetQueue.SetHoldUntil(GameNow() + 200);
  EXPECT_FALSE(Session().UpdateExchangeButtons(false));
  // The hold ends at exactly 200 ms: at that moment the buttons are allowed again.
  Step(200);
  EXPECT_TRUE(Session().UpdateExchangeButtons(false));
  // A button is still up from the line before, so this also shows that a refused update removes
  // the old ones.
  Session().turnPlayerId = kEnemyPlayer;
  EXPECT_FALSE(Session().UpdateExchangeButtons(false));
  EXPECT_EQ(Shown(), 0);
}

TEST_F(BattleSessionExchangeButtons, AModeRemovesThemAndModeZeroRebuilds) {
  ASSERT_TRUE(Session().UpdateExchangeButtons(false));
  // This reference keeps the button alive after the session lets go of it, so that its detachment
  // can be checked.
  const IntrusivePtr<GUIComponent> old = Session().exchangeButtons[0];
  Session().SetActionMode(1, 30001);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(old->GetParent(), nullptr);
  EXPECT_FALSE(old->GetNode());
  Session().SetActionMode(0, 0);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(BattleSessionExchangeButtons, AnOwnUnitFallingInModeThreeLeavesModeZeroWithTheButtonsRebuilt) {
  // 7703 stands left of the selected 7701, which holds the rifle and carries a grenade.
  DrawField({{.id = 7703, .cell = CellPoint(3, 4)}});
  Give(7701, kGrenade, 77012);
  Session().SetActionMode(3, kGrenade);
  ASSERT_EQ(Shown(), 0);
  // With 7702 dead, 7703 is the only partner left, which the tag at the end confirms.
  UnitOf(7702)->GetState().hitPoints = 0;
  Session().RemoveDeadUnits();
  EXPECT_EQ(Session().actionMode, 0);
  EXPECT_EQ(Session().actionItemProto, kRifle);
  // None during the fall's hold; the next action points bring them back.
  EXPECT_EQ(Shown(), 0);
  Step(100);
  // The action points that arrive after the hold trigger the rebuild; the test does not call
  // UpdateExchangeButtons itself.
  ASSERT_TRUE(Session().SetUnitActionState(7701, 3, 5, -1));
  ASSERT_EQ(Shown(), 1);
  EXPECT_EQ(Session().exchangeButtons[0]->GetTag(), 2) << "7703 is the third team unit";
}

TEST_F(BattleSessionExchangeButtons, AStalledOwnWalkInModeThreeLeavesModeZeroWithTheButtonsRebuilt) {
  Give(7701, kGrenade, 77012);
  Session().SetActionMode(3, kGrenade);
  ASSERT_EQ(Shown(), 0);
  // The visual of 7702 is sent walking and nothing follows for 700 ms, which CheckStalledWalks
  // takes as a stalled walk. There is no hold here, so the buttons are back at once.
  VisualOf(7702)->MoveTo(CellPoint(5, 5), 3);
  Step(700);
  Session().CheckStalledWalks();
  EXPECT_EQ(Session().actionMode, 0);
  EXPECT_EQ(Session().actionItemProto, kRifle);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(BattleSessionExchangeButtons, ClickOpensTheExchangeUnlessOneOfThemWalks) {
  ASSERT_TRUE(Session().UpdateExchangeButtons(false));
  const IntrusivePtr<GUIComponent> button = Session().exchangeButtons[0];
  // The way point manager is given no unit, so 7702 is selected while it is built and 7701 again
  // before the click. That makes the unit under the button the one that walks.
  Session().selectedUnitId = 7702;
  Session().pendingAction = MakeIntrusive<UnitWayPointManager>(std::vector<CellPoint>{{5, 4}, {5, 5}}, false);
  Session().selectedUnitId = 7701;
  Requests().clear();
  BattleSession::OnExchangeButtonClick(button, 0, 0);
  EXPECT_TRUE(Requests().empty());
  // With the walk gone, the same click sends exactly one request.
  Session().pendingAction = nullptr;
  BattleSession::OnExchangeButtonClick(button, 0, 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"515: 15 1E 00 00 00 00 00 00 16 1E 00 00 00 00 00 00"});
}

TEST_F(BattleSessionExchangeButtons, TagsOutsideTheTeamDoNothing) {
  // A tag serves as an index into the team, so values below and beyond it must be turned away
  // before the lookup.
  for (int64_t tag : {-1, 3, 99}) {
    auto button = MakeIntrusive<GUIComponent>();
    button->SetTag(tag);
    BattleSession::OnExchangeButtonClick(button, 0, 0);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(BattleSessionExchangeButtons, AtMostThreeAndResetRemovesThem) {
  // Together with 7702 these make four possible partners for three slots.
  DrawField({{.id = 7703, .cell = CellPoint(3, 4)},
             {.id = 7704, .cell = CellPoint(4, 5)},
             {.id = 7705, .cell = CellPoint(3, 3)}});
  ASSERT_TRUE(Session().UpdateExchangeButtons(false));
  EXPECT_EQ(Shown(), 3);
  // The copies outlive Reset, which empties the slots, so each button's parent can still be read.
  std::vector<IntrusivePtr<GUIComponent>> buttons(Session().exchangeButtons.begin(),
                                                  Session().exchangeButtons.end());
  Session().Reset();
  EXPECT_EQ(Shown(), 0);
  for (const IntrusivePtr<GUIComponent>& button : buttons) EXPECT_EQ(button->GetParent(), nullptr);
}

}  // namespace
}  // namespace qlx::test
