/*
 * Drives the unit perks screen through its buttons and checks captions, sounds, the team records
 * in GameClient and the outgoing requests. SetUp gives GameClient a level 10 player with three
 * units, Open pushes the screen, and script->Idle lets the GUI advance after each action.
 * UnitPercScreenTest has no connection: requests reach PerkRequestRecorder, but the send fails and
 * the edit is taken back. UnitPercScreenRequest connects to a peer and compares the bytes that
 * arrived, which covers what follows a successful send.
 */
#include "client/items/perks/UnitPercScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/items/HintScreen.h"
#include "client/items/perks/PercAddScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/PlayerCardData.h"
#include "client/net/requests/AccountRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/items/perks/PerkFixture.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::unit_perc_screen_test {
namespace {

// Indexes into a unit's skills array. The commit request writes the skills in the same order.
constexpr int32_t kMelee = 0;
constexpr int32_t kPistol = 1;
constexpr const char* kSwitch = "/sound/switchweapon.ogg";
constexpr const char* kFailed = "/sound/exchange_failed.ogg";
constexpr const char* kComplete = "/sound/exchange_complete.ogg";

// Game requests as "<id>: <body hex>", sent or not.
class PerkRequestRecorder : public OutgoingObserver {
 public:
  // Requests to other servers are ignored. The body is read only when its size is above zero, so a
  // request without one is recorded as its id, a colon and a space.
  void OnSend(Server server, const DataGram& message) override {
    if (server != Server::kGame) return;
    const int32_t size = message.BodySize();
    sent.push_back(std::to_string(message.id) + ": " +
                   (size > 0 ? testpeer::ToHex(message.body->GetData(), size_t(size)) : std::string()));
  }
  std::vector<std::string> sent;
};

struct SkillValue {
  int32_t index;
  int16_t value;
};

// 5001 is the id SetUp gives player_. The record is written directly, without a check of points or
// requirements, so perk 999 is possible here too.
IntrusivePtr<Unit> PerkUnit(int64_t id, std::initializer_list<SkillValue> skills,
                            std::initializer_list<uint16_t> perks) {
  auto unit = MakeIntrusive<Unit>(id, 5001);
  unit->name = "Unit" + std::to_string(id);
  for (const SkillValue& skill : skills) unit->stats->skills[static_cast<size_t>(skill.index)] = skill.value;
  unit->stats->perks = PerkIdSet(perks);
  return unit;
}

class UnitPercScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    fixtures_ = std::make_unique<ScopedPerkFixtures>();
    sounds_ = std::make_unique<RecordingSoundPlayer>();
    screens_ = FakeScreens::Install();
    battle_ = FakeBattle::Install();
    requests_ = std::make_shared<PerkRequestRecorder>();
    // The observer and the fakes have to be installed before a test opens the screen, since they
    // see only what happens afterwards.
    OutgoingObserver::Set(requests_);
    // The pending unit index is read through a static method and so does not belong to one screen
    // object. Without the reset a test could start with what an earlier one left behind.
    UnitPercScreen::ResetForTest();
    PercAddScreen::ResetForTest();
    // Marks the help as already seen. Otherwise the hint screen would open above the perks screen,
    // and Top() would return that one.
    UserConfig::Instance().GetSettings().screenDescriptions[3] = true;
    player_ = MakeIntrusive<Player>(0, "Alpha1");
    player_->id = 5001;
    player_->level = 10;
    GameClient& client = GameClient::Instance();
    client.SetPlayer(player_);
    // Units 0 and 1 have spent everything; unit 2 has 2 skill points and a perk point left.
    SetTeam({PerkUnit(7001, {{kMelee, 9}}, {12, 60}), PerkUnit(7002, {{kMelee, 9}}, {12, 60}),
             PerkUnit(7003, {{kMelee, 5}, {kPistol, 2}}, {12})});
  }
  // The screens go first, while the client data, sounds and fixtures they may use still exist.
  // GameClient is a singleton, so the player, units and containers are cleared by hand to keep
  // them out of the next test.
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    OutgoingObserver::Set(nullptr);
    GameClient& client = GameClient::Instance();
    client.SetPlayer(nullptr);
    for (int32_t slot = 0; slot < 3; ++slot) {
      client.SetTeamUnit(slot, nullptr);
      client.SetUnitContainer(slot, nullptr);
    }
    sounds_.reset();
    PopupFixture::TearDown();
    fixtures_.reset();
  }

  // Fills the slots from 0 upwards and gives each unit a container with the unit's id. Slots
  // beyond the list keep what they had, so replacing the whole team takes three units.
  void SetTeam(std::initializer_list<IntrusivePtr<Unit>> units) {
    GameClient& client = GameClient::Instance();
    int32_t slot = 0;
    for (const IntrusivePtr<Unit>& unit : units) {
      client.SetTeamUnit(slot, unit);
      client.SetUnitContainer(slot, MakeIntrusive<GameContainer>(unit->unitId, 20));
      ++slot;
    }
  }

  // With unit -1 the screen chooses the unit itself, which is slot 2 for the team from SetUp. Idle
  // runs before the return, so callers see the screen after it has been processed.
  IntrusivePtr<UnitPercScreen> Open(int32_t unit = -1, const std::string& layout = UnitPercScreen::kLayout) {
    auto screen = MakeIntrusive<UnitPercScreen>(unit, nullptr, layout);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }

  // A failed ASSERT leaves only this helper and the test itself goes on, so a wrong name can cause
  // further failures after the first message.
  void Click(const IntrusivePtr<GUIScreen>& screen, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    ASSERT_TRUE(component) << name;
    component->FireClick(true);
    script->Idle();
  }
  // The raise and lower buttons have the same names in different skill rows, so the search starts
  // at the row and not at the screen.
  void ClickSkill(const IntrusivePtr<UnitPercScreen>& screen, const std::string& skill, const char* button) {
    const IntrusivePtr<GUIComponent> row = screen->GetComponent("skill_" + skill);
    ASSERT_TRUE(row);
    const IntrusivePtr<GUIComponent> component = row->FindComponent(button, false);
    ASSERT_TRUE(component);
    component->FireClick(true);
    script->Idle();
  }
  // Null when the top entry is no GUIScreen. TopName() turns that into an empty string, so a
  // comparison fails normally instead of using a null pointer.
  static IntrusivePtr<GUIScreen> Top() {
    return IntrusivePtr<GUIScreen>(dynamic_cast<GUIScreen*>(GUIManager::Instance().GetTopScreen().get()));
  }
  static std::string TopName() {
    const IntrusivePtr<GUIScreen> top = Top();
    return top ? top->GetName() : std::string();
  }
  static std::u16string Caption(const IntrusivePtr<GUIScreen>& screen, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    // The marker keeps an absent component apart from one whose caption is empty.
    return component ? component->GetCaption() : u"<missing>";
  }
  // Answers the confirmation on top with yes.
  void Yes() {
    ASSERT_EQ(TopName(), "confirmscreen");
    Click(Top(), "yesbutton");
    // The popup may need several rounds to go away. The limit makes one that never closes end in
    // failed checks instead of a hanging test.
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen("confirmscreen"); ++i) script->Idle();
  }
  bool IsOpen() const { return GUIManager::Instance().FindScreen(UnitPercScreen::kName) != nullptr; }
  // Gives up silently after 100 rounds, so a test that needs the screen gone has to check IsOpen()
  // itself.
  void IdleUntilClosed() {
    for (int32_t i = 0; i < 100 && IsOpen(); ++i) script->Idle();
  }
  size_t Played(const std::string& sound) const {
    size_t count = 0;
    for (const std::string& played : sounds_->played) count += played == sound ? 1 : 0;
    return count;
  }

  std::unique_ptr<ScopedPerkFixtures> fixtures_;
  std::unique_ptr<RecordingSoundPlayer> sounds_;
  std::shared_ptr<FakeScreens> screens_;
  std::shared_ptr<FakeBattle> battle_;
  std::shared_ptr<PerkRequestRecorder> requests_;
  IntrusivePtr<Player> player_;
};

