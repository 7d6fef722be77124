#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/net/ScreenPort.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/battle/GameUnit.h"
#include "game/model/UnitBattleState.h"
#include "tests/client/battle/PanelsFixture.h"
#include "tests/client/net/FakeScreens.h"

namespace qlx::test {
namespace {

int32_t OrderExchangeButtons() {
  int32_t n = 0;
  for (const IntrusivePtr<GUIComponent>& button : BattleSession::Instance().exchangeButtons)
    n += button ? 1 : 0;
  return n;
}

// Notes, when the inventory screen is refreshed, what the battle screen shows at that moment.
class OrderSnapshotScreens : public FakeScreens {
 public:
  void RefreshInventoryScreen() override {
    FakeScreens::RefreshInventoryScreen();
    const BattleSession& session = BattleSession::Instance();
    const IntrusivePtr<GUIComponent>& counter = session.gameScreen->hud.apCounter;
    snapshots.push_back("refresh: counter " +
                        (counter ? WideToUtf8(counter->GetCaption()) : std::string("-")) + ", buttons " +
                        std::to_string(OrderExchangeButtons()));
  }
  std::vector<std::string> snapshots;
};

// The panels' field: 7701 (selected) and 7702 side by side, 7701 carrying the rifle; the effect packets
// arrive for one of them.
class BattleSessionUnitEffectsOrder : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
    order = std::make_shared<OrderSnapshotScreens>();
    ScreenPortRegistry::Set(order);
    ASSERT_TRUE(Hud().apCounter);
  }

  // A heal of ten hit points with the given points: no hold, no arrow.
  static UnitBattleState Healed(const GameUnit& unit, int8_t move, int8_t common) {
    UnitBattleState state = unit.GetState();
    state.hitPoints = static_cast<int16_t>(state.hitPoints + 10);
    state.moveActionPoints = move;
    state.commonActionPoints = common;
    return state;
  }

  std::shared_ptr<OrderSnapshotScreens> order;
};

TEST_F(BattleSessionUnitEffectsOrder, TheSelectedUnitIsShownBeforeTheRefreshAndThePointsAreAppliedLast) {
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);
  unit->GetState().hitPoints = 50;
  unit->GetState().commonActionPoints = 1;
  ASSERT_FALSE(Session().UpdateExchangeButtons(false)) << "one common point is too few";
  Hud().apCounter->SetCaptionText(u"before");

  ASSERT_TRUE(Session().OnUnitEffects(7701, Healed(*unit, 2, 4), 0, 4, 0));
  // The screen already shows the new points when the inventory is refreshed, and the exchange buttons
  // are rebuilt only after that, by the closing points update with no hint.
  EXPECT_EQ(order->snapshots, std::vector<std::string>{"refresh: counter 6, buttons 0"});
  EXPECT_EQ(OrderExchangeButtons(), 1);
  EXPECT_EQ(Hud().apCounter->GetCaption(), u"6");
  EXPECT_EQ(unit->GetState().hitPoints, 60);
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), 0) << "the closing update's hint -1 does not hold";
}

TEST_F(BattleSessionUnitEffectsOrder, AnotherUnitIsNotShownButItsPointsUpdateStillRuns) {
  const IntrusivePtr<GameUnit> other = UnitOf(7702);
  other->GetState().hitPoints = 50;
  Hud().apCounter->SetCaptionText(u"before");
  ASSERT_EQ(OrderExchangeButtons(), 0);

  ASSERT_TRUE(Session().OnUnitEffects(7702, Healed(*other, 1, 2), 0, 4, 0));
  EXPECT_TRUE(order->snapshots.empty());
  EXPECT_EQ(Hud().apCounter->GetCaption(), u"before");
  EXPECT_EQ(other->GetState().commonActionPoints, 2);
  EXPECT_EQ(OrderExchangeButtons(), 1) << "the closing points update rebuilds the exchange buttons";
}

TEST_F(BattleSessionUnitEffectsOrder, ADeadSelectedUnitIsDeselectedBeforeItCouldBeShownAgain) {
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);
  UnitBattleState dead = unit->GetState();
  dead.hitPoints = 0;
  ASSERT_TRUE(Session().OnUnitEffects(7701, dead, 0x2, 4, 0));
  EXPECT_EQ(unit->GetState().hitPoints, 0);
  // The state is stored, the dead are removed (which drops the selection), and only then is the selected
  // unit shown and the inventory refreshed: neither happens for the fallen unit.
  EXPECT_EQ(Session().selectedUnitId, 0);
  EXPECT_TRUE(order->snapshots.empty());
}

}  // namespace
}  // namespace qlx::test
