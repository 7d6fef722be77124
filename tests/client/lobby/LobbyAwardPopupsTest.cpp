/*
 * Opens the level-up popup and then the awards popup, and checks after each step, once frames have
 * run, that the top screen carries the right name.
 */
#include <gtest/gtest.h>

#include "client/items/AwardScreen.h"
#include "client/items/LevelupScreen.h"
#include "client/lobby/LobbyControlHandlers.h"
#include "client/lobby/LobbyPopups.h"
#include "client/net/GameClient.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/Player.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::lobby_award_popups_test {
namespace {

class LobbyAwardPopups : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // AwardScreen keeps state outside its objects, so what an earlier test left there is cleared
    // first.
    AwardScreen::ResetStateForTest();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 6;
    GameClient::Instance().SetPlayer(player);
    GameClient::Instance().SetPreviousLevel(3);
  }
  void TearDown() override {
    // The player and the previous level sit in the shared client and would otherwise reach later
    // tests.
    GameClient::Instance().SetPlayer(nullptr);
    GameClient::Instance().SetPreviousLevel(0);
    PopupFixture::TearDown();
  }
  static std::string TopName() {
    const auto top = GUIManager::Instance().GetTopScreen();
    return top ? top->GetName() : std::string();
  }
};

TEST_F(LobbyAwardPopups, TheLevelupPopupAndTheAwardsButtonPushTheirPopups) {
  LobbyPopups popups;
  popups.OpenLevelup();
  script->Idle();
  EXPECT_EQ(TopName(), LevelupScreen::kName);
  OnAwardsButton(nullptr, 0, 0);
  script->Idle();
  EXPECT_EQ(TopName(), AwardScreen::kName);
}

}  // namespace
}  // namespace qlx::test::lobby_award_popups_test
