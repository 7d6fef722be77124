/*
 * Gives a transformed node its looks and keeps a sprite in step with them. Setters store the value
 * in the node first and then hand it to the sprite if there is one, so BuildSprite() can recreate
 * a sprite from the node's state. Colours flow down the tree: each node multiplies its own corners
 * by its parent's displayed ones and passes the result on. Clip boxes are gathered the other way,
 * from a node up through its ancestors, and GetBounds() uses them to measure a subtree for
 * aligning it. Changes to layer, visibility or texture call Resort() before the new value is
 * stored.
 */
#include "engine/scene/node/VisualNode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/base/Random.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"

namespace qlx {

namespace {

// Byte-wise own × tint / 255.
uint32_t TintColor(uint32_t own, uint32_t tint) {
  // A white tint would give the same result through the loop, since a × 255 / 255 is a.
  if (tint == 0xFFFFFFFFu) return own;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t a = (own >> shift) & 0xFFu;
    const uint32_t b = (tint >> shift) & 0xFFu;
    // The quotient never exceeds 255, so no byte spills into its neighbour. Alpha is multiplied
    // like the colours: 0x80 with 0x80 is 128 × 128 / 255 = 64, or 0x40.
    result |= (a * b / 255u) << shift;
  }
  return result;
}

VisualNode* AsVisual(HierarchyNode* node) { return NodeCast<VisualNode>(node); }

}  // namespace

VisualNode::VisualNode() { SetKind(kKind); }

VisualNode::VisualNode(const VisualNode& other)
    : TransformNode(other),
      vivid_(other.vivid_),
      drawHints_(other.drawHints_),
      visible_(other.visible_),
      layer_(other.layer_),
      texture_(other.texture_),
      material_(other.material_),
      properties_(other.properties_),
      animation_(other.animation_) {
  SetKind(kKind);
  std::copy(std::begin(other.clip_), std::end(other.clip_), std::begin(clip_));
  std::copy(std::begin(other.displayColors_), std::end(other.displayColors_), std::begin(displayColors_));
  // The texture is shared, but the sprite is duplicated: frames and colours set on one node must
  // not show on the other.
  if (other.sprite_ != nullptr) sprite_ = MakeIntrusive<QlxSprite>(*other.sprite_);
  UpdateDisplayColors();
}

// Steps the kind back before the base destructor runs, since the visual members are gone by then.
VisualNode::~VisualNode() { SetKind(TransformNode::kKind); }

void VisualNode::UpdateDisplayColorsOf(HierarchyNode* node) {
  if (VisualNode* visual = AsVisual(node)) visual->UpdateDisplayColors();
}

bool VisualNode::AddChild(const IntrusivePtr<HierarchyNode>& child) {
  if (!TransformNode::AddChild(child)) return false;
  // Runs after the node is linked, because the tint is read from the new parent.
  UpdateDisplayColorsOf(child.get());
  return true;
}

bool VisualNode::RemoveChild(const IntrusivePtr<HierarchyNode>& child, bool unregister) {
  // Holds the node through the removal, even if the argument refers to the entry in the child
  // list.
  const IntrusivePtr<HierarchyNode> keep = child;
  if (!TransformNode::RemoveChild(keep, unregister)) return false;
  UpdateDisplayColorsOf(keep.get());
  return true;
}

void VisualNode::RemoveAllChildren() {
  // The removed nodes lose this parent's tint, so they must still be reachable after the list is
  // cleared.
  const auto former = ChildSnapshot();
  TransformNode::RemoveAllChildren();
  for (const auto& child : former) UpdateDisplayColorsOf(child.get());
}

void VisualNode::Update() {
  // The playing flag first: it lies in the cache line the rest of the update reads.
  if (!animation_.isplaying || !animation_.enabled) {
    HierarchyNode::Update();
    return;
  }
  const int64_t now = Now();
  // A current frame of -1 asks for a random start. With framebegin 4 and Span() 3, count is 4 and
  // the frame falls in 4 to 7.
  if (animation_.currentframe == -1) {
    const int64_t count = animation_.Span() + 1;
    animation_.currentframe =
        static_cast<int32_t>(animation_.framebegin + static_cast<int64_t>(Rand() % count));
  }
  // Without an earlier update there is no elapsed time to measure, so the start frame is shown as
  // it is.
  if (GetLastUpdateTime() != 0) {
    const int64_t frameTime = animation_.FrameTime();
    const int64_t elapsed = now - GetLastUpdateTime();
    // Elapsed time accumulates until a whole frame is due.
    if (elapsed < frameTime) return;
    // Integer division counts whole frames only: 70 elapsed at a frame time of 33 advances by 2.
    animation_.Advance(elapsed / frameTime);
  }
  if (sprite_ != nullptr) sprite_->SetFrame(animation_.currentframe);
  HierarchyNode::Update();
}

