/*
 * Feeds hand-built message bodies straight to the clan and ranking handlers and checks what they
 * leave in the client's model, which screen calls they make and which chat messages they post. The
 * handlers share that model: clan tags, battle tags and the clan top feed one another's scores and
 * rankings, so several tests load one before sending another. Throughout, a body that ends too
 * early must return false and leave the held data as it was. Bytes left over are tolerated by most
 * handlers tested with them, but not by the one for clan information.
 */
#include "client/net/handlers/ClanCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/net/CommandHandlers.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "game/model/ClanBattleTag.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTop.h"
#include "tests/client/net/handlers/EconomyFixture.h"
#include "tests/client/net/handlers/EconomyFixtures.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test {
namespace {

using namespace economy;

class ClanCommandsTest : public EconomyFixture {
 protected:
  // The clan-name cache: clan 5 "ABC" and 8 "a|$b".
  static void KnowClans() {
    auto tags = MakeIntrusive<ClanTagBlock>();
    // The first pair is spelled out because the list's element type is deduced from it; the braces
    // around 8 alone have none. The bar and dollar sign in the second name show how names are
    // escaped in messages.
    for (const auto& [id, name] : {std::pair<uint16_t, std::string>{5, "ABC"}, {8, "a|$b"}}) {
      auto tag = MakeIntrusive<ClanTag>();
      tag->id = id;
      tag->name = name;
      tags->Add(tag);
    }
    Client().SetClanTags(tags);
  }
  // Keeps the block's own order, which the tests rely on to see a replaced tag move to the end.
  // Tags must already be held.
  static std::vector<uint16_t> TagIds() {
    std::vector<uint16_t> ids;
    for (const auto& tag : Client().GetClanTags()->tags) ids.push_back(tag->id);
    return ids;
  }
  // Lists the nicks in ranking order. The ranking must exist, as its pointer is followed
  // unchecked.
  static std::vector<std::string> RankingNicks(int32_t ranking) {
    std::vector<std::string> nicks;
    for (const auto& tag : Client().GetPlayerRanking(ranking)->tags.items) nicks.push_back(tag->nick);
    return nicks;
  }
};

using ClanCommands = ClanCommandsTest;

TEST_F(ClanCommands, ClanDataIsReadOverTheOwnClanAndRefreshesTheLobbyOutsideBattles) {
  const struct {
    bool lobbyOpen;
    bool battleRuns;
    // The exact calls expected; an open lobby is not refreshed while a battle runs.
    std::vector<std::string> calls;
  } cases[] = {
      {true, false, {"UpdateClanBonusPanel"}},
      {true, true, {}},
      {false, false, {}},
  };
  IntrusivePtr<ClanData> held;
  for (const auto& c : cases) {
    screens->calls.clear();
    screens->lobbyOpen = c.lobbyOpen;
    battle->running = c.battleRuns;
    EXPECT_TRUE(HandleClanData(Message(117, Leftover(ShortClan()))));
    ASSERT_TRUE(Client().GetClanData());
    EXPECT_EQ(Client().GetClanData()->GetId(), 5);
    // Skipped in the first round, when nothing is held yet. Later rounds must fill the same
    // object, so pointers to it taken elsewhere see the new data.
    if (held) {
      EXPECT_EQ(Client().GetClanData(), held) << "read over the one held";
    }
    held = Client().GetClanData();
    EXPECT_EQ(screens->calls, c.calls);
  }
}

TEST_F(ClanCommands, ClanTagsAllOrOneThenTheRankingsAreRebuilt) {
  Client().SetClanTop(MakeIntrusive<ClanTop>());
  screens->lobbyOpen = true;
  EXPECT_TRUE(HandleClanTags(Message(119, kClanTagsAll)));
  // 265 does not fit in one byte, so this also shows that ids are read as 16-bit values.
  EXPECT_EQ(TagIds(), (std::vector<uint16_t>{5, 265}));
  EXPECT_TRUE(Client().GetClanRanking(0));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"UpdateClanBonusPanel"}));

  EXPECT_TRUE(HandleClanTags(Message(119, kClanTagOne)));
  // Clan 5 was first and is now last: a tag with a known id replaces the old one and goes to the
  // end, rather than being added twice.
  EXPECT_EQ(TagIds(), (std::vector<uint16_t>{265, 5}));
  EXPECT_EQ(Client().GetClanTags()->Find(5)->name, "New");
  // Other kinds read nothing more; leftover bytes are not checked.
  EXPECT_TRUE(HandleClanTags(Message(119, {0x02, 0x01, 0x02})));
  EXPECT_EQ(TagIds(), (std::vector<uint16_t>{265, 5}));
  // One refresh for each of the three accepted messages, the unknown kind included. The cut
  // message below must not add a fourth.
  EXPECT_EQ(screens->calls.size(), 3u);
  // A cut tag applies nothing.
  EXPECT_FALSE(HandleClanTags(Message(119, {0x01, 0x07, 0x00, 0x00, 0x03, 0x00, 0x4E})));
  EXPECT_EQ(TagIds(), (std::vector<uint16_t>{265, 5}));
  EXPECT_EQ(screens->calls.size(), 3u);
}

