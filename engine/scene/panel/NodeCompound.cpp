/*
 * Turns stored state descriptions into node trees of a requested size. The constructor fills the
 * minimum sizes and the states through the key table. CreateNode then looks up a description,
 * raises the size to the minimum and loads a tree only when the cache has none for that size,
 * colour and state. Callers get clones, so changing a result leaves the cached tree as it was.
 */
#include "engine/scene/panel/NodeCompound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/ScopedReferenceSize.h"
#include "engine/scene/node/NodeReader.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

// Truncation toward zero, saturated to the int32 range (NaN gives 0).
int32_t TruncateToInt32(float value) {
  // NaN alone is unequal to itself; clamp would pass it through, and casting it to an integer is
  // undefined.
  if (!(value == value)) return 0;
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int32_t>(std::clamp(value, -kMax, kMax));
}

}  // namespace

NodeCompound::NodeCompound(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  Keys().Read(*this, *element);
}

const XMLKeyTable<NodeCompound>& NodeCompound::Keys() {
  using V = const XMLKeyValue&;
  constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;
  // Absent attributes read as the empty text.
  static const XMLKeyTable<NodeCompound> keys = {
      {"name", [](NodeCompound& c, V v) { c.SetName(v.text); }, kAttribute, ""},
      {"min_width", XMLField(&NodeCompound::minWidth_, ToDouble), kAttribute, ""},
      {"min_height", XMLField(&NodeCompound::minHeight_, ToDouble), kAttribute, ""},
      {"state", [](NodeCompound& c, V v) { c.states_[v.element->GetAttribute("name")] = v.element; }},
  };
  return keys;
}

NodeCompound::~NodeCompound() = default;

IntrusivePtr<XMLElement> NodeCompound::GetState(const std::string& name) const {
  if (name.empty()) return states_.empty() ? nullptr : states_.begin()->second;
  auto found = states_.find(name);
  return found != states_.end() ? found->second : nullptr;
}

IntrusivePtr<SceneNode> NodeCompound::CreateNode(float width, float height, const std::string& state,
                                                 uint32_t color) {
  IntrusivePtr<XMLElement> element = GetState(state);
  if (!element) return nullptr;
  const float w = std::max(minWidth_, width);
  const float h = std::max(minHeight_, height);
  // Keys hold whole units: widths 100.2 and 100.9 both give 100 and share the tree built for
  // whichever came first.
  const BuiltKey key{TruncateToInt32(w), TruncateToInt32(h), color, state};
  auto found = built_.find(key);
  if (found == built_.end()) {
    // A state that reaches itself would otherwise recurse without end.
    if (!building_.insert(state).second) return nullptr;
    IntrusivePtr<SceneNode> node;
    {
      // Loading may come back into CreateNode for another state, so the reference size is set for
      // this load alone and ends with the block.
      ScopedReferenceSize reference(Vector2f(w, h));
      node = NodeReaderRegistry::Get().LoadNode(element, nullptr, "");
    }
    // Erased before the null check, so a failed load does not leave the state marked as being
    // built; it is not cached either, and the next call tries again.
    building_.erase(state);
    if (!node) return nullptr;
    node->SetColor(color);
    found = built_.emplace(key, node).first;
  }
  return StaticPointerCast<SceneNode>(found->second->CloneTree(false));
}

}  // namespace qlx
