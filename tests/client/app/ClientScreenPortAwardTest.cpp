/*
 * Runs the clan award arrangement through the real ClientScreenPort, from the clan screen to the
 * message sent to the game server. The fixture installs the port, a counting observer, a player
 * and an award icon, and its helpers open the two screens and apply a change. The tests then
 * compare the messages sent, the order stored in the medals and the awards listed. They also cover
 * a clan screen that is refilled with another clan while the arrangement is open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/items/AwardArrangeScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/ScreenPort.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"

namespace qlx::test::client_screen_port_award_test {
namespace {

// The ids of every 130 the game client was handed.
class ArrangeCount : public OutgoingObserver {
 public:
  void OnSend(Server server, const DataGram& message) override {
    // Other traffic is ignored, so the count stays exact whatever else the screens send.
    if (server == Server::kGame && message.id == 130) ++sent;
  }
  int32_t sent = 0;
};

class AwardArrangeScreenPort : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    ClanInfoScreen::ResetStateForTest();
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    requests = std::make_shared<ArrangeCount>();
    // The test keeps its own reference, so the count can be read while the observer is installed.
    OutgoingObserver::Set(requests);
    GameClient::Instance().SetPlayer(MakeIntrusive<Player>(0, "Alpha1"));
    IconManager::Instance().AddIcon(MakeIntrusive<Icon>(TestScreen::ParseLayout(
        "<icon name=\"clanaward601\"><node><mesh width=\"40\" height=\"60\"/></node></icon>")));
  }
  // The observer, player and port are shared by the whole process, so they are taken out again.
  // The port goes last, after the base teardown has run.
  void TearDown() override {
    OutgoingObserver::Set(nullptr);
    GameClient::Instance().SetPlayer(nullptr);
    PopupFixture::TearDown();
    ScreenPortRegistry::Set(nullptr);
  }

  // Medals 11 and 12 have the same type, 601, which matches the icon clanaward601 added in SetUp.
  // Their last arguments are the orders 0 and 1, so both start out placed.
  static IntrusivePtr<ClanData> Clan(int16_t id) {
    auto clan = MakeIntrusive<ClanData>(id, 77, "Own");
    clan->medals = MakeIntrusive<ClanMedalList>();
    clan->medals->medals.push_back(MakeIntrusive<ClanMedal>(11, 601, 0, 0));
    clan->medals->medals.push_back(MakeIntrusive<ClanMedal>(12, 601, 0, 1));
    return clan;
  }
  // The result is null if no clan screen is open after the idle step, which callers check before
  // using it.
  IntrusivePtr<ClanInfoScreen> ShowClan(const IntrusivePtr<ClanData>& clan) {
    ScreenPortRegistry::Get().ShowClanInfo(clan, MakeIntrusive<PlayerTagBlock>(),
                                           MakeIntrusive<ClanDiplomacyTagBlock>());
    script->Idle();
    return IntrusivePtr<ClanInfoScreen>(
        dynamic_cast<ClanInfoScreen*>(GUIManager::Instance().FindScreen(ClanInfoScreen::kName).get()));
  }
  IntrusivePtr<AwardArrangeScreen> OpenArrangement(const IntrusivePtr<ClanInfoScreen>& clanScreen) {
    // The button's handler is called directly, so the test does not depend on where the button
    // lies.
    ClanInfoScreen::OnAwardArrangeButton(clanScreen->GetComponent("awardarrangebtn"), 0, 0);
    script->Idle();
    return IntrusivePtr<AwardArrangeScreen>(dynamic_cast<AwardArrangeScreen*>(
        GUIManager::Instance().FindScreen(AwardArrangeScreen::kName).get()));
  }
  // Takes the last placed award off and applies the result. Delete is held for one frame and
  // released in the next, with the pointer at -1000, -1000, far from the components. The idle loop
  // ends when the arrangement is gone or after 100 rounds, so a screen that never closes cannot
  // hang the test.
  void RemoveSecondAndApply(const IntrusivePtr<AwardArrangeScreen>& arrange) {
    AwardArrangeScreen::OnPlacedAwardRightClick(arrange->GetPlacedComponents().back(), 0, 0);
    script->Run({Frame(-1000, -1000).Hold({kKeyDelete}), Frame(-1000, -1000)});
    arrange->GetComponent("applybutton")->FireClick(true);
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(AwardArrangeScreen::kName); ++i)
      script->Idle();
  }

  std::shared_ptr<ArrangeCount> requests;
};

TEST_F(AwardArrangeScreenPort, TheShownClanIdComesFromTheOpenClanScreen) {
  ScreenPort& port = ScreenPortRegistry::Get();
  // -1 stands for no open clan screen.
  EXPECT_EQ(port.GetShownClanId(), -1);
  port.RebuildClanAwardsPage();  // nothing open: nothing happens
  ShowClan(Clan(45));
  EXPECT_EQ(port.GetShownClanId(), 45);
  // Showing a second clan changes the reported id from 45 to 46, so the port must not hold on to
  // the first one.
  ShowClan(Clan(46));
  EXPECT_EQ(port.GetShownClanId(), 46);
  EXPECT_EQ(NullScreenPort().GetShownClanId(), -1);
}

TEST_F(AwardArrangeScreenPort, TheArrangeButtonOpensTheArrangementAndApplyRebuildsTheClansAwards) {
  const IntrusivePtr<ClanData> clan = Clan(45);
  const IntrusivePtr<ClanInfoScreen> clanScreen = ShowClan(clan);
  ASSERT_TRUE(clanScreen);
  ASSERT_EQ(clanScreen->GetAwardList()->GetChildren().size(), 2u);
  const IntrusivePtr<AwardArrangeScreen> arrange = OpenArrangement(clanScreen);
  ASSERT_TRUE(arrange);
  ASSERT_EQ(arrange->GetPlacedComponents().size(), 2u);
  RemoveSecondAndApply(arrange);
  EXPECT_EQ(requests->sent, 1);
  // A negative order marks medal 12 as not placed. It stays in the clan's list, where FindById
  // still finds it, while the award list on screen shrinks from two entries to one.
  EXPECT_LT(clan->medals->FindById(12)->order, 0);
  EXPECT_EQ(clanScreen->GetAwardList()->GetChildren().size(), 1u);
}

TEST_F(AwardArrangeScreenPort, ARefilledClanScreenTakesNoOrdersOfTheClanBefore) {
  const IntrusivePtr<ClanData> first = Clan(45);
  const IntrusivePtr<AwardArrangeScreen> arrange = OpenArrangement(ShowClan(first));
  ASSERT_TRUE(arrange);
  // The clan screen now shows clan 46 while the arrangement still belongs to clan 45. Applying
  // must send nothing and leave medal 12 of the first clan at order 1.
  ShowClan(Clan(46));
  RemoveSecondAndApply(arrange);
  EXPECT_EQ(requests->sent, 0);
  EXPECT_EQ(first->medals->FindById(12)->order, 1);
}

}  // namespace
}  // namespace qlx::test::client_screen_port_award_test