TEST_F(UnitPercScreenTest, OpensOnTheUnitWithUnspentPointsWithoutTheSwitchSound) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ASSERT_TRUE(screen->IsLoaded());
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_EQ(Played(kSwitch), 0u);
  EXPECT_EQ(Caption(screen, "title"), u"Level 10");
  // Unit 2 spends 5 + 2 of 9 skill points and one of two perk points, which leaves 2 and 1.
  EXPECT_EQ(Caption(screen, "freeskillvalue"), u"2");
  EXPECT_EQ(Caption(screen, "freefeaturevalue"), u"1");
  EXPECT_FALSE(screen->GetComponent("okbutton")->IsVisible());
  EXPECT_EQ(Caption(screen, "closebutton"), u"Close");
  EXPECT_EQ(screen->GetFeatureGrid()->GetItemCount(), 1);
  EXPECT_TRUE(screen->GetComponent("hp")->IsVisible());
  EXPECT_EQ(Caption(screen, "hp"), u"10");
  EXPECT_EQ(WarningsWith("component not found"), 0);
}

TEST_F(UnitPercScreenTest, TheShownFaceDoesNothingAnotherSwitchesWithTheSound) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  Click(screen, "face2");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_EQ(Played(kSwitch), 0u);
  // Unit 0 has melee 9, so the free value of 0 below shows that the captions followed the switch.
  Click(screen, "face0");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 0);
  EXPECT_EQ(Played(kSwitch), 1u);
  EXPECT_EQ(Caption(screen, "freeskillvalue"), u"0");
  Click(screen, "nextunitbutton");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 1);
}

