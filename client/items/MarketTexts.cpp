/*
 * Turns listings, the search filter and the sale form into the markup strings of the market
 * screen's cells, captions and panels. The functions keep no state: the clock and the durations
 * come in as arguments, so equal input gives equal text. For a purchase, wonTime 0 means not yet
 * won, and after that CoversCurrentPrice parts the paid from the unpaid, which the price, the mark
 * and the info line each test for themselves. Labels are localised first and amounts and passwords
 * put in afterwards, so a value is not read as a text key.
 */
#include "client/items/MarketTexts.h"

#include <algorithm>
#include <array>
#include <optional>

#include "client/items/MarketRules.h"
#include "client/items/MarketScreen.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

constexpr std::u16string_view kMarketValueColumn = u"#{^250}#{!0xFFFFFF00}";
constexpr int64_t kMarketTextMinutesPerHour = 60;
// A sale term's line: yellow on a dark band, so that it reads on the question's light window.
constexpr std::u16string_view kMarketSaleTermLine = u"\n#[!0xFF283040]#{!0xFFFFFF00} - ";

// Indexed by the item type, so the order must follow the type numbers. An entry too many fails to
// compile, but one too few leaves an empty view and a box without an icon.
constexpr std::array<std::u16string_view, kMarketTypeCount> kMarketTypeIcons = {
    u"#{s_melee}",        u"#{s_pistol}",      u"#{s_shotgun}",        u"#{s_submachinegun}",
    u"#{s_assaultrifle}", u"#{s_sniperrifle}", u"#{s_rocketlauncher}", u"#{s_heavygun}",
    u"#{s_armor}",        u"#{s_optic}",       u"#{s_medikit}",        u"#{s_bodypart}"};
// The box, then the pen to 4 pixels past the box's 16, so the icon sits beside it in both states (the
// empty box's picture is 32 wide, the ticked one's 16).
constexpr std::u16string_view kMarketTypeBoxOff = u"#{checkbox}#{<-12}";
// Both states end at the same pen position: 32 - 12 = 20 for the empty box, 16 + 4 = 20 for the
// ticked one.
constexpr std::u16string_view kMarketTypeBoxOn = u"#{checkbox2}#{<4}";

std::u16string MarketNumber(int64_t value) { return WidenString(std::to_string(value)); }

// Saturates instead of wrapping, so a huge hour count stays huge and keeps its sign.
int32_t MarketClampInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::u16string MarketMoney(int64_t amount) { return MarketNumber(amount) + u"#{ec}"; }

std::u16string MarketTwoLinePrice(int32_t price, int32_t bid, uint32_t grey) {
  // A bid of 0 stands for no bid. With price 100 and bid 150 the upper line reads 150 and the grey
  // lower one 100.
  if (bid == 0) return MarketMoney(price);
  return u"#[@1]#[*2]" + MarketMoney(bid) + u"\n#[@0]#[*2]" + FormatText(u"#{!0x%08X}", {grey}) +
         MarketMoney(price);
}

std::u16string MarketBuyCellPrice(const MarketItem& listing) {
  return MarketMoney(listing.bid != 0 ? listing.bid : listing.price);
}

std::u16string MarketPurchasePrice(const MarketItem& listing) {
  // Before the win there is nothing to pay in, so only price and bid show. Afterwards an ownOffer
  // of 40 against a current price of 100 gives "40 / 100" with the money icon, uncoloured until
  // covered.
  if (listing.wonTime == 0) return MarketTwoLinePrice(listing.price, listing.bid, 0xFF888888u);
  std::u16string text = listing.CoversCurrentPrice() ? u"#{!0xFF00FF00}" : u"";
  return text + MarketNumber(listing.ownOffer) + u" / " + MarketMoney(listing.GetCurrentPrice());
}

std::string_view MarketPurchaseMark(const MarketItem& listing) {
  // The order matters: a won listing that is paid up meets the first two tests, and must show the
  // tick rather than the warning.
  if (listing.CoversCurrentPrice()) return "btn_ok";
  if (listing.wonTime != 0) return "warning";
  if (listing.auction) return "auction";
  return "";
}

std::u16string MarketTypeCaption(int32_t type, bool set) {
  if (type < 0 || type >= kMarketTypeCount) return std::u16string();
  return std::u16string(set ? kMarketTypeBoxOn : kMarketTypeBoxOff) +
         std::u16string(kMarketTypeIcons[static_cast<size_t>(type)]);
}

