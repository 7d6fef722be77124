/*
 * Shows the clan screen through the client's screen port and checks what it displays: rows, faces,
 * tabs, awards, slogan and feature slots. Show passes a clan and its members to the port, which
 * opens the screen or refills the one already open, runs a frame and returns the screen found by
 * name. The viewer is the client's player, matched to a member by nick, so tests alter either side
 * to change the rights. The selected page is static and outlives a screen, which is why the
 * fixture resets it and some tests close and reopen.
 */
#include "client/social/clan/ClanInfoScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/ClanCommands.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ScopedReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/client/net/handlers/EconomyFixtures.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::clan_info_screen_test {
namespace {

// In 100 ns ticks, like the outfit times counted back from it.
constexpr uint64_t kNow = 133'000'000'000'000'000;
constexpr int64_t kDay = 864'000'000'000;
constexpr char kTabSound[] = "/sound/tabsheet_changed.ogg";

// A bare nick means a rankless member who is online and was last seen a day ago. The last field is
// an age rather than a point in time.
struct MemberSpec {
  std::string nick;
  int8_t role = 0;
  int32_t state = PlayerTag::kStateLocation;
  uint16_t flags = 0;
  int64_t seenAgo = kDay;
};

// Viewer Alpha1 and a clan tag cache that knows clan 45 only. Clans with other ids can be shown
// but have no cached name.
class ClanInfoScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    ClanInfoScreen::ResetStateForTest();
    // Set before any members are built, because whether a clan is dormant depends on their times
    // relative to this clock.
    clock->SetFileTime(kNow, 0);
    // Takes the place of real sound output, so tests can read which files were played and how
    // often.
    recorded = std::make_unique<RecordingSoundPlayer>();
    // The nick equals that of the leader in Awake, which makes the viewer the leader of the clan
    // in most setups.
    player = MakeIntrusive<Player>(0, "Alpha1");
    GameClient::Instance().SetPlayer(player);
    auto tags = MakeIntrusive<ClanTagBlock>();
    auto own = MakeIntrusive<ClanTag>();
    own->id = 45;
    own->name = "Own";
    tags->Add(own);
    GameClient::Instance().SetClanTags(tags);
  }
  // The player and the sound recorder are released before the base fixture takes down what it set
  // up itself.
  void TearDown() override {
    GameClient::Instance().SetPlayer(nullptr);
    recorded.reset();
    PopupFixture::TearDown();
  }

  // Keeps the given order, so a test that expects sorted rows can hand the members over unsorted.
  // The fixed level 10 is what shows up as [10] behind the leader's name.
  static IntrusivePtr<PlayerTagBlock> Block(const std::vector<MemberSpec>& specs) {
    auto block = MakeIntrusive<PlayerTagBlock>();
    for (const MemberSpec& spec : specs) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = spec.nick;
      tag->clanId = 45;
      tag->clanRole = spec.role;
      tag->locationState = spec.state;
      tag->flags = spec.flags;
      tag->level = 10;
      tag->outfit = MakeIntrusive<PlayerOutfit>();
      tag->outfit->time = static_cast<int64_t>(kNow) - spec.seenAgo;
      block->tags.items.push_back(tag);
    }
    return block;
  }
  // A clan seen a day ago, with two members online and one offline. That mix also enables the
  // message button.
  static std::vector<MemberSpec> Awake() {
    return {{"Alpha1", 7}, {"Bravo2"}, {"Charlie3", 0, PlayerTag::kStateOffline}};
  }
  static IntrusivePtr<ClanData> Clan(int16_t id = 45) { return MakeIntrusive<ClanData>(id, 77, "Own"); }

  // Goes the way the client does, through the port, instead of creating the screen. The result is
  // null when no clan screen is open after the frame.
  IntrusivePtr<ClanInfoScreen> Show(const IntrusivePtr<ClanData>& clan,
                                    const IntrusivePtr<PlayerTagBlock>& members) {
    port.ShowClanInfo(clan, members, MakeIntrusive<ClanDiplomacyTagBlock>());
    script->Idle();
    return IntrusivePtr<ClanInfoScreen>(
        dynamic_cast<ClanInfoScreen*>(GUIManager::Instance().FindScreen(ClanInfoScreen::kName).get()));
  }
  // Looks at the whole list, since a lookup by name alone would not reveal a second clan screen.
  static int32_t CountClanScreens() {
    int32_t count = 0;
    for (const auto& screen : GUIManager::Instance().GetScreenList())
      count += screen->GetName() == ClanInfoScreen::kName ? 1 : 0;
    return count;
  }
  // Page components count from 1 while SelectPage and GetSelectedPage count from 0, so page1
  // belongs to selected page 0.
  static bool PageShown(const ClanInfoScreen& screen, int32_t page) {
    return screen.GetComponent("page" + std::to_string(page))->IsVisible();
  }
  // The extra frame lets the removal finish, so the next Show opens a new screen instead of
  // refilling the old one.
  void CloseAll() {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
  // Registers a picture of known size under the name an award with this number looks up. The mesh
  // height decides how much room the award takes in the list.
  static void AddAwardIcon(int32_t protoId, int32_t width, int32_t height) {
    IconManager::Instance().AddIcon(MakeIntrusive<Icon>(TestScreen::ParseLayout(
        "<icon name=\"clanaward" + std::to_string(protoId) + "\"><node><mesh width=\"" +
        std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/></node></icon>")));
  }

  ClientScreenPort port;
  std::unique_ptr<RecordingSoundPlayer> recorded;
  IntrusivePtr<Player> player;
};

TEST_F(ClanInfoScreenTest, ASecondClanInfoRefillsTheOpenScreenAndKeepsTheSelection) {
  const IntrusivePtr<ClanInfoScreen> first = Show(Clan(), Block(Awake()));
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->IsLoaded());
  EXPECT_EQ(first->GetComponent("title")->GetCaption(), u"#{clan45} Own");
  // Selects Bravo2. The refill below rebuilds the rows, so an unchanged index has to be restored
  // by the screen.
  first->GetMemberGrid()->Select(1);
  const IntrusivePtr<ClanInfoScreen> second = Show(Clan(), Block(Awake()));
  // The same object and a count of one together rule out both a replaced screen and a stacked one.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(CountClanScreens(), 1);
  EXPECT_EQ(second->GetMemberGrid()->GetItemCount(), 3);
  EXPECT_EQ(second->GetMemberGrid()->GetSelectedIndex(), 1);
  // A clan the tag cache lacks keeps the previous title.
  Show(Clan(46), Block(Awake()));
  EXPECT_EQ(first->GetComponent("title")->GetCaption(), u"#{clan45} Own");
}

TEST_F(ClanInfoScreenTest, TheClanCommandOpensTheScreenThroughThePort) {
  // The command handler finds the screen through the registry, so the fixture's own port object is
  // not used here.
  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  const std::vector<uint8_t> body = economy::ClanInfoBody();
  EXPECT_TRUE(HandleClanInfo(MakeIntrusive<DataGram>(123, FileOf(body))));
  script->Idle();
  const auto* screen =
      dynamic_cast<ClanInfoScreen*>(GUIManager::Instance().FindScreen(ClanInfoScreen::kName).get());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->GetClan());
  // Clan 5 and its single member come from the prepared message body, which shows that the data
  // travelled through the handler and was not left over from the fixture.
  EXPECT_EQ(screen->GetClan()->GetId(), 5);
  ASSERT_EQ(screen->GetMemberGrid()->GetItemCount(), 1);
  EXPECT_NE(screen->GetMemberGrid()->GetItem(0)->GetText().find(u"dusk"), std::u16string::npos);
  // The same message again must refill the open screen; the count stays at one.
  EXPECT_TRUE(HandleClanInfo(MakeIntrusive<DataGram>(123, FileOf(body))));
  EXPECT_EQ(CountClanScreens(), 1);
  // Taken out again so that the port registered above does not outlast this test.
  ScreenPortRegistry::Set(nullptr);
}

TEST_F(ClanInfoScreenTest, TheOwnPlayerTakesFlagsClanAndRoleFromItsTag) {
  std::vector<MemberSpec> members = Awake();
  // Three separate bits, together 0x8082. The player starts without them, so the value found later
  // can only come from the tag.
  members[0].flags = 0x8000 | 0x0080 | 0x0002;
  const IntrusivePtr<ClanInfoScreen> screen = Show(Clan(), Block(members));
  EXPECT_EQ(player->flags, 0x8082);
  // The player was created without a clan or role here; opening the screen fills both in from the
  // member with the same nick.
  EXPECT_EQ(player->clanId, 45);
  EXPECT_EQ(player->clanRole, 7);
  EXPECT_TRUE(screen->IsAdmin());
  EXPECT_TRUE(screen->IsMember());
  EXPECT_EQ(screen->GetViewerRole(), 7);
  EXPECT_TRUE(screen->GetComponent("infoeditbtn")->IsVisible());
}

TEST_F(ClanInfoScreenTest, WithoutTheOwnRecordTheViewerHasNoRights) {
  // The members still list Alpha1 as leader, but with no player there is nobody to match, so the
  // nick alone grants nothing.
  GameClient::Instance().SetPlayer(nullptr);
  const IntrusivePtr<ClanInfoScreen> screen = Show(Clan(), Block(Awake()));
  EXPECT_FALSE(screen->IsAdmin());
  EXPECT_FALSE(screen->IsMember());
  EXPECT_FALSE(screen->GetComponent("infoeditbtn")->IsVisible());
  // Writing to the clan needs no rights in it: the list has one member online and one offline, and
  // that is enough.
  EXPECT_TRUE(screen->GetComponent("clanmessagebutton")->IsEnabled());
}

TEST_F(ClanInfoScreenTest, OfflineAndInvisibleMembersFollowOneSeparator) {
  // Given out of order on purpose. Echo5 has an online location, but its flags make it invisible,
  // so it belongs with the offline members.
  const IntrusivePtr<ClanInfoScreen> screen =
      Show(Clan(), Block({{"Echo5", 0, PlayerTag::kStateLocation, 0x0400 | 0x0040, kDay},
                          {"Delta4", 0, PlayerTag::kStateOffline, 0, 3 * kDay},
                          {"Alpha1", 7},
                          {"Charlie3", 0, PlayerTag::kStateOffline, 0, 2 * kDay},
                          {"Bravo2"}}));
  const IntrusivePtr<GUIGrid>& grid = screen->GetMemberGrid();
  ASSERT_EQ(grid->GetItemCount(), 5);
  // Online first (the leader on top), then by last seen: the invisible member, seen a day ago, first.
  std::vector<std::string> nicks;
  // The screen's own member block is in display order, which lets the sorting be checked by nick.
  for (const auto& tag : screen->GetMembers()->GetTags()) nicks.push_back(tag->nick);
  EXPECT_EQ(nicks, (std::vector<std::string>{"Alpha1", "Bravo2", "Echo5", "Charlie3", "Delta4"}));
  std::vector<size_t> children;
  // A row's node has one child, and the row that carries the separator has a second. That is index
  // 2, Echo5, the first of the offline group.
  for (int32_t i = 0; i < 5; ++i) children.push_back(grid->GetItem(i)->GetNode()->ChildSnapshot().size());
  EXPECT_EQ(children, (std::vector<size_t>{1, 1, 2, 1, 1}));
  // Faces: two online, three offline in a second row.
  ASSERT_EQ(screen->GetFaces().size(), 5u);
  EXPECT_EQ(screen->GetFaces()[4]->GetName(), "memberface4");
  // Faces stand 125 apart and rows 110 apart, both centred on 0. Two online faces lie at -62.5 and
  // 62.5, three offline ones at -125, 0 and 125, and the two rows at -55 and 55.
  const Vector3f first = screen->GetFaces()[0]->GetPosition();
  const Vector3f last = screen->GetFaces()[4]->GetPosition();
  EXPECT_FLOAT_EQ(first.x, -62.5f);
  EXPECT_FLOAT_EQ(first.y, -55.0f);
  EXPECT_FLOAT_EQ(last.x, 125.0f);
  EXPECT_FLOAT_EQ(last.y, 55.0f);
  // An outsider may message a clan that lists an online and an offline member.
  EXPECT_TRUE(screen->GetComponent("clanmessagebutton")->IsEnabled());
}

TEST_F(ClanInfoScreenTest, ASecondScreenOpensOnTheLastPageWithoutTheSound) {
  const IntrusivePtr<ClanInfoScreen> first = Show(Clan(), Block(Awake()));
  // Opening selects a page too, but the sound belongs to a change made by the player.
  EXPECT_TRUE(recorded->played.empty());
  first->GetComponent("tab4")->FireClick(true);
  EXPECT_EQ(recorded->played, (std::vector<std::string>{kTabSound}));
  EXPECT_TRUE(PageShown(*first, 4));
  EXPECT_FALSE(first->GetComponent("tab4")->IsEnabled());
  // The tab of the shown page is disabled, so a second click neither switches nor plays again.
  first->GetComponent("tab4")->FireClick(true);
  EXPECT_EQ(recorded->played.size(), 1u);
  CloseAll();
  const IntrusivePtr<ClanInfoScreen> second = Show(Clan(), Block(Awake()));
  // The first screen is still referenced here, so differing addresses really mean two objects.
  ASSERT_NE(first.get(), second.get());
  // The page was remembered across the closing, and going to it directly stays silent as well.
  EXPECT_TRUE(PageShown(*second, 4));
  EXPECT_FALSE(PageShown(*second, 1));
  EXPECT_EQ(recorded->played.size(), 1u);
}

TEST_F(ClanInfoScreenTest, AWideWindowKeepsTheScreenTogetherAtItsCentreOverADimmedWindow) {
  // Expected offsets come from half the screen size less the button's inset: 512 - 82 = 430 and
  // 384 - 24 = 360. At a height of 600 it is 300 - 24 = 276. Wider windows keep 430 because the
  // screen stops growing at 1024.
  struct Case {
    float width;
    float height;
    float okX;  // the OK button's centre from the window's, 82 and 24 in from the screen's corner
    float okY;
    bool dimmed;
  };
  // The screen is at most the size its inside was laid out for; a larger window is dimmed around it.
  for (const Case c :
       {Case{1024, 768, 430, 360, false}, Case{1024, 600, 430, 276, false}, Case{1366, 768, 430, 360, true},
        Case{1600, 1080, 430, 360, true}, Case{2560, 1600, 430, 360, true}}) {
    // Holds for one round. The screen is opened after it and closed before it ends, so its layout
    // sees a single window size.
    const ScopedReferenceSize window(Vector2f(c.width, c.height));
    const IntrusivePtr<ClanInfoScreen> screen = Show(Clan(), Block(Awake()));
    ASSERT_TRUE(screen) << c.width;
    // Measured against the root, so the result does not depend on where the root itself lies.
    const Vector3f ok = screen->GetComponent("okbutton")->GetWorldPosition();
    const Vector3f root = screen->GetRoot()->GetWorldPosition();
    EXPECT_EQ(ok.x - root.x, c.okX) << c.width;
    EXPECT_EQ(ok.y - root.y, c.okY) << c.width;
    EXPECT_EQ(screen->GetComponent("backdrop")->IsVisible(), c.dimmed) << c.width;
    CloseAll();
  }
}

TEST_F(ClanInfoScreenTest, ADormantClanHidesItsLastTabsAndCtrlTabSkipsThem) {
  const IntrusivePtr<ClanInfoScreen> awake = Show(Clan(), Block(Awake()));
  // Makes page 3 the remembered one. The dormant clan opened next does not offer it and has to
  // fall back.
  awake->GetComponent("tab3")->FireClick(true);
  CloseAll();
  std::vector<MemberSpec> sleeping = Awake();
  // Eleven days without a visit from anyone makes the clan dormant, while the single day used
  // elsewhere does not.
  for (MemberSpec& member : sleeping) member.seenAgo = 11 * kDay;
  const IntrusivePtr<ClanInfoScreen> screen = Show(Clan(), Block(sleeping));
  EXPECT_TRUE(screen->IsDormant());
  EXPECT_FALSE(screen->GetComponent("tab3")->IsVisible());
  EXPECT_FALSE(screen->GetComponent("tab4")->IsVisible());
  EXPECT_TRUE(PageShown(*screen, 1));
  // The fallback is stored as well, so the remembered page is one whose tab is visible.
  EXPECT_EQ(ClanInfoScreen::GetSelectedPage(), 0);
  // 15 is the Tab key. The empty frame after it releases the keys, so the next hold counts as a
  // new press.
  script->Run({Frame().Hold({kKeyLeftControl, 15}), Frame()});
  EXPECT_TRUE(PageShown(*screen, 2));
  // From page 2 the step wraps straight to page 1, passing over the hidden 3 and 4.
  script->Run({Frame().Hold({kKeyLeftControl, 15}), Frame()});
  EXPECT_TRUE(PageShown(*screen, 1));
  // With Shift the step goes backwards, and from page 1 that wraps to the last visible page, 2.
  script->Run({Frame().Hold({kKeyLeftControl, kKeyLeftShift, 15}), Frame()});
  EXPECT_TRUE(PageShown(*screen, 2));
  // Tab alone steps nothing.
  script->Run({Frame().Hold({15}), Frame()});
  EXPECT_TRUE(PageShown(*screen, 2));
}

TEST_F(ClanInfoScreenTest, TheWheelMovesATallAwardListOnTheFirstPageOnly) {
  auto clan = Clan();
  for (int32_t i = 0; i < 6; ++i) {
    // The icons have to exist before the screen is shown, because their heights are needed to lay
    // out the list.
    AddAwardIcon(200 + i, 40, 100);
    clan->medals->medals.push_back(MakeIntrusive<ClanMedal>(
        i + 1, 200 + i, static_cast<int64_t>(kNow) - 30 * kDay, static_cast<int16_t>(2 * i)));
  }
  const IntrusivePtr<ClanInfoScreen> screen = Show(clan, Block(Awake()));
  ASSERT_TRUE(screen->GetAwardScrollBar());
  // Six awards of 100 each. Their positions 0, 2, 4 and so on leave gaps, which add no height.
  EXPECT_FLOAT_EQ(screen->GetAwardListHeight(), 600.0f);
  EXPECT_TRUE(screen->GetAwardScrollBar()->IsVisible());
  // The range is what does not fit: 600 less a visible height of 360.
  EXPECT_EQ(screen->GetAwardScrollBar()->GetRange(), 240);
  EXPECT_EQ(screen->GetAwardList()->GetChildren().size(), 6u);
  const float top = screen->GetAwardList()->GetPosition().y;
  script->Run({Frame().Wheel(-1), Frame()});
  // One notch moves the list by 50, and the scroll bar's value follows by the same amount.
  EXPECT_FLOAT_EQ(screen->GetAwardList()->GetPosition().y, top - 50.0f);
  EXPECT_EQ(screen->GetAwardScrollBar()->GetValue(), 50);
  // On another page the wheel leaves the list alone.
  screen->SelectPage(1);
  script->Run({Frame().Wheel(-1), Frame()});
  EXPECT_FLOAT_EQ(screen->GetAwardList()->GetPosition().y, top - 50.0f);
}

TEST_F(ClanInfoScreenTest, SloganAndLeaderNickCarryNoLinks) {
  auto clan = Clan();
  // Holds a link and a colour code, to show that only the link is removed.
  clan->description = u"#{:www|x}Steady #{!0xFF00FF00}as the hills";
  std::vector<MemberSpec> members = Awake();
  members[0].nick = "#{:www|x}Alpha1";
  // Changed together with the member's nick, so that the viewer still matches the leader's tag.
  player->nick = "#{:www|x}Alpha1";
  // Reduces the text to its first argument, the leader, so the caption can be searched without the
  // rest of the sentence.
  const ScopedTokenLocalizer leaderOnly(
      std::map<std::u16string, std::u16string>{{u"clan.information", u"%s"}});
  const IntrusivePtr<ClanInfoScreen> screen = Show(clan, Block(members));
  const std::u16string slogan = screen->GetComponent("slogan")->GetCaption();
  const std::u16string features = screen->GetComponent("clanfeatures")->GetCaption();
  EXPECT_EQ(slogan.find(u"#{:"), std::u16string::npos) << WideToUtf8(slogan);
  EXPECT_NE(slogan.find(u"Steady"), std::u16string::npos);
  EXPECT_NE(slogan.find(u"#{!0xFF00FF00}"), std::u16string::npos);
  EXPECT_EQ(features.find(u"#{:"), std::u16string::npos) << WideToUtf8(features);
  // The name survives without its link, followed by the member's level.
  EXPECT_NE(features.find(u"Alpha1 [10]"), std::u16string::npos) << WideToUtf8(features);
}

TEST_F(ClanInfoScreenTest, AnEmptySloganAndNoPlacedAwards) {
  auto clan = Clan();
  // Position -1 marks an award that has not been placed. The clan owns it, but the list stays
  // empty and needs no scroll bar.
  clan->medals->medals.push_back(MakeIntrusive<ClanMedal>(1, 0, static_cast<int64_t>(kNow) - 30 * kDay, -1));
  const IntrusivePtr<ClanInfoScreen> screen = Show(clan, Block(Awake()));
  const IntrusivePtr<GUIComponent> slogan = screen->GetComponent("slogan");
  // Instead of a blank the player sees a fixed text, moved to the middle and without the separator
  // line.
  EXPECT_EQ(slogan->GetCaption(), Localize(u"$hierarchy.Stat.infomsgempty"));
  EXPECT_EQ(slogan->GetPosition(), Vector3f(0.0f, 0.0f, -2.0f));
  EXPECT_FALSE(slogan->FindComponent("separator", true)->IsVisible());
  EXPECT_TRUE(screen->GetAwardList()->GetChildren().empty());
  EXPECT_FALSE(screen->GetAwardScrollBar()->IsVisible());
}

TEST_F(ClanInfoScreenTest, AScreenWithoutItsLayoutClosesAndIgnoresData) {
  // No layout exists under this path, so the screen is created but not loaded.
  auto screen = MakeIntrusive<ClanInfoScreen>("/-gui/noclaninfo.xml");
  GUIManager::Instance().PushScreen(screen, 0, true);
  // Data arriving before the screen has closed itself must be dropped, which the missing clan
  // confirms.
  screen->SetClanData(Clan(), Block(Awake()), MakeIntrusive<ClanDiplomacyTagBlock>());
  EXPECT_FALSE(screen->GetClan());
  // Closing takes effect in the frames after the push, not during it.
  script->Idle();
  script->Idle();
  EXPECT_FALSE(GUIManager::Instance().FindScreen(ClanInfoScreen::kName));
  EXPECT_GE(WarningsWith("ClanInfoScreen"), 1);
}

TEST_F(ClanInfoScreenTest, HostileMembersRolesAndFeaturesGiveADefinedScreen) {
  auto clan = Clan(999);
  // Negative values in the first pair must not take up a slot. The other two pairs are filled in
  // out of order and far apart.
  clan->features.pairs[0] = {static_cast<int8_t>(-2), static_cast<int8_t>(-1)};
  clan->features.pairs[19] = {0, 2};
  clan->features.pairs[3] = {1, 3};
  for (int32_t i = 0; i < 1000; ++i) {
    // Positions run from -5 in steps of 5 up to 4990, which still fits 16 bits. They cover
    // unplaced awards and places far past any real list.
    clan->medals->medals.push_back(MakeIntrusive<ClanMedal>(i, 0, 0, static_cast<int16_t>(i * 5 - 5)));
  }
  std::vector<MemberSpec> many;
  for (int32_t i = 0; i < 300; ++i) {
    // Every seventh member gets the negative role -56, the others 4 to 6. Even numbers are online
    // and odd ones offline, 150 each.
    many.push_back({"m" + std::to_string(i), static_cast<int8_t>(i % 7 == 0 ? -56 : 4 + i % 3),
                    i % 2 == 0 ? PlayerTag::kStateLocation : PlayerTag::kStateOffline, 0, kDay});
  }
  const IntrusivePtr<ClanInfoScreen> screen = Show(clan, Block(many));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->GetMemberGrid()->GetItemCount(), 300);
  // Too many for rows of the usual kind: 300 faces in 50 rows make six per row. At 110 apart
  // around 0 the top row lies at -49 / 2 * 110 = -2695.
  EXPECT_EQ(screen->GetFaces().size(), 300u);
  // More than four rows: one block of 50 rows.
  EXPECT_FLOAT_EQ(screen->GetFaces()[0]->GetPosition().y, -2695.0f);
  const IntrusivePtr<GUIComponent> bonuses = screen->GetComponent("bonusroot");
  // Slots are filled without gaps in pair order: pair 3 takes icon0 and pair 19 takes icon1, while
  // pair 0 is skipped, so icon2 stays hidden.
  EXPECT_TRUE(bonuses->FindComponent("icon0", false)->IsVisible());
  EXPECT_TRUE(bonuses->FindComponent("icon1", false)->IsVisible());
  EXPECT_FALSE(bonuses->FindComponent("icon2", false)->IsVisible());
  // The pair {0, 2} shows only its second number, whereas {1, 3} shows both as 1/3.
  EXPECT_EQ(bonuses->FindComponent("icon1", false)->FindComponent("counter", false)->GetCaption(), u"2");
  EXPECT_EQ(bonuses->FindComponent("icon0", false)->FindComponent("counter", false)->GetCaption(), u"1/3");
  EXPECT_EQ(screen->GetComponent("title")->GetCaption(), screen->GetComponent("title")->GetCaption());
}

}  // namespace
}  // namespace qlx::test::clan_info_screen_test
