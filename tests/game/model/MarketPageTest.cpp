/*
 * Checks that a market page is decoded from bytes in a fixed order and that a failed read leaves
 * the page as it was. Byte blocks from the fixture headers are joined into whole pages, streamed
 * into Read, and compared with the resulting counters, filter and listings. Strict prefixes of a
 * good page, an oversized listing count and an unknown prototype must all be refused. The last
 * test uses no stream and edits the listings directly by stuff id.
 */
#include "game/model/MarketPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/Stuff.h"
#include "tests/game/model/MarketFixtures.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

// Found 250 then 7, the filter, and two listings: the special item at a fixed price, the weapon on auction
// with a bid.
const std::vector<uint8_t> kPage = Joined(
    {kPageCounts, kMarketFilter, {0x02, 0x00}, kMarketSpecial, kFixedTail, kMarketWeapon, kBidAuctionTail});

// Sets only what the lookups compare, the stuff id and the won time. A won time of 0 counts as not
// won, so FindFirstWon passes over such a listing.
IntrusivePtr<MarketItem> Listing(int64_t stuffId, int64_t wonTime = 0) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->id = stuffId;
  auto listing = MakeIntrusive<MarketItem>(0, 0, stuff, 1, u"", false);
  listing->wonTime = wonTime;
  return listing;
}

TEST(MarketPage, ReadsFoundFirst) {
  auto given = MakeIntrusive<MarketFilter>();
  MarketPage page(given);
  EXPECT_EQ(page.filter, given);
  EXPECT_EQ(page.found, 0);
  // A listing already on the page must be gone after a successful read, which the search for id 1
  // at the end confirms.
  page.listings.push_back(Listing(1));

  auto file = StreamOf(WithSentinel(kPage));
  ASSERT_TRUE(page.Read(file));
  // The sentinel stays unread, so the reader took exactly the page's own bytes.
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kPage.size()));
  EXPECT_EQ(page.found, 250);
  EXPECT_EQ(page.foundExtra, 7);
  ASSERT_NE(page.filter, nullptr);
  // Read puts a new filter object in place and does not keep the caller's.
  EXPECT_NE(page.filter, given);
  EXPECT_EQ(page.filter->page, 3);
  EXPECT_EQ(page.filter->password, u"Kx");
  ASSERT_EQ(page.listings.size(), 2u);
  EXPECT_EQ(page.listings[0]->stuff->id, 16);
  EXPECT_EQ(page.listings[0]->price, 500);
  EXPECT_EQ(page.listings[1]->stuff->id, 12345);
  EXPECT_EQ(page.listings[1]->bid, 250);
  EXPECT_EQ(page.FindItemByStuffId(12345), page.listings[1]);
  EXPECT_EQ(page.FindItemByStuffId(1), nullptr);
}

TEST(MarketPage, BadInputKeepsThePage) {
  auto given = MakeIntrusive<MarketFilter>();
  // The length stops one short of the full page, so each prefix is incomplete and must fail. The
  // earlier values have to survive even when the cut comes after fields that were already parsed.
  for (size_t length = 0; length < kPage.size(); ++length) {
    SCOPED_TRACE(length);
    MarketPage page(given);
    page.found = 4;
    const auto kept = Listing(8);
    page.listings = {kept};
    auto file = StreamOf(PrefixOf(kPage, length));
    EXPECT_FALSE(page.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(page.found, 4);
    EXPECT_EQ(page.filter, given);
    EXPECT_EQ(page.listings, (std::vector<IntrusivePtr<MarketItem>>{kept}));
  }
  // 65535 listings with three bytes left.
  MarketPage page(given);
  EXPECT_FALSE(page.Read(StreamOf(Joined({kPageCounts, kMarketFilter, {0xFF, 0xFF, 0x01, 0x02, 0x03}}))));
  EXPECT_TRUE(page.listings.empty());
}

TEST(MarketPage, AnUnknownPrototypeStopsThePage) {
  // Offset of the second listing, after the page counts, the filter, the two-byte listing count
  // and the complete first listing. Reading should stop 10 bytes further on: 8 for the id and 2
  // for the prototype.
  const size_t second =
      kPageCounts.size() + kMarketFilter.size() + 2 + kMarketSpecial.size() + kFixedTail.size();
  const std::vector<uint8_t> bytes = Joined({kPageCounts,
                                             kMarketFilter,
                                             {0x03, 0x00},
                                             kMarketSpecial,
                                             kFixedTail,
                                             kMarketUnknown,
                                             kFixedTail,
                                             kMarketTicket,
                                             kFixedTail});
  auto file = StreamOf(bytes);
  MarketPage page(nullptr);
  EXPECT_FALSE(page.Read(file));
  EXPECT_TRUE(file->HasReadError());
  // The unknown item's id and prototype were taken; the third listing was not read.
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(second + 10));
  // The first listing was complete, yet it is dropped too, because a page is taken whole or not at
  // all.
  EXPECT_TRUE(page.listings.empty());
  EXPECT_EQ(page.filter, nullptr);
}

TEST(MarketPage, ListingOperations) {
  MarketPage page(nullptr);
  const auto a = Listing(1);
  const auto b = Listing(2, 55);
  const auto c = Listing(3, 66);
  const auto noItem = MakeIntrusive<MarketItem>();
  page.listings = {noItem, a, b, c};
  EXPECT_EQ(page.FindFirstWon(), b);
  // The default-constructed listing must not turn up as a match for id 0.
  EXPECT_EQ(page.FindItemByStuffId(0), nullptr);

  const auto newB = Listing(2);
  // The old listing with id 2 is taken out and the new one goes to the end. As newB has no won
  // time, c becomes the first won listing.
  page.ReplaceListing(newB, false);
  EXPECT_EQ(page.listings, (std::vector<IntrusivePtr<MarketItem>>{noItem, a, c, newB}));
  EXPECT_EQ(page.FindFirstWon(), c);
  const auto missing = Listing(9);
  // The flag matters when no listing has the same stuff id: false leaves the page alone, true
  // appends.
  page.ReplaceListing(missing, false);
  EXPECT_EQ(page.listings, (std::vector<IntrusivePtr<MarketItem>>{noItem, a, c, newB}));
  page.ReplaceListing(missing, true);
  EXPECT_EQ(page.listings, (std::vector<IntrusivePtr<MarketItem>>{noItem, a, c, newB, missing}));
  // A null listing is ignored even when the flag asks for appending.
  page.ReplaceListing(nullptr, true);
  EXPECT_EQ(page.listings.size(), 5u);

  page.RemoveByStuffId(3);
  // An id that is not on the page removes nothing.
  page.RemoveByStuffId(77);
  EXPECT_EQ(page.listings, (std::vector<IntrusivePtr<MarketItem>>{noItem, a, newB, missing}));
  EXPECT_EQ(page.FindFirstWon(), nullptr);
}

}  // namespace
}  // namespace qlx::test
