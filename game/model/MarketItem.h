#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class Stuff;

// A special item whose special kind is 1, a modified item, or a prototype marked special; false for none.
bool IsArtifactStuff(const IntrusivePtr<Stuff>& stuff);

// One market listing: a fixed price or an auction, with its item, bids and times (file times).
class MarketItem : public Counted {
 public:
  // Placed now (local time).
  MarketItem();
  MarketItem(int32_t value1, int32_t value2, IntrusivePtr<Stuff> stuff, int32_t price,
             std::u16string password, bool auction);
  MarketItem(const MarketItem& other) = default;
  MarketItem& operator=(const MarketItem& other) = default;
  ~MarketItem() override;

  // The readers fill a new item; each gives false (this unchanged) on a truncated record, a failed stream
  // or an item of an unknown prototype, which leaves the stream failed.
  // Info form: item, int32 price, bool auction, int64 wonTime, int32 ownOffer; for an auction int32 bid,
  // and int64 bidTime when the bid is not 0 and wonTime is 0.
  bool ReadInfo(const IntrusivePtr<BaseFile>& file);
  // Writes the info form; false, writing nothing, without an item or its prototype.
  bool WriteInfo(const IntrusivePtr<BaseFile>& file) const;
  // Own listing: int64 item id (an item carrying only the id), int32 price, bool auction, wide string
  // password, int64 placed, uint8 state; for an auction int32 bid.
  bool ReadOwnListing(const IntrusivePtr<BaseFile>& file);
  // Page form: item, int32 price, bool auction, uint8 state; for an open auction int32 bid, and int64
  // bidTime when the bid is not 0.
  bool Read(const IntrusivePtr<BaseFile>& file);

  // The higher of bid and price.
  int32_t GetCurrentPrice() const;
  bool CoversCurrentPrice() const { return ownOffer >= GetCurrentPrice(); }
  // How long a won listing waits to be taken, by the game settings, in 100 ns units.
  int64_t GetDuration() const;
  // The item's display name; empty without an item.
  std::u16string GetStuffName() const;

  bool auction = false;
  int32_t price = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int64_t placed = 0;
  int64_t state = 0;  // the wire's byte; 0: open
  int64_t wonTime = 0;
  IntrusivePtr<Stuff> stuff;
  std::u16string password;  // as received
  int32_t bid = 0;
  int64_t bidTime = 0;
  int32_t ownOffer = 0;
};

}  // namespace qlx