TEST_F(UnitPercScreenTest, TheConfirmationListsOnlyNonZeroCountersAndNoImplants) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  // Melee goes from 5 to 7 and uses the last 2 free points, which hides its raise button.
  ClickSkill(screen, "melee", "incbtn");
  ClickSkill(screen, "melee", "incbtn");
  EXPECT_EQ(Caption(screen, "freeskillvalue"), u"0");
  EXPECT_FALSE(screen->GetComponent("skill_melee")->FindComponent("incbtn", false)->IsVisible());
  // Both perks are added, but implant 4201 costs no perk point and stays out of the message. Only
  // 40 is counted, hence "perks x 1".
  screen->AddPerk(4201);
  screen->AddPerk(40);
  EXPECT_TRUE(screen->GetComponent("okbutton")->IsVisible());
  EXPECT_EQ(Caption(screen, "closebutton"), u"Cancel");
  Click(screen, "face0");
  ASSERT_EQ(TopName(), "confirmscreen");
  EXPECT_EQ(Caption(Top(), "messagetext"), u"Save? skills x 2 perks x 1");
  // The switch waits for the answer: unit 2 stays on display and the wanted slot 0 is kept as the
  // pending index.
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_EQ(UnitPercScreen::GetPendingUnitIndex(), 0);
}

TEST_F(UnitPercScreenTest, YesSendsTheOldUnitAndShowsTheNewOneWithTheCommittedBase) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "incbtn");
  Click(screen, "face1");
  // Yes commits unit 2 before the switch. The body is the slot in one byte, eight zero bytes for
  // the player id of an own unit, twelve two-byte skills starting with 5 and 3, then a perk count
  // of 1 and perk 12, low byte first.
  Yes();
  // Not connected: the request was handed to the client, and the unsent edit went back.
  EXPECT_EQ(requests_->sent, (std::vector<std::string>{
                                 "110: 02 00 00 00 00 00 00 00 00 05 00 03 00 00 00 00 00 00 00 00 00 00 00 "
                                 "00 00 00 00 00 00 00 00 00 00 01 00 0C 00",
                             }));
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 1);
  // Pistol had been raised to 3. After the failed send the client's team must hold the committed 2
  // again.
  EXPECT_EQ(GameClient::Instance().GetTeamUnit(2)->stats->skills[kPistol], 2);
  EXPECT_EQ(Played(kComplete), 1u);
  EXPECT_EQ(Played(kSwitch), 2u);
}

