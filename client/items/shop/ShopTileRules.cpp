/*
 * Decides how shop tiles are keyed, ordered, shown, related, priced and laid out. The functions
 * work on plain values alone and keep no state, so they can be called in any order. Keys link them
 * to the screen: ShopGroupKey and ShopColorKey add a base to a number, and DecodeShopKey takes it
 * off again.
 */
#include "client/items/shop/ShopTileRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qlx {

namespace {

// Indexed by part: stuff, faces, abilities.
constexpr std::array<float, 3> kShopCellHeights = {65.0f, 78.0f, 78.0f};
constexpr float kShopSideMargin = 340.0f;
constexpr float kShopTopMargin = 190.0f;
constexpr float kShopFrameLeft = 20.0f;
constexpr float kShopFrameTop = 191.0f;
constexpr float kShopFrameInset = 4.0f;
// A double, so the float factor is widened before the comparison.
constexpr double kShopNoDiscountFrom = 0.999;

bool ShopSupplies(const ShopRelationItem& weapon, uint16_t ammunition) {
  return std::find(weapon.supplies.begin(), weapon.supplies.end(), static_cast<int32_t>(ammunition)) !=
         weapon.supplies.end();
}

}  // namespace

int64_t ShopGroupKey(int32_t groupId) { return kShopGroupKeyBase + groupId; }

int64_t ShopColorKey(uint8_t color) { return kShopColorKeyBase + color; }

ShopTileKey DecodeShopKey(int64_t key) {
  // The higher base is tested first, since a group key also passes the colour test.
  if (key >= kShopGroupKeyBase) return {ShopTileKind::kGroup, static_cast<int32_t>(key - kShopGroupKeyBase)};
  if (key >= kShopColorKeyBase)
    return {ShopTileKind::kColor, static_cast<int32_t>((key - kShopColorKeyBase) & 0xFF)};
  return {ShopTileKind::kId, static_cast<int32_t>(key)};
}

std::vector<int32_t> ShopBucketOrder(std::span<const int32_t> marks) {
  std::vector<int32_t> order;
  // One pass for each mark keeps list order inside a mark. Marks 0, 5, -1, 0 give the indices 1,
  // 0, 3; the -1 meets no pass and drops out.
  for (int32_t mark = kShopMarkCount - 1; mark >= 0; --mark) {
    for (size_t i = 0; i < marks.size(); ++i)
      if (marks[i] == mark) order.push_back(static_cast<int32_t>(i));
  }
  return order;
}

bool IsShopEntryShown(ShopEntryKind kind, int32_t mark, bool admin, bool unlocked) {
  if (mark != kShopWarnMark || admin) return true;
  switch (kind) {
    case ShopEntryKind::kItem:
      return unlocked;
    case ShopEntryKind::kFaceGroup:
      return false;
    case ShopEntryKind::kColor:
      return true;
  }
  return false;
}

bool IsShopItemFarAbove(bool admin, int32_t mark, bool usableTwentyLevelsUp) {
  // Only mark 0 counts, so an item with another mark keeps its normal look.
  return !admin && !usableTwentyLevelsUp && mark == 0;
}

bool IsShopRelated(const ShopRelationItem& tile, const ShopRelationItem& selected) {
  // Id 0 means no item was selected; without this test an upgrade whose forProtoId is still 0
  // would match it.
  if (selected.id == 0) return false;
  // The supplies list belongs to the weapon, so the arguments swap with the side the weapon is on.
  // Two items of the same kind are never related.
  if (selected.kind == kShopAmmunitionKind && tile.kind == kShopWeaponKind)
    return ShopSupplies(tile, selected.id);
  if (selected.kind == kShopWeaponKind && tile.kind == kShopAmmunitionKind)
    return ShopSupplies(selected, tile.id);
  if (selected.kind == kShopWeaponKind && tile.kind == kShopUpgradeKind)
    return tile.forProtoId == selected.id;
  if (selected.kind == kShopUpgradeKind && tile.kind == kShopWeaponKind)
    return selected.forProtoId == tile.id;
  return false;
}

std::u16string_view ShopPriceTag(int64_t cartTotal, int32_t price, int64_t money) {
  // The sum is made in 64 bits. Spending everything is still affordable: 900 in the cart plus 100
  // fits a money of 1000.
  return cartTotal + price > money ? kShopPriceTooHighTag : kShopPriceAffordableTag;
}

std::optional<int32_t> ShopDiscountPercent(float factor) {
  // The negated test also sends a NaN factor to no discount. A factor of 0.85 gives 15.
  if (!(static_cast<double>(factor) < kShopNoDiscountFrom)) return std::nullopt;
  return static_cast<int32_t>(std::floor((1.0 - static_cast<double>(factor)) * 100.0 + 0.5));
}

ShopGridGeometry ShopGridGeometryOf(int32_t part, float width, float height) {
  ShopGridGeometry geometry;
  geometry.cellWidth = kShopCellWidth;
  // The part is clamped, so an index outside 0..2 uses the nearest height.
  geometry.cellHeight = kShopCellHeights[static_cast<size_t>(std::clamp(part, 0, 2))];
  // At 1024 by 768, part 0 gets 684 / 130 = 5 columns and 578 / 65 = 8 rows. The floor of 0
  // catches screens smaller than the margins.
  geometry.columns = std::max(0, static_cast<int32_t>((width - kShopSideMargin) / kShopCellWidth));
  geometry.rows = std::max(0, static_cast<int32_t>((height - kShopTopMargin) / geometry.cellHeight));
  geometry.halfWidth = static_cast<float>(geometry.columns) * kShopCellWidth / 2.0f + kShopFrameInset;
  geometry.halfHeight = static_cast<float>(geometry.rows) * geometry.cellHeight / 2.0f - kShopFrameInset;
  // The frame's centre, measured from the screen's middle: 5 columns give a half width of 329, and
  // 329 + 20 - 512 = -163, which keeps the left edge 20 from the screen's side.
  geometry.frameX = geometry.halfWidth + kShopFrameLeft - width / 2.0f;
  geometry.frameY = geometry.halfHeight + kShopFrameTop - height / 2.0f;
  return geometry;
}

}  // namespace qlx
