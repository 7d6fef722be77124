/*
 * Checks a market listing: its construction, the three binary forms it is read from, the one it
 * writes, and the prices, durations and names derived from it. Each form identifies the item and
 * then adds fields that depend on whether the listing is an auction. A truncated stream makes a
 * read return false and leaves the listing as it was. The fixture sets the clock, because a new
 * listing takes its placing time from it.
 */
#include "game/model/MarketItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/GameSettings.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "tests/game/model/MarketFixtures.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {
namespace {

constexpr int64_t kListingNow = 133000000000000000;

class MarketItemTest : public testing::Test {
 protected:
  // 36000000000 units of 100 ns are one hour, and the offset of 3600 seconds adds it back, so a
  // new listing is stamped with exactly kListingNow.
  void SetUp() override { InstallFakeClock()->SetFileTime(kListingNow - 36000000000, 3600); }
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(MarketItemTest, ANewListingIsPlacedNow) {
  MarketItem listing;
  EXPECT_EQ(listing.placed, kListingNow);
  EXPECT_FALSE(listing.auction);
  EXPECT_EQ(listing.stuff, nullptr);
  EXPECT_EQ(listing.state, 0);
  auto stuff = MakeIntrusive<Stuff>();
  MarketItem given(4, 5, stuff, 70, u"pw", true);
  EXPECT_EQ(given.value1, 4);
  EXPECT_EQ(given.value2, 5);
  EXPECT_EQ(given.stuff, stuff);
  EXPECT_EQ(given.price, 70);
  EXPECT_EQ(given.password, u"pw");
  EXPECT_TRUE(given.auction);
  EXPECT_EQ(given.placed, kListingNow);
}

// The rows share the item bytes and differ in the tail. Just the last one carries a bid and its
// time; the others must leave both at 0.
TEST_F(MarketItemTest, PageFormBranches) {
  const struct {
    const char* what;
    std::vector<uint8_t> tail;
    bool auction;
    int32_t price;
    int64_t state;
    int32_t bid;
    int64_t bidTime;
  } cases[] = {
      {"fixed price", kFixedTail, false, 500, 0, 0, 0},
      {"closed auction", kClosedAuctionTail, true, 100, 1, 0, 0},
      {"auction without a bid", kUnbidAuctionTail, true, 100, 0, 0, 0},
      {"auction with a bid", kBidAuctionTail, true, 100, 0, 250, kListingNow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = Joined({kMarketSpecial, c.tail});
    auto file = StreamOf(WithSentinel(bytes));
    MarketItem listing;
    ASSERT_TRUE(listing.Read(file));
    EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(bytes.size()));
    ASSERT_NE(listing.stuff, nullptr);
    EXPECT_EQ(listing.stuff->id, 16);
    EXPECT_EQ(listing.stuff->prototypeId, 103);
    EXPECT_EQ(listing.auction, c.auction);
    EXPECT_EQ(listing.price, c.price);
    EXPECT_EQ(listing.state, c.state);
    EXPECT_EQ(listing.bid, c.bid);
    EXPECT_EQ(listing.bidTime, c.bidTime);
    // This form sets neither value: the won time stays 0 and the placing time is the one from
    // construction.
    EXPECT_EQ(listing.wonTime, 0);
    EXPECT_EQ(listing.placed, kListingNow);

    for (size_t length = 0; length < bytes.size(); ++length) {
      // The price 9 marks an untouched listing; storing a field before the whole read has
      // succeeded would overwrite it.
      MarketItem kept(0, 0, nullptr, 9, u"", false);
      auto prefix = StreamOf(PrefixOf(bytes, length));
      EXPECT_FALSE(kept.Read(prefix)) << length;
      // A failed read may stop early but must not move past the bytes that are there.
      EXPECT_LE(prefix->GetPosition(), static_cast<int32_t>(length));
      EXPECT_EQ(kept.price, 9) << length;
      EXPECT_EQ(kept.stuff, nullptr) << length;
    }
  }
  // The state byte reads as 0..255.
  MarketItem high;
  // The last byte, 0xFE, gives 254; taken as signed it would be −2.
  ASSERT_TRUE(high.Read(StreamOf(Joined({kMarketSpecial, {0x01, 0x00, 0x00, 0x00, 0x00, 0xFE}}))));
  EXPECT_EQ(high.state, 254);
}

// A won auction has the own offer and the bid but no bid time, a running one has a bid time but no
// won time, and a bought listing has no bid at all. In the last tail F4 01 00 00 is 0x01F4 = 500,
// low byte first; a flag byte, eight bytes of time and four of offer follow, 17 bytes in total.
TEST_F(MarketItemTest, InfoFormBranches) {
  const struct {
    const char* what;
    std::vector<uint8_t> tail;
    int64_t wonTime;
    int32_t ownOffer;
    int32_t bid;
    int64_t bidTime;
  } cases[] = {
      {"won", kWonInfoTail, kListingNow, 200, 250, 0},
      {"bid on", kBidInfoTail, 0, 90, 120, kListingNow + 1},
      // Price 500, no auction, won at 1, offered 500.
      {"bought",
       {0xF4, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00},
       1,
       500,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = Joined({kMarketTicket, c.tail});
    auto file = StreamOf(WithSentinel(bytes));
    MarketItem listing;
    ASSERT_TRUE(listing.ReadInfo(file));
    EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(listing.stuff->id, 17);
    EXPECT_EQ(listing.wonTime, c.wonTime);
    EXPECT_EQ(listing.ownOffer, c.ownOffer);
    EXPECT_EQ(listing.bid, c.bid);
    EXPECT_EQ(listing.bidTime, c.bidTime);

    // The copy the market screen makes through the stream form.
    auto copyFile = MakeIntrusive<MemoryFile>();
    // Both pointers share one file: the first gives access to its bytes, the second passes it as a
    // stream. The reference count lives in the object, so a second pointer made from get() does
    // not split ownership.
    const IntrusivePtr<BaseFile> copyStream(copyFile.get());
    ASSERT_TRUE(listing.WriteInfo(copyStream));
    EXPECT_EQ(BytesOf(*copyFile), bytes);
    // Writing leaves the position at the end, so reading the copy has to start by going back.
    copyFile->Seek(0, BaseFile::kSeekBegin);
    MarketItem copy;
    ASSERT_TRUE(copy.ReadInfo(copyStream));
    EXPECT_EQ(copy.stuff->Compare(listing.stuff), 4);
    EXPECT_EQ(copy.price, listing.price);
    EXPECT_EQ(copy.auction, listing.auction);
    EXPECT_EQ(copy.wonTime, listing.wonTime);
    EXPECT_EQ(copy.ownOffer, listing.ownOffer);
    EXPECT_EQ(copy.bid, listing.bid);
    EXPECT_EQ(copy.bidTime, listing.bidTime);

    for (size_t length = 0; length < bytes.size(); ++length) {
      MarketItem kept(0, 0, nullptr, 9, u"", false);
      EXPECT_FALSE(kept.ReadInfo(StreamOf(PrefixOf(bytes, length)))) << length;
      EXPECT_EQ(kept.price, 9) << length;
    }
  }
}

TEST_F(MarketItemTest, WriteInfoNeedsAnItemWithAPrototype) {
  auto file = MakeIntrusive<MemoryFile>();
  const IntrusivePtr<BaseFile> stream(file.get());
  MarketItem none;
  EXPECT_FALSE(none.WriteInfo(stream));
  MarketItem bare(0, 0, MakeIntrusive<Stuff>(), 10, u"", false);
  EXPECT_FALSE(bare.WriteInfo(stream));
  // Neither attempt leaves a byte behind. The listing itself catches a missing item; an item
  // without a prototype is refused by its own write, which comes before the listing's fields.
  EXPECT_EQ(file->GetSize(), 0);
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"MarketItem::WriteInfo: no item",
                                                      "Stuff::Write: no prototype. id: 0"}));
}

