/*
 * Holds the market's decisions as functions over plain values, so that the screen only gathers
 * facts and shows results. Filter clicks change a MarketFilter in place, which is then checked and
 * turned into a search command. Listings are reduced to sort keys before they are compared, and
 * errors, countdowns, paging and tab choice are computed from the arguments alone. No state is
 * kept here; times and the current page come from the caller.
 */
#include "client/items/MarketRules.h"

#include <algorithm>
#include <cstdint>

#include "client/net/chat/TextCommands.h"
#include "engine/core/text/Parsing.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"

namespace qlx {

namespace {

constexpr int32_t kMarketLevelStep = 5;
constexpr int32_t kMarketListingsPerResultPage = 100;
constexpr int32_t kMarketWeaponKind = 1;
constexpr int32_t kMarketPurchasePage = 2;
constexpr int32_t kMarketKeySteps = 10;
constexpr int64_t kMarketBlinkGapMs = 1000;
// Dates and durations count in steps of 100 nanoseconds: 36,000,000,000 of them make 3600 seconds.
constexpr int64_t kMarketHour = 36'000'000'000;
constexpr int64_t kMarketMinute = 600'000'000;

// std::clamp needs its low limit not above the high one, which std::min ensures. The result must
// fit in 8 signed bits, as the limits 50 and 15 do.
int8_t MarketClampByte(int32_t value, int32_t low, int32_t high) {
  return static_cast<int8_t>(std::clamp(value, std::min(low, high), high));
}

// start + span − now, 0 when not above 0; saturated so that no date from outside overflows.
int64_t MarketSpanLeft(int64_t start, int64_t span, int64_t now) {
  int64_t end = 0;
  // The sum overflows upwards only for a positive span, so the span's sign picks the end of the
  // range.
  if (__builtin_add_overflow(start, span, &end)) end = span > 0 ? INT64_MAX : INT64_MIN;
  int64_t left = 0;
  // With a negative now, the overflow means a huge time left; otherwise the end lies far in the
  // past and nothing is left.
  if (__builtin_sub_overflow(end, now, &left)) left = now < 0 ? INT64_MAX : 0;
  return std::max<int64_t>(left, 0);
}

}  // namespace

// Gives the next multiple of 5 above the level: 7 gives 10, 10 gives 15, and 50 would give 55 but
// is held at 50. The 64-bit product can't overflow for any int32 level.
int32_t MarketStartLevelMax(int32_t playerLevel) {
  const int64_t bound = kMarketLevelStep * (static_cast<int64_t>(playerLevel) / kMarketLevelStep + 1);
  return static_cast<int32_t>(std::clamp<int64_t>(bound, 0, kMarketMaxLevel));
}

// A highest level above 50 marks a filter not yet bounded. The new bound is at most 50, so a
// second call changes nothing and keeps what the player chose.
bool ApplyMarketStartBound(MarketFilter& filter, int32_t playerLevel) {
  if (filter.levelMax <= kMarketMaxLevel) return false;
  filter.levelMax = static_cast<int8_t>(MarketStartLevelMax(playerLevel));
  return true;
}

void ApplyMarketFilterStep(MarketFilter& filter, int32_t parentTag, int16_t step) {
  switch (static_cast<MarketFilterGroup>(parentTag)) {
    case MarketFilterGroup::kTypes:
      // Exclusive or flips just the clicked type's bit; the mask drops bits beyond the twelve
      // types.
      filter.kind ^= (step & kMarketTypeBits);
      return;
    case MarketFilterGroup::kLevel:
      if (step == -1 || step == 1) {
        // Steps of -1 and 1 move the lower bound, which can't pass the upper one: from 20 with a
        // maximum of 22, a step up gives 25 and is held at 22.
        const int32_t low = std::max(0, filter.levelMin + step * kMarketLevelStep);
        filter.levelMin = static_cast<int8_t>(std::min<int32_t>(low, filter.levelMax));
      } else if (step == -2 || step == 2) {
        // Steps of -2 and 2 move the upper bound, halved to a direction of -1 or 1. From 48 a step
        // up gives 53 and is held at 50; it can't drop below the lower bound.
        const int32_t high = filter.levelMax + step / 2 * kMarketLevelStep;
        filter.levelMax = MarketClampByte(std::max<int32_t>(high, filter.levelMin), 0, kMarketMaxLevel);
      }
      return;
    case MarketFilterGroup::kRank:
      if (step == -1 || step == 1) {
        // Ranks move by one, not five, and start at 1; the two bounds limit each other as the
        // levels do.
        const int32_t low = std::max(1, filter.rankMin + step);
        filter.rankMin = static_cast<int8_t>(std::min<int32_t>(low, filter.rankMax));
      } else if (step == -2 || step == 2) {
        const int32_t high = filter.rankMax + step / 2;
        filter.rankMax = MarketClampByte(std::max<int32_t>(high, filter.rankMin), 1, kMarketMaxRank);
      }
      return;
    case MarketFilterGroup::kModification:
      if (step == 0) {
        filter.useModification = !filter.useModification;
      } else if (step == -1 || step == 1) {
        int32_t next = filter.modification + step;
        // Wraps at both ends: 1 stepped down gives 0 and becomes 56, 56 stepped up gives 57 and
        // becomes 1.
        if (next <= 0) next = kMarketLastModification;
        if (next > kMarketLastModification) next = 1;
        filter.modification = static_cast<int8_t>(next);
      }
      return;
  }
}

// With types 0x00F set, a click on 0x004 leaves 0xFFB, while a click on 0x010 leaves 0x010 alone.
void ApplyMarketTypeRightClick(MarketFilter& filter, int32_t bit) {
  bit &= kMarketTypeBits;
  filter.kind = (filter.kind & bit) != 0 ? (kMarketTypeBits & ~bit) : bit;
}

std::u16string TrimMarketBlanks(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::u16string();
  const size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

bool IsMarketSearchEnabled(const MarketFilter& filter) {
  if (!filter.byPassword) return (filter.kind & kMarketTypeBits) != 0;
  const std::u16string password = TrimMarketBlanks(filter.password);
  return !password.empty() && IsValidMarketPassword(password);
}

std::optional<std::u16string> MarketShowLine(const MarketFilter& filter) {
  // With an empty password the public form is used even on the password tab. An unused
  // modification goes out as 0, outside its range of 1 to 56.
  if (filter.byPassword && !filter.password.empty())
    return TextCommands::MarketSearch(filter.page, filter.password);
  return TextCommands::MarketShow({filter.kind, filter.levelMin, filter.levelMax, filter.rankMin,
                                   filter.rankMax, filter.useModification ? filter.modification : 0,
                                   filter.page});
}

// An empty result still has one page: 0 and 100 found give 1, 101 gives 2, 250 gives 3.
int32_t MarketPageCountOf(int32_t found) {
  const int32_t whole = found / kMarketListingsPerResultPage;
  return whole + ((found % kMarketListingsPerResultPage != 0 || found == 0) ? 1 : 0);
}

// The page counts from 0, so on page 0 of 3 only the next button is enabled. The floor of 1 covers
// a negative count.
MarketNavState PlanMarketNav(int32_t found, int32_t page) {
  MarketNavState state;
  state.pageCount = std::max(1, MarketPageCountOf(found));
  state.nextEnabled = page < state.pageCount - 1;
  state.prevEnabled = page > 0;
  state.stepsVisible = state.pageCount > 1;
  return state;
}

std::optional<int32_t> MarketNavTarget(int32_t page, int32_t step, int32_t pageCount) {
  // Adding in 64 bits keeps an extreme page and step from overflowing before the range check.
  const int64_t target = static_cast<int64_t>(page) + step;
  if (target < 0 || target > static_cast<int64_t>(pageCount) - 1) return std::nullopt;
  return static_cast<int32_t>(target);
}

MarketSortKey MarketSortKeyOf(const MarketItem& listing) {
  MarketSortKey key;
  if (listing.stuff) {
    key.id = listing.stuff->id;
    if (const IntrusivePtr<StuffProto> proto = listing.stuff->GetPrototypePtr()) {
      key.kind = proto->GetKind();
      key.prototype = proto->id;
      key.weaponType = listing.stuff->GetWeaponType();
    }
  }
  key.price = listing.price;
  key.placed = listing.placed;
  key.wonTime = listing.wonTime;
  key.covered = listing.CoversCurrentPrice();
  return key;
}

bool CompareMarketKeys(int32_t mode, const MarketSortKey& a, const MarketSortKey& b) {
  // Higher kinds come first; weapon types are compared only between two weapons. The flag is
  // needed because a plain false could mean either "comes later" or "equal", and only equal may go
  // on to the next criterion.
  const auto byKind = [&](bool& decided) {
    decided = true;
    if (a.kind != b.kind) return a.kind > b.kind;
    if (a.kind == kMarketWeaponKind && a.weaponType != b.weaponType) return a.weaponType < b.weaponType;
    decided = false;
    return false;
  };
  bool decided = false;
  switch (mode) {
    case 0:
      if (a.placed != b.placed) return a.placed > b.placed;
      break;
    case 1: {
      if (a.price != b.price) return a.price < b.price;
      const bool less = byKind(decided);
      if (decided) return less;
      break;
    }
    case 2: {
      const bool less = byKind(decided);
      if (decided) return less;
      break;
    }
    case 3:
      if (a.covered != b.covered) return a.covered;
      if (a.wonTime != b.wonTime) return a.wonTime > b.wonTime;
      break;
    default:
      break;
  }
  // The id settles the last tie, so distinct items have a definite order although std::sort isn't
  // stable. Unknown modes use these ties alone.
  if (a.prototype != b.prototype) return a.prototype < b.prototype;
  return a.id < b.id;
}

void SortMarketListings(std::vector<MarketSortKey>& keys, int32_t mode) {
  std::sort(keys.begin(), keys.end(),
            [mode](const MarketSortKey& a, const MarketSortKey& b) { return CompareMarketKeys(mode, a, b); });
}

MarketListingError MarketListingErrorOf(const MarketListingFacts& facts) {
  // The order of the checks is the priority: an own listing is reported as own even when money is
  // short too.
  if (facts.own) return MarketListingError::kOwn;
  if (facts.inBuyerListings)
    return facts.buyerWonTime != 0 ? MarketListingError::kBought : MarketListingError::kOffered;
  if (facts.money < facts.tax) return MarketListingError::kNoMoney;
  return MarketListingError::kNone;
}

std::u16string_view MarketListingErrorKey(MarketListingError error) {
  switch (error) {
    case MarketListingError::kOwn:
      return u"$hierarchy.market.err_own";
    case MarketListingError::kBought:
      return u"$hierarchy.market.err_buy";
    case MarketListingError::kOffered:
      return u"$hierarchy.market.err_offered";
    case MarketListingError::kNoMoney:
      return u"$hierarchy.market.err_nomoney";
    case MarketListingError::kNone:
      break;
  }
  return u"";
}

// The higher of price and bid counts: price 500 with bid 700 needs 800. Widening before the
// addition avoids overflow near the int32 limit.
int64_t MarketOfferThreshold(int32_t price, int32_t bid) {
  return static_cast<int64_t>(std::max(price, bid)) + kMarketOfferStep;
}

bool IsMarketOfferEnough(int64_t value, int32_t price, int32_t bid) {
  return value >= MarketOfferThreshold(price, bid);
}

int32_t ParseMarketNumber(std::u16string_view text) { return WStringToInt(text); }

bool IsMarketPriceAllowed(int32_t price) { return price >= kMarketMinPrice && price <= kMarketMaxPrice; }

std::vector<std::u16string_view> MarketSaleErrors(bool hasTicket, int32_t price,
                                                  std::u16string_view password) {
  // Collects all the errors that apply instead of stopping at the first, so the player sees them
  // together.
  std::vector<std::u16string_view> errors;
  if (!hasTicket) errors.push_back(u"$hierarchy.market.sellerror_ticket");
  if (!IsMarketPriceAllowed(price)) errors.push_back(u"$hierarchy.market.sellerror_cost");
  if (!IsValidMarketPassword(password)) errors.push_back(u"$hierarchy.market.sellerror_password");
  return errors;
}

std::optional<int64_t> MarketHoursLeft(int64_t placed, int64_t duration, int64_t now) {
  const int64_t left = MarketSpanLeft(placed, duration, now);
  // Less than a full hour counts as none, so a returned value is at least 1: 90 minutes give 1.
  if (left < kMarketHour) return std::nullopt;
  return left / kMarketHour;
}

int64_t MarketMinutesLeft(int64_t wonTime, int64_t payDuration, int64_t bidTime, int64_t biddingDuration,
                          int64_t now) {
  // A non-zero deal time selects the payment deadline; until then the bidding deadline counts.
  // Seconds are cut off, so 90 seconds give 1.
  if (wonTime != 0) return MarketSpanLeft(wonTime, payDuration, now) / kMarketMinute;
  return MarketSpanLeft(bidTime, biddingDuration, now) / kMarketMinute;
}

bool ShouldMergeMarketPurchases(bool hasSearchResult, size_t buyerListings) {
  return hasSearchResult && buyerListings > 0;
}

int32_t MarketVisiblePage(int32_t asked, int32_t current, const std::array<bool, kMarketPageCount>& visible) {
  // The double remainder brings negative pages into range as well: -1 becomes 2.
  int32_t page = ((asked % kMarketPageCount) + kMarketPageCount) % kMarketPageCount;
  for (int32_t step = 0; step < kMarketPageCount; ++step) {
    if (visible[static_cast<size_t>(page)]) return page;
    page = (page + 1) % kMarketPageCount;
  }
  return current;
}

int32_t MarketStepPage(int32_t current, bool backwards, const std::array<bool, kMarketPageCount>& visible) {
  int32_t page = ((current % kMarketPageCount) + kMarketPageCount) % kMarketPageCount;
  for (int32_t step = 0; step < kMarketKeySteps; ++step) {
    // Going back adds 2, which equals minus 1 modulo 3. The move comes before the test, so the
    // current page is accepted only after a full round.
    page = (page + (backwards ? kMarketPageCount - 1 : 1)) % kMarketPageCount;
    if (visible[static_cast<size_t>(page)]) return page;
  }
  return current;
}

bool ShouldBlinkMarketTab(const MarketBlinkFacts& facts) {
  // The clock is in milliseconds. After a blink at 5400 the next can come at 7000, since second 6
  // is even; the gap also prevents two blinks within one odd second.
  return facts.now - facts.lastBlink > kMarketBlinkGapMs && (facts.now / 1000) % 2 == 1 &&
         facts.currentPage != kMarketPurchasePage && facts.tabVisible && facts.hasWon;
}

int32_t MarketGridFit(float windowSide, float band, float cell) {
  // Partial cells are cut off: a side of 700 with a band of 310 and cells of 65 gives 6. A cell
  // size not above zero gives 1 without dividing.
  return cell > 0.0f ? std::max(1, static_cast<int32_t>((windowSide - band) / cell)) : 1;
}

}  // namespace qlx