TEST_F(UnitPercScreenTest, NoKeepsTheEditsAndTheUnit) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "incbtn");
  Click(screen, "face1");
  ASSERT_EQ(TopName(), "confirmscreen");
  // No only dismisses the popup. The edit is neither sent nor reverted, so editing can go on from
  // the same state.
  Click(Top(), "nobutton");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_TRUE(screen->HasChanges());
  EXPECT_TRUE(requests_->sent.empty());
}

TEST_F(UnitPercScreenTest, CloseWithEditsRevertsAndStaysASecondClickCloses) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "incbtn");
  // With edits this button cancels: pistol goes from 3 back to 2, the failure sound plays and the
  // screen stays open. Only when nothing is left to revert does a click close it.
  Click(screen, "closebutton");
  EXPECT_TRUE(IsOpen());
  EXPECT_FALSE(screen->HasChanges());
  EXPECT_EQ(GameClient::Instance().GetTeamUnit(2)->stats->skills[kPistol], 2);
  EXPECT_EQ(Played(kFailed), 1u);
  EXPECT_EQ(Caption(screen, "closebutton"), u"Close");
  Click(screen, "closebutton");
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(requests_->sent.empty());
}

TEST_F(UnitPercScreenTest, UnitDataForTheShownUnitReplacesTheEditsForAnotherChangesNothing) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "incbtn");
  // Reload takes just the slot and works with the unit GameClient holds, so the new unit has to be
  // set first. Unit 1 is not on display, so the edit of unit 2 survives.
  GameClient::Instance().SetTeamUnit(1, PerkUnit(7002, {{kMelee, 8}}, {12, 60}));
  UnitPercScreen::Reload(1);
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_TRUE(screen->HasChanges());
  EXPECT_EQ(Played(kSwitch), 0u);

  // The new record spends 6 + 3 = 9 points, so the free value becomes 0. The discarded edit, 5 +
  // 3, would have left 1.
  GameClient::Instance().SetTeamUnit(2, PerkUnit(7003, {{kMelee, 6}, {kPistol, 3}}, {12}));
  UnitPercScreen::Reload(2);
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_FALSE(screen->HasChanges());
  EXPECT_EQ(screen->GetBaseRecord().skills[kPistol], 3);
  EXPECT_EQ(Caption(screen, "freeskillvalue"), u"0");
  EXPECT_EQ(Played(kSwitch), 1u);
}

TEST_F(UnitPercScreenTest, RefreshesWithAPopupAboveCloseTheOverlaysAndKeepTheShownUnit) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "incbtn");
  Click(screen, "face1");
  ASSERT_EQ(TopName(), "confirmscreen");
  // With the confirmation on top neither refresh switches the unit, and the two together lead to a
  // single CloseOverlayScreens call.
  UnitPercScreen::Reload(2);
  UnitPercScreen::Reload(-1);
  EXPECT_EQ(battle_->calls, (std::vector<std::string>{"CloseOverlayScreens"}));
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  // The fake battle leaves the popup; its yes finds nothing left to send.
  Yes();
  // The pending slot 1 survived both refreshes, so yes still switches to it, but without a request
  // because the edit is gone.
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 1);
  EXPECT_TRUE(requests_->sent.empty());
}

TEST_F(UnitPercScreenTest, HelpShowsOncePerNick) {
  // Undoes the setting from SetUp so that this opening shows the help. Showing it sets the flag
  // again, which is why the second opening below leaves the perks screen on top.
  UserConfig::Instance().GetSettings().screenDescriptions[3] = false;
  Open();
  script->Idle();
  EXPECT_EQ(TopName(), HintScreen::kName);
  EXPECT_TRUE(UserConfig::Instance().GetSettings().screenDescriptions[3]);
  GUIManager::Instance().PopAllScreens();
  script->Idle();
  Open();
  script->Idle();
  EXPECT_EQ(TopName(), UnitPercScreen::kName);
}