TEST_F(ClanCommands, BattleTagsRescoreTheOwnClanTopRow) {
  ASSERT_TRUE(HandleClanTop(Message(122, kClanTopBody)));
  // The rows are held by pointer, so the checks below see a rescore made in place.
  const IntrusivePtr<ClanRankItem> own = Client().GetClanTop()->items.at(5);
  const IntrusivePtr<ClanRankItem> other = Client().GetClanTop()->items.at(9);
  const int32_t otherScore = other->values[0];
  EXPECT_TRUE(HandleClanBattleTags(Message(120, kBattleTagsAll)));
  EXPECT_EQ(Client().GetClanBattleTags()->tags.size(), 2u);
  // The own row comes to -30 + 120 + 9 = 99 with two battle tags held. The single tag sent next
  // makes three and lifts it to 219.
  EXPECT_EQ(own->values[0], -30 + 120 + 9);
  EXPECT_EQ(other->values[0], otherScore);
  // No clan tags are loaded in this test; rescoring has to work without them and must not create
  // any.
  EXPECT_EQ(Client().GetClanTags(), nullptr);

  EXPECT_TRUE(HandleClanBattleTags(Message(120, kBattleTagOne)));
  EXPECT_EQ(Client().GetClanBattleTags()->tags.size(), 3u);
  EXPECT_EQ(own->values[0], -30 + 240 + 9);

  // A cut record changes nothing.
  EXPECT_FALSE(HandleClanBattleTags(Message(120, PrefixOf(kBattleTagOne, 10))));
  EXPECT_EQ(Client().GetClanBattleTags()->tags.size(), 3u);
}

TEST_F(ClanCommands, DiplomacyOfOneClan) {
  KnowClans();
  // The diplomacy page is rebuilt for an open clan information screen; without one, as in the next
  // test, no call is made.
  Open("ClanInfoScreen");
  const struct {
    uint8_t clan;
    int8_t state;
    std::vector<std::string> posted;
    std::set<int16_t> hostile;
  } cases[] = {
      {8, 2, {"$c $hierarchy.diplomacy.gotstate2|#{clan8} a\u00A6$b"}, {8}},
      {9, 3, {}, {8, 9}},  // no tag: no message, still hostile
      {5, 1, {"$c $hierarchy.diplomacy.gotstate1|#{clan5} ABC"}, {8, 9}},
      {5, -1, {}, {8, 9}},
  };
  for (const auto& c : cases) {
    screens->calls.clear();
    EXPECT_TRUE(HandleClanDiplomacy(Message(121, DiplomacyOne(c.clan, c.state))));
    // Each row expects its own messages alone, not those of the rows before.
    EXPECT_EQ(Posted(), c.posted) << int(c.clan);
    EXPECT_EQ(Client().GetHostileClans(), c.hostile) << int(c.clan);
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"BuildClanDiplomacyPage"}));
  }
  const IntrusivePtr<ClanDiplomacyTagBlock> block = Client().GetClanDiplomacy();
  EXPECT_FALSE(block->Find(5)) << "state -1 removes";
  ASSERT_TRUE(block->Find(9));
  EXPECT_EQ(block->Find(9)->state, 3);
  EXPECT_EQ(block->Find(8)->time, 16);
  // Clan 5 is gone from here as well, so the marked clans follow the removal.
  EXPECT_EQ(Client().GetMarkedClans(), (std::set<int16_t>{8, 9}));
}

