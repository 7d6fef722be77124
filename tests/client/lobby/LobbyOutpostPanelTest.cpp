/*
 * Checks the outpost panel on two levels. The rule tests fill an outpost and a context by hand and
 * compare the view that BuildOutpostPanel returns: registration message, information text, clan
 * rows, helper buttons and enter button. The page tests then hand an outpost to the client, call
 * UpdateBlockpostPanel on an open lobby and read the resulting components. Both levels share the
 * clan tags and relations built by the helpers at the top, and both place the start at 10:00, 600
 * s after the local time unless a test moves it.
 */
#include "client/lobby/LobbyOutpostPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationManager.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/client/lobby/LobbyPageFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// The rule fixture's local time is 6,000,000,000 ticks of 100 ns lower, which is the 600 s it
// gives as the time to the start.
constexpr int64_t kTenAm = 134418024000000000;  // 15/12/2026 10:00:00

// Short words replace the panel's texts, so expected strings show the markup and the order of
// lines without depending on a language file.
ScopedTokenLocalizer OutpostTexts() {
  return ScopedTokenLocalizer({{u"blockpost.owner", u"owner"},
                               {u"blockpost.time", u"time"},
                               {u"blockpost.level", u"level"},
                               {u"blockpost.allies", u"allies"},
                               {u"blockpost.allyhelp0", u"help0"},
                               {u"blockpost.allyhelp1", u"help1"},
                               {u"blockpost.battle", u"battle"}});
}

// Clan 99 is left out on purpose: the tests use it wherever an outpost names a clan that has no
// tag.
IntrusivePtr<ClanTagBlock> OutpostTags() {
  auto tags = MakeIntrusive<ClanTagBlock>();
  for (const auto& [id, name] :
       std::vector<std::pair<uint16_t, std::string>>{{45, "Own"}, {46, "Rival"}, {47, "Friend"}}) {
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = id;
    tag->name = name;
    tags->Add(tag);
  }
  return tags;
}

// Each entry pairs a clan with its relation to the viewer's clan. State 2 is an alliance; the
// tests use 1 for a clan that is not allied.
IntrusivePtr<ClanDiplomacyTagBlock> Relations(const std::vector<std::pair<int16_t, int8_t>>& entries) {
  auto block = MakeIntrusive<ClanDiplomacyTagBlock>();
  for (const auto& [clan, state] : entries) block->Set(MakeIntrusive<ClanDiplomacyTag>(clan, state, 0));
  return block;
}

// Numbers start at 0, so six nicks with prefix "a" run from a0 to a5 and the fifth is a4.
void AddNicks(PlayerTagBlock& block, const std::string& prefix, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = prefix + std::to_string(i);
    block.tags.items.push_back(tag);
  }
}

