/*
 * Reads one part of the shop, finds its prices by id and builds the filtered page of marked items.
 * Read passes the same stream through three counted lists and then the category tree, and replaces
 * the members only when all of it succeeded. The lookups scan those lists in stream order.
 * MakeFilteredCopy works from an assortment's part and returns a new one, leaving the source lists
 * as they are.
 */
#include "game/model/ShopPart.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"

namespace qlx {

namespace {

constexpr int32_t kHotMark = 3;
constexpr int32_t kTopMark = 5;

// A counted list of entries, each read by the reader; false at the first that fails.
template <typename Entry, typename ReadEntry>
bool ReadShopEntries(BaseFile& stream, std::vector<IntrusivePtr<Entry>>& out, ReadEntry readEntry) {
  uint16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopPart::Read: truncated record";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    auto entry = MakeIntrusive<Entry>();
    if (!readEntry(*entry)) return false;  // logged there
    // On a later failure the entries read so far stay in the list, so callers must pass a
    // temporary one, as Read does.
    out.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

ShopPart::ShopPart() = default;
ShopPart::~ShopPart() = default;

bool ShopPart::Read(const IntrusivePtr<BaseFile>& file, bool face) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  std::vector<IntrusivePtr<ShopItem>> readItems;
  std::vector<IntrusivePtr<ShopColorItem>> readColors;
  std::vector<IntrusivePtr<ShopGroupItem>> readGroups;
  auto readRoot = MakeIntrusive<ShopGroup>();
  // The order of these calls is the order in the stream, and the first failure stops the rest from
  // reading out of step.
  if (!ReadShopEntries(stream, readItems, [&](ShopItem& item) { return item.Read(file, face); }) ||
      !ReadShopEntries(stream, readColors, [&](ShopColorItem& item) { return item.Read(file); }) ||
      !ReadShopEntries(stream, readGroups, [&](ShopGroupItem& item) { return item.Read(file); }) ||
      !readRoot->Read(file))
    return false;
  // From here nothing can fail, so the tree and the lists always change together.
  root = std::move(readRoot);
  items = std::move(readItems);
  colorItems = std::move(readColors);
  groupItems = std::move(readGroups);
  return true;
}

IntrusivePtr<ShopItem> ShopPart::FindItem(uint16_t id) const {
  for (const auto& item : items) {
    if (item->id == id) return item;
  }
  LogLine(LogLevel::Warning) << "ShopPart: ShopItem not found. id: " << static_cast<int32_t>(id);
  return nullptr;
}

IntrusivePtr<ShopGroupItem> ShopPart::FindGroupItem(int32_t groupId) const {
  for (const auto& item : groupItems) {
    // The stored id is unsigned 16 bit and is compared as an int32, so a negative group or one
    // above 65535 finds nothing.
    if (item->groupId == groupId) return item;
  }
  LogLine(LogLevel::Warning) << "ShopPart: ShopGroupItem not found. Group: " << groupId;
  return nullptr;
}

IntrusivePtr<ShopColorItem> ShopPart::FindColorItem(uint8_t colorId) const {
  for (const auto& item : colorItems) {
    if (item->colorId == colorId) return item;
  }
  LogLine(LogLevel::Warning) << "ShopPart: ShopColorItem not found. id: " << static_cast<int32_t>(colorId);
  return nullptr;
}

IntrusivePtr<ShopPart> ShopPart::MakeFilteredCopy(const ShopAssortment& assortment, int32_t partIndex) {
  auto copy = MakeIntrusive<ShopPart>();
  copy->root = MakeIntrusive<ShopGroup>();
  const IntrusivePtr<ShopPart> source = assortment.GetPart(partIndex);
  if (!source) return copy;
  if (source->root) {
    copy->root->name = source->root->name;
    copy->root->category = source->root->category;
  }
  for (const auto& item : source->items) {
    // The item object is shared with the source part, not duplicated, so a change to it shows in
    // both. The colour and group lists of the copy stay empty.
    if (item->mark == kHotMark || item->mark == kTopMark) copy->items.push_back(item);
  }
  // Mark 5 comes before mark 3 whatever the price: a mark 5 item at 900 precedes a mark 3 item at
  // 10, and two mark 5 items at 900 and 300 are listed with 300 first.
  std::stable_sort(copy->items.begin(), copy->items.end(), [](const auto& a, const auto& b) {
    if (a->mark != b->mark) return a->mark > b->mark;
    if (a->price != b->price) return a->price < b->price;
    return a->id < b->id;
  });
  // Done after the sort so that the ids under the root follow the same order as the items.
  for (const auto& item : copy->items) copy->root->itemIds.push_back(item->id);
  return copy;
}

}  // namespace qlx