TEST_F(ClanCommands, DiplomacyOfAllClansCountsListedAndBlockClansAsHostileOnce) {
  // Clan 44 is not in the message, so its absence afterwards proves that the set is replaced and
  // not added to.
  Client().GetHostileClans() = {44};
  EXPECT_TRUE(HandleClanDiplomacy(Message(121, kDiplomacyAll)));
  EXPECT_EQ(Client().GetHostileClans(), (std::set<int16_t>{8, 9, 10}));
  // Clan 7 has an entry without being hostile, so it appears among the marked clans alone.
  EXPECT_EQ(Client().GetMarkedClans(), (std::set<int16_t>{7, 8, 9, 10}));
  EXPECT_EQ(Client().GetClanDiplomacy()->tags.size(), 4u);
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(screens->calls.empty()) << "no clan information screen open";

  // A cut id list applies nothing.
  Bytes cut = kDiplomacyAll;
  // Dropping the last byte spoils the id list after everything before it has been read, so a
  // handler that applied as it read would be caught.
  cut.pop_back();
  Client().GetHostileClans() = {44};
  const IntrusivePtr<ClanDiplomacyTagBlock> held = Client().GetClanDiplomacy();
  EXPECT_FALSE(HandleClanDiplomacy(Message(121, cut)));
  EXPECT_EQ(Client().GetHostileClans(), (std::set<int16_t>{44}));
  // The same block must still be held, not an equal copy.
  EXPECT_EQ(Client().GetClanDiplomacy(), held);
}

TEST_F(ClanCommands, OtherDiplomacyKindsOnlyRebuildTheMarkedClans) {
  // Nothing has marked clan 3 yet; it gets there through the rebuild from the hostile set.
  Client().GetHostileClans() = {3};
  // 0xF9 would be -7 as a signed byte, so both a small and a negative-looking kind are covered.
  for (const uint8_t kind : {0x02, 0xF9}) {
    EXPECT_TRUE(HandleClanDiplomacy(Message(121, {kind, 0x01, 0x02})));
    EXPECT_EQ(Client().GetHostileClans(), (std::set<int16_t>{3}));
    EXPECT_EQ(Client().GetMarkedClans(), (std::set<int16_t>{3}));
  }
}

TEST_F(ClanCommands, ClanTopTimeIsLocalAndTheRankingsAreRebuilt) {
  KnowClans();
  EXPECT_TRUE(HandleClanTop(Message(122, Leftover(kClanTopBody))));
  // The stored time is shifted by kServerAhead, the same shift the player top uses.
  EXPECT_EQ(Client().GetClanTopTime(), kLocalNow - kServerAhead);
  ASSERT_TRUE(Client().GetClanTop());
  EXPECT_EQ(Client().GetClanTop()->items.size(), 2u);
  ASSERT_TRUE(Client().GetClanRanking(0));
  // The clan top also writes into the cached clan tags, which is why KnowClans runs first.
  EXPECT_EQ(Client().GetClanTags()->Find(5)->topExtra, 9);

  const IntrusivePtr<ClanTop> held = Client().GetClanTop();
  EXPECT_FALSE(HandleClanTop(Message(122, PrefixOf(kClanTopBody, 40))));
  EXPECT_EQ(Client().GetClanTop(), held);
  // The time must stay with the list it belongs to when a later message is cut.
  EXPECT_EQ(Client().GetClanTopTime(), kLocalNow - kServerAhead);
}

