/*
 * Works out what a click on a face group, colour or element does to one layer of the unit's
 * preview, and which timed element a purchase would replace. Each selection finds the clicked
 * entry in the face repository, takes its category as the layer and returns the try-on id with the
 * button flags, or nothing for an unknown entry. Group and colour selections join the clicked half
 * with the other half of the layer's reference element. Nothing is stored here: outfit, tried-on
 * and cart ids come from the caller.
 */
#include "client/items/shop/ShopTryOnRules.h"

#include <limits>

#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {
namespace {

// Layers come from element categories and index the per-layer arrays, so they pass this range
// check before the cast to size_t.
bool IsShopTryOnLayer(int32_t layer) {
  return layer >= 0 && layer < static_cast<int32_t>(UnitOutfit::kLayerCount);
}

// The element of the group and colour in the layer, if any.
IntrusivePtr<UnitFaceElement> ShopTryOnVariant(int32_t group, uint8_t color, int32_t layer) {
  IntrusivePtr<UnitFaceElement> variant = UnitFaceRepository::Instance().FindVariant(group, color);
  // The lookup takes no layer, so a variant of another category is dropped here; its id must not
  // end up in this layer.
  if (variant == nullptr || variant->category != layer) return nullptr;
  return variant;
}

}  // namespace

uint16_t ShopTryOnRules::ReferenceElement(const UnitOutfit& outfit, const UnitOutfit::LayerIds& triedOn,
                                          int32_t layer) {
  if (!IsShopTryOnLayer(layer)) return 0;
  const uint16_t tried = triedOn[static_cast<size_t>(layer)];
  return tried != 0 ? tried : outfit.GetVisibleElement(layer);
}

std::optional<ShopTryOnResult> ShopTryOnRules::SelectGroup(int32_t group, const UnitOutfit& outfit,
                                                           const UnitOutfit::LayerIds& triedOn,
                                                           const UnitOutfit::LayerIds& cartElements) {
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  if (group == 0) return std::nullopt;
  // The group's entry with colour 0 supplies the layer.
  IntrusivePtr<UnitFaceElement> first = faces.FindVariant(group, 0);
  if (first == nullptr || !IsShopTryOnLayer(first->category)) return std::nullopt;
  ShopTryOnResult result;
  result.layer = first->category;
  // Keeps the reference's colour: with group 3, colour 2 as reference, choosing group 5 looks for
  // group 5, colour 2. Without such a variant triedOn stays 0.
  if (IntrusivePtr<UnitFaceElement> reference = faces.Find(ReferenceElement(outfit, triedOn, result.layer))) {
    if (IntrusivePtr<UnitFaceElement> variant = ShopTryOnVariant(group, reference->color, result.layer))
      result.triedOn = variant->id;
  }
  IntrusivePtr<UnitFaceElement> shown = faces.Find(outfit.GetVisibleElement(result.layer));
  // Compares with the element the outfit shows, not the tried-on one, so trying a group on does
  // not disable adding it.
  result.addEnabled = shown == nullptr || shown->group != group;
  IntrusivePtr<UnitFaceElement> chosen = faces.Find(cartElements[static_cast<size_t>(result.layer)]);
  result.deleteShown = chosen != nullptr && chosen->group == group;
  return result;
}

std::optional<ShopTryOnResult> ShopTryOnRules::SelectColor(uint8_t color, const UnitOutfit& outfit,
                                                           const UnitOutfit::LayerIds& triedOn,
                                                           const UnitOutfit::LayerIds& cartElements) {
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  if (color == 0) return std::nullopt;
  // Mirrors SelectGroup: the entry of group 0 with this colour supplies the layer, and the
  // reference then supplies the group.
  IntrusivePtr<UnitFaceElement> first = faces.FindVariant(0, color);
  if (first == nullptr || !IsShopTryOnLayer(first->category)) return std::nullopt;
  ShopTryOnResult result;
  result.layer = first->category;
  if (IntrusivePtr<UnitFaceElement> reference = faces.Find(ReferenceElement(outfit, triedOn, result.layer))) {
    if (IntrusivePtr<UnitFaceElement> variant = ShopTryOnVariant(reference->group, color, result.layer))
      result.triedOn = variant->id;
  }
  IntrusivePtr<UnitFaceElement> shown = faces.Find(outfit.GetVisibleElement(result.layer));
  result.addEnabled = shown == nullptr || shown->color != color;
  IntrusivePtr<UnitFaceElement> chosen = faces.Find(cartElements[static_cast<size_t>(result.layer)]);
  result.deleteShown = chosen != nullptr && chosen->color == color;
  return result;
}

std::optional<ShopTryOnResult> ShopTryOnRules::SelectElement(uint16_t id, const UnitOutfit& outfit,
                                                             bool inCart) {
  IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(id);
  if (element == nullptr || !IsShopTryOnLayer(element->category)) return std::nullopt;
  ShopTryOnResult result;
  result.layer = element->category;
  result.triedOn = element->id;
  // Both flags stay false for an element the outfit already contains; otherwise exactly one of
  // them is set.
  if (!outfit.ContainsElement(id)) {
    result.deleteShown = inCart;
    result.addEnabled = !inCart;
  }
  return result;
}

int32_t ShopTryOnRules::RotateDirection(int32_t direction, bool forward) {
  // Going forward from 7 gives 8, which wraps to 0; going back from 0 gives -1, which wraps to 7.
  const int32_t next = direction + (forward ? 1 : -1);
  if (next < 0) return kShopPreviewDirections - 1;
  if (next >= kShopPreviewDirections) return 0;
  return next;
}

uint16_t ShopTryOnRules::ReplacedElement(const UnitOutfit& outfit, uint16_t element, int64_t localNow) {
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  IntrusivePtr<UnitFaceElement> added = faces.Find(element);
  if (added == nullptr || !IsShopTryOnLayer(added->category)) return 0;
  const auto layer = static_cast<size_t>(added->category);
  const uint16_t timed = outfit.temporaryElements[layer];
  if (timed == 0) return 0;
  // The first test keeps the sum from overflowing; if it would not fit, no expiry could reach it,
  // so the element counts as timed. An expiry 30 days ahead lies below now plus 8001 days and
  // passes on to the checks below, as does one already past.
  if (localNow <= std::numeric_limits<int64_t>::max() - kShopReplaceWarningSpan &&
      outfit.expiryTimes[layer] >= localNow + kShopReplaceWarningSpan)
    return 0;
  IntrusivePtr<UnitFaceElement> replaced = faces.Find(timed);
  if (replaced == nullptr || replaced->remover) return 0;
  return timed;
}

bool ShopTryOnRules::NeedsReplacementWarning(const UnitOutfit& outfit, uint16_t element, int64_t localNow) {
  return ReplacedElement(outfit, element, localNow) != 0;
}

}  // namespace qlx
