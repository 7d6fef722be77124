#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

class MarketFilter;
class MarketItem;
struct MarketSaleForm;

// The market screen's texts: prices with the money icon, marks, filter captions and the panels' lines.
// Keys are localised here; outside text (passwords from the server) loses its markup first.

// "<n>#{ec}".
std::u16string MarketMoney(int64_t amount);
// The price, or with a bid the bid in font 1 over the price in the grey given.
std::u16string MarketTwoLinePrice(int32_t price, int32_t bid, uint32_t grey);
// A buy cell: the bid when there is one, else the price.
std::u16string MarketBuyCellPrice(const MarketItem& listing);
// A purchase cell: paid-in / current price (green when covered) once won, else the two-line price.
std::u16string MarketPurchasePrice(const MarketItem& listing);
// The mark icon's name of a purchase cell; empty for none.
std::string_view MarketPurchaseMark(const MarketItem& listing);

// The ticked or empty box and, beside it, the type's icon, for types 0..11; empty outside.
std::u16string MarketTypeCaption(int32_t type, bool set);
// The label and the low bound, and " - " with the high one when they differ.
std::u16string MarketBoundsCaption(std::u16string_view key, int32_t low, int32_t high);
// The modification's name in yellow when its filter is on, else the plain label; an index without a
// name gives the label.
std::u16string MarketModificationCaption(const MarketFilter& filter);
// A check box caption.
std::u16string MarketCheckBox(bool on);

// The take-back panel's lines of an own listing.
std::u16string MarketOwnListingInfo(const MarketItem& listing, int64_t now, int64_t sellingDuration);
// The purchase panel's line: buy1, buy2 or buy3 filled in.
std::u16string MarketPurchaseInfo(const MarketItem& listing, int64_t now, int64_t biddingDuration);
// The question before a sale.
std::u16string MarketSaleQuestion(const MarketSaleForm& form);

}  // namespace qlx
