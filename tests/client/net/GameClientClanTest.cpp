/*
 * Checks how the game client turns a clan top and its cached clan tags into one ranking per
 * column, and what becomes of those rankings without a top and after a player reset. SetUp loads
 * the GameClient singleton with four ranked clans and three tags; a test then calls
 * RebuildClanRankings and reads the result through Ranking or from the tags. A ranking holds the
 * same tag objects as the cache, so a value written by the rebuild shows in both. The client
 * outlives each test, so SetUp puts in a new cache and a new top.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/Tournament.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"

namespace qlx::test::game_client_clan_test {
namespace {

using Client = ::qlx::GameClient;

// The game client with fake screens and battle, a clan-name cache of clans 1 to 3 (clan 2 flagged to be
// listed everywhere) and a clan top of clans 1 to 4.
class GameClientClanTest : public testing::Test {
 protected:
  void SetUp() override {
    screens = FakeScreens::Install();
    battle = FakeBattle::Install();
    auto tags = MakeIntrusive<ClanTagBlock>();
    for (const uint16_t id : {1, 2, 3}) {
      auto tag = MakeIntrusive<ClanTag>();
      tag->id = id;
      // Clan 2 is listed even where it holds 0, as in columns 0 and 10. The 0x02 of the others
      // does not do that: clan 1 holds 0 in column 5 and is missing there.
      tag->flags = id == 2 ? 0x01 : 0x02;
      tags->Add(tag);
    }
    Client::Instance().SetClanTags(tags);
    // Columns 0, 1 and 5 hold values; every other column ranks all clans 0 and holds 0.
    auto top = MakeIntrusive<ClanTop>();
    // Column 5 gets a value but no rank, so its order rests on the clan id alone.
    const auto row = [&](uint16_t id, uint16_t rank0, int32_t value0, uint16_t rank1, int32_t value1,
                         int32_t value5, uint16_t extra) {
      auto item = MakeIntrusive<ClanRankItem>();
      item->clanId = id;
      item->shortValues[0] = rank0;
      item->values[0] = value0;
      item->shortValues[1] = rank1;
      item->values[1] = value1;
      item->values[5] = value5;
      item->extra = extra;
      top->items[id] = item;
    };
    // The ranks 0x8000 and 0x7FFF lie on both sides of the sign bit. Read as signed 16-bit
    // numbers, 0x8000 would be -32768 and clan 1 would come before clan 2 in column 1.
    row(1, 2, 50, 0x8000, 4, 0, 11);
    row(2, 1, 0, 0x7FFF, 7, 0, 22);
    row(3, 1, 30, 1, -5, 9, 33);
    // Rank 0 and the value 99 would put clan 4 first in columns 0 and 1, so its absence there
    // shows that a cached tag is required.
    row(4, 0, 99, 0, 99, 99, 44);  // no name cached: never listed
    Client::Instance().SetClanTop(top);
  }

  // Gives the clan ids in ranking order. The single id 0xFFFF stands for a null ranking, which
  // keeps it apart from a ranking that exists but is empty.
  static std::vector<uint16_t> Ranking(int32_t column) {
    std::vector<uint16_t> ids;
    const IntrusivePtr<ClanTagBlock> ranking = Client::Instance().GetClanRanking(column);
    if (!ranking) return {0xFFFF};
    for (const auto& tag : ranking->tags) ids.push_back(tag->id);
    return ids;
  }

  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
};

using GameClientClan = GameClientClanTest;

TEST_F(GameClientClan, ClanRankingsFollowTheUnsignedRanksAndListFlaggedOrPositiveClans) {
  Client& client = Client::Instance();
  client.RebuildClanRankings();
  EXPECT_EQ(Ranking(0), (std::vector<uint16_t>{2, 3, 1}));  // equal ranks by clan id
  EXPECT_EQ(Ranking(1), (std::vector<uint16_t>{2, 1}));     // 0x7FFF before 0x8000; clan 3 holds −5
  EXPECT_EQ(Ranking(5), (std::vector<uint16_t>{2, 3}));     // all ranks 0: by clan id
  EXPECT_EQ(Ranking(10), (std::vector<uint16_t>{2}));
  // One step past either end of the columns 0 to 10 the answer is null, not an empty ranking.
  EXPECT_EQ(Ranking(-1), (std::vector<uint16_t>{0xFFFF}));
  EXPECT_EQ(Ranking(11), (std::vector<uint16_t>{0xFFFF}));

  // The values land in the cached tags, which the rankings share.
  const IntrusivePtr<ClanTag> three = client.GetClanTags()->Find(3);
  EXPECT_EQ(three->topValues[0], 30);
  EXPECT_EQ(three->topValues[1], -5);
  EXPECT_EQ(three->topValues[5], 9);
  EXPECT_EQ(three->topExtra, 33);
  EXPECT_EQ(client.GetClanTags()->Find(1)->topValues[1], 4);
  EXPECT_EQ(client.GetClanTags()->Find(2)->topExtra, 22);
  // Clan 3 is second in column 0. Comparing the pointers shows that the ranking shares the cached
  // tag and holds no copy.
  EXPECT_EQ(client.GetClanRanking(0)->tags[1].get(), three.get());
}

TEST_F(GameClientClan, ClanRankingsRefreshTheLobbysClanPanelOnlyOutsideBattles) {
  struct Case {
    bool lobbyOpen;
    bool battleRuns;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {true, false, {"UpdateClanBonusPanel"}},
      {true, true, {}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    // The recorder adds up calls, so those of the previous row have to go first.
    screens->calls.clear();
    screens->lobbyOpen = c.lobbyOpen;
    battle->running = c.battleRuns;
    Client::Instance().RebuildClanRankings();
    EXPECT_EQ(screens->calls, c.calls) << c.lobbyOpen << c.battleRuns;
  }
}

TEST_F(GameClientClan, WithoutAClanTopNoRankingIsBuilt) {
  // With the lobby open, a closed lobby cannot be the reason why no panel call is recorded.
  screens->lobbyOpen = true;
  Client::Instance().SetClanTop(nullptr);
  Client::Instance().RebuildClanRankings();
  for (int32_t column = 0; column < kClanTopTables; ++column)
    EXPECT_FALSE(Client::Instance().GetClanRanking(column));
  EXPECT_TRUE(screens->calls.empty());
}

TEST_F(GameClientClan, ResettingThePlayerStateDropsTheClanListsAndTheTournament) {
  Client& client = Client::Instance();
  client.RebuildClanRankings();
  // Holding this reference keeps the old tournament alive, so the new one cannot get the same
  // address and the pointer comparison below means something.
  const IntrusivePtr<Tournament> tournament = client.GetTournament();
  ASSERT_TRUE(tournament);
  client.GetAccount().webHash = "0123abcd";
  client.BuildShopUrl();
  // The address must be filled before the reset, or finding it empty afterwards would prove
  // nothing.
  ASSERT_FALSE(client.GetShopAddresses().charge.empty());

  client.ResetPlayerState();
  EXPECT_FALSE(client.GetClanTop());
  EXPECT_FALSE(client.GetClanTags());
  for (int32_t column = 0; column < kClanTopTables; ++column) EXPECT_FALSE(client.GetClanRanking(column));
  ASSERT_TRUE(client.GetTournament());
  EXPECT_NE(client.GetTournament().get(), tournament.get());
  EXPECT_EQ(client.GetShopAddresses().charge, "");
  EXPECT_EQ(client.GetShopAddresses().market, "");
  EXPECT_EQ(client.GetShopAddresses().freeCash, "");

  client.SetTournament(nullptr);  // never null
  EXPECT_TRUE(client.GetTournament());
}

}  // namespace
}  // namespace qlx::test::game_client_clan_test