TEST_F(UnitPercScreenTest, DestructionRefreshesThePlayerCard) {
  {
    // The inner scope drops the test's own reference. While it was held, the screen could leave
    // the stack but would not be destroyed, and the refresh of the player card comes with the
    // destruction.
    const IntrusivePtr<UnitPercScreen> screen = Open();
    Click(screen, "closebutton");
  }
  IdleUntilClosed();
  script->Idle();
  EXPECT_EQ(std::count(screens_->calls.begin(), screens_->calls.end(), "UpdatePlayerCard"), 1);
}

TEST_F(UnitPercScreenTest, RevertAndCloseRevertsTheEditsAndCloses) {
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "melee", "incbtn");
  // Melee stands at 6 here. The edit is dropped without a confirmation, and the team's unit has to
  // show 5 again.
  UnitPercScreen::RevertAndClose();
  EXPECT_EQ(GameClient::Instance().GetTeamUnit(2)->stats->skills[kMelee], 5);
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(requests_->sent.empty());
}

TEST_F(UnitPercScreenTest, AMissingLayoutClosesAtTheFirstFrame) {
  // The constructor only logs the failed load, so the screen is pushed all the same and closes
  // itself once frames run.
  Open(-1, "/-gui/nosuchscreen.xml");
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(WarningsWith("UnitPercScreen::UnitPercScreen: cannot load /-gui/nosuchscreen.xml"), 1);
}

TEST_F(UnitPercScreenTest, OkCommitsAndCloses) {
  // Pistol 2 is committed, so lowering it needs a back point. The ability is granted before the
  // screen opens.
  player_->abilities.Add(UnitPercScreen::kBackSkillAbility, 2);
  const IntrusivePtr<UnitPercScreen> screen = Open();
  const int32_t before = player_->abilities.GetValue(UnitPercScreen::kBackSkillAbility);
  ClickSkill(screen, "pistol", "decbtn");
  Click(screen, "okbutton");
  // -1 means that no unit waits to be shown, so yes closes the screen. A click on another face
  // stores that unit's slot here instead.
  EXPECT_EQ(UnitPercScreen::GetPendingUnitIndex(), -1);
  Yes();
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  ASSERT_EQ(requests_->sent.size(), 1u);
  // The send failed: the back point stays with the player.
  EXPECT_EQ(player_->abilities.GetValue(UnitPercScreen::kBackSkillAbility), before);
}

TEST_F(UnitPercScreenTest, ARefusedCommitRevertsWithoutSending) {
  player_->abilities.Add(UnitPercScreen::kBackSkillAbility, 1);
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "decbtn");
  // The edit was allowed with one back point, and now that point is gone. SendStats checks again,
  // finds 1 - 1 = 0, and restores the record before any request goes out.
  player_->abilities.Add(UnitPercScreen::kBackSkillAbility, -1);
  EXPECT_FALSE(screen->SendStats());
  EXPECT_TRUE(requests_->sent.empty());
  EXPECT_FALSE(screen->HasChanges());
  EXPECT_EQ(Played(kFailed), 1u);
}

TEST_F(UnitPercScreenTest, DropSkillsSendsTheSlotAfterYes) {
  player_->abilities.Add(UnitPercScreen::kDropSkillsAbility, 1);
  const IntrusivePtr<UnitPercScreen> screen = Open();
  script->Idle(32);
  ASSERT_TRUE(screen->GetComponent("resetstats")->IsVisible());
  Click(screen, "resetstats");
  Yes();
  // "/dropskill Alpha1 2" in a 204.
  ASSERT_EQ(requests_->sent.size(), 1u);
  EXPECT_EQ(requests_->sent[0].substr(0, 5), "204: ");
  // Only part of the body is compared. The text has two bytes per character with the low byte
  // first, so the slash is 2F 00, and the closing 32 00 is the digit 2, the slot of the displayed
  // unit.
  EXPECT_NE(
      requests_->sent[0].find("2F 00 64 00 72 00 6F 00 70 00 73 00 6B 00 69 00 6C 00 6C 00 20 00 41 00 6C 00 "
                              "70 00 68 00 61 00 31 00 20 00 32 00"),
      std::string::npos)
      << requests_->sent[0];
  EXPECT_TRUE(IsOpen());
}