IntrusivePtr<HierarchyNode> VisualNode::Clone(bool) const {
  // Builds a plain VisualNode; a derived class has to override this to keep its own type.
  IntrusivePtr<VisualNode> copy = MakeIntrusive<VisualNode>(*this);
  // The world values were copied from the original, so they are composed afresh for the copy's own
  // place in the tree.
  copy->UpdateWorldTransform();
  return copy;
}

void VisualNode::SetLayer(int32_t layer, bool recursive) {
  // Descendants come before the equality test, so they receive the layer even when this node
  // already has it. The descent ends at a child that isn't visual.
  if (recursive) {
    for (const auto& child : ChildSnapshot()) {
      if (VisualNode* visual = AsVisual(child.get())) visual->SetLayer(layer, true);
    }
  }
  if (layer == layer_) return;
  // Must precede the assignment, so that the node leaves the draw order under its old layer.
  Resort(false);
  layer_ = layer;
}

void VisualNode::SetVisible(bool visible, bool recursive, bool applyToSelf) {
  // With applyToSelf false this node keeps its own flag while the recursion can still change its
  // descendants.
  if (applyToSelf && visible != visible_) {
    Resort(false);
    visible_ = visible;
  }
  if (!recursive) return;
  for (const auto& child : ChildSnapshot()) {
    if (VisualNode* visual = AsVisual(child.get())) visual->SetVisible(visible, true, true);
  }
}

void VisualNode::SetMaterial(int32_t material, bool recursive) {
  // Unlike in SetLayer(), an equal value ends the call before the recursion, so descendants keep
  // what they have.
  if (material == material_) return;
  if (recursive) {
    for (const auto& child : ChildSnapshot()) {
      if (VisualNode* visual = AsVisual(child.get())) visual->SetMaterial(material, true);
    }
  }
  material_ = material;
  if (sprite_ != nullptr) sprite_->SetMaterial(material);
}

void VisualNode::SetColor(uint32_t argb) {
  properties_.SetColor(argb);
  UpdateDisplayColors();
}

void VisualNode::SetColorRecursive(uint32_t argb, bool applyToSelf) {
  // Each node gets the colour as its own, and the parent's tint still multiplies on top. Passing
  // applyToSelf as false leaves this node's colour, and so its tint, unchanged.
  if (applyToSelf) SetColor(argb);
  for (const auto& child : ChildSnapshot()) {
    if (VisualNode* visual = AsVisual(child.get())) visual->SetColorRecursive(argb, true);
  }
}

