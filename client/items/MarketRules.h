#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

class MarketFilter;
class MarketItem;

// The market's rules over plain values: the filter and its steps, the search line, paging, the orderings
// of listings, the listing panel's error, the offer and sale checks and the countdowns.

inline constexpr int32_t kMarketTypeCount = 12;
inline constexpr int32_t kMarketTypeBits = 0xFFF;
inline constexpr int32_t kMarketMaxLevel = 50;
inline constexpr int32_t kMarketMaxRank = 15;
inline constexpr int32_t kMarketLastModification = 56;
inline constexpr int32_t kMarketOfferStep = 100;
inline constexpr int32_t kMarketMinPrice = 100;
inline constexpr int32_t kMarketMaxPrice = 99999;
inline constexpr uint16_t kMarketTicketProto = 102;
inline constexpr int32_t kMarketPageCount = 3;

// The groups of the filter panel, by the tag of a step button's parent.
enum class MarketFilterGroup : int32_t { kTypes = 0, kLevel = 1, kRank = 2, kModification = 3 };

// 5 × (level / 5 + 1) within 0..50.
int32_t MarketStartLevelMax(int32_t playerLevel);
// Lowers the filter's highest level to the start bound when it is above 50; false when it was kept.
bool ApplyMarketStartBound(MarketFilter& filter, int32_t playerLevel);

// One click of a filter button: the parent's tag picks the group, the button's tag (signed 16 bits) the
// step; bounds are clamped, the modification wraps within 1..56.
void ApplyMarketFilterStep(MarketFilter& filter, int32_t parentTag, int16_t step);
// A right click on the type whose bit value is given: all other types when it was set, else it alone.
void ApplyMarketTypeRightClick(MarketFilter& filter, int32_t bit);

// Without leading and trailing spaces (only U+0020).
std::u16string TrimMarketBlanks(std::u16string_view text);
// The search button: a type bit on the public tab; a password IsValidMarketPassword accepts on the other.
bool IsMarketSearchEnabled(const MarketFilter& filter);
// The "/market show" line the filter sends: the password form for a password search with a password,
// else the public form; none for a refused password.
std::optional<std::u16string> MarketShowLine(const MarketFilter& filter);

// Result pages: found / 100, one more for a remainder or none found.
int32_t MarketPageCountOf(int32_t found);
struct MarketNavState {
  int32_t pageCount = 1;
  bool prevEnabled = false;
  bool nextEnabled = false;
  // "navprev", "navnext" and "searchpage".
  bool stepsVisible = false;
};
MarketNavState PlanMarketNav(int32_t found, int32_t page);
// The page a step leads to; none outside the result.
std::optional<int32_t> MarketNavTarget(int32_t page, int32_t step, int32_t pageCount);

// What the orderings read of a listing; an item without a prototype is kind -1, prototype 0.
struct MarketSortKey {
  int32_t kind = -1;
  int32_t weaponType = -1;
  int32_t prototype = 0;
  int64_t id = 0;
  int32_t price = 0;
  int64_t placed = 0;
  int64_t wonTime = 0;
  bool covered = false;
};
MarketSortKey MarketSortKeyOf(const MarketItem& listing);
// Strict ordering: mode 0 newer first, 1 cheaper (price, not bid) then kind, 2 kind, 3 covered then later
// deal; ties by prototype then signed id.
bool CompareMarketKeys(int32_t mode, const MarketSortKey& a, const MarketSortKey& b);
// Sorts in place by the mode.
void SortMarketListings(std::vector<MarketSortKey>& keys, int32_t mode);

// The listing panel's error, first that applies.
enum class MarketListingError { kNone, kOwn, kBought, kOffered, kNoMoney };
struct MarketListingFacts {
  bool own = false;
  // The buyer listings hold the item; its deal time.
  bool inBuyerListings = false;
  int64_t buyerWonTime = 0;
  int64_t money = 0;
  int64_t tax = 0;
};
MarketListingError MarketListingErrorOf(const MarketListingFacts& facts);
// "$hierarchy.market.err_*"; empty for none.
std::u16string_view MarketListingErrorKey(MarketListingError error);

// The least bid: the current price + 100, in 64 bits.
int64_t MarketOfferThreshold(int32_t price, int32_t bid);
bool IsMarketOfferEnough(int64_t value, int32_t price, int32_t bid);

// A number typed into a box: leading blanks skipped, digits up to the first non-digit, saturated to
// int32, 0 for none.
int32_t ParseMarketNumber(std::u16string_view text);
bool IsMarketPriceAllowed(int32_t price);
// The sale's error keys in order: ticket, cost, password.
std::vector<std::u16string_view> MarketSaleErrors(bool hasTicket, int32_t price,
                                                  std::u16string_view password);

// Whole hours left of an own listing; none when not above 0.
std::optional<int64_t> MarketHoursLeft(int64_t placed, int64_t duration, int64_t now);
// Whole minutes left, never below 0: from the deal time plus the time to pay for a won listing, from the
// bid time plus the bidding time for a running one.
int64_t MarketMinutesLeft(int64_t wonTime, int64_t payDuration, int64_t bidTime, int64_t biddingDuration,
                          int64_t now);

// Whether the purchase list copies the buyer listings over the search result.
bool ShouldMergeMarketPurchases(bool hasSearchResult, size_t buyerListings);

// The page to show from the one asked for: itself or the next visible one, wrapping, at most three steps;
// with no visible tab the current page is kept.
int32_t MarketVisiblePage(int32_t asked, int32_t current, const std::array<bool, kMarketPageCount>& visible);

// Ctrl+Tab: the next (backwards: previous) visible page, wrapping, at most ten steps; the page itself
// when none is found.
int32_t MarketStepPage(int32_t current, bool backwards, const std::array<bool, kMarketPageCount>& visible);

// The cells of that size a grid gets along a window side when the panels and buttons beside it take the
// band given; at least one.
int32_t MarketGridFit(float windowSide, float band, float cell);

// The purchase tab blinks: more than a second after the last blink, in an odd second, off the purchase
// page, with the tab shown and a won listing.
struct MarketBlinkFacts {
  int64_t now = 0;
  int64_t lastBlink = 0;
  int32_t currentPage = 0;
  bool tabVisible = false;
  bool hasWon = false;
};
bool ShouldBlinkMarketTab(const MarketBlinkFacts& facts);

}  // namespace qlx
