#include "client/battle/BattleBubble.h"

#include <algorithm>
#include <cmath>

#include "client/gui/MusicSwitcher.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

constexpr float kWindowMargin = 4.0f;
constexpr float kBannerGap = 4.0f;
// Marks the bubble among the holder's children (a caller may add others, such as a highlight).
constexpr int64_t kBubbleTag = 0x42424C;

// The move along one axis of a box [lo, hi] around the point, inside [-extent / 2, extent / 2].
float ShiftAlong(float extent, float point, float lo, float hi) {
  if (!std::isfinite(extent) || !std::isfinite(point) || !std::isfinite(lo) || !std::isfinite(hi))
    return 0.0f;
  const float half = extent / 2.0f;
  const float first = -half + kWindowMargin;
  const float last = half - kWindowMargin;
  const float a = point + lo;
  const float b = point + hi;
  if (b - a > last - first || a < first) return first - a;
  if (b > last) return last - b;
  return 0.0f;
}

SceneNode* FindBubble(const SceneNode& holder) {
  const IntrusivePtr<HierarchyNode::Attachment>& children = holder.GetChildren();
  if (!children) return nullptr;
  for (const IntrusivePtr<HierarchyNode>& child : children->nodes) {
    if (child && child->GetTag() == kBubbleTag) return NodeCast<SceneNode>(child.get());
  }
  return nullptr;
}

}  // namespace

IntrusivePtr<SceneNode> MakeMarkBubble(const std::u16string& text, int32_t placement, int32_t side,
                                       bool animate) {
  auto holder = MakeIntrusive<SceneNode>();
  const IntrusivePtr<SceneNode> bubble =
      MusicSwitcher::Instance().MakeTextBubble(text, placement, side, animate);
  if (!bubble) return holder;
  // The box starts at the point it marks, as the callers of the plain bubble place it.
  bubble->SetPosition(Vector3f(0.0f, 0.0f, 0.0f), true);
  bubble->SetTag(kBubbleTag);
  holder->AddChild(bubble);
  return holder;
}

Vector2f BubbleShiftInside(Vector2f window, Vector2f point, const TextBox& box) {
  return Vector2f(ShiftAlong(window.x, point.x, box.min.x, box.max.x),
                  ShiftAlong(window.y, point.y, box.min.y, box.max.y));
}

std::optional<TextBox> KeepBubbleInside(SceneNode& holder, Vector2f window) {
  SceneNode* bubble = FindBubble(holder);
  if (bubble == nullptr || !holder.IsAlive()) return std::nullopt;
  const Vector2f scale = holder.GetWorldScale();
  if (!(std::fabs(scale.x) > 0.001f) || !(std::fabs(scale.y) > 0.001f)) return std::nullopt;
  Vector2f min;
  Vector2f max;
  bubble->GetBounds(min, max, true, true);
  if (!(max.x > min.x) || !(max.y > min.y)) return std::nullopt;
  const Vector3f& world = *holder.GetWorldPosition();
  const Vector2f point(world.x, world.y);
  const Vector2f shift = BubbleShiftInside(window, point, TextBox{min, max});
  bubble->SetPosition(Vector3f(shift.x / scale.x, shift.y / scale.y, bubble->GetPosition()->z), true);
  return TextBox{point + min + shift, point + max + shift};
}

float BannerMiddleY(Vector2f window, Vector2f banner, const std::vector<TextBox>& boxes) {
  const float halfWidth = banner.x / 2.0f;
  const float halfHeight = banner.y / 2.0f;
  const auto across = [halfWidth](const TextBox& box) {
    return box.max.x > -halfWidth && box.min.x < halfWidth;
  };
  const auto overlapsAny = [&](float y) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const TextBox& box) {
      return across(box) && box.max.y > y - halfHeight && box.min.y < y + halfHeight;
    });
  };
  if (!overlapsAny(0.0f)) return 0.0f;
  const float top = -window.y / 2.0f + kWindowMargin;
  const float bottom = window.y / 2.0f - kWindowMargin;
  std::optional<float> best;
  const auto consider = [&](float y) {
    if (!std::isfinite(y) || y - halfHeight < top || y + halfHeight > bottom || overlapsAny(y)) return;
    if (!best || std::fabs(y) < std::fabs(*best) || (std::fabs(y) == std::fabs(*best) && y < *best)) best = y;
  };
  for (const TextBox& box : boxes) {
    if (!across(box)) continue;
    consider(box.min.y - kBannerGap - halfHeight);
    consider(box.max.y + kBannerGap + halfHeight);
  }
  return best.value_or(0.0f);
}

}  // namespace qlx
