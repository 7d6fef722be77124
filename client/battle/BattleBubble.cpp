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
// Marks a map bubble: its box centred above the point.
constexpr int64_t kMapBubbleTag = 0x4D4250;
constexpr float kMapBubbleGap = 3.0f;
// A map bubble keeps below the battle screen's top line of texts (the clock, the cell readout, the
// objective).
constexpr float kMapBubbleTopMargin = 68.0f;
// How far a bubble keeps from another unit's health bar or head.
constexpr float kOffGap = 2.0f;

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
    if (child && (child->GetTag() == kBubbleTag || child->GetTag() == kMapBubbleTag))
      return NodeCast<SceneNode>(child.get());
  }
  return nullptr;
}

// The tail of a text bubble points from a box placed beside its point; a map bubble's box stands right over
// its point and goes without.
void HideTail(SceneNode& bubble) {
  const IntrusivePtr<HierarchyNode::Attachment>& parts = bubble.GetChildren();
  if (!parts) return;
  for (const IntrusivePtr<HierarchyNode>& part : parts->nodes) {
    auto* node = part ? NodeCast<SceneNode>(part.get()) : nullptr;
    if (node != nullptr && node->GetVisualProperties()->HasAnyCornerOffset())
      node->SetVisible(false, true, true);
  }
}

