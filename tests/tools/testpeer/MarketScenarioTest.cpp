/*
 * Checks the market side of the peer: its canned listing bodies must read back through the game's
 * market classes, and chat lines starting with "/market" must trigger the right pushes. The
 * scenario is a lobby scenario too, so the connected tests first go through enter, 104 and the
 * five lobby pushes before they send a line. A show line brings the search result 128, and a put
 * line brings the own listings 126 followed by the buyer's 127. Lines that must stay unanswered
 * are proved by what the next datagram is.
 */
#include "tools/testpeer/MarketScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::market_scenario_test {
namespace {

using testpeer::Bytes;

// Reads the command id, low byte first: 7E 00 gives 126. A payload under two bytes gives 0, which
// matches none of the ids expected here.
uint16_t MarketIdOf(const Bytes& payload) {
  return payload.size() < 2 ? 0 : static_cast<uint16_t>(payload[0] | (payload[1] << 8));
}

// The fixture has the same name as the scenario class, so inside this namespace the scenario must
// be written as testpeer::MarketScenario. The stuff prototypes go into the shared repository
// before each test, ahead of the reading of any listing.
class MarketScenario : public ::testing::Test {
 protected:
  void SetUp() override { PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff"); }
};

TEST_F(MarketScenario, SearchResultIsFoundThenFoundExtraThenTheFilterAndThreeListings) {
  const Bytes body = testpeer::MarketScenario::SearchResultBody();
  // Form 0; found 3; 2 more; type mask 65535, levels 0..15, ranks 1..15, modification 0, no password, page 0;
  // three listings.
  const Bytes head = {0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
                      0x00, 0x0F, 0x01, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00};
  // Guards the slice below, which would run past the end of a shorter body.
  ASSERT_GE(body.size(), head.size());
  EXPECT_EQ(Bytes(body.begin(), body.begin() + static_cast<long>(head.size())), head);

  // The form byte is not part of the page, so the reader starts at index 1.
  const IntrusivePtr<MemoryFile> file = FileOf(Bytes(body.begin() + 1, body.end()));
  MarketPage page(MakeIntrusive<MarketFilter>());
  ASSERT_TRUE(page.Read(IntrusivePtr<BaseFile>(file.get())));
  EXPECT_EQ(file->GetPosition(), file->GetSize());
  ASSERT_EQ(page.listings.size(), 3u);
  // The three cover a fixed price, an auction without a bid (0), and an auction whose bid of 700
  // is above its price of 500.
  const struct {
    int64_t id;
    int32_t price;
    bool auction;
    int32_t bid;
  } expected[] = {{9301, 300, false, 0}, {9302, 500, true, 0}, {9303, 500, true, 700}};
  for (size_t i = 0; i < 3; ++i) {
    const MarketItem& listing = *page.listings[i];
    ASSERT_TRUE(listing.stuff);
    EXPECT_EQ(listing.stuff->id, expected[i].id);
    EXPECT_EQ(listing.price, expected[i].price);
    EXPECT_EQ(listing.auction, expected[i].auction);
    EXPECT_EQ(listing.bid, expected[i].bid);
  }
}

TEST_F(MarketScenario, OwnAndBuyerListingsReadBack) {
  const IntrusivePtr<MemoryFile> own = FileOf(testpeer::MarketScenario::OwnListingsBody());
  uint16_t count = 0;
  *own >> count;
  // The count stands before the listings and is read here by hand, because the item's reader takes
  // a single listing and nothing around it.
  ASSERT_EQ(count, 1);
  MarketItem listing;
  ASSERT_TRUE(listing.ReadOwnListing(IntrusivePtr<BaseFile>(own.get())));
  EXPECT_EQ(listing.stuff->id, testpeer::MarketScenario::kSoldItem);
  EXPECT_EQ(listing.price, 150);
  EXPECT_EQ(own->GetPosition(), own->GetSize());

  const IntrusivePtr<MemoryFile> info = FileOf(testpeer::MarketScenario::BuyerListingsBody(1000));
  *info >> count;
  ASSERT_EQ(count, 1);
  MarketItem won;
  // A buyer's listing has a layout of its own and needs ReadInfo, where the seller's takes
  // ReadOwnListing.
  ASSERT_TRUE(won.ReadInfo(IntrusivePtr<BaseFile>(info.get())));
  EXPECT_EQ(won.stuff->id, testpeer::MarketScenario::kWonLot);
  EXPECT_NE(won.wonTime, 0);
  EXPECT_TRUE(won.CoversCurrentPrice());
  EXPECT_EQ(info->GetPosition(), info->GetSize());
}

// The first show and the first put are answered; the repeats, and the market cue after them, must
// send nothing. All seven lines are still recorded, plain chat included.
TEST_F(MarketScenario, ShowIsAnsweredOnceAndThePutCuesTheListingsOnce) {
  testpeer::MarketScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  ASSERT_EQ(client.Next(5).size(), 5u);

  client.Raw().Send(ChatRequest(u"hello"));
  client.Raw().Send(ChatRequest(u"/market show 65535 0 15 1 15 0 0"));
  // Also shows that the "hello" before it had no answer, since the 128 is the first datagram to
  // come.
  EXPECT_EQ(client.Next(1), (std::vector<Bytes>{Command(128, testpeer::MarketScenario::SearchResultBody())}));
  client.Raw().Send(ChatRequest(u"/market show 65535 0 15 1 15 0 1"));
  client.Raw().Send(ChatRequest(u"/market put 9102 150 0 "));
  // An answer to the second show would stand first here and push the 126 back.
  const std::vector<Bytes> cued = client.Next(2);
  ASSERT_EQ(cued.size(), 2u);
  // The default arguments stand for the listing this put line makes: item 9102 at price 150, kind
  // 0.
  EXPECT_EQ(cued[0], Command(126, testpeer::MarketScenario::OwnListingsBody()));
  EXPECT_EQ(MarketIdOf(cued[1]), 127);
  client.Raw().Send(ChatRequest(u"/market put 9101 150 0 "));
  client.Raw().Send(ChatRequest(u"/testpeer market"));
  client.Raw().Send(ChatRequest(u"/market show 65535 0 15 1 15 0 2"));
  // The last three lines bring no datagram, so the test waits until all seven are recorded.
  ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return scenario.ChatLines().size() == 7; }, kRawLimitMs));
  EXPECT_EQ(scenario.ChatLines(),
            (std::vector<std::u16string>{u"hello", u"/market show 65535 0 15 1 15 0 0",
                                         u"/market show 65535 0 15 1 15 0 1", u"/market put 9102 150 0 ",
                                         u"/market put 9101 150 0 ", u"/testpeer market",
                                         u"/market show 65535 0 15 1 15 0 2"}));
  // Nothing more went out: the next answer is the enter's.
  client.Raw().Send(EnterLocationRequest(77));
  // Entering again starts the lobby pushes anew with 105; a late answer to one of the lines would
  // come before it.
  EXPECT_EQ(MarketIdOf(client.Next(1).at(0)), 105);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// The own listing names what the put line put up, not a canned item.
