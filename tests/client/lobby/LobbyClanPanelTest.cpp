/*
 * Covers the lobby's clan page on two levels. The first tests call the panel's rule functions with
 * plain numbers and compare what should be visible, enabled, hinted or placed. The page tests open
 * a lobby through the shared fixture, change the player's or the clan's numbers, call
 * UpdateClanBonusPanel and read the components back, so a change shows only after that call. The
 * last tests call the power button's handler and the confirmation that ends in a chat command.
 */
#include "client/lobby/LobbyClanPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/LobbyClanHandlers.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/model/ClanData.h"
#include "game/model/Player.h"
#include "tests/client/lobby/LobbyPageFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// The caller has to keep the returned object for the whole test, as the replaced texts last only
// as long as it does.
ScopedTokenLocalizer ClanRulesTexts() {
  return ScopedTokenLocalizer({{u"clan.enlargehint", u"place %d"},
                               {u"clan.clanpowerhint", u"power %d"},
                               {u"clan.clanpowerhint0", u"have %d"},
                               {u"clan.clanpowerhint1", u"none"},
                               {u"clan.clanpowerhint2", u"full"},
                               {u"attack.haveability", u"attack %d / %d"}});
}

TEST(LobbyClanPanelRules, EnlargeStopsAtThreePlacesAndNeedsThePrice) {
  const ScopedTokenLocalizer texts = ClanRulesTexts();
  const struct {
    int32_t bought;
    int32_t price;
    int32_t money;
    bool visible;
    bool enabled;
  } cases[] = {
      {0, 20000, 20000, true, true},  {1, 30000, 50000, true, true}, {2, 40000, 39999, true, false},
      {3, 50000, 90000, false, true}, {4, 60000, 0, false, false},
  };
  // With 2 places bought, 39999 coins miss the price of 40000 by one, so the button shows but is
  // disabled; money equal to the price is enough. The two answers are independent: 3 bought places
  // hide the button although 90000 coins cover 50000 and enabled stays true.
  for (const auto& c : cases) {
    const ClanEnlargeState state = ClanEnlargeFor(c.bought, c.price, c.money);
    EXPECT_EQ(state.visible, c.visible) << c.bought;
    EXPECT_EQ(state.enabled, c.enabled) << c.bought;
    EXPECT_EQ(state.hint, u"place " + WidenString(std::to_string(c.price)));
  }
}

TEST(LobbyClanPanelRules, PowerButtonFollowsAbilityAndUpgradability) {
  const ScopedTokenLocalizer texts = ClanRulesTexts();
  const struct {
    int32_t level;
    int32_t value;
    bool upgradable;
    bool visible;
    bool enabled;
    std::u16string hint;
  } cases[] = {
      {1, 1, true, true, true, u"power 1\nhave 1"},
      {2, 0, true, false, false, u"power 2\nnone"},
      {3, 2, false, true, false, u"power 3\nhave 2\nfull"},
      {5, 0, false, false, false, u"power 5\nnone\nfull"},
      {4, -1, true, false, false, u"power 4\nnone"},
  };
  // A value of zero or less hides the button, so -1 reads the same as 0. Enabled needs both a
  // value and room to upgrade: value 2 without room is shown, disabled, and gets the extra last
  // line about being full.
  for (const auto& c : cases) {
    const ClanPowerButtonState state = ClanPowerButtonFor(c.level, c.value, c.upgradable);
    EXPECT_EQ(state.visible, c.visible) << c.level;
    EXPECT_EQ(state.enabled, c.enabled) << c.level;
    EXPECT_EQ(state.hint, c.hint) << c.level;
  }
}

// The first argument is the end of the silence and the second the current time; when they are
// equal the silence is already over.
TEST(LobbyClanPanelRules, MessageWaitsForTheSilenceToEnd) {
  EXPECT_TRUE(ClanMessageEnabled(0, 1000));
  EXPECT_TRUE(ClanMessageEnabled(1000, 1000));
  EXPECT_FALSE(ClanMessageEnabled(1001, 1000));
}

TEST(LobbyClanPanelRules, ShownButtonsPackToTheRight) {
  const std::array<float, kClanPowerButtonCount> widths{50, 50, 40, 50, 50};
  // Each shown button starts 30 after the end of the shown one before it: -200 + 50 + 30 puts
  // index 2 at -120, and -120 + 40 + 30 puts index 3 at -50. Hidden buttons get the origin and
  // take no room.
  EXPECT_EQ(PackClanPowerButtons(-200, widths, {true, false, true, true, false}),
            (std::array<float, kClanPowerButtonCount>{-200, -200, -120, -50, -200}));
  EXPECT_EQ(PackClanPowerButtons(10, widths, {false, false, false, false, true}),
            (std::array<float, kClanPowerButtonCount>{10, 10, 10, 10, 10}));
}

// The lobby on the clan page: clan 45 with one bought place and a feature with room at level 1, the
// player with 30000 + 20000 coins, attack abilities 2 and 3 and clan power 1 once.
class LobbyClanPanelPage : public LobbyPageFixture {
 protected:
  void SetUp() override {
    LobbyPageFixture::SetUp();
    clan = MakeIntrusive<ClanData>(45, kOwnPlayerId, "Own");
    clan->statistics[ClanData::kBoughtMembers] = 1;
    clan->features.pairs[0] = {0, 3};
    Client().SetClanData(clan);
    player->statistics[9] = 30000;
    player->statistics[10] = 20000;
    player->attackValue1 = 2;
    player->attackValue2 = 3;
    // Ability 14 stands behind clanpowerbtn0. A later test adds 16 and 17 for buttons 2 and 3, so
    // the button index is the ability number minus 14.
    player->abilities.Add(14, 1);
    OpenLobby();
    // The clan list's tab follows the clan member list; shown here directly.
    Get("clanbutton")->SetVisible(true);
    lobby->SelectTab(5);
    ASSERT_EQ(LobbyState::Instance().GetCurrentTab(), 5);
  }