void VisualNode::SetAlpha(uint8_t alpha) {
  if (alpha == GetAlpha()) return;
  // Replaces the top byte of each corner and keeps its colour: 0xFF336699 with alpha 0x80 becomes
  // 0x80336699.
  for (uint32_t& color : properties_.color) color = (color & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
  UpdateDisplayColors();
}

void VisualNode::SetTexture(const IntrusivePtr<QlxTexture>& texture) {
  if (texture == texture_) return;
  Resort(false);
  texture_ = texture;
  // An existing sprite stays even when the texture becomes null. Without a sprite, one is built
  // only for a real texture.
  if (sprite_ != nullptr) {
    sprite_->SetTexture(texture_);
  } else if (texture_ != nullptr) {
    BuildSprite();
  }
}

void VisualNode::SetTextureByName(const std::u16string& name) {
  if (name.empty()) {
    SetTexture(nullptr);
    return;
  }
  QuadRenderer* renderer = QuadRenderer::Get();
  // Without a renderer the node ends up with no texture, just as for an empty name.
  SetTexture(renderer != nullptr ? renderer->GetTexture(name) : nullptr);
}

std::u16string VisualNode::GetTextureName() const {
  return texture_ ? Utf8ToWide(texture_->GetName()) : std::u16string();
}

void VisualNode::SetSmooth(bool smooth) {
  // The setting lives in the sprite alone; the node has no copy, so BuildSprite() can't carry it
  // over to a new sprite.
  if (sprite_ != nullptr) sprite_->SetSmooth(smooth);
}

void VisualNode::SetVisualProperties(const VisualProperties& properties) {
  const VisualProperties old = properties_;
  const bool flagsChanged = old.colorappliestochild != properties.colorappliestochild ||
                            old.ignore_parentcolor != properties.ignore_parentcolor;
  const bool colorsChanged =
      !std::equal(std::begin(old.color), std::end(old.color), std::begin(properties.color));
  // A changed flag counts as much as a changed colour, since it decides whether tint flows in from
  // the parent or out to the children. A new sprite needs its colours in any case.
  const bool refresh = sprite_ == nullptr || flagsChanged || colorsChanged;
  if (sprite_ != nullptr) {
    // Each group of values goes to the sprite only if one of them differs, which spares it
    // needless changes.
    if (old.textureoffsetx != properties.textureoffsetx || old.textureoffsety != properties.textureoffsety ||
        old.width != properties.width || old.height != properties.height) {
      sprite_->SetTextureRect(properties.textureoffsetx, properties.textureoffsety, properties.width,
                              properties.height);
    }
    if (old.anchorx != properties.anchorx || old.anchory != properties.anchory) {
      sprite_->SetPivot(properties.anchorx, properties.anchory);
    }
    if (old.fliphorizontal != properties.fliphorizontal || old.flipvertical != properties.flipvertical) {
      sprite_->SetFlip(properties.fliphorizontal, properties.flipvertical);
    }
    properties_ = properties;
  } else {
    // Stored before the build, because BuildSprite() reads size, pivot and flips from properties_.
    properties_ = properties;
    BuildSprite();
  }
  // Derived from properties_, so this has to follow each replacement of the whole set.
  drawHints_ = DrawHints{properties_.ignore_scale_x, properties_.ignore_scale_y, properties_.ignore_rotation,
                         properties_.HasAnyCornerOffset()};
  // Guards the divisions. A bound width of 30 over a width of 20 gives a size scale of 1.5; for a
  // quad with almost no size the previous factor stays.
  if (properties_.width >= 0.0001f && properties_.height >= 0.0001f) {
    SetSizeScale(
        Vector2f(properties_.boundwidth / properties_.width, properties_.boundheight / properties_.height));
  }
  if (refresh) UpdateDisplayColors();
}

void VisualNode::SetAnimation(const FrameAnimation& animation) {
  const bool enabledChanged = animation.enabled != animation_.enabled;
  // Stored before BuildSprite(), which reads the new enabled flag to decide on the frame count.
  animation_ = animation;
  if (enabledChanged && sprite_ != nullptr) BuildSprite();
  // A reversed range clamps to its first frame.
  animation_.currentframe = static_cast<int32_t>(std::clamp<int64_t>(
      animation_.currentframe, animation_.framebegin, animation_.framebegin + animation_.Span()));
  if (sprite_ != nullptr && animation_.enabled) {
    // The count goes first so that the frame is chosen within the new range. For frames 4 to 7, a
    // current frame of 9 has been clamped to 7 by now.
    sprite_->SetFrameCount(animation_.SpriteFrameCount());
    sprite_->SetFrame(animation_.currentframe);
  }
}

void VisualNode::BuildSprite() {
  sprite_ = MakeIntrusive<QlxSprite>(texture_, properties_.textureoffsetx, properties_.textureoffsety,
                                     properties_.width, properties_.height);
  if (animation_.enabled) sprite_->SetFrameCount(animation_.SpriteFrameCount());
  // Uses the display colours as last computed; a caller that has changed the colours follows with
  // UpdateDisplayColors().
  ApplyColorsToSprite();
  sprite_->SetMaterial(material_);
  sprite_->SetPivot(properties_.anchorx, properties_.anchory);
  sprite_->SetFlip(properties_.fliphorizontal, properties_.flipvertical);
}

void VisualNode::ApplyColorsToSprite() {
  if (sprite_ == nullptr) return;
  for (int32_t corner = 0; corner < 4; ++corner) sprite_->SetCornerColor(displayColors_[corner], corner);
}

void VisualNode::UpdateDisplayColors() {
  const VisualNode* parent = NodeCast<VisualNode>(GetParentNode());
  // Both sides must agree: the parent lends its colour and this node accepts it. Otherwise the
  // chain starts anew here, and the children see this node's own colours only.
  const bool tinted =
      parent != nullptr && parent->properties_.colorappliestochild && !properties_.ignore_parentcolor;
  for (int32_t corner = 0; corner < 4; ++corner) {
    // The parent's display colour already contains its ancestors' tints, so one level of lookup is
    // enough, provided parents are computed before their children.
    const uint32_t tint = tinted ? parent->displayColors_[corner] : 0xFFFFFFFFu;
    displayColors_[corner] = TintColor(properties_.color[corner], tint);
  }
  ApplyColorsToSprite();
  if (GetChildren() == nullptr) return;
  for (const auto& child : GetChildren()->nodes) UpdateDisplayColorsOf(child.get());
}

void VisualNode::SetClipRegion(float x1, float y1, float x2, float y2) {
  clip_[0] = x1;
  clip_[1] = y1;
  clip_[2] = x2;
  clip_[3] = y2;
}

void VisualNode::GetEffectiveClipRect(float& x1, float& y1, float& x2, float& y2,
                                      const HierarchyNode* stop) const {
  // The region may have been set with its corners in either order; from here on x1 ≤ x2 and y1 ≤
  // y2.
  x1 = std::min(clip_[0], clip_[2]);
  x2 = std::max(clip_[0], clip_[2]);
  y1 = std::min(clip_[1], clip_[3]);
  y2 = std::max(clip_[1], clip_[3]);
  // A box counts only if both sides exceed one unit before scaling, so (0, 0, 0, 0) reads as no
  // clipping.
  const bool valid = std::fabs(x2 - x1) > 1.0f && std::fabs(y2 - y1) > 1.0f;
  if (valid) {
    x1 *= GetWorldScale().x;
    x2 *= GetWorldScale().x;
    y1 *= GetWorldScale().y;
    y2 *= GetWorldScale().y;
  }
  const VisualNode* parent = NodeCast<VisualNode>(GetParentNode());
  // The stop node still contributes its own box but asks no ancestor. A parent that isn't visual
  // ends the climb as well.
  if (this == stop || parent == nullptr) return;
  float px1 = 0.0f, py1 = 0.0f, px2 = 0.0f, py2 = 0.0f;
  parent->GetEffectiveClipRect(px1, py1, px2, py2, stop);
  // The parent's chain clips nothing, so the node's own box stands, valid or not; callers have to
  // check its size.
  if (px2 - px1 < 1.0f || py2 - py1 < 1.0f) return;
  // The parent's box is relative to the parent. With the parent at x 100 and this node at 130, a
  // box from 0 to 50 becomes -30 to 20.
  const float dx = GetWorldPosition()->x - parent->GetWorldPosition()->x;
  const float dy = GetWorldPosition()->y - parent->GetWorldPosition()->y;
  px1 -= dx;
  px2 -= dx;
  py1 -= dy;
  py2 -= dy;
  // Without a box of its own the node takes over what its ancestors leave.
  if (!valid) {
    x1 = px1;
    y1 = py1;
    x2 = px2;
    y2 = py2;
    return;
  }
  // Disjoint boxes end zero-wide on the nearer edge of the parent's, never inverted.
  x2 = std::max(x2, px1);
  // The order of these steps matters. For an own span of 60 to 80 against the parent's 0 to 50,
  // the low end is first pulled to 50 and the high end then cut to 50, giving 50 to 50 and not an
  // inverted 60 to 50.
  y2 = std::max(y2, py1);
  x1 = std::min(x1, px2);
  y1 = std::min(y1, py2);
  x1 = std::max(x1, px1);
  y1 = std::max(y1, py1);
  x2 = std::min(x2, px2);
  y2 = std::min(y2, py2);
}

void VisualNode::GetBounds(Vector2f& min, Vector2f& max, bool includeSelf, bool visibleAndClipped) const {
  // Starts inverted, so the first box counted replaces both ends; still being inverted at the end
  // means that none was counted.
  min = Vector2f(1000000.0f, 1000000.0f);
  max = Vector2f(-1000000.0f, -1000000.0f);
  std::vector<const VisualNode*> candidates;
  if (includeSelf) candidates.push_back(this);
  if (const auto descendants = CollectDescendants()) {
    for (const auto& node : descendants->nodes) {
      if (const VisualNode* visual = AsVisual(node.get())) candidates.push_back(visual);
    }
  }
  const Vector3f& origin = *GetWorldPosition();
  for (const VisualNode* node : candidates) {
    const VisualProperties& p = node->properties_;
    if (!node->IsAlive() || node->GetDeathTime() == 1) continue;
    // Looks at the node's own flag alone; a hidden ancestor doesn't exclude it.
    if (!node->visible_ && visibleAndClipped) continue;
    if (p.IsEmpty()) continue;
    // The result is one upright box, so a node turned by more than 0.03 radians against this one,
    // about 1.7 degrees, is left out.
    if (std::fabs(node->GetWorldRotation() - GetWorldRotation()) > 0.03f) continue;
    // Corners relative to the pivot, in the same order as the vertex array: a width of 20 with an
    // anchor of 10 spans -10 to 10.
    Vector2f corners[4] = {Vector2f(-p.anchorx, -p.anchory), Vector2f(p.width - p.anchorx, -p.anchory),
                           Vector2f(p.width - p.anchorx, p.height - p.anchory),
                           Vector2f(-p.anchorx, p.height - p.anchory)};
    // A set corner offset replaces its corner, as in drawing.
    for (int32_t i = 0; i < 4; ++i) {
      if (p.HasCornerOffset(i)) corners[i] = p.vertex[i];
    }
    Vector2f lo = corners[0];
    Vector2f hi = corners[0];
    for (const Vector2f& c : corners) {
      lo = Vector2f(std::min(lo.x, c.x), std::min(lo.y, c.y));
      hi = Vector2f(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    // The size scale turns the quad's width into its bound width, and the world scale then applies
    // as for drawing.
    const float sx = node->GetWorldScale().x * node->GetSizeScale().x;
    const float sy = node->GetWorldScale().y * node->GetSizeScale().y;
    Vector2f a(lo.x * sx, lo.y * sy);
    Vector2f b(hi.x * sx, hi.y * sy);
    // A negative scale swaps the ends, so they are sorted again.
    lo = Vector2f(std::min(a.x, b.x), std::min(a.y, b.y));
    hi = Vector2f(std::max(a.x, b.x), std::max(a.y, b.y));
    if (visibleAndClipped) {
      float cx1 = 0.0f, cy1 = 0.0f, cx2 = 0.0f, cy2 = 0.0f;
      // Stops at this node, so clipping by anything above it doesn't affect the result. The box is
      // relative to the measured node, as lo and hi still are before the shift.
      node->GetEffectiveClipRect(cx1, cy1, cx2, cy2, this);
      if (cx2 - cx1 > 1.0f && cy2 - cy1 > 1.0f) {
        lo = Vector2f(std::max(lo.x, cx1), std::max(lo.y, cy1));
        // The high end stays one unit inside the clip edge: with a clip from 0 to 50, a quad
        // reaching 60 ends at 49.
        if (hi.x >= cx2) hi.x = cx2 - 1.0f;
        if (hi.y >= cy2) hi.y = cy2 - 1.0f;
        if (lo.x >= hi.x || lo.y >= hi.y) continue;
      }
    }
    const Vector3f& at = *node->GetWorldPosition();
    const Vector2f shift(at.x - origin.x, at.y - origin.y);
    lo += shift;
    hi += shift;
    // One side of at least 0.01 is enough to count, so a thin line still widens the bounds.
    if (hi.x - lo.x >= 0.01f || hi.y - lo.y >= 0.01f) {
      min = Vector2f(std::min(min.x, lo.x), std::min(min.y, lo.y));
      max = Vector2f(std::max(max.x, hi.x), std::max(max.y, hi.y));
    }
  }
  if (min.x > max.x || min.y > max.y) {
    min = Vector2f(GetPosition()->x, GetPosition()->y);
    max = min;
  }
}

void VisualNode::SetAlignedPosition(const Vector2f& anchor, int32_t horizontal, int32_t vertical,
                                    bool visibleAndClipped) {
  Vector2f min;
  Vector2f max;
  GetBounds(min, max, true, visibleAndClipped);
  Vector3f p = *GetPosition();
  // With bounds from -10 to 30 and an anchor at 100, centring gives 100 - 10 = 90, left 100 + 10 =
  // 110 and right 100 - 30 = 70. Rounding the middle down keeps a centre such as 10.5 from adding
  // half a unit.
  if (horizontal == 0) p.x = anchor.x - std::floor((min.x + max.x) * 0.5f);
  if (horizontal == 1) p.x = anchor.x - min.x;
  if (horizontal == 2) p.x = anchor.x - max.x;
  if (vertical == 0) p.y = anchor.y - std::floor((min.y + max.y) * 0.5f);
  // Top is the smaller y, as y grows downwards.
  if (vertical == 3) p.y = anchor.y - min.y;
  if (vertical == 4) p.y = anchor.y - max.y;
  // z is passed unchanged, so the node moves without being resorted.
  SetPositionXYZ(p.x, p.y, p.z);
}

}  // namespace qlx
