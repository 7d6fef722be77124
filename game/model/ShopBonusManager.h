#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class ShopBonus;

// The player's shop bonuses, in stream order.
class ShopBonusManager : public Counted {
 public:
  ShopBonusManager();
  ~ShopBonusManager() override;

  // uint16 n, n bonuses; replaces the list. False (the list unchanged) on a truncated record or a failed
  // stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The bonus of exactly this kind, not expired, with the smallest price factor (the earlier on a tie);
  // null when there is none.
  IntrusivePtr<ShopBonus> GetBestDiscount(int32_t kind) const;
  // Empties the sets, then adds the non-zero unlocked ids of the bonuses that are not expired.
  void CollectUnlocks(std::set<uint16_t>& stuffIds, std::set<uint16_t>& outfitIds,
                      std::set<uint16_t>& featureIds) const;

  std::vector<IntrusivePtr<ShopBonus>> bonuses;
};

}  // namespace qlx
