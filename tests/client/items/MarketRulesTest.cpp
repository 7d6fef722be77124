/*
 * Checks the market's calculation rules as plain functions, with no screen and no server. Most
 * tests walk a table of inputs and expected results, and the streamed name or value tells which
 * row failed. The filter tests share one path: a MarketFilter is filled, changed by a step or
 * click, and then read back field by field or as the chat line it produces. The ordering tests
 * build sort keys by hand and compare the resulting id sequence. Limits of the integer types and
 * empty or negative values sit beside the ordinary rows, so clamping and saturation are pinned
 * down together with the normal result.
 */
#include "client/items/MarketRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/Stuff.h"

namespace qlx::test::market_rules_test {
namespace {

// Times are counted in ticks of 100 nanoseconds, so one second is 10,000,000 ticks and an hour is
// 3600 times that.
constexpr int64_t kHour = 36'000'000'000;
constexpr int64_t kMinute = 600'000'000;

// The fields are int32_t so that table rows can be written as plain literals; FilterOf narrows
// them to the int8_t fields of the filter. Rows must therefore stay within -128 to 127.
struct Bounds {
  int32_t levelMin, levelMax, rankMin, rankMax, modification;
  bool useModification;
};

MarketFilter FilterOf(const Bounds& b) {
  MarketFilter filter;
  filter.levelMin = static_cast<int8_t>(b.levelMin);
  filter.levelMax = static_cast<int8_t>(b.levelMax);
  filter.rankMin = static_cast<int8_t>(b.rankMin);
  filter.rankMax = static_cast<int8_t>(b.rankMax);
  filter.modification = static_cast<int8_t>(b.modification);
  filter.useModification = b.useModification;
  return filter;
}

// The bound is the next multiple of 5 strictly above the level, held between 0 and 50: 12 gives
// 15, 45 gives 50, and 50 stays at 50 rather than 55. The largest int must also end at 50, so
// adding to the level may not wrap.
TEST(MarketRules, StartBoundFollowsTheLevelOnceOnly) {
  const struct {
    int32_t level;
    int32_t bound;
  } cases[] = {{12, 15}, {50, 50}, {1, 5}, {0, 5}, {44, 45}, {45, 50}, {-7, 0}, {2147483647, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(MarketStartLevelMax(c.level), c.bound) << c.level;
    MarketFilter filter;
    EXPECT_TRUE(ApplyMarketStartBound(filter, c.level)) << c.level;
    EXPECT_EQ(filter.levelMax, c.bound) << c.level;
  }
  // A second opening keeps what the player set.
  MarketFilter filter;
  // Level 12 sets the highest level to 15 and the step raises it to 20. The second call returns
  // false and must leave 20 alone, although level 49 by itself would give 50.
  ApplyMarketStartBound(filter, 12);
  ApplyMarketFilterStep(filter, 1, 2);
  EXPECT_FALSE(ApplyMarketStartBound(filter, 49));
  EXPECT_EQ(filter.levelMax, 20);
}

// The parent picks the group (1 level, 2 rank, 3 modification). In the level and rank groups the
// size of the step picks the end, 1 lowest and 2 highest, and its sign the direction. Levels move
// by 5 and ranks by 1. Lowest and highest may meet but not cross: 10 plus 5 under a highest level
// of 12 stops at 12. Modifications wrap between 1 and 56 instead, and step 0 in that group
// switches their use on or off.
TEST(MarketRules, FilterStepsClampAndWrap) {
  const struct {
    const char* name;
    Bounds before;
    int32_t parent;
    int16_t step;
    Bounds after;
  } cases[] = {
      {"lowest level past the highest", {10, 12, 1, 15, 17, false}, 1, 1, {12, 12, 1, 15, 17, false}},
      {"lowest level up", {0, 15, 1, 15, 17, false}, 1, 1, {5, 15, 1, 15, 17, false}},
      {"highest level to 55", {0, 50, 1, 15, 17, false}, 1, 2, {0, 50, 1, 15, 17, false}},
      {"highest level up", {0, 15, 1, 15, 17, false}, 1, 2, {0, 20, 1, 15, 17, false}},
      {"lowest level below 0", {3, 15, 1, 15, 17, false}, 1, -1, {0, 15, 1, 15, 17, false}},
      {"highest level below the lowest", {10, 12, 1, 15, 17, false}, 1, -2, {10, 10, 1, 15, 17, false}},
      {"level tag 0", {10, 20, 1, 15, 17, false}, 1, 0, {10, 20, 1, 15, 17, false}},
      {"level tag 3", {10, 20, 1, 15, 17, false}, 1, 3, {10, 20, 1, 15, 17, false}},
      {"lowest rank below 1", {0, 15, 1, 15, 17, false}, 2, -1, {0, 15, 1, 15, 17, false}},
      {"lowest rank past the highest", {0, 15, 4, 4, 17, false}, 2, 1, {0, 15, 4, 4, 17, false}},
      {"highest rank past 15", {0, 15, 1, 15, 17, false}, 2, 2, {0, 15, 1, 15, 17, false}},
      {"highest rank down", {0, 15, 1, 15, 17, false}, 2, -2, {0, 15, 1, 14, 17, false}},
      {"modification 56 up", {0, 15, 1, 15, 56, true}, 3, 1, {0, 15, 1, 15, 1, true}},
      {"modification 1 down", {0, 15, 1, 15, 1, true}, 3, -1, {0, 15, 1, 15, 56, true}},
      {"modification toggle", {0, 15, 1, 15, 17, false}, 3, 0, {0, 15, 1, 15, 17, true}},
      {"unknown group", {0, 15, 1, 15, 17, false}, 9, 1, {0, 15, 1, 15, 17, false}},
  };
  // All six fields are compared, so a step that reaches its own target but also disturbs a
  // neighbouring field still fails.
  for (const auto& c : cases) {
    MarketFilter filter = FilterOf(c.before);
    ApplyMarketFilterStep(filter, c.parent, c.step);
    EXPECT_EQ(filter.levelMin, c.after.levelMin) << c.name;
    EXPECT_EQ(filter.levelMax, c.after.levelMax) << c.name;
    EXPECT_EQ(filter.rankMin, c.after.rankMin) << c.name;
    EXPECT_EQ(filter.rankMax, c.after.rankMax) << c.name;
    EXPECT_EQ(filter.modification, c.after.modification) << c.name;
    EXPECT_EQ(filter.useModification, c.after.useModification) << c.name;
  }
}

// A left click flips one bit of the mask: 0xFFFF without 4 is 0xFFFB, and the upper four bits
// survive. A right click rewrites the mask within the low twelve bits: on a type that is set it
// leaves all the others (0xFFF without 0x800 is 0x7FF), on a type that is not set it leaves that
// one alone (0x001 becomes 0x004).
TEST(MarketRules, TypeToggleAndRightClickTouchOnlyTheTwelveTypes) {
  MarketFilter filter;  // 0xFFFF
  ApplyMarketFilterStep(filter, 0, 4);
  EXPECT_EQ(filter.kind, 0xFFFB);
  ApplyMarketFilterStep(filter, 0, 4);
  EXPECT_EQ(filter.kind, 0xFFFF);
  const struct {
    int32_t before;
    int32_t bit;
    int32_t after;
  } cases[] = {{0xFFFF, 4, 0xFFB}, {0x001, 4, 0x004}, {0x000, 2048, 2048}, {0x800, 2048, 0x7FF}};
  for (const auto& c : cases) {
    filter.kind = c.before;
    ApplyMarketTypeRightClick(filter, c.bit);
    EXPECT_EQ(filter.kind, c.after) << c.before << " " << c.bit;
  }
}

// A public search needs at least one of the twelve low type bits, so 0xF000 counts as no type at
// all. A password search is judged by the password: blanks around it are trimmed first, while a
// blank left inside makes it unusable.
TEST(MarketRules, SearchButtonNeedsATypeOrAUsablePassword) {
  const struct {
    bool byPassword;
    int32_t kind;
    std::u16string password;
    bool enabled;
  } cases[] = {
      {false, 0xFFFF, u"", true},    {false, 0xF000, u"", false},     {false, 0x001, u"", true},
      {true, 0xFFFF, u"   ", false}, {true, 0xFFFF, u"  key ", true}, {true, 0xFFFF, u"a b", false},
      {true, 0xFFFF, u"", false},
  };
  for (const auto& c : cases) {
    MarketFilter filter;
    filter.byPassword = c.byPassword;
    filter.kind = c.kind;
    filter.password = c.password;
    EXPECT_EQ(IsMarketSearchEnabled(filter), c.enabled) << c.byPassword << " " << c.kind;
  }
  EXPECT_EQ(TrimMarketBlanks(u"  key "), u"key");
  EXPECT_EQ(TrimMarketBlanks(u"   "), u"");
  // Trimming removes spaces only; a leading tab stays part of the text.
  EXPECT_EQ(TrimMarketBlanks(u"\tkey"), u"\tkey");
}

// The numbers in the line are type mask, lowest and highest level, lowest and highest rank,
// modification and zero-based page, followed by the password in a password search. The
// modification is sent as 0 unless useModification is set.
TEST(MarketRules, ShowLineFormsAndThePageChangeOfAPasswordSearch) {
  MarketFilter start;
  ApplyMarketStartBound(start, 50);
  EXPECT_EQ(MarketShowLine(start), u"/market show 65535 0 50 1 15 0 0");
  MarketFilter modified = start;
  modified.useModification = true;
  modified.modification = 20;
  modified.levelMin = -3;
  EXPECT_EQ(MarketShowLine(modified), u"/market show 65535 -3 50 1 15 20 0");
  MarketFilter secret;
  secret.byPassword = true;
  secret.password = u"key7";
  secret.page = 2;
  // The password form sends the level range 1 to 50 on its own account: this filter's lowest level
  // was never set, and an unset one prints as 0 in the public form below.
  EXPECT_EQ(MarketShowLine(secret), u"/market show 65535 1 50 1 15 0 2 key7");
  // Fields are separated by blanks, so a password with one inside would read as two fields. No
  // line is produced then.
  secret.password = u"a b";
  EXPECT_EQ(MarketShowLine(secret), std::nullopt);
  // The server's filter carries neither flag: a page change sends the public form, modification 0.
  MarketFilter fromServer;
  fromServer.levelMax = 50;
  fromServer.modification = 20;
  fromServer.password = u"key7";
  fromServer.page = 1;
  EXPECT_EQ(MarketShowLine(fromServer), u"/market show 65535 0 50 1 15 0 1");
}

// A page holds 100 listings and a part page counts as a whole one: 101 found makes 2 pages. There
// is never less than one page, even for a count of 0 or below.
TEST(MarketRules, PagesAndNavigation) {
  const struct {
    int32_t found;
    int32_t pages;
  } counts[] = {{0, 1}, {1, 1}, {100, 1}, {101, 2}, {250, 3}, {-5, 1}};
  for (const auto& c : counts) EXPECT_EQ(MarketPageCountOf(c.found), c.pages) << c.found;
  // Pages count from 0, so 250 found gives pages 0 to 2 and page 2 has no next. With a single page
  // the step buttons are not shown at all.
  const struct {
    int32_t found;
    int32_t page;
    bool prev;
    bool next;
    bool steps;
  } navs[] = {{250, 2, true, false, true},
              {250, 0, false, true, true},
              {250, 1, true, true, true},
              {100, 0, false, false, false},
              {0, 0, false, false, false}};
  for (const auto& c : navs) {
    const MarketNavState state = PlanMarketNav(c.found, c.page);
    EXPECT_EQ(state.prevEnabled, c.prev) << c.found << "/" << c.page;
    EXPECT_EQ(state.nextEnabled, c.next) << c.found << "/" << c.page;
    EXPECT_EQ(state.stepsVisible, c.steps) << c.found << "/" << c.page;
  }
  // The arguments are current page, step and page count. A target outside the pages yields
  // nothing, and the largest int plus one must not wrap round to a negative page.
  EXPECT_EQ(MarketNavTarget(2, 1, 3), std::nullopt);
  EXPECT_EQ(MarketNavTarget(0, -1, 3), std::nullopt);
  EXPECT_EQ(MarketNavTarget(1, 1, 3), 2);
  EXPECT_EQ(MarketNavTarget(2147483647, 1, 3), std::nullopt);
}

MarketSortKey Key(int64_t id, int32_t proto, int32_t kind, int32_t weaponType = -1) {
  MarketSortKey key;
  key.id = id;
  key.prototype = proto;
  key.kind = kind;
  key.weaponType = weaponType;
  return key;
}

// Takes the keys by value, so sorting leaves the caller's list untouched, and reduces the result
// to ids that can be compared in one go.
std::vector<int64_t> Sorted(std::vector<MarketSortKey> keys, int32_t mode) {
  SortMarketListings(keys, mode);
  std::vector<int64_t> ids;
  for (const MarketSortKey& key : keys) ids.push_back(key.id);
  return ids;
}

TEST(MarketRules, OrderingsByMode) {
  // Mode 1: the price alone, the bid does not count; then kind.
  MarketSortKey a = Key(1, 10, 1, 3);
  a.price = 600;
  MarketSortKey b = Key(2, 10, 1, 3);
  b.price = 500;
  MarketSortKey c = Key(3, 20, 0);
  c.price = 500;
  // Ids 2 and 3 tie at 500, and kind 1 goes ahead of kind 0; id 1 is dearer at 600 and comes last.
  EXPECT_EQ(Sorted({a, b, c}, 1), (std::vector<int64_t>{2, 3, 1}));
  // Mode 2: higher kind first, weapons by type, then prototype, then signed id.
  const std::vector<MarketSortKey> kinds = {Key(1, 5, 0),     Key(2, 9, 1, 4), Key(3, 9, 1, 2),
                                            Key(-4, 9, 1, 2), Key(5, 1, 2),    Key(6, 3, 1, 2)};
  // Id 5 leads with kind 2. Among kind 1, weapon type 2 precedes type 4, which puts id 2 behind
  // the others; within type 2, prototype 3 (id 6) precedes prototype 9, where -4 sorts before 3.
  // Kind 0 closes the list.
  EXPECT_EQ(Sorted(kinds, 2), (std::vector<int64_t>{5, 6, -4, 3, 2, 1}));
  // Mode 3: covered first, then the later deal.
  MarketSortKey p = Key(1, 1, 1);
  p.wonTime = 100;
  MarketSortKey q = Key(2, 1, 1);
  q.wonTime = 300;
  MarketSortKey r = Key(3, 1, 1);
  r.wonTime = 50;
  r.covered = true;
  // Id 3 has the earliest deal but is covered, which outranks time; the other two follow with 300
  // before 100.
  EXPECT_EQ(Sorted({p, q, r}, 3), (std::vector<int64_t>{3, 2, 1}));
  // Mode 0: newer first.
  p.placed = 5;
  q.placed = 9;
  r.placed = 5;
  // Ids 1 and 3 tie at 5 and fall through to the id. That id 3 is covered plays no part in this
  // mode.
  EXPECT_EQ(Sorted({p, q, r}, 0), (std::vector<int64_t>{2, 1, 3}));
  // Any other mode: the tie-breaks alone.
  EXPECT_EQ(Sorted({Key(9, 2, 0), Key(-9, 2, 0), Key(1, 1, 5)}, 7), (std::vector<int64_t>{1, -9, 9}));
  // Strict: nothing is before itself.
  for (int32_t mode = 0; mode < 4; ++mode) EXPECT_FALSE(CompareMarketKeys(mode, a, a)) << mode;
}

// The id and price are still taken over when the prototype is absent. Kind -1 places such listings
// behind real kinds, since higher kinds sort first.
TEST(MarketRules, ListingWithoutPrototypeSortsAsKindMinusOne) {
  MarketItem bare;
  bare.stuff = MakeIntrusive<Stuff>();
  bare.stuff->id = 77;
  bare.price = 300;
  const MarketSortKey key = MarketSortKeyOf(bare);
  EXPECT_EQ(key.kind, -1);
  EXPECT_EQ(key.prototype, 0);
  EXPECT_EQ(key.id, 77);
  EXPECT_EQ(key.price, 300);
  // A listing without any stuff must also produce a key, with id 0, instead of reading through an
  // empty pointer.
  MarketItem none;
  EXPECT_EQ(MarketSortKeyOf(none).kind, -1);
  EXPECT_EQ(MarketSortKeyOf(none).id, 0);
}

// Each row drops the strongest reason of the row before, so the table proves the order: own
// listing, already bought, already offered, too little money. Having exactly the price, 100 of
// 100, is enough.
TEST(MarketRules, ListingErrorPrecedence) {
  const struct {
    MarketListingFacts facts;
    MarketListingError error;
    std::u16string key;
  } cases[] = {
      {{true, true, 5, 0, 100}, MarketListingError::kOwn, u"$hierarchy.market.err_own"},
      {{false, true, 5, 0, 100}, MarketListingError::kBought, u"$hierarchy.market.err_buy"},
      {{false, true, 0, 0, 100}, MarketListingError::kOffered, u"$hierarchy.market.err_offered"},
      {{false, false, 0, 99, 100}, MarketListingError::kNoMoney, u"$hierarchy.market.err_nomoney"},
      {{false, false, 0, 100, 100}, MarketListingError::kNone, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarketListingErrorOf(c.facts), c.error) << static_cast<int>(c.error);
    EXPECT_EQ(MarketListingErrorKey(MarketListingErrorOf(c.facts)), c.key);
  }
}

// The current price is the bid when it is above the asking price, otherwise the asking price: 500
// with a bid of 700 needs 800, and -50 with a bid of -90 needs 50. The sum is 64 bits wide because
// the largest price plus 100 does not fit into an int32_t; no offer in int32_t range can reach it.
TEST(MarketRules, OfferThresholdIsTheCurrentPricePlusAHundred) {
  const struct {
    int32_t price, bid;
    int64_t value;
    int64_t threshold;
    bool enough;
  } cases[] = {{500, 0, 600, 600, true},
               {500, 0, 599, 600, false},
               {500, 700, 800, 800, true},
               {500, 700, 799, 800, false},
               {2147483647, 0, 2147483647, 2147483747LL, false},
               {-50, -90, 50, 50, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(MarketOfferThreshold(c.price, c.bid), c.threshold) << c.price << "/" << c.bid;
    EXPECT_EQ(IsMarketOfferEnough(c.value, c.price, c.bid), c.enough) << c.price << "/" << c.value;
  }
}

// Leading blanks and a sign are accepted, reading stops at the first character that is not a
// digit, and text without a number gives 0. Values beyond int32_t stop at its limits. The lowest
// one is spelled as a subtraction because 2147483648 alone is not an int literal.
TEST(MarketRules, NumbersTypedIntoBoxes) {
  const struct {
    std::u16string text;
    int32_t value;
  } cases[] = {
      {u"2147483648", 2147483647},        {u"-5", -5}, {u"12abc", 12}, {u"", 0}, {u"  150", 150}, {u"abc", 0},
      {u"-99999999999", -2147483647 - 1}, {u"1 2", 1}, {u"+7", 7}};
  for (const auto& c : cases) EXPECT_EQ(ParseMarketNumber(c.text), c.value);
}

// Prices from 100 to 99999 are allowed, both ends included. The checks do not stop at the first
// failure, and the errors come in a fixed order: ticket, cost, password. A tab inside the password
// counts as a blank here.
TEST(MarketRules, SaleChecksCollectEveryError) {
  const struct {
    bool ticket;
    int32_t price;
    std::u16string password;
    std::vector<std::u16string_view> errors;
  } cases[] = {
      {true, 99, u"", {u"$hierarchy.market.sellerror_cost"}},
      {true, 100000, u"", {u"$hierarchy.market.sellerror_cost"}},
      {true, 100, u"", {}},
      {true, 99999, u"key", {}},
      {false, 50, u"", {u"$hierarchy.market.sellerror_ticket", u"$hierarchy.market.sellerror_cost"}},
      {true, 150, u"a b", {u"$hierarchy.market.sellerror_password"}},
      {false, 150, u"a\tb", {u"$hierarchy.market.sellerror_ticket", u"$hierarchy.market.sellerror_password"}},
  };
  for (const auto& c : cases) EXPECT_EQ(MarketSaleErrors(c.ticket, c.price, c.password), c.errors) << c.price;
}

TEST(MarketRules, HoursAndMinutesLeft) {
  const int64_t now = 1000 * kHour;
  const int64_t week = 168 * kHour;
  // Whole hours are rounded down: 168 minus 10 leaves 158. Less than one full hour gives no value
  // rather than 0, which the two rows 5 ticks either side of the hour show.
  EXPECT_EQ(MarketHoursLeft(now - 10 * kHour, week, now), 158);
  EXPECT_EQ(MarketHoursLeft(now - week + kHour + 5, week, now), 1);
  EXPECT_EQ(MarketHoursLeft(now - week + kHour - 5, week, now), std::nullopt);
  EXPECT_EQ(MarketHoursLeft(now - 2 * week, week, now), std::nullopt);
  // Adding a week to the largest time would overflow, so only the presence of a result is
  // required, not its value.
  EXPECT_EQ(MarketHoursLeft(INT64_MAX, week, now).has_value(), true);
  const struct {
    int64_t wonTime, bidTime;
    int64_t minutes;
  } cases[] = {
      {now - kHour, 0, 5 * 60},                      // won: 6 hours to pay
      {now - 7 * kHour, 0, 0},                       // overdue: never below 0
      {0, now - 2 * kHour + 30 * kMinute + 1, 630},  // running: 12 hours after the bid
      {0, 0, 0},
      {INT64_MIN, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MarketMinutesLeft(c.wonTime, 6 * kHour, c.bidTime, 12 * kHour, now), c.minutes) << c.wonTime;
}

TEST(MarketRules, PagesOfTabsAndTheBlink) {
  using Visible = std::array<bool, 3>;
  // The arguments are the wanted page, the current page and which tabs are visible. A hidden
  // wanted page gives way to the first visible one; with no visible tab the current page stays.
  EXPECT_EQ(MarketVisiblePage(2, 2, Visible{true, true, false}), 0);
  EXPECT_EQ(MarketVisiblePage(1, 2, Visible{true, true, false}), 1);
  EXPECT_EQ(MarketVisiblePage(0, 1, Visible{false, false, false}), 1);
  EXPECT_EQ(MarketVisiblePage(2, 0, Visible{false, true, false}), 1);
  // Ctrl+Tab and Ctrl+Shift+Tab wrap and skip hidden tabs.
  EXPECT_EQ(MarketStepPage(0, true, Visible{true, true, true}), 2);
  EXPECT_EQ(MarketStepPage(0, true, Visible{true, true, false}), 1);
  EXPECT_EQ(MarketStepPage(1, false, Visible{true, true, false}), 0);
  EXPECT_EQ(MarketStepPage(1, false, Visible{false, false, false}), 1);
  // The facts are, in order, the time in milliseconds, the last blink, the current page and two
  // conditions that must both hold. A blink needs an odd second (3000 yes, 4000 no), more than
  // 1000 since the last one (3001 after 2000, not 3000), and a page other than 2.
  const struct {
    MarketBlinkFacts facts;
    bool blink;
  } blinks[] = {
      {{3000, 0, 0, true, true}, true},     {{4000, 0, 0, true, true}, false},
      {{3000, 2000, 0, true, true}, false}, {{3001, 2000, 0, true, true}, true},
      {{3000, 0, 2, true, true}, false},    {{3000, 0, 1, false, true}, false},
      {{3000, 0, 1, true, false}, false},
  };
  for (const auto& c : blinks) EXPECT_EQ(ShouldBlinkMarketTab(c.facts), c.blink) << c.facts.now;
  EXPECT_FALSE(ShouldMergeMarketPurchases(false, 3));
  EXPECT_FALSE(ShouldMergeMarketPurchases(true, 0));
  EXPECT_TRUE(ShouldMergeMarketPurchases(true, 1));
}

// The search grid: 310 pixels of tabs, sort and paging rows, 504 of filter panels beside it; the own
// listings: 418 of sale panel and buttons, 529 beside them.
TEST(MarketRules, GridsFitAsManyCellsAsTheWindowHolds) {
  // The result is the side less the band, divided by the cell size and rounded down: 600 - 310 =
  // 290, and 290 / 65 gives 4. An exact fit counts in full (130 / 65 is 2). At least one cell
  // remains when the space is too small or negative, or when the cell size is 0.
  const struct {
    float side;
    float band;
    float cell;
    int32_t cells;
  } cases[] = {
      {600.0f, 310.0f, 65.0f, 4},    {768.0f, 310.0f, 65.0f, 7},   {1024.0f, 310.0f, 65.0f, 10},
      {1080.0f, 310.0f, 65.0f, 11},  {1600.0f, 310.0f, 65.0f, 19}, {600.0f, 418.0f, 65.0f, 2},
      {768.0f, 418.0f, 65.0f, 5},    {1024.0f, 504.0f, 130.0f, 4}, {1366.0f, 504.0f, 130.0f, 6},
      {2560.0f, 504.0f, 130.0f, 15}, {1024.0f, 529.0f, 245.0f, 2}, {1920.0f, 529.0f, 245.0f, 5},
      {374.0f, 310.0f, 65.0f, 1},    {300.0f, 310.0f, 65.0f, 1},   {440.0f, 310.0f, 65.0f, 2},
      {768.0f, 310.0f, 0.0f, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MarketGridFit(c.side, c.band, c.cell), c.cells) << c.side << " " << c.band << " " << c.cell;
}

}  // namespace
}  // namespace qlx::test::market_rules_test
