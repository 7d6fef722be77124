#include "client/lobby/LobbyButtons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// The lobby of a player at the tutorial counter.
class LobbyButtonsFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    LobbyState::ResetForTest();
    battle_ = FakeBattle::Install();
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kPlayerReceived);
    player_ = MakeIntrusive<Player>(0, "Alpha1");
    player_->level = 3;
    player_->area = 1;
    client.SetPlayer(player_);
  }
  void TearDown() override {
    GameClient::Instance().ResetPlayerState();
    PopupFixture::TearDown();
  }

  IntrusivePtr<LocationScreen> Lobby() {
    auto lobby = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby, 0, true);
    return lobby;
  }

  IntrusivePtr<Player> player_;
  std::shared_ptr<FakeBattle> battle_;
};

class LobbyTutorial : public LobbyButtonsFixture {};
class LobbyButtons : public LobbyButtonsFixture {};

TEST_F(LobbyTutorial, ButtonsFollowTheTutorialCounter) {
  const struct {
    int16_t counter;
    bool firstEnabled;
    bool secondVisible;
    bool secondEnabled;
    std::u16string secondHint;
    std::u16string firstHint;
  } cases[] = {
      {0, true, true, false, u"$hierarchy.Screen.Main.tutorialdisablehint", u""},
      {1, false, false, true, u"", u"$hierarchy.Screen.Main.tutorialcomplete_hint"},
      {2, false, false, true, u"", u"$hierarchy.Screen.Main.tutorialcomplete_hint"},
  };
  for (const auto& c : cases) {
    player_->counters[2] = c.counter;
    const IntrusivePtr<LocationScreen> lobby = Lobby();
    lobby->UpdateTutorialButtons();
    const IntrusivePtr<GUIComponent> first = lobby->GetComponent("tutorial1btn");
    const IntrusivePtr<GUIComponent> second = lobby->GetComponent("tutorial2btn");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->IsEnabled(), c.firstEnabled) << c.counter;
    EXPECT_EQ(second->IsVisible(), c.secondVisible) << c.counter;
    EXPECT_EQ(second->IsEnabled(), c.secondEnabled) << c.counter;
    if (!c.secondHint.empty()) {
      EXPECT_EQ(second->GetHint(), c.secondHint) << c.counter;
    }
    const IntrusivePtr<GUIComponent> hint = first->FindComponent("hint", true);
    if (!c.firstHint.empty() && hint) {
      EXPECT_EQ(hint->GetCaption(), c.firstHint) << c.counter;
    }
  }
}

TEST_F(LobbyButtons, OnlineCountShowsTheAreaAndTheSum) {
  const ScopedTokenLocalizer texts(
      std::map<std::u16string, std::u16string>{{u"Screen.Main.online", u"%d / %d"}});
  const IntrusivePtr<LocationScreen> lobby = Lobby();
  const IntrusivePtr<GUIComponent> counter = lobby->GetComponent("onlinecounter");
  ASSERT_TRUE(counter);
  GameClient::Instance().SetCurrentArea(nullptr);
  counter->SetCaptionText(u"before");
  lobby->UpdateOnlineCount();
  EXPECT_EQ(counter->GetCaption(), u"before");

  LocationManager& areas = LocationManager::Instance();
  ASSERT_GE(areas.GetAreas().size(), 2u);
  int32_t sum = 0;
  int16_t count = 5;
  for (const auto& [id, area] : areas.GetAreas()) {
    area->players = count;
    sum += count;
    count = static_cast<int16_t>(count + 10);
  }
  const IntrusivePtr<LocationArea> area = areas.GetAreas().begin()->second;
  GameClient::Instance().SetCurrentArea(area);
  lobby->UpdateOnlineCount();
  EXPECT_EQ(counter->GetCaption(), u"5 / " + WidenString(std::to_string(sum)));
  EXPECT_EQ(lobby->GetComponent("areatitle")->GetHint(), counter->GetCaption());
  areas.ResetDynamicState(false);
}

}  // namespace
}  // namespace qlx::test
