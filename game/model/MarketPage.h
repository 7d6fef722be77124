#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/MarketFilter.h"

namespace qlx {

class BaseFile;
class MarketItem;

// One page of market listings with the filter that produced it.
class MarketPage : public Counted {
 public:
  static constexpr int32_t kListingsPerPage = 100;

  explicit MarketPage(IntrusivePtr<MarketFilter> filter);
  ~MarketPage() override;

  // int32 found, int32 foundExtra, a new filter, uint16 n, n listings in the page form. False (this
  // unchanged) on a truncated record, a failed stream or a listing that fails (an unknown prototype
  // among them: the listings after it are not read).
  bool Read(const IntrusivePtr<BaseFile>& file);

  // The first listing of the item id, or null.
  IntrusivePtr<MarketItem> FindItemByStuffId(int64_t id) const;
  // The first listing won by the player, or null.
  IntrusivePtr<MarketItem> FindFirstWon() const;
  void RemoveByStuffId(int64_t id);
  // A listing of the same item id is removed and the new one goes to the end; without one, the new
  // listing is appended only when asked to.
  void ReplaceListing(IntrusivePtr<MarketItem> listing, bool appendIfMissing);

  int32_t found = 0;  // matching listings: sets the page count
  int32_t foundExtra = 0;
  IntrusivePtr<MarketFilter> filter;
  std::vector<IntrusivePtr<MarketItem>> listings;
};

}  // namespace qlx