TEST_F(UnitPercScreenTest, DropSkillsSendsNothingForAnInvalidNick) {
  player_->abilities.Add(UnitPercScreen::kDropSkillsAbility, 1);
  // The nick contains a space, the character that also separates the nick from the slot in the
  // command. It is refused with a warning even after the user has confirmed.
  player_->nick = "bad nick";
  const IntrusivePtr<UnitPercScreen> screen = Open();
  script->Idle(32);
  Click(screen, "resetstats");
  Yes();
  EXPECT_TRUE(requests_->sent.empty());
  EXPECT_EQ(WarningsWith("UnitPercScreen::SendDropSkill"), 1);
}

TEST_F(UnitPercScreenTest, AForeignCardShowsItsNickLiterallyInFrontOfTheTitle) {
  // The viewing player needs this flag to open a foreign card. With flags 0 the same call returns
  // false at the end of the test.
  player_->flags = 0x80;
  PlayerCardData card;
  // This nick looks like format directives. The title is built from the pattern "Level %d", so the
  // nick must be put in front as plain text and not pass through the formatting.
  card.player = MakeIntrusive<Player>(0, "%d%s");
  card.player->id = 78;
  card.player->level = 10;
  // Slot 1 has no unit, so a click on face1 changes nothing. Perk 999 has no prototype in the
  // fixtures, and the grid of unit 2 leaves it out.
  card.units = {PerkUnit(9001, {}, {}), nullptr, PerkUnit(9003, {}, {999})};
  ASSERT_TRUE(UnitPercScreen::OpenForeign(card));
  script->Idle();
  const IntrusivePtr<UnitPercScreen> screen = UnitPercScreen::FindOpen();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->IsForeign());
  EXPECT_EQ(Caption(screen, "title"), u"%d%s:   Level 10");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 0);
  Click(screen, "face1");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 0);
  Click(screen, "face2");
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  EXPECT_EQ(screen->GetFeatureGrid()->GetItemCount(), 0);

  player_->flags = 0;
  EXPECT_FALSE(UnitPercScreen::OpenForeign(card));
}

TEST_F(UnitPercScreenTest, TheLobbyEntryOpensTheOwnSquadUnlessTheClientIsBusy) {
  UnitPercScreen::OpenOwn();
  script->Idle();
  const IntrusivePtr<UnitPercScreen> screen = UnitPercScreen::FindOpen();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->IsForeign());
  EXPECT_EQ(screen->GetCurrentUnitIndex(), 2);
  GUIManager::Instance().PopAllScreens();
  script->Idle();

  // From here on the client counts as busy, and OpenOwn returns without pushing a screen.
  GameClient::Instance().CloseActivities(3600000);
  UnitPercScreen::OpenOwn();
  script->Idle();
  EXPECT_FALSE(IsOpen());
}

// A perks screen on a client connected to the peer's game listener.
class UnitPercScreenRequest : public UnitPercScreenTest {
 protected:
  // The listener has to exist first because it supplies the port for Connect. The state is set by
  // hand, since the test runs no login exchange with the peer.
  void SetUp() override {
    UnitPercScreenTest::SetUp();
    port_ = peer_.AddListener("game");
    GameClient& client = GameClient::Instance();
    ASSERT_TRUE(client.Connect("127.0.0.1", port_));
    client.SetState(GameClient::kEntered);
  }
  // The bodies of the requests with the id that reached the peer before the marker request.
  std::vector<std::string> BodiesUpToMarker(uint16_t id) {
    // Request 103 serves as the marker and is sent last. A single connection keeps the order, so
    // once 103 is in the journal the earlier requests are there too, and a missing or doubled one
    // can be told for certain. Call this once per test, since an old 103 would end the wait at
    // once.
    EXPECT_TRUE(SendEnterLocation(5));
    for (int32_t i = 0; i < 300 && Bodies(103).empty(); ++i) {
      script->Idle();
      peer_.WaitFor(103, 50);
    }
    EXPECT_FALSE(Bodies(103).empty());
    return Bodies(id);
  }
  std::vector<std::string> Bodies(uint16_t id) const {
    std::vector<std::string> bodies;
    for (const auto& entry : peer_.Journal()) {
      if (entry.id == id) bodies.push_back(entry.bodyHex);
    }
    return bodies;
  }