TEST_F(ClanCommands, ClanInfoIsShownUnlessADialogOrPlayerCardIsOnTop) {
  EXPECT_TRUE(HandleClanInfo(Message(123, ClanInfoBody())));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"ShowClanInfo"}));
  // Guards the pointers followed in the next three checks.
  ASSERT_TRUE(screens->shownClan && screens->shownMembers && screens->shownDiplomacy);
  EXPECT_EQ(screens->shownClan->GetId(), 5);
  EXPECT_EQ(screens->shownMembers->tags.At(0)->nick, "dusk");
  EXPECT_TRUE(screens->shownDiplomacy->Find(7));

  UseSamplePopupLayouts();
  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*open)();
    bool shows;
  };
  const Case cases[] = {
      {"approval", [] { Open("ApproveScreen"); }, false},
      {"information popup", [] { ShowInfoPopup(u"Saved.", 1); }, false},
      {"question about a member",
       [] { ShowQuestionPopup(u"Make Bravo2 an officer?", "ClanInfoScreen", nullptr); }, false},
      {"player card", [] { Open("PlayerInfoScreen"); }, false},
      {"clan screen", [] { Open("ClanInfoScreen"); }, true},
      {"popup under the clan screen",
       [] {
         ShowInfoPopup(u"Saved.", 1);
         Open("ClanInfoScreen");
       },
       true},
  };
  for (const Case& c : cases) {
    screens->calls.clear();
    c.open();
    // None of the cases, popups included, puts a screen called "PopupScreen" on top, so the
    // handler cannot recognise a popup by that name.
    EXPECT_NE(GUIManager::Instance().GetTopScreen()->GetName(), "PopupScreen") << c.what;
    // Information held back by the screen on top is reported as false, just like a bad body.
    EXPECT_EQ(HandleClanInfo(Message(123, ClanInfoBody())), c.shows) << c.what;
    EXPECT_EQ(screens->calls, c.shows ? std::vector<std::string>{"ShowClanInfo"} : std::vector<std::string>{})
        << c.what;
    // Empties the stack so that each case depends on its own screens alone.
    GUIManager::Instance().PopAllScreens();
  }
  // This screen lets the information show, so the refusals below come from the body and not from
  // what is on top.
  Open("ClanInfoScreen");

  screens->calls.clear();
  // A single extra byte is refused and logged here, whereas other handlers in these tests accept
  // it.
  EXPECT_FALSE(HandleClanInfo(Message(123, Leftover(ClanInfoBody()))));
  EXPECT_TRUE(log->HasLine(":---->>>  Stream has unprocessed data: 1"));
  EXPECT_FALSE(HandleClanInfo(WithoutBody(123)));
  EXPECT_TRUE(screens->calls.empty());
}

TEST_F(ClanCommands, PlayerTopBuildsFiveListsAndFollowsTheHundredWithTheOwnRow) {
  EXPECT_TRUE(HandlePlayerTop(Message(124, Leftover(kPlayerTopBody))));
  EXPECT_EQ(Client().GetPlayerTopTime(), kLocalNow - kServerAhead);
  ASSERT_TRUE(Client().GetPlayerTop());
  // Own places 100, 101, 1, 0, 300: the own row follows lists 1 and 4.
  EXPECT_EQ(RankingNicks(0), (std::vector<std::string>{"dusk", ""}));
  // The own row is appended when the own place is beyond 100: 101 and 300 add it, while 100, 1 and
  // 0 do not.
  EXPECT_EQ(RankingNicks(1), (std::vector<std::string>{"", "Owner1"}));
  EXPECT_EQ(RankingNicks(2), (std::vector<std::string>{"dusk"})) << "index 5 is past the tag list";
  EXPECT_EQ(RankingNicks(3), (std::vector<std::string>{}));
  EXPECT_EQ(RankingNicks(4), (std::vector<std::string>{"", "Owner1"}));
  const std::vector<int16_t> places = {100, 101, 1, 0, 300};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Client().GetOwnRank(i), places[static_cast<size_t>(i)]);

  const IntrusivePtr<PlayerTag> dusk = Client().GetPlayerRanking(0)->tags.At(0);
  EXPECT_EQ(dusk->rankingValues[0], 1500);
  const IntrusivePtr<PlayerTag> blank = Client().GetPlayerRanking(0)->tags.At(1);
  EXPECT_EQ(blank->rankingValues[0], -2);
  EXPECT_EQ(blank->rankingValues[1], 7);
  const IntrusivePtr<PlayerTag> own = Client().GetPlayerRanking(1)->tags.At(1);
  EXPECT_EQ(own->rankingValues, (std::array<int32_t, 5>{10, 20, 30, 40, 50}));
  // Both lists share one object for the own row, so a change made through one shows in the other.
  EXPECT_EQ(Client().GetPlayerRanking(4)->tags.At(1), own);
}

TEST_F(ClanCommands, PlayerTopCutInTheOwnPlacesAppliesNothing) {
  // Tries cuts of 1, 8, 15, 22 and 29 bytes, all near the end, when the lists before have already
  // been read.
  for (size_t cut = 1; cut <= 30; cut += 7) {
    EXPECT_FALSE(HandlePlayerTop(Message(124, PrefixOf(kPlayerTopBody, kPlayerTopBody.size() - cut))));
  }
  EXPECT_FALSE(Client().GetPlayerTop());
  EXPECT_FALSE(Client().GetPlayerRanking(0));
  EXPECT_EQ(Client().GetPlayerTopTime(), 0);
}

