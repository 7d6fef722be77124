#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// A prepared piece of text (a link, an edit box's line piece) built once and cloned where it is shown.
class TextObject : public Counted {
 public:
  // Marks the node pixel-snapped and measures it with its descendants.
  TextObject(const IntrusivePtr<SceneNode>& node, std::u16string text, bool active, const Vector2f& offset);
  ~TextObject() override;

  // A copy of the node with its whole subtree; null without a node.
  IntrusivePtr<SceneNode> CloneNode() const;

  const std::u16string& GetText() const { return text_; }
  // The texts the link handlers fill with a link's parameters.
  std::u16string& LinkText() { return linkText_; }
  std::u16string& HintText() { return hintText_; }
  const std::u16string& GetLinkText() const { return linkText_; }
  const std::u16string& GetHintText() const { return hintText_; }
  const Vector2f& GetBoundsMin() const { return boundsMin_; }
  const Vector2f& GetBoundsMax() const { return boundsMax_; }
  const Vector2f& GetOffset() const { return offset_; }
  const IntrusivePtr<SceneNode>& GetNode() const { return node_; }
  bool IsActive() const { return active_; }
  int32_t GetLinkId() const { return linkId_; }
  void SetLinkId(int32_t id) { linkId_ = id; }

 private:
  std::u16string text_;
  std::u16string linkText_;
  std::u16string hintText_;
  Vector2f boundsMin_;
  Vector2f boundsMax_;
  Vector2f offset_;
  IntrusivePtr<SceneNode> node_;
  bool active_ = true;
  int32_t linkId_ = 0;
};

}  // namespace qlx
