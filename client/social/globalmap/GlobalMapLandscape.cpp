/*
 * Reads a tile kind from its XML children, tests it against a cell's signature and hands out one
 * of its node variants, mirrored by arithmetic on the caller's number.
 */
#include "client/social/globalmap/GlobalMapLandscape.h"

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

const XMLKeyTable<GlobalMapLandscape>& LandscapeKeys() {
  using L = GlobalMapLandscape;
  using Value = XMLKeyValue;
  // Built on the first call and shared by later ones. The flip entries ignore their value, so the
  // element's mere presence turns mirroring on.
  static const XMLKeyTable<L> keys = {
      {"case3x3", XMLField(&L::pattern)},
      {"enableflip_h", [](L& l, const Value&) { l.flipHorizontally = true; }},
      {"enableflip_v", [](L& l, const Value&) { l.flipVertically = true; }},
      {"node", [](L& l, const Value& v) { l.variants.Add(v.element, "GlobalMapLandscape"); }},
  };
  return keys;
}

}  // namespace

GlobalMapLandscape::GlobalMapLandscape(const IntrusivePtr<XMLElement>& element) {
  if (element) LandscapeKeys().Read(*this, *element);
}

GlobalMapLandscape::~GlobalMapLandscape() = default;

// Pattern "1*0" matches "110" and "100" but not "10", whose length differs.
bool GlobalMapLandscape::Matches(std::string_view signature) const {
  if (pattern.size() != signature.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '*' && pattern[i] != signature[i]) return false;
  }
  return true;
}

// With both flips allowed, r = 8 mirrors both ways (8 % 3 = 2, 8 % 5 = 3), while r = 5 mirrors
// horizontally.
IntrusivePtr<SceneNode> GlobalMapLandscape::PickNode(int32_t r) const {
  return variants.Pick(r, flipHorizontally && r % 3 == 2, flipVertically && r % 5 > 2);
}

}  // namespace qlx
