#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ShopAssortment;
class ShopBonusManager;
class ShopCart;

inline constexpr int32_t kPresetCount = 3;
// Results of loading a preset: complete, done with missing items, no such preset, no room in the storage.
inline constexpr int32_t kPresetLoadComplete = 0;
inline constexpr int32_t kPresetLoadMissing = 1;
// The shop bonus kind that discounts items.
inline constexpr int32_t kPresetDiscountKind = 0;
// Clicks wait this long for the player data after a preset purchase (system timer).
inline constexpr int64_t kPresetPurchaseInputPause = 4000;

// Button n (1..3) shows when n is at most the bought number of presets.
bool IsPresetButtonVisible(int32_t button, int32_t presetsOwned);
// The exchange sound of a load result.
std::string_view PresetLoadSound(int32_t result);
// Below 2 the screen takes the new arrangement.
bool PresetLoadChangesUnit(int32_t result);

// The best kind-0 discount's factor, 1 without one.
float PresetPriceFactor(const ShopBonusManager* bonuses);

// The purchase a load offers for its missing items.
struct PresetPurchase {
  IntrusivePtr<ShopCart> cart;  // null when nothing can be offered
  int32_t entries = 0;
  int64_t total = 0;
  bool ask = false;
};

// Missing prototypes in list order go into a cart for the three units while the storage has room; the
// shop must sell each (mark other than 1, price other than 0). Asks when the cart holds an entry and the
// total is at most the money.
PresetPurchase BuildPresetPurchase(const std::vector<uint16_t>& missing, int32_t freeStorageSlots,
                                   const ShopAssortment* assortment, float priceFactor, int64_t money,
                                   const std::array<int64_t, 3>& unitIds);

}  // namespace qlx