TEST_F(MarketScenario, ThePutLinesItemPriceAndKindMakeTheOwnListing) {
  testpeer::MarketScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  ASSERT_EQ(client.Next(5).size(), 5u);
  // The words after "put" are item, price and kind, then a last word that the own listing's
  // builder is not given.
  client.Raw().Send(ChatRequest(u"/market put 9101 275 1 secret"));
  const std::vector<Bytes> cued = client.Next(2);
  ASSERT_EQ(cued.size(), 2u);
  ASSERT_EQ(MarketIdOf(cued[0]), 126);
  // Read from the expected body, which the next line shows to be equal to the one received.
  const IntrusivePtr<MemoryFile> own = FileOf(testpeer::MarketScenario::OwnListingsBody(9101, 275, 1));
  EXPECT_EQ(cued[0], Command(126, testpeer::MarketScenario::OwnListingsBody(9101, 275, 1)));
  uint16_t count = 0;
  *own >> count;
  ASSERT_EQ(count, 1);
  MarketItem listing;
  ASSERT_TRUE(listing.ReadOwnListing(IntrusivePtr<BaseFile>(own.get())));
  EXPECT_EQ(listing.stuff->id, 9101);
  EXPECT_EQ(listing.price, 275);
  // Kind 1 in the put line makes an auction, which starts without a bid.
  EXPECT_TRUE(listing.auction);
  EXPECT_EQ(listing.bid, 0);
  EXPECT_EQ(own->GetPosition(), own->GetSize());
}

}  // namespace
}  // namespace qlx::test::market_scenario_test
