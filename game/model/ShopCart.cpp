/*
 * Keeps a pending purchase, prices it and writes it as a request. Items and abilities are plain
 * counts by id, while faces are a table of unit by layer that is compared with the worn table to
 * find what has changed. Add, Remove and the two SetOutfit methods edit the new table; Count and
 * GetOutfitPrice split a grouped element into a group change and a colour change. Prices depend on
 * currentOutfits, so the worn elements must be filled in before totals are asked for. Write sends
 * only the new table, not the worn one.
 */
#include "game/model/ShopCart.h"

#include <limits>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr int32_t kCartStuffPart = 0;
constexpr int32_t kCartFacePart = 1;
constexpr int32_t kCartAbilityPart = 2;
constexpr uint16_t kCartMaxCount = 0xFFFF;

bool IsLayer(int32_t layer) { return layer >= 0 && layer < ShopCart::kLayerCount; }

// A signed overflow needs two operands of the same sign, so the sign of value alone tells which
// limit was passed.
int64_t AddSaturated(int64_t sum, int64_t value) {
  int64_t result = 0;
  if (!__builtin_add_overflow(sum, value, &result)) return result;
  return value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

ShopCart::ShopCart(int64_t unit0, int64_t unit1, int64_t unit2) : unitIds{unit0, unit1, unit2} {}

ShopCart::~ShopCart() = default;

IntrusivePtr<UnitFaceElement> ShopCart::FindElement(uint16_t id) {
  IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(id);
  // The category is later used as an array index without another check, so this test is what keeps
  // the outfit tables in bounds.
  return element && IsLayer(element->category) ? element : nullptr;
}

IntrusivePtr<UnitFaceElement> ShopCart::FindVariant(int32_t group, uint8_t color, int32_t layer) {
  IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().FindVariant(group, color);
  // Only the one element the repository returns is examined; if its layer is wrong the search does
  // not go on to another.
  if (!element || !IsLayer(element->category)) return nullptr;
  return layer < 0 || element->category == layer ? element : nullptr;
}

ShopCart::Counts* ShopCart::CountsOf(int32_t part) {
  if (part == kCartStuffPart) return &stuffCounts;
  if (part == kCartAbilityPart) return &abilityCounts;
  return nullptr;
}

const ShopCart::Counts* ShopCart::CountsOf(int32_t part) const {
  // Shares the choice of map with the other overload. The pointer becomes const again on return,
  // so a const cart cannot be changed through it.
  return const_cast<ShopCart*>(this)->CountsOf(part);
}

// The worn table is emptied too. Until it is filled again, a grouped choice counts as both a new
// group and a new colour, because there is nothing worn to compare it with.
void ShopCart::Clear() {
  currentOutfits = {};
  newOutfits = {};
  stuffCounts.clear();
  abilityCounts.clear();
}

bool ShopCart::Add(int32_t part, uint16_t id, int32_t unit) {
  if (Counts* counts = CountsOf(part)) {
    // A missing id is created with count 0 and raised to 1 just below, so no zero entry is left
    // behind.
    uint16_t& count = (*counts)[id];
    if (count == kCartMaxCount) return false;
    ++count;
    return true;
  }
  if (part != kCartFacePart) return true;
  const IntrusivePtr<UnitFaceElement> element = FindElement(id);
  if (!element) {
    LogLine(LogLevel::Warning) << "Invalid face element id: " << static_cast<int32_t>(id);
    return false;
  }
  // The unit is tested after the element, so an unknown id is logged even when the unit is out of
  // range too.
  if (!IsUnit(unit)) return false;
  newOutfits[static_cast<size_t>(unit)][static_cast<size_t>(element->category)] = id;
  return true;
}

bool ShopCart::Remove(int32_t part, uint16_t id, int32_t unit) {
  if (Counts* counts = CountsOf(part)) {
    const auto found = counts->find(id);
    if (found == counts->end()) return false;
    // Erasing at 0 keeps every entry that Add made at 1 or more, so GetEntries and Write carry no
    // empty entries from here.
    if (--found->second == 0) counts->erase(found);
    return true;
  }
  if (part != kCartFacePart || !IsUnit(unit)) return false;
  const IntrusivePtr<UnitFaceElement> element = FindElement(id);
  if (!element) return false;
  // The layer is cleared whichever element it holds; the id serves only to find the layer.
  newOutfits[static_cast<size_t>(unit)][static_cast<size_t>(element->category)] = 0;
  return true;
}

int32_t ShopCart::Count(int32_t part, int16_t id, int32_t unit) const {
  // The id arrives signed but the maps use unsigned keys, so -1 stands for 65535 and the upper
  // half of the range stays reachable.
  const uint16_t key = static_cast<uint16_t>(id);
  if (const Counts* counts = CountsOf(part)) {
    int32_t sum = 0;
    for (const auto& [entry, count] : *counts) {
      if (id == 0 || entry == key) sum += count;
    }
    return sum;
  }
  if (part != kCartFacePart || !IsUnit(unit)) return 0;
  const auto& chosen = newOutfits[static_cast<size_t>(unit)];
  const auto& worn = currentOutfits[static_cast<size_t>(unit)];
  int32_t changes = 0;
  for (size_t layer = 0; layer < chosen.size(); ++layer) {
    if (id != 0) {
      if (chosen[layer] == key) ++changes;
      continue;
    }
    if (chosen[layer] == 0) continue;
    const IntrusivePtr<UnitFaceElement> next = FindElement(chosen[layer]);
    if (!next) continue;
    // An element without a group is bought as a single thing, so it is one change and is not
    // compared with the worn one.
    if (next->group == 0) {
      ++changes;
      continue;
    }
    const IntrusivePtr<UnitFaceElement> current = FindElement(worn[layer]);
    // Group and colour count separately: worn group 7 colour 2 against chosen group 9 colour 2 is
    // one change, against group 9 colour 4 it is two. With nothing known worn it is also two.
    if (!current || current->group != next->group) ++changes;
    if (!current || current->color != next->color) ++changes;
  }
  return changes;
}

ShopCart::Counts ShopCart::GetEntries(int32_t part, int32_t unit) const {
  if (part == kCartStuffPart) return stuffCounts;
  if (part != kCartFacePart) return abilityCounts;
  Counts entries;
  if (!IsUnit(unit)) return entries;
  for (uint16_t id : newOutfits[static_cast<size_t>(unit)]) {
    if (id != 0) entries[id] = 1;
  }
  return entries;
}

bool ShopCart::SetOutfitElement(int32_t group, uint8_t color, int32_t unit) {
  if (!IsUnit(unit)) return false;
  // This first match fixes the layer and is the fallback if the combined element below does not
  // exist.
  const IntrusivePtr<UnitFaceElement> variant = FindVariant(group, color, -1);
  if (!variant) return false;
  const auto layer = static_cast<size_t>(variant->category);
  const auto index = static_cast<size_t>(unit);
  IntrusivePtr<UnitFaceElement> current = FindElement(newOutfits[index][layer]);
  // An earlier choice goes before the worn element, so picking a group and then a colour builds on
  // the first pick.
  if (!current) current = FindElement(currentOutfits[index][layer]);
  uint16_t id = variant->id;
  if (current && current->group != 0) {
    // The aspect left at 0 is filled from the current element. With group 7 colour 2 in place, a
    // call for group 9 colour 0 looks for group 9 colour 2; if that is absent from the layer, the
    // first element of group 9 is used.
    const int32_t wantedGroup = group != 0 ? group : current->group;
    const uint8_t wantedColor = color != 0 ? color : current->color;
    if (const auto match = FindVariant(wantedGroup, wantedColor, variant->category)) id = match->id;
  }
  newOutfits[index][layer] = id;
  return true;
}

bool ShopCart::SetOutfitColor(int32_t group, uint8_t color, int32_t unit) {
  if (!IsUnit(unit)) return false;
  const IntrusivePtr<UnitFaceElement> variant = FindVariant(group, color, -1);
  if (!variant) return false;
  const auto layer = static_cast<size_t>(variant->category);
  const auto index = static_cast<size_t>(unit);
  // Unlike SetOutfitElement, this does not fall back to the worn element, since there must be a
  // choice to take back.
  const IntrusivePtr<UnitFaceElement> chosen = FindElement(newOutfits[index][layer]);
  if (!chosen || chosen->group == 0) return false;
  const IntrusivePtr<UnitFaceElement> current = FindElement(currentOutfits[index][layer]);
  // Zero means no change, so the layer is cleared unless a different existing element is found
  // below. That includes the case where nothing grouped is worn.
  uint16_t id = 0;
  if (current && current->group != 0) {
    // The aspect passed in goes back to the worn one and the other keeps the choice. Worn group 7
    // colour 2, chosen group 9 colour 4 and a call with group 9 colour 0 give group 7 colour 4.
    const int32_t wantedGroup = group != 0 ? current->group : chosen->group;
    const uint8_t wantedColor = color != 0 ? current->color : chosen->color;
    const auto match = FindVariant(wantedGroup, wantedColor, variant->category);
    if (match && match->id != current->id) id = match->id;
  }
  newOutfits[index][layer] = id;
  LogLine(LogLevel::Info) << "ShopCart::SetOutfitColor: " << static_cast<int32_t>(id);
  return true;
}

void ShopCart::GetOutfitPrice(const ShopAssortment& assortment, float factor, int32_t unit, int32_t layer,
                              int32_t& count, int32_t& price) const {
  count = 0;
  price = 0;
  if (!IsUnit(unit) || !IsLayer(layer)) return;
  const auto index = static_cast<size_t>(unit);
  const auto slot = static_cast<size_t>(layer);
  if (newOutfits[index][slot] == 0) return;
  const IntrusivePtr<UnitFaceElement> next = FindElement(newOutfits[index][slot]);
  if (!next) return;
  const IntrusivePtr<ShopPart> faces = assortment.GetPart(kCartFacePart);
  if (next->group == 0) {
    // An ungrouped element counts as one change even when it has no price, whereas the group and
    // colour below count only when the part lists them.
    count = 1;
    if (faces) {
      if (const auto item = faces->FindItem(next->id)) price = item->GetPrice(factor);
    }
    return;
  }
  if (!faces) return;
  const IntrusivePtr<UnitFaceElement> current = FindElement(currentOutfits[index][slot]);
  // Summed in 64 bits because two int32 prices can exceed the int32 range before the clamp.
  int64_t sum = 0;
  if (!current || current->group != next->group) {
    if (const auto item = faces->FindGroupItem(next->group)) {
      ++count;
      sum += item->GetPrice(factor);
    }
  }
  if (!current || current->color != next->color) {
    if (const auto item = faces->FindColorItem(next->color)) {
      ++count;
      sum += item->GetPrice(factor);
    }
  }
  // Two int32 prices: clamped rather than wrapped.
  if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
  // The lower bound matters as well, since prices are read as signed numbers and ApplyPriceFactor
  // passes negative ones through.
  if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
  price = static_cast<int32_t>(sum);
}

int64_t ShopCart::GetTotalPrice(const ShopAssortment& assortment, float stuffFactor, float outfitFactor,
                                float abilityFactor) const {
  int64_t total = 0;
  const struct {
    const Counts& counts;
    int32_t part;
    float factor;
  } lists[] = {{stuffCounts, kCartStuffPart, stuffFactor}, {abilityCounts, kCartAbilityPart, abilityFactor}};
  for (const auto& list : lists) {
    const IntrusivePtr<ShopPart> part = assortment.GetPart(list.part);
    if (!part) continue;
    for (const auto& [id, count] : list.counts) {
      // The count is widened before the multiplication: 65535 times any int32 price fits in int64,
      // so only the running sum needs saturation.
      if (const auto item = part->FindItem(id))
        total = AddSaturated(total, static_cast<int64_t>(count) * item->GetPrice(list.factor));
    }
  }
  for (int32_t unit = 0; unit < kUnitCount; ++unit) {
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
      int32_t count = 0;
      int32_t price = 0;
      GetOutfitPrice(assortment, outfitFactor, unit, layer, count, price);
      total = AddSaturated(total, price);
    }
  }
  return total;
}

bool ShopCart::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return false;
  // The keys allow 65536 different ids, one more than the uint16 length can express. Both maps are
  // tested before the first byte goes out, so a refusal leaves no partial request.
  if (stuffCounts.size() > kCartMaxCount || abilityCounts.size() > kCartMaxCount) {
    LogLine(LogLevel::Error) << "ShopCart::Write: too many entries";
    return false;
  }
  BaseFile& stream = *file;
  for (const Counts* counts : {&stuffCounts, &abilityCounts}) {
    stream << static_cast<uint16_t>(counts->size());
    for (const auto& [id, count] : *counts) stream << id << count;
  }
  for (int64_t id : unitIds) stream << id;
  for (const auto& layers : newOutfits) {
    for (uint16_t id : layers) stream << id;
  }
  return true;
}

}  // namespace qlx
