#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/node/FrameAnimation.h"
#include "engine/scene/node/TransformNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

class QlxSprite;
class QlxTexture;

// A node with looks: visibility, layer, clip region, material, visual properties, frame animation, sprite
// and texture, and the colours it shows after its parent's tint.
class VisualNode : public TransformNode {
 public:
  static constexpr Kind kKind = Kind::kVisual;

  VisualNode();
  VisualNode(const VisualNode& other);
  ~VisualNode() override;

  bool AddChild(const IntrusivePtr<HierarchyNode>& child) override;
  bool RemoveChild(const IntrusivePtr<HierarchyNode>& child, bool unregister) override;
  void RemoveAllChildren() override;
  void Update() override;
  IntrusivePtr<HierarchyNode> Clone(bool withEmitter) const override;

  void SetLayer(int32_t layer, bool recursive);
  int32_t GetLayer() const { return layer_; }
  void SetVisible(bool visible, bool recursive, bool applyToSelf);
  bool IsVisible() const { return visible_; }
  void SetMaterial(int32_t material, bool recursive);
  int32_t GetMaterial() const { return material_; }
  void SetVivid(bool vivid) { vivid_ = vivid; }
  bool IsVivid() const { return vivid_; }

  void SetColor(uint32_t argb);
  void SetColorRecursive(uint32_t argb, bool applyToSelf);
  void SetAlpha(uint8_t alpha);
  uint8_t GetAlpha() const { return static_cast<uint8_t>(properties_.color[0] >> 24); }
  uint32_t GetDisplayColor(int32_t corner) const { return displayColors_[corner & 3]; }

  void SetTexture(const IntrusivePtr<QlxTexture>& texture);
  void SetTextureByName(const std::u16string& name);
  const IntrusivePtr<QlxTexture>& GetTexture() const { return texture_; }
  // The texture's name; empty without a texture.
  std::u16string GetTextureName() const;
  void SetSmooth(bool smooth);

  void SetVisualProperties(const VisualProperties& properties);
  const VisualProperties* GetVisualProperties() const { return &properties_; }
  // The visual properties' flags that drawing decides by, kept beside what else it reads.
  struct DrawHints {
    bool ignoreScaleX = false;
    bool ignoreScaleY = false;
    bool ignoreRotation = false;
    bool cornerOffset = false;  // any corner offset set
  };
  const DrawHints& GetDrawHints() const { return drawHints_; }
  void SetAnimation(const FrameAnimation& animation);
  FrameAnimation* GetAnimation() { return &animation_; }
  const IntrusivePtr<QlxSprite>& GetSprite() const { return sprite_; }

  // Clip box relative to the world position; (0, 0, 0, 0) means none.
  void SetClipRegion(float x1, float y1, float x2, float y2);
  // The clip box after every ancestor's, up to (and including) the stop node.
  void GetEffectiveClipRect(float& x1, float& y1, float& x2, float& y2, const HierarchyNode* stop) const;
  // The box of the visible quads of the subtree, relative to this node's world position.
  void GetBounds(Vector2f& min, Vector2f& max, bool includeSelf, bool visibleAndClipped) const;
  // Moves the node so that its bounds sit at the anchor: horizontal 0 centre, 1 left, 2 right; vertical
  // 0 centre, 3 top, 4 bottom; other values keep that coordinate.
  void SetAlignedPosition(const Vector2f& anchor, int32_t horizontal, int32_t vertical,
                          bool visibleAndClipped);

  // Own corner colours times the parent's display colours, into the sprite, then every child.
  void UpdateDisplayColors();

 protected:
  static void UpdateDisplayColorsOf(HierarchyNode* node);

 private:
  void BuildSprite();
  void ApplyColorsToSprite();

  // What drawing and the draw order's key read, next to the world transform and in its cache line; then
  // what colour changes read; the frame animation last, so that its playing flag (which every update
  // reads) shares the last cache line with the derived classes' update-only fields, and the whole node
  // stays within six cache lines.
  float clip_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool vivid_ = false;
  DrawHints drawHints_;
  bool visible_ = true;
  int32_t layer_ = 0;
  IntrusivePtr<QlxSprite> sprite_;
  IntrusivePtr<QlxTexture> texture_;
  int32_t material_ = 2;
  VisualProperties properties_;
  uint32_t displayColors_[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  FrameAnimation animation_;
};

}  // namespace qlx
