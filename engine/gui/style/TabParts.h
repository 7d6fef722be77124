#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// A strip drawn in three pieces: left and right sides and a stretched centre.
struct TabParts {
  IntrusivePtr<SceneNode> left;
  IntrusivePtr<SceneNode> right;
  IntrusivePtr<SceneNode> center;
  int32_t fillType = 0;

  // Reads a tab state element; a missing side is the other mirrored, a missing centre a slice of the left.
  static void Parse(TabParts& parts, const IntrusivePtr<XMLElement>& element);
};

}  // namespace qlx