// Every shorter prefix of every body: false and nothing held changes.
TEST_F(ClanCommands, BadInputCutShortAppliesNothing) {
  const struct {
    int16_t id;
    CommandHandler handler;
    Bytes body;
  } cases[] = {
      {117, &HandleClanData, ShortClan()},
      {119, &HandleClanTags, kClanTagsAll},
      {119, &HandleClanTags, kClanTagOne},
      {120, &HandleClanBattleTags, kBattleTagsAll},
      {120, &HandleClanBattleTags, kBattleTagOne},
      {121, &HandleClanDiplomacy, kDiplomacyAll},
      {121, &HandleClanDiplomacy, DiplomacyOne(8, 2)},
      {122, &HandleClanTop, kClanTopBody},
      {123, &HandleClanInfo, ClanInfoBody()},
      {124, &HandlePlayerTop, kPlayerTopBody},
  };
  for (const auto& c : cases) {
    // Stops one short of the full body, which would succeed. Length 0 is a message with an empty
    // body; one without a body is tried separately below.
    for (size_t length = 0; length < c.body.size(); ++length) {
      const Bytes cut(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_FALSE(c.handler(Message(c.id, cut))) << c.id << " " << length;
    }
    EXPECT_FALSE(c.handler(WithoutBody(c.id))) << c.id;
  }
  // Nothing is reset between the cases, so a trace left by any prefix of any body shows up in
  // these checks.
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_FALSE(Client().GetClanData());
  EXPECT_FALSE(Client().GetClanTags());
  // Battle tags and diplomacy are held as empty blocks from the start, while clan tags and tops
  // begin as null.
  EXPECT_TRUE(Client().GetClanBattleTags()->tags.empty());
  EXPECT_TRUE(Client().GetClanDiplomacy()->tags.empty());
  EXPECT_TRUE(Client().GetHostileClans().empty());
  EXPECT_FALSE(Client().GetClanTop());
  EXPECT_FALSE(Client().GetPlayerTop());
  EXPECT_TRUE(Posted().empty());
}

// Kinds other than 0 and 1 read nothing more and change no record; the rankings are rebuilt all the same.
TEST_F(ClanCommands, UnknownKindsAreTheKindsNoOp) {
  KnowClans();
  ASSERT_TRUE(HandleClanBattleTags(Message(120, kBattleTagsAll)));
  Client().SetClanTop(MakeIntrusive<ClanTop>());
  for (const uint8_t kind : {0x02, 0xF9}) {
    for (const int16_t id : {119, 120}) {
      const IntrusivePtr<DataGram> message = Message(id, {kind, 0xFF, 0xFF, 0x01});
      // Looked up by id in the command table, so this also checks that both commands are
      // registered.
      EXPECT_TRUE(CommandHandlers().Find(id)(message)) << id << " " << int(kind);
      // Three of the four bytes remain: the kind alone was read.
      EXPECT_EQ(message->UnreadSize(), 3) << id;
    }
  }
  EXPECT_EQ(TagIds(), (std::vector<uint16_t>{5, 8}));
  EXPECT_EQ(Client().GetClanBattleTags()->tags.size(), 2u);
  EXPECT_TRUE(Client().GetClanRanking(0));
}

// A clan tag count of -1 is the model's empty block.
TEST_F(ClanCommands, ClanTagCountMinusOneEmptiesTheTags) {
  KnowClans();
  EXPECT_TRUE(HandleClanTags(Message(119, {0x00, 0xFF, 0xFF})));
  // The block is still held and merely empty, not null.
  EXPECT_TRUE(Client().GetClanTags()->tags.empty());
}

TEST_F(ClanCommands, HugeCountsReadNoFurtherThanTheBody) {
  EXPECT_FALSE(HandleClanTags(Message(119, {0x00, 0xFF, 0x7F})));
  // The count that empties the clan tags above is an error here and for diplomacy.
  EXPECT_FALSE(HandleClanBattleTags(Message(120, {0x00, 0xFF, 0xFF})));
  EXPECT_FALSE(HandleClanDiplomacy(Message(121, {0x00, 0xFF, 0xFF})));
  EXPECT_FALSE(HandleClanDiplomacy(Message(121, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00})));
  EXPECT_FALSE(HandleClanTop(Message(122, Joined({Bytes(8, 0x00), {0xFF, 0xFF}}))));
  EXPECT_FALSE(HandlePlayerTop(Message(124, Joined({Bytes(8, 0x00), {0x01, 0xFF, 0xFF}}))));
  EXPECT_TRUE(Client().GetHostileClans().empty());
  EXPECT_FALSE(Client().GetClanTop());
}

}  // namespace
}  // namespace qlx::test
