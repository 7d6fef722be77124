#pragma once

#include <cstdint>
#include <optional>

#include "game/model/UnitOutfit.h"

namespace qlx {

// A timed element lasting this long (8001 days in 100 ns units) or more counts as none.
inline constexpr int64_t kShopReplaceWarningSpan = 6'912'864'000'000'000;
inline constexpr int32_t kShopPreviewDirections = 8;

// What selecting a face tile does to the selected unit's preview and buttons.
struct ShopTryOnResult {
  int32_t layer = -1;
  uint16_t triedOn = 0;  // the element now tried on in the layer; 0: the layer is unchanged
  bool addEnabled = false;
  bool deleteShown = false;
  bool operator==(const ShopTryOnResult&) const = default;
};

// The shop's try-on rules over the face repository, the unit's outfit, its tried-on elements and the
// cart's new elements of the unit. No result: the handling ends without a preview rebuild.
class ShopTryOnRules {
 public:
  // The tried-on element of the layer, else the one the unit shows there; 0 for none or a bad layer.
  static uint16_t ReferenceElement(const UnitOutfit& outfit, const UnitOutfit::LayerIds& triedOn,
                                   int32_t layer);
  static std::optional<ShopTryOnResult> SelectGroup(int32_t group, const UnitOutfit& outfit,
                                                    const UnitOutfit::LayerIds& triedOn,
                                                    const UnitOutfit::LayerIds& cartElements);
  static std::optional<ShopTryOnResult> SelectColor(uint8_t color, const UnitOutfit& outfit,
                                                    const UnitOutfit::LayerIds& triedOn,
                                                    const UnitOutfit::LayerIds& cartElements);
  static std::optional<ShopTryOnResult> SelectElement(uint16_t id, const UnitOutfit& outfit, bool inCart);
  // One step of the preview direction, wrapping within 0..7.
  static int32_t RotateDirection(int32_t direction, bool forward);
  // Adding the element asks first when it replaces a timed, existing, non-remover element of its layer
  // that lasts less than the warning span from now; expired ones count. A layer outside 0..12: no.
  static bool NeedsReplacementWarning(const UnitOutfit& outfit, uint16_t element, int64_t localNow);
  // The timed element the warning names, 0 when none.
  static uint16_t ReplacedElement(const UnitOutfit& outfit, uint16_t element, int64_t localNow);
};

}  // namespace qlx