TEST_F(MarketItemTest, OwnListing) {
  auto file = StreamOf(WithSentinel(kOwnListing));
  MarketItem listing;
  ASSERT_TRUE(listing.ReadOwnListing(file));
  EXPECT_EQ(file->GetPosition(), 32);
  ASSERT_NE(listing.stuff, nullptr);
  EXPECT_EQ(listing.stuff->id, 42);
  // This form identifies the item by id alone, so no prototype is attached.
  EXPECT_EQ(listing.stuff->prototype, nullptr);
  EXPECT_EQ(listing.price, 300);
  EXPECT_TRUE(listing.auction);
  EXPECT_EQ(listing.password, u"pw");
  EXPECT_EQ(listing.placed, kListingNow);
  EXPECT_EQ(listing.state, 2);
  EXPECT_EQ(listing.bid, 150);

  // Without an auction the record ends at the state byte.
  std::vector<uint8_t> fixed = PrefixOf(kOwnListing, 28);
  // Byte 12 is the auction flag. Clearing it removes the four bytes of the bid from the record: 32
  // − 4 = 28.
  fixed[12] = 0x00;
  auto fixedFile = StreamOf(WithSentinel(fixed));
  MarketItem plain;
  ASSERT_TRUE(plain.ReadOwnListing(fixedFile));
  EXPECT_EQ(fixedFile->GetPosition(), 28);
  EXPECT_EQ(plain.bid, 0);

  // With the flag still set, the 28-byte prefix fails as well, because a bid has to follow.
  for (size_t length = 0; length < kOwnListing.size(); ++length) {
    MarketItem kept;
    EXPECT_FALSE(kept.ReadOwnListing(StreamOf(PrefixOf(kOwnListing, length)))) << length;
    EXPECT_EQ(kept.stuff, nullptr) << length;
  }
}