  testpeer::PeerServer peer_;
  uint16_t port_ = 0;
};

TEST_F(UnitPercScreenRequest, TheCommitSendsTheSlotAndTheWholeRecord) {
  // Unit 1 has one perk, which leaves a perk point for 40. Its skill at index 11 is the last of
  // the twelve, so the body shows that the whole record is written and not only the change.
  SetTeam({PerkUnit(7001, {{kMelee, 9}}, {12, 60}), PerkUnit(7002, {{kPistol, 5}, {11, 3}}, {12}),
           PerkUnit(7003, {{kMelee, 9}}, {12, 60})});
  const IntrusivePtr<UnitPercScreen> screen = Open(1);
  ASSERT_EQ(screen->GetCurrentUnitIndex(), 1);
  screen->AddPerk(40);
  Click(screen, "okbutton");
  Yes();
  IdleUntilClosed();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(BodiesUpToMarker(110),
            (std::vector<std::string>{
                // slot 1, no player id, skills 0 5 0 0 0 0 0 0 0 0 0 3, perks 12 40
                "01 "
                "00 00 00 00 00 00 00 00 "
                "00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 00 "
                "02 00 0C 00 28 00",
            }));
  // After a successful send the edit stays in the team's unit, whereas the tests without a
  // connection get the old record back.
  EXPECT_EQ(GameClient::Instance().GetTeamUnit(1)->stats->perks, (PerkIdSet{12, 40}));
}

TEST_F(UnitPercScreenRequest, AForeignAdministratorsCommitCarriesTheShownPlayer) {
  player_->flags = 0x80;
  PlayerCardData card;
  card.player = MakeIntrusive<Player>(0, "Bravo2");
  card.player->id = 78;
  card.player->level = 10;
  // Unit 0 spends 8 of its 9 points, so the screen opens on it and pistol can be raised once.
  card.units = {PerkUnit(9001, {{kMelee, 8}}, {12, 60}), PerkUnit(9002, {{kMelee, 9}}, {12, 60}),
                PerkUnit(9003, {{kMelee, 9}}, {12, 60})};
  ASSERT_TRUE(UnitPercScreen::OpenForeign(card));
  script->Idle();
  const IntrusivePtr<UnitPercScreen> screen = UnitPercScreen::FindOpen();
  ASSERT_TRUE(screen);
  ClickSkill(screen, "pistol", "incbtn");
  Click(screen, "okbutton");
  Yes();
  // The player id takes eight bytes with the low byte first, so 78 arrives as 4E followed by seven
  // zero bytes. A commit for the player's own unit has only zeros there.
  EXPECT_EQ(BodiesUpToMarker(110),
            (std::vector<std::string>{
                // slot 0, player 78, skills 8 1 0 0 0 0 0 0 0 0 0 0, perks 12 60
                "00 "
                "4E 00 00 00 00 00 00 00 "
                "08 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                "02 00 0C 00 3C 00",
            }));
}

TEST_F(UnitPercScreenRequest, BackPointsAreDebitedOnlyAfterASuccessfulSend) {
  player_->abilities.Add(UnitPercScreen::kBackSkillAbility, 1);
  const int32_t before = player_->abilities.GetValue(UnitPercScreen::kBackSkillAbility);
  const IntrusivePtr<UnitPercScreen> screen = Open();
  ClickSkill(screen, "pistol", "decbtn");
  Click(screen, "okbutton");
  Yes();
  // Lowering pistol from 2 to 1 uses one back point. The send succeeds here, so the ability drops
  // by one, while OkCommitsAndCloses expects it unchanged after a failed send.
  EXPECT_EQ(player_->abilities.GetValue(UnitPercScreen::kBackSkillAbility), before - 1);
  EXPECT_EQ(BodiesUpToMarker(110).size(), 1u);
}

}  // namespace
}  // namespace qlx::test::unit_perc_screen_test
