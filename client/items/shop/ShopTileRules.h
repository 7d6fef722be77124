#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qlx {

// The shop's tile rules over plain values: tile keys, mark buckets, which marked entries are shown,
// the far-above test, the relation selector, the price colour, the discount line and the grid geometry.

inline constexpr int64_t kShopGroupKeyBase = 2'000'000;
inline constexpr int64_t kShopColorKeyBase = 1'000'000;
inline constexpr int32_t kShopMarkCount = 6;
inline constexpr int32_t kShopWarnMark = 1;

// What a tile key stands for.
enum class ShopTileKind : int32_t { kId = 0, kColor = 1, kGroup = 2 };
struct ShopTileKey {
  ShopTileKind kind = ShopTileKind::kId;
  int32_t value = 0;  // the id, the colour 0..255 or the group id
};
int64_t ShopGroupKey(int32_t groupId);
int64_t ShopColorKey(uint8_t color);
// From 2,000,000 a group, from 1,000,000 a colour (the low eight bits), below an id.
ShopTileKey DecodeShopKey(int64_t key);

// The display order of tiles built in list order with their marks (-1 or outside 0..5: no tile): mark 5
// down to mark 0, list order inside a mark. The result holds indices into marks.
std::vector<int32_t> ShopBucketOrder(std::span<const int32_t> marks);

// Item prototype kinds the shop's rules tell apart.
inline constexpr int32_t kShopArmourKind = 0;
inline constexpr int32_t kShopWeaponKind = 1;
inline constexpr int32_t kShopAmmunitionKind = 4;
inline constexpr int32_t kShopUpgradeKind = 7;

// The kinds of entry the mark-1 rule tells apart.
enum class ShopEntryKind : int32_t { kItem = 0, kFaceGroup = 1, kColor = 2 };
// Mark 1 hides an item unless the viewer is an administrator or its id is unlocked, a face group unless
// the viewer is an administrator; a colour is always shown.
bool IsShopEntryShown(ShopEntryKind kind, int32_t mark, bool admin, bool unlocked);

// A plain item the player cannot use even twenty levels up: drawn recoloured, without price or hint.
bool IsShopItemFarAbove(bool admin, int32_t mark, bool usableTwentyLevelsUp);

// What the relation selector reads of an item.
struct ShopRelationItem {
  uint16_t id = 0;
  int32_t kind = -1;  // 1 weapon, 4 ammunition, 7 upgrade
  std::vector<int32_t> supplies;
  uint16_t forProtoId = 0;  // an upgrade's weapon
};
// The tile gets the selector for the item selected before: a weapon and its ammunition, a weapon and an
// upgrade made for it, either way round.
bool IsShopRelated(const ShopRelationItem& tile, const ShopRelationItem& selected);

inline constexpr std::u16string_view kShopPriceTooHighTag =
    u"#{!0xFFFF3333!0xFFFF3333!0xFFFFFFFF!0xFFFFFFFF}";
inline constexpr std::u16string_view kShopPriceAffordableTag =
    u"#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}";
// The price tag: too high when the cart total and the price exceed the money.
std::u16string_view ShopPriceTag(int64_t cartTotal, int32_t price, int64_t money);

// The discount in percent a factor shows: none from 0.999, else round((1 - factor) × 100).
std::optional<int32_t> ShopDiscountPercent(float factor);

struct ShopGridGeometry {
  int32_t columns = 0;
  int32_t rows = 0;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  float frameX = 0.0f;
  float frameY = 0.0f;
};
inline constexpr float kShopCellWidth = 130.0f;
// The grid of part 0 (stuff), 1 (faces) or 2 (abilities) on a screen of the size; columns and rows may
// be 0 on a small screen (the grid shows one).
ShopGridGeometry ShopGridGeometryOf(int32_t part, float width, float height);

}  // namespace qlx
