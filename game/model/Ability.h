#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

class XMLElement;

// The index of the name in AbilityKindNames (exact match); −1 for an empty or unknown name.
int32_t AbilityKindFromName(std::string_view name);

// An ability prototype from an "ability" element: an account-wide feature owned in amounts.
class Ability : public Counted {
 public:
  explicit Ability(const XMLElement& element);

  // The localised kind name; empty for a type outside the kind table.
  std::u16string GetNameText() const;
  // A deep copy of the visual (an empty node without one); with the value, a "+N" line in font slot 1
  // at (−50, 20, −1) over it.
  IntrusivePtr<SceneNode> CreateVisual(bool withValue) const;

  uint16_t id = 0;
  int32_t type = -1;  // an AbilityKindNames index
  uint16_t value = 0;
  int32_t maxvalue = 0;
  uint16_t requiredlevel = 0;
  uint16_t requiredclan = 0;
  bool forclan = false;
  IntrusivePtr<SceneNode> visual;  // the node built from "visual" by the scene repository
};

}  // namespace qlx
