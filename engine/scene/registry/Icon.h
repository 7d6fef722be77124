#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Named.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// A named small node tree that rich text puts inline, with an optional tree for disabled captions.
class Icon : public Counted, public Named {
 public:
  explicit Icon(const IntrusivePtr<XMLElement>& element = nullptr);
  ~Icon() override;

  void Parse(const IntrusivePtr<XMLElement>& element);
  bool IsValid() const { return !GetName().empty() && node_ != nullptr; }
  // Bounds of the node tree (visible and clipped parts).
  void ComputeMetrics();
  Vector2f GetSize() const { return node_ ? size_ : Vector2f(); }
  Vector2f GetOrigin() const { return node_ ? boundsMin_ : Vector2f(); }
  // A copy of the node, or of the disabled node when not enabled and there is one; null without a node.
  IntrusivePtr<SceneNode> CreateNode(bool enabled) const;
  // The copy tinted with colour unless the colour is fixed, with a shadow child unless shadowType is −1.
  bool BuildNode(IntrusivePtr<SceneNode>& out, uint32_t color, int32_t shadowType, uint32_t shadowColor,
                 bool enabled) const;

  bool HasFixedColor() const { return fixedColor_; }
  const IntrusivePtr<SceneNode>& GetNode() const { return node_; }
  const IntrusivePtr<SceneNode>& GetDisabledNode() const { return disabledNode_; }

 private:
  static const XMLKeyTable<Icon>& Keys();
  bool fixedColor_ = true;
  IntrusivePtr<SceneNode> node_;
  IntrusivePtr<SceneNode> disabledNode_;
  Vector2f boundsMin_;
  Vector2f boundsMax_;
  Vector2f size_;
};

}  // namespace qlx