// Shows or hides the bubble with all it holds, a map bubble's tail left hidden.
void ShowBubble(SceneNode& bubble, bool shown, bool mapBubble) {
  bubble.SetVisible(shown, true, true);
  if (shown && mapBubble) HideTail(bubble);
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

bool BubblePointInView(Vector2f window, Vector2f point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  return std::fabs(point.x) <= window.x / 2.0f && std::fabs(point.y) <= window.y / 2.0f;
}

IntrusivePtr<SceneNode> MakeMapBubble(const std::u16string& text, bool animate) {
  IntrusivePtr<SceneNode> holder = MakeMarkBubble(text, 0, 0, animate);
  SceneNode* bubble = FindBubble(*holder);
  if (bubble == nullptr) return holder;
  bubble->SetTag(kMapBubbleTag);
  HideTail(*bubble);
  return holder;
}

Vector2f BubbleShiftInside(Vector2f window, Vector2f point, const TextBox& box) {
  return Vector2f(ShiftAlong(window.x, point.x, box.min.x, box.max.x),
                  ShiftAlong(window.y, point.y, box.min.y, box.max.y));
}

bool BoxesOverlap(const TextBox& a, const TextBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::optional<float> BubbleShiftLeftOf(Vector2f window, const TextBox& box, const TextBox& other) {
  if (!BoxesOverlap(box, other)) return 0.0f;
  const float shift = other.min.x - kWindowMargin - box.max.x;
  if (box.min.x + shift < -window.x / 2.0f + kWindowMargin) return std::nullopt;
  return shift;
}

std::optional<Vector2f> BubbleShiftOff(const TextBox& room, const TextBox& box,
                                       const std::vector<TextBox>& others) {
  const auto fits = [&](Vector2f shift) {
    const TextBox moved{box.min + shift, box.max + shift};
    if (moved.min.x < room.min.x || moved.max.x > room.max.x || moved.min.y < room.min.y ||
        moved.max.y > room.max.y)
      return false;
    return std::none_of(others.begin(), others.end(),
                        [&](const TextBox& other) { return BoxesOverlap(moved, other); });
  };
  if (std::none_of(others.begin(), others.end(),
                   [&](const TextBox& other) { return BoxesOverlap(box, other); }))
    return Vector2f(0.0f, 0.0f);
  // A nearest free place along an axis has an edge right beside one of the others.
  std::vector<Vector2f> moves;
  for (const TextBox& other : others) {
    if (const float up = other.min.y - kOffGap - box.max.y; up < 0.0f) moves.emplace_back(0.0f, up);
    if (const float left = other.min.x - kOffGap - box.max.x; left < 0.0f) moves.emplace_back(left, 0.0f);
    if (const float right = other.max.x + kOffGap - box.min.x; right > 0.0f) moves.emplace_back(right, 0.0f);
  }
  // Up before left before right where they are as far.
  const auto rank = [](Vector2f move) { return move.y != 0.0f ? 0 : (move.x < 0.0f ? 1 : 2); };
  std::optional<Vector2f> best;
  for (const Vector2f move : moves) {
    if (!std::isfinite(move.x) || !std::isfinite(move.y) || !fits(move)) continue;
    const float length = std::fabs(move.x) + std::fabs(move.y);
    const float bestLength = best ? std::fabs(best->x) + std::fabs(best->y) : 0.0f;
    if (!best || length < bestLength || (length == bestLength && rank(move) < rank(*best))) best = move;
  }
  return best;
}

TextBox MapBubbleBeside(Vector2f window, Vector2f point, Vector2f size, float top,
                        const std::optional<TextBox>& stayOff) {
  const float half = window.x / 2.0f;
  float y = kMapBubbleLift / 2.0f - size.y / 2.0f;
  y = std::min(y, window.y / 2.0f - kWindowMargin - size.y - point.y);
  y = std::max(y, top - point.y);
  const auto fits = [&](float x) {
    const TextBox box{point + Vector2f(x, y), point + Vector2f(x, y) + size};
    return box.min.x >= -half + kWindowMargin && box.max.x <= half - kWindowMargin &&
           (!stayOff || !BoxesOverlap(box, *stayOff));
  };
  const float right = kMapBubbleBeside;
  const float left = -kMapBubbleBeside - size.x;
  if (fits(right)) return TextBox{Vector2f(right, y), Vector2f(right, y) + size};
  if (fits(left)) return TextBox{Vector2f(left, y), Vector2f(left, y) + size};
  // Room on neither side: below its feet, centred under the point as far as the window lets it, and below
  // stayOff where it would lie on it there.
  Vector2f below(-std::round(size.x / 2.0f), kMapBubbleLift + kMapBubbleGap);
  if (stayOff) {
    const Vector2f inside(ShiftAlong(window.x, point.x, below.x, below.x + size.x), 0.0f);
    if (BoxesOverlap(TextBox{point + below + inside, point + below + inside + size}, *stayOff))
      below.y = std::max(below.y, stayOff->max.y + kWindowMargin - point.y);
  }
  return TextBox{below, below + size};
}

std::optional<TextBox> KeepBubbleInside(SceneNode& holder, Vector2f window,
                                        const std::optional<TextBox>& keepOff,
                                        const std::optional<TextBox>& stayOff,
                                        const std::vector<TextBox>& others) {
  SceneNode* bubble = FindBubble(holder);
  if (bubble == nullptr || !holder.IsAlive()) return std::nullopt;
  const Vector3f& world = *holder.GetWorldPosition();
  const Vector2f point(world.x, world.y);
  const bool inView = BubblePointInView(window, point);
  const bool mapBubble = bubble->GetTag() == kMapBubbleTag;
  if (bubble->IsVisible() != inView) ShowBubble(*bubble, inView, mapBubble);
  if (!inView) return std::nullopt;
  const Vector2f scale = holder.GetWorldScale();
  if (!(std::fabs(scale.x) > 0.001f) || !(std::fabs(scale.y) > 0.001f)) return std::nullopt;
  Vector2f min;
  Vector2f max;
  bubble->GetBounds(min, max, true, true);
  if (!(max.x > min.x) || !(max.y > min.y)) return std::nullopt;
  // The bounds are the box's from the bubble's own origin, wherever the bubble stands.
  const Vector2f base = mapBubble ? Vector2f(-std::round((min.x + max.x) / 2.0f), -kMapBubbleGap - max.y)
                                  : Vector2f(0.0f, 0.0f);
  const TextBox box{min + base, max + base};
  Vector2f shift = base + BubbleShiftInside(window, point, box);
  const float top = -window.y / 2.0f + kMapBubbleTopMargin;
  // Pushed down below the top line it would stand on its own unit: it stands beside it instead.
  if (mapBubble && point.y + min.y + shift.y < top) {
    shift = MapBubbleBeside(window, point, max - min, top, stayOff).min - min;
    shift.x += BubbleShiftInside(window, point, TextBox{min + shift, max + shift}).x;
  }
  if (!others.empty()) {
    const TextBox room{
        Vector2f(-window.x / 2.0f + kWindowMargin, mapBubble ? top : -window.y / 2.0f + kWindowMargin),
        Vector2f(window.x / 2.0f - kWindowMargin, window.y / 2.0f - kWindowMargin)};
    if (const std::optional<Vector2f> off =
            BubbleShiftOff(room, TextBox{point + min + shift, point + max + shift}, others))
      shift += *off;
  }
  std::optional<float> left = 0.0f;
  if (stayOff) left = BubbleShiftLeftOf(window, TextBox{point + min + shift, point + max + shift}, *stayOff);
  if (left) shift.x += *left;
  bubble->SetPosition(Vector3f(shift.x / scale.x, shift.y / scale.y, bubble->GetPosition()->z), true);
  const TextBox placed{point + min + shift, point + max + shift};
  if (!left || (keepOff && BoxesOverlap(placed, *keepOff))) {
    ShowBubble(*bubble, false, mapBubble);
    return std::nullopt;
  }
  return placed;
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
