#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// The node variants of one global-map tile kind.
class GlobalMapVariants {
 public:
  // Builds the inline node description as a vivid variant; a node that does not build is logged under
  // the owner's name and skipped.
  void Add(const IntrusivePtr<XMLElement>& element, const char* owner);
  // A copy (with children) of variant r mod n, r taken unsigned, with its mirror flags inverted as asked;
  // null without variants.
  IntrusivePtr<SceneNode> Pick(int32_t r, bool mirrorHorizontally, bool mirrorVertically) const;

  bool IsEmpty() const { return nodes_.empty(); }
  const std::vector<IntrusivePtr<SceneNode>>& GetNodes() const { return nodes_; }

 private:
  std::vector<IntrusivePtr<SceneNode>> nodes_;
};

}  // namespace qlx