int32_t CountOf(const std::u16string& text, const std::u16string& part) {
  int32_t count = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Outpost of area 5 (levels 20 to 40) held three times by clan 46, clans 47 registered, seen by a leader of
// clan 45 at level 25 who is allied with 47, 600 s before the start.
class LobbyOutpostPanelRules : public testing::Test {
 protected:
  // The context keeps raw pointers to the fixture's settings, tags and relations. A test that
  // assigns a new block to one of these members must set the context's pointer again, or it would
  // still point to the block that was replaced.
  void SetUp() override {
    outpost.areaId = 5;
    outpost.ownerClanId = 46;
    outpost.ownerCount = 3;
    outpost.clans = {47};
    settings.levelMin = 20;
    settings.levelMax = 40;
    settings.bonusId = 0;
    tags = OutpostTags();
    diplomacy = Relations({{46, 1}, {47, 2}});
    context.settings = &settings;
    context.tags = tags.get();
    context.diplomacy = diplomacy.get();
    context.viewer = {45, 7, 25, 0, "Alpha1"};
    context.secondsToStart = 600;
    context.localNow = 134418018000000000;  // 09:50:00
  }

  BlockpostInfo outpost;
  BlockpostSettings settings;
  IntrusivePtr<ClanTagBlock> tags;
  IntrusivePtr<ClanDiplomacyTagBlock> diplomacy;
  OutpostContext context;
  ScopedTokenLocalizer texts = OutpostTexts();
};

// The early rows also meet conditions of later messages, which proves the order: the first has a
// running battle, 5000 s to go and an allied owner, yet reports only that the own clan is
// registered. After that come the battle, more than 900 s to the start, an alliance with the
// owner, and the role. Role 3 is refused unless flag 0x80 is set, while roles 1 and 7 pass.
TEST_F(LobbyOutpostPanelRules, RegistrationMessageTakesTheFirstThatApplies) {
  const struct {
    std::vector<int16_t> clans;
    int64_t battle;
    int32_t seconds;
    int8_t ownerRelation;
    int8_t role;
    uint16_t flags;
    uint16_t owner;
    std::u16string key;
    bool canRegister;
  } cases[] = {
      {{47, 45}, 9, 5000, 2, 0, 0, 46, u"$hierarchy.blockpost.reg0", false},
      {{47}, 9, 5000, 2, 0, 0, 46, u"$hierarchy.blockpost.reg1", false},
      {{47}, 0, 901, 2, 0, 0, 46, u"$hierarchy.blockpost.reg3", false},
      {{47}, 0, 900, 2, 0, 0, 46, u"$hierarchy.blockpost.reg4", false},
      {{47}, 0, 900, 1, 3, 0, 46, u"$hierarchy.blockpost.reg2", false},
      {{47}, 0, 900, 1, 3, 0x80, 46, u"", true},
      {{47}, 0, 900, 1, 1, 0, 46, u"", true},
      {{47}, 0, 900, 1, 7, 0, 46, u"", true},
      {{47}, 0, 0, 0, 7, 0, 0, u"", true},
      // The own clan holds it: no message and no registration.
      {{47}, 0, 100, 1, 7, 0, 45, u"", false},
  };
  for (const auto& c : cases) {
    outpost.clans = c.clans;
    outpost.battleTime = c.battle;
    outpost.ownerClanId = c.owner;
    context.secondsToStart = c.seconds;
    // Clan 47 stays allied in each row, so only the relation to clan 46 varies. It has no effect
    // in rows where another clan, or none, owns the outpost.
    diplomacy = Relations({{46, c.ownerRelation}, {47, 2}});
    context.diplomacy = diplomacy.get();
    context.viewer.clanRole = c.role;
    context.viewer.flags = c.flags;
    const OutpostPanelView view = BuildOutpostPanel(outpost, context);
    EXPECT_EQ(view.registrationKey, c.key) << c.seconds << " " << int{c.role} << " " << c.owner;
    EXPECT_EQ(view.canRegister, c.canRegister) << c.seconds << " " << int{c.role} << " " << c.owner;
  }
}

// The allies line counts the registered helpers of side 0 and side 1, here 0:1, and disappears
// when both lists are empty. The owner's count is shown only above 1, so "(x3)" goes away once it
// is set to 1.
TEST_F(LobbyOutpostPanelRules, InformationTextWhileClansRegister) {
  outpost.registeredNames[1] = {"Alpha1"};
  const std::u16string rival = tags->Find(46)->GetDisplayName();
  EXPECT_EQ(BuildOutpostPanel(outpost, context).info, u"\n\nowner#{^240}#{!0xFFFFFF00}" + rival +
                                                          u" (x3)\n\n"
                                                          u"time#{^240}#{!0xFFFFFF00}15/12/2026 10:00:00\n"
                                                          u"level#{^240}#{!0xFFFFFF00}20-40\n"
                                                          u"allies#{^240}#{!0xFFFFFF00}0:1\n");
  outpost.ownerCount = 1;
  outpost.registeredNames[1].clear();
  EXPECT_EQ(BuildOutpostPanel(outpost, context).info, u"\n\nowner#{^240}#{!0xFFFFFF00}" + rival +
                                                          u"\n\n"
                                                          u"time#{^240}#{!0xFFFFFF00}15/12/2026 10:00:00\n"
                                                          u"level#{^240}#{!0xFFFFFF00}20-40\n");
  // An unknown owner and a bonus naming no perk leave their lines out.
  outpost.ownerClanId = 99;
  settings.bonusId = 999;
  // Seven characters cover the two line breaks and "time#", enough to show that the text starts
  // with the time line and no owner line comes before it.
  EXPECT_EQ(BuildOutpostPanel(outpost, context).info.substr(0, 7), u"\n\ntime#");
}

// Clan 99 has no tag and is skipped without using up a number, so clan 47 becomes row 2 rather
// than 3. The own clan has no relation entry and therefore no icon. Each row keeps its clan id
// beside the text.
TEST_F(LobbyOutpostPanelRules, ClanRowsNumberKnownClansWithTheirRelation) {
  outpost.clans = {45, 99, 47};
  const OutpostPanelView view = BuildOutpostPanel(outpost, context);
  ASSERT_EQ(view.clanRows.size(), 2u);
  EXPECT_EQ(view.clanRows[0].text, u"1.#{^15}" + tags->Find(45)->GetDisplayName() + u"#{^175}");
  EXPECT_EQ(view.clanRows[0].clanId, 45);
  EXPECT_EQ(view.clanRows[1].text, u"2.#{^15}" + tags->Find(47)->GetDisplayName() + u"#{^175}#{dip2}");
  EXPECT_EQ(view.clanRows[1].clanId, 47);
  // Without a clan no relation icon.
  context.viewer.clanId = 0;
  EXPECT_EQ(BuildOutpostPanel(outpost, context).clanRows[1].text,
            u"2.#{^15}" + tags->Find(47)->GetDisplayName() + u"#{^175}");
}

// The buttons need a viewer with a clan, a level of at most 40, an owner other than the own clan,
// and less than 900 s to the start: 899 passes and 900 does not, although registration is already
// open at 900. One registered clan must be an ally, or the viewer needs flag 0x08. Flag 0x80 does
// not make up for a missing clan.
TEST_F(LobbyOutpostPanelRules, HelperButtonsNeedAnAllyOrModeratorBeforeTheStart) {
  const struct {
    int16_t clan;
    int16_t level;
    uint16_t owner;
    int32_t seconds;
    std::vector<int16_t> clans;
    uint16_t flags;
    bool shown;
  } cases[] = {
      {45, 25, 46, 600, {47}, 0, true},    {45, 40, 46, 899, {47}, 0, true},
      {45, 41, 46, 600, {47}, 0, false},   {45, 25, 0, 600, {47}, 0, false},
      {45, 25, 45, 600, {47}, 0, false},   {45, 25, 46, 900, {47}, 0, false},
      {45, 25, 46, 600, {46}, 0, false},   {45, 25, 46, 600, {46}, 0x08, true},
      {0, 25, 46, 600, {47}, 0x80, false},
  };
  for (const auto& c : cases) {
    context.viewer.clanId = c.clan;
    context.viewer.level = c.level;
    context.viewer.flags = c.flags;
    context.secondsToStart = c.seconds;
    outpost.ownerClanId = c.owner;
    outpost.clans = c.clans;
    EXPECT_EQ(BuildOutpostPanel(outpost, context).helperVisible, c.shown)
        << c.clan << " " << c.level << " " << c.owner << " " << c.seconds << " " << c.flags;
  }
}

// A button's tag is its side number, 0 or 1, until the viewer's nick is found among that side's
// names; then it becomes -1 and the caption gains the tick. Side 0 belongs to the owner and side 1
// to the registered clans, so only the side with an ally is visible.
TEST_F(LobbyOutpostPanelRules, OwnSideIsTickedWithTagMinusOne) {
  outpost.registeredNames[1] = {"Alpha1", "Frank6"};
  const OutpostPanelView view = BuildOutpostPanel(outpost, context);
  EXPECT_EQ(view.helpCaptions[0], u"#{checkbox} help0");
  EXPECT_EQ(view.helpTags[0], 0);
  EXPECT_EQ(view.helpCaptions[1], u"#{checkbox}#{<-32}#{btn_ok}#{!0xFFB4FFB4} help1");
  EXPECT_EQ(view.helpTags[1], -1);
  EXPECT_FALSE(view.helpVisible[0]);
  EXPECT_TRUE(view.helpVisible[1]);
  EXPECT_TRUE(view.rebuildPlayers);

  // The alliance moves from the registered clan 47 to the owner 46, so the visible button changes
  // from side 1 to side 0. With the names cleared, side 1 has its plain tag 1 back.
  diplomacy = Relations({{46, 2}});
  context.diplomacy = diplomacy.get();
  outpost.registeredNames[1].clear();
  const OutpostPanelView allied = BuildOutpostPanel(outpost, context);
  EXPECT_EQ(allied.helpTags[1], 1);
  EXPECT_TRUE(allied.helpVisible[0]);
  EXPECT_FALSE(allied.helpVisible[1]);
}

// The context still says 600 s to the start, so it is the battle time alone that hides the helper
// buttons and stops the rebuilding of the player lists.
TEST_F(LobbyOutpostPanelRules, RunningBattleListsBothSidesUpToFiveRows) {
  outpost.battleTime = 4242;
  outpost.sideClanIds = {46, 47};
  AddNicks(*outpost.sidePlayers[0], "a", 6);
  AddNicks(*outpost.sidePlayers[1], "b", 2);
  context.viewer.flags = 0x40;
  const OutpostPanelView view = BuildOutpostPanel(outpost, context);
  EXPECT_TRUE(view.enterGameVisible);
  EXPECT_TRUE(view.enterGameEnabled);
  EXPECT_FALSE(view.helperVisible);
  EXPECT_FALSE(view.rebuildPlayers);
  const std::u16string head = u"\n\nowner#{^240}#{!0xFFFFFF00}" + tags->Find(46)->GetDisplayName() +
                              u" (x3)\n\nbattle\n" + tags->Find(46)->GetDisplayName() + u"#{!}#{^150}" +
                              tags->Find(47)->GetDisplayName();
  EXPECT_EQ(view.info.substr(0, head.size()), head);
  EXPECT_EQ(CountOf(view.info, u"\n#[!0x33008800]"), 5);
  // One match is the heading between the two clan names and two come from the rows with b0 and b1.
  // Rows without a player on the second side leave the separator out.
  EXPECT_EQ(CountOf(view.info, u"#{!}#{^150}"), 3);
  EXPECT_NE(view.info.find(u"a4"), std::u16string::npos);
  EXPECT_EQ(view.info.find(u"a5"), std::u16string::npos);

  // No battle: the moderator's button is shown but disabled; others do not see it.
  outpost.battleTime = 0;
  EXPECT_TRUE(BuildOutpostPanel(outpost, context).enterGameVisible);
  EXPECT_FALSE(BuildOutpostPanel(outpost, context).enterGameEnabled);
  context.viewer.flags = 0;
  EXPECT_FALSE(BuildOutpostPanel(outpost, context).enterGameVisible);
  // A side clan the tag block lacks: no battle lines.
  outpost.battleTime = 4242;
  outpost.sideClanIds = {46, 99};
  EXPECT_EQ(BuildOutpostPanel(outpost, context).info.find(u"battle"), std::u16string::npos);
}

// The lobby of "Owner1" (clan 45 leader, level 25) standing in outpost area 5, whose start at 10:00 is
// 600 s away.
class LobbyOutpostPanelPage : public LobbyPageFixture {
 protected:
  // The player's fields, the tags and the relations are set before the lobby opens, so its first
  // frame already sees them. The area is set afterwards, and the test stops here if the locations
  // file does not have it.
  void SetUp() override {
    LobbyPageFixture::SetUp();
    player->area = 5;
    player->level = 25;
    player->clanRole = 7;
    Client().SetClanTags(OutpostTags());
    Client().SetClanDiplomacy(Relations({{46, 1}, {47, 2}}));
    OpenLobby();
    Client().SetCurrentArea(LocationManager::Instance().Find(5, false));
    ASSERT_TRUE(Client().GetCurrentArea());
  }
  // The client gets no outpost and empty blocks before the base fixture is taken down, so that
  // this test's clans and relations are not left behind in it.
  void TearDown() override {
    Client().SetBlockpost(nullptr);
    Client().SetClanTags(MakeIntrusive<ClanTagBlock>());
    Client().SetClanDiplomacy(MakeIntrusive<ClanDiplomacyTagBlock>());
    LobbyPageFixture::TearDown();
  }

  // The state of area 5 as the step "area 5" of the test peer sends it.
  static IntrusivePtr<BlockpostInfo> AreaFive(uint16_t area = 5) {
    auto outpost =
        MakeIntrusive<BlockpostInfo>(LocationManager::Instance().Find(static_cast<int16_t>(area), false));
    outpost->areaId = area;
    outpost->ownerClanId = 46;
    outpost->ownerCount = 3;
    // The own clan is among the registered ones and the viewer's nick is on side 1, so by default
    // the page shows the registered message and a ticked second button. Tests that need an open
    // registration replace the clans.
    outpost->clans = {45, 47};
    outpost->registeredNames[1] = {"Owner1"};
    return outpost;
  }
};

TEST_F(LobbyOutpostPanelPage, ShowsTheRegisteredClanAndTheTickedHelperSide) {
  // Setting the outpost does not stand for a redraw in these tests; each calls the panel update
  // itself before it reads any component.
  Client().SetBlockpost(AreaFive());
  lobby->UpdateBlockpostPanel();
  EXPECT_TRUE(Shown("bp_joinerr"));
  EXPECT_EQ(CaptionOf("bp_joinerr"), u"Your clan is registered for the battle.");
  EXPECT_FALSE(Shown("bp_joinbtn"));
  const std::u16string info = CaptionOf("bp_info");
  EXPECT_NE(info.find(u" (x3)"), std::u16string::npos) << WideToUtf8(info);
  EXPECT_NE(info.find(u"15/12/2026 10:00:00"), std::u16string::npos);
  EXPECT_TRUE(Shown("bp_helper"));
  EXPECT_EQ(Get("bp_helpteam1")->GetTag(), -1);
  EXPECT_NE(CaptionOf("bp_helpteam1").find(u"#{btn_ok}"), std::u16string::npos);
  EXPECT_FALSE(Shown("bp_entergamebtn"));
  const IntrusivePtr<GUIGrid>& grid = lobby->GetOutpostClanGrid();
  ASSERT_EQ(grid->GetItemCount(), 2);
  EXPECT_NE(grid->GetItem(1)->GetText().find(u"Friend"), std::u16string::npos);
  EXPECT_EQ(grid->GetItem(1)->GetValue(), 47);
}

TEST_F(LobbyOutpostPanelPage, AnotherAreasStateIsDroppedAndThePageKept) {
  Client().SetBlockpost(AreaFive());
  lobby->UpdateBlockpostPanel();
  const std::u16string info = CaptionOf("bp_info");
  // Area 2, and area 77 that the locations file lacks (no settings).
  for (const uint16_t area : {2, 77}) {
    auto other = AreaFive(area);
    // A count of 7 would turn the owner's "(x3)" into "(x7)", so the unchanged text shows that the
    // foreign state was never drawn.
    other->ownerCount = 7;
    Client().SetBlockpost(other);
    lobby->UpdateBlockpostPanel();
    EXPECT_FALSE(Client().GetBlockpost()) << area;
    EXPECT_EQ(CaptionOf("bp_info"), info) << area;
    EXPECT_EQ(lobby->GetOutpostClanGrid()->GetItemCount(), 2) << area;
  }
}

TEST_F(LobbyOutpostPanelPage, RegistrationOpensAtNineHundredSeconds) {
  auto outpost = AreaFive();
  // Without this the own clan would count as registered, and that message comes before the one
  // about the time.
  outpost->clans = {47};
  outpost->ownerClanId = 46;
  Client().SetBlockpost(outpost);
  // 09:44:59: 901 s to the start.
  clock->SetFileTime(static_cast<uint64_t>(kTenAm - 901 * kTicksPerSecond), 0);
  lobby->UpdateBlockpostPanel();
  EXPECT_EQ(CaptionOf("bp_joinerr"), u"Registration opens 15 minutes before the battle.");
  EXPECT_FALSE(Shown("bp_joinbtn"));
  // One second later the limit is met, since exactly 900 s is enough. The message gives way to the
  // button because the viewer's role and the relation to clan 46 allow registration.
  clock->SetFileTime(static_cast<uint64_t>(kTenAm - 900 * kTicksPerSecond), 0);
  lobby->UpdateBlockpostPanel();
  EXPECT_TRUE(Shown("bp_joinbtn"));
  EXPECT_FALSE(Shown("bp_joinerr"));
}

TEST_F(LobbyOutpostPanelPage, ModeratorsEnterButtonWaitsForTheBattle) {
  player->flags = 0x08;
  auto outpost = AreaFive();
  Client().SetBlockpost(outpost);
  lobby->UpdateBlockpostPanel();
  EXPECT_TRUE(Shown("bp_entergamebtn"));
  EXPECT_FALSE(Get("bp_entergamebtn")->IsEnabled());
  // The client holds this same object, so changing it here is enough and the next update sees the
  // battle without the outpost being set again.
  outpost->battleTime = 555;
  outpost->sideClanIds = {46, 47};
  lobby->UpdateBlockpostPanel();
  EXPECT_TRUE(Get("bp_entergamebtn")->IsEnabled());
  EXPECT_FALSE(Shown("bp_helper"));
}

}  // namespace
}  // namespace qlx::test