  IntrusivePtr<ClanData> clan;
};

TEST_F(LobbyClanPanelPage, ShowsPlacesPowerAndAttackLine) {
  ASSERT_TRUE(Shown("clanenlargebtn"));
  EXPECT_TRUE(Get("clanenlargebtn")->IsEnabled());
  EXPECT_NE(Get("clanenlargebtn")->GetHint().find(u"30000"), std::u16string::npos);
  EXPECT_TRUE(Shown("clanpowerbtn0"));
  EXPECT_TRUE(Get("clanpowerbtn0")->IsEnabled());
  for (const char* name : {"clanpowerbtn1", "clanpowerbtn2", "clanpowerbtn3", "clanpowerbtn4"})
    EXPECT_FALSE(Shown(name)) << name;
  const std::u16string info = CaptionOf("claninfo");
  // The expected tail is 25 characters, two line breaks and 23 of text. With a shorter caption the
  // subtraction would wrap around and substr would throw.
  EXPECT_EQ(info.substr(info.size() - 25), u"\n\nAttack abilities: 2 / 3");

  // One coin short: shown, disabled; the third bought place hides it.
  player->statistics[10] = 0;
  player->statistics[9] = 29999;
  lobby->UpdateClanBonusPanel();
  EXPECT_TRUE(Shown("clanenlargebtn"));
  EXPECT_FALSE(Get("clanenlargebtn")->IsEnabled());
  clan->statistics[ClanData::kBoughtMembers] = 3;
  lobby->UpdateClanBonusPanel();
  EXPECT_FALSE(Shown("clanenlargebtn"));
}

TEST_F(LobbyClanPanelPage, PackedPlacesHoldOverRebuilds) {
  const float origin = PlaceX("clanpowerbtn0");
  player->abilities.Add(16, 1);
  player->abilities.Add(17, 2);
  std::vector<float> first;
  // Rebuilding must not shift buttons a little further each time, so the places after every round
  // have to equal those of the first.
  for (int32_t round = 0; round < 3; ++round) {
    lobby->UpdateClanBonusPanel();
    const std::vector<float> places = {PlaceX("clanpowerbtn0"), PlaceX("clanpowerbtn2"),
                                       PlaceX("clanpowerbtn3")};
    if (round == 0) first = places;
    EXPECT_EQ(places, first) << round;
  }
  EXPECT_EQ(first, (std::vector<float>{origin, origin + 80, origin + 160}));
  EXPECT_FALSE(Shown("clanpowerbtn1"));
}

TEST_F(LobbyClanPanelPage, MessageButtonWaitsForTheSilence) {
  player->times[1] = static_cast<int64_t>(kNow) + 3600 * kTicksPerSecond;
  lobby->UpdateClanBonusPanel();
  EXPECT_FALSE(Get("clanmessagebutton")->IsEnabled());
  player->times[1] = static_cast<int64_t>(kNow) - kTicksPerSecond;
  lobby->UpdateClanBonusPanel();
  EXPECT_TRUE(Get("clanmessagebutton")->IsEnabled());
}

TEST_F(LobbyClanPanelPage, ClearsTheAttentionMarkerOnlyOnTheClanPage) {
  LobbyAttentionMarker& marker = lobby->GetAttentionMarker();
  marker.tab = 5;
  marker.size = {40, 20};
  marker.time = 77;
  // Only the stored tab changes here. The marker names tab 5 itself, so it survives because the
  // update looks at the current tab, which is 4.
  LobbyState::Instance().SetCurrentTab(4);
  lobby->UpdateClanBonusPanel();
  EXPECT_EQ(marker.time, 77);
  LobbyState::Instance().SetCurrentTab(5);
  lobby->UpdateClanBonusPanel();
  EXPECT_EQ(marker.tab, LobbyAttentionMarker::kEveryTab);
  EXPECT_EQ(marker.size, Vector2i());
  EXPECT_EQ(marker.time, 0);
}

TEST_F(LobbyClanPanelPage, PowerClickWithoutClanDataOpensNothing) {
  Client().SetClanData(nullptr);
  OnClanPowerButton(Get("clanpowerbtn0"), 0, 0);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), lobby);
}

TEST_F(LobbyClanPanelPage, ConfirmedPowerSendsTheUpgrade) {
  OnClanPowerButton(Get("clanpowerbtn0"), 0, 0);
  const IntrusivePtr<PopupScreen> popup(
      dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()));
  ASSERT_TRUE(popup);
  // The tag is the button's index plus one, the same number that ends the command sent on
  // confirmation.
  EXPECT_EQ(popup->tag, 1);
  EXPECT_EQ(popup->GetYesCallback(), &OnClanPowerConfirmed);
  // Marked before the confirmation, so that only what the confirmation says is compared; 45 is the
  // clan's id from SetUp.
  const size_t mark = Mark();
  OnClanPowerConfirmed(popup);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/clanupgrade 45 power 1"}}));
}

}  // namespace
}  // namespace qlx::test
