/*
 * Reads a terrain kind from its XML children through a table of key handlers, and turns one random
 * number into a variant and its mirroring.
 */
#include "client/social/globalmap/GlobalMapTerrain.h"

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

const XMLKeyTable<GlobalMapTerrain>& TerrainKeys() {
  using T = GlobalMapTerrain;
  using Value = XMLKeyValue;
  static const XMLKeyTable<T> keys = {
      {"sign",
       [](T& t, const Value& v) {
         if (!v.text.empty()) t.sign = v.text.front();
       }},
      {"obstacle", [](T& t, const Value&) { t.obstacle = true; }},
      {"enableflip_h", [](T& t, const Value&) { t.flipHorizontally = true; }},
      {"enableflip_v", [](T& t, const Value&) { t.flipVertically = true; }},
      {"node", [](T& t, const Value& v) { t.variants.Add(v.element, "GlobalMapTerrain"); }},
  };
  return keys;
}

}  // namespace

GlobalMapTerrain::GlobalMapTerrain(const IntrusivePtr<XMLElement>& element) {
  if (element) TerrainKeys().Read(*this, *element);
}

GlobalMapTerrain::~GlobalMapTerrain() = default;

IntrusivePtr<SceneNode> GlobalMapTerrain::PickNode(int32_t r) const {
  // With both flips allowed, r = 19 mirrors both ways: 19 % 11 is 8 and 19 % 5 is 4.
  return variants.Pick(r, flipHorizontally && r % 11 > 5, flipVertically && r % 5 > 2);
}

}  // namespace qlx