std::u16string MarketBoundsCaption(std::u16string_view key, int32_t low, int32_t high) {
  std::u16string text = Localize(key) + MarketNumber(low);
  // Bounds of 5 and 5 give "5" behind the label, 5 and 10 give "5 - 10".
  if (low != high) text += u" - " + MarketNumber(high);
  return text;
}

std::u16string MarketModificationCaption(const MarketFilter& filter) {
  const std::string_view name = StuffModificationName(filter.modification);
  if (!filter.useModification || name.empty()) return Localize(u"$hierarchy.market.filter_mod");
  // The name completes the text key, so each named modification needs a matching entry in the
  // texts.
  return Localize(u"#{!0xFFFFFF00}$hierarchy.stuff.modification_" + WidenString(std::string(name)));
}

// The empty box is 32 wide, so moving the pen back by 32 draws the tick over it.
std::u16string MarketCheckBox(bool on) { return on ? u"#{checkbox}#{<-32}#{btn_ok}" : u"#{checkbox}"; }

std::u16string MarketOwnListingInfo(const MarketItem& listing, int64_t now, int64_t sellingDuration) {
  std::u16string text;
  if (listing.bid != 0) {
    text += Localize(u"$hierarchy.market.offered_price") + std::u16string(kMarketValueColumn) +
            MarketMoney(listing.bid) + u"#[@1]\n";
  }
  text += Localize(u"$hierarchy.market.sell_price") + std::u16string(kMarketValueColumn) +
          MarketMoney(listing.price) + u"\n";
  if (listing.auction) text += Localize(u"$hierarchy.market.sell_auction") + u"\n";
  if (!listing.password.empty()) {
    text += Localize(u"$hierarchy.market.sell_passw") + std::u16string(kMarketValueColumn) +
            StripAllMarkup(listing.password) + u"\n";
  }
  // No expiry line appears when MarketHoursLeft has no value to give.
  if (const std::optional<int64_t> hours = MarketHoursLeft(listing.placed, sellingDuration, now)) {
    text += Localize(u"$hierarchy.market.expire") + std::u16string(kMarketValueColumn) +
            MarketNumber(*hours) + u"\n";
  }
  // Either a bid or a non-zero state is enough for the awaiting line.
  if (listing.bid != 0 || listing.state != 0) text += Localize(u"#[@1]$hierarchy.market.awaiting");
  return text;
}

std::u16string MarketPurchaseInfo(const MarketItem& listing, int64_t now, int64_t biddingDuration) {
  const int64_t minutes =
      MarketMinutesLeft(listing.wonTime, listing.GetDuration(), listing.bidTime, biddingDuration, now);
  // 135 minutes become 2 hours and a rest of 15. Only the hours need the clamp, as the remainder
  // stays below 60 in size.
  const int32_t hours = MarketClampInt(minutes / kMarketTextMinutesPerHour);
  const int32_t rest = static_cast<int32_t>(minutes % kMarketTextMinutesPerHour);
  const int32_t current = listing.GetCurrentPrice();
  if (listing.wonTime == 0) return FormatText(Localize(u"$hierarchy.market.buy1"), {current, hours, rest});
  // The argument order belongs to each text: buy1 takes the price first, buy2 the time first and
  // then price and paid-in sum. A changed text must keep its order.
  if (!listing.CoversCurrentPrice())
    return FormatText(Localize(u"$hierarchy.market.buy2"), {hours, rest, current, listing.ownOffer});
  return FormatText(Localize(u"$hierarchy.market.buy3"), {hours, rest});
}

std::u16string MarketSaleQuestion(const MarketSaleForm& form) {
  std::u16string text = Localize(u"$hierarchy.market.wantsell");
  const std::u16string term(kMarketSaleTermLine);
  text += Localize(term + u"$hierarchy.market.sell_price") + MarketMoney(form.price);
  if (form.auction != 0) text += Localize(term + u"$hierarchy.market.sell_auction");
  // The password itself decides on this line, and usePassword is not read. Its markup is stripped
  // so that typed tags cannot restyle the question.
  if (!form.password.empty())
    text += Localize(term + u"$hierarchy.market.sell_passw") + StripAllMarkup(form.password);
  text += Localize(u"\n$hierarchy.market.sellwarning");
  return text;
}

}  // namespace qlx