// Both forms also mark the stream as failed, so code that reads on from it can see the error.
TEST_F(MarketItemTest, AnUnknownPrototypeFailsTheStream) {
  for (int form = 0; form < 2; ++form) {
    auto file = StreamOf(Joined({kMarketUnknown, kFixedTail}));
    MarketItem listing;
    EXPECT_FALSE(form == 0 ? listing.Read(file) : listing.ReadInfo(file));
    EXPECT_TRUE(file->HasReadError());
    EXPECT_EQ(listing.stuff, nullptr);
  }
}

// The current price is the higher of price and bid, and an offer covers it from equality on:
// against a bid of 120, an offer of 120 is enough and 119 is not. With everything at 0, an offer
// of 0 counts as covering.
TEST_F(MarketItemTest, PricesAndDurations) {
  const struct {
    int32_t price;
    int32_t bid;
    int32_t offer;
    int32_t current;
    bool covered;
  } cases[] = {
      {100, 80, 100, 100, true}, {100, 120, 119, 120, false}, {100, 120, 120, 120, true},
      {100, 0, 0, 100, false},   {0, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    MarketItem listing(0, 0, nullptr, c.price, u"", true);
    listing.bid = c.bid;
    listing.ownOffer = c.offer;
    EXPECT_EQ(listing.GetCurrentPrice(), c.current) << c.price << " " << c.bid;
    EXPECT_EQ(listing.CoversCurrentPrice(), c.covered) << c.price << " " << c.bid;
  }
  // The sample settings: 48 hours for a won auction, 6 for a bought listing.
  MarketItem auction(0, 0, nullptr, 1, u"", true);
  MarketItem fixed(0, 0, nullptr, 1, u"", false);
  // In units of 100 ns, 48 × 3600 × 10000000 = 1728000000000, and 6 hours give 216000000000.
  EXPECT_EQ(auction.GetDuration(), 1728000000000);
  EXPECT_EQ(fixed.GetDuration(), 216000000000);
}

TEST_F(MarketItemTest, StuffName) {
  MarketItem none;
  EXPECT_EQ(none.GetStuffName(), u"");
  auto ticket = MakeIntrusive<Stuff>();
  ticket->SetPrototype(101);
  MarketItem listing(0, 0, ticket, 1, u"", false);
  // The name comes back as its token, not as localized text.
  EXPECT_EQ(listing.GetStuffName(), u"$hierarchy.stuff.special_1");
}

// An item counts as an artifact when its prototype is a special one or the item is modified. A
// plain weapon, an item without a prototype and a null item do not.
TEST_F(MarketItemTest, ArtifactItems) {
  const auto item = [](uint16_t prototype) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(prototype);
    return stuff;
  };
  auto modified = MakeIntrusive<Stuff>();
  ASSERT_TRUE(modified->Read(StreamOf(kMarketWeapon)));
  // Without this check, fixture bytes that gave an unmodified item would make the "modified" row
  // fail for a misleading reason.
  ASSERT_TRUE(modified->IsModified());
  const struct {
    const char* what;
    IntrusivePtr<Stuff> stuff;
    bool artifact;
  } cases[] = {
      {"special kind 1", item(103), true},  {"special 1", item(101), true},
      {"special 2", item(102), true},       {"modified", modified, true},
      {"plain weapon", item(50001), false}, {"no prototype", MakeIntrusive<Stuff>(), false},
      {"no item", nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsArtifactStuff(c.stuff), c.artifact) << c.what;
}

}  // namespace
}  // namespace qlx::test
