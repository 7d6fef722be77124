/*
 * Decides what follows the loading of an equipment preset: button visibility, the sound, and the
 * offer to buy missing items. BuildPresetPurchase fills a cart from the shop's assortment, limited
 * by storage room, and prices it with the factor PresetPriceFactor takes from the best discount.
 */
#include "client/items/storage/PresetPurchaseRules.h"

#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopItem.h"

namespace qlx {

namespace {

constexpr int32_t kPresetShopStuffPart = 0;
constexpr int32_t kPresetNotForSaleMark = 1;
constexpr std::string_view kPresetCompleteSound = "/sound/exchange_complete.ogg";
constexpr std::string_view kPresetFailedSound = "/sound/exchange_failed.ogg";

}  // namespace

bool IsPresetButtonVisible(int32_t button, int32_t presetsOwned) {
  return button >= 1 && button <= kPresetCount && button <= presetsOwned;
}

std::string_view PresetLoadSound(int32_t result) {
  return result == kPresetLoadComplete ? kPresetCompleteSound : kPresetFailedSound;
}

bool PresetLoadChangesUnit(int32_t result) {
  return result == kPresetLoadComplete || result == kPresetLoadMissing;
}

float PresetPriceFactor(const ShopBonusManager* bonuses) {
  if (!bonuses) return 1.0f;
  const IntrusivePtr<ShopBonus> best = bonuses->GetBestDiscount(kPresetDiscountKind);
  return best ? best->GetPriceFactor() : 1.0f;
}

PresetPurchase BuildPresetPurchase(const std::vector<uint16_t>& missing, int32_t freeStorageSlots,
                                   const ShopAssortment* assortment, float priceFactor, int64_t money,
                                   const std::array<int64_t, 3>& unitIds) {
  PresetPurchase purchase;
  // Without an assortment, room or missing items the result keeps its null cart, so callers must
  // check the cart before using it.
  if (!assortment || freeStorageSlots <= 0 || missing.empty()) return purchase;
  purchase.cart = MakeIntrusive<ShopCart>(unitIds[0], unitIds[1], unitIds[2]);
  int32_t free = freeStorageSlots;
  for (uint16_t protoId : missing) {
    if (free <= 0) break;
    const IntrusivePtr<ShopItem> item = assortment->FindItem(kPresetShopStuffPart, protoId);
    // Skipped items use up no room. With 2 free places and missing items A, B, C where the shop
    // does not sell A, both B and C can still go in.
    if (!item || item->mark == kPresetNotForSaleMark || item->price == 0) continue;
    if (!purchase.cart->Add(kPresetShopStuffPart, protoId, 0)) continue;
    // Counted down only after the cart accepted the item.
    --free;
  }
  purchase.entries = purchase.cart->Count(kPresetShopStuffPart, 0, 0);
  purchase.total = purchase.cart->GetTotalPrice(*assortment, priceFactor, 1.0f, 1.0f);
  // A cart can exist and still not be offered: it may hold no entries or cost more than the money.
  // A total equal to the money is enough.
  purchase.ask = purchase.entries > 0 && purchase.total <= money;
  return purchase;
}

}  // namespace qlx
