/*
 * Turns geometry into scene nodes. A frame is made of eight pieces derived from one sample,
 * mirrored for the corners and thinned to strips for the edges, with an optional background.
 * Outlines pass from rectangle to box to closed polyline, which in the end places one CreateLine
 * node per side. Line thickness and joints come from the builder's settings at the time of the
 * call.
 */
#include "engine/scene/repository/NodeBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

constexpr float kFrameZ = -0.01f;
constexpr float kBackgroundZ = -0.005f;

// A negative scale mirrors the copy. Scales of 1 and 1 leave the source's own scale in place,
// while other values replace it.
IntrusivePtr<SceneNode> CopyAt(const SceneNode& source, float x, float y, float sx, float sy) {
  auto copy = MakeIntrusive<SceneNode>(source);
  if (sx != 1.0f || sy != 1.0f) copy->SetScaleXY(sx, sy);
  copy->SetPositionXYZ(x, y, kFrameZ);
  return copy;
}

}  // namespace

void NodeBuilder::CreateFrame(const IntrusivePtr<SceneNode>& sample, uint32_t bgColor, float bgWidthAdd,
                              float bgHeightAdd, const IntrusivePtr<SceneNode>& parent, float left, float top,
                              float right, float bottom) {
  if (!sample || !parent) return;
  const float width = right - left;
  const float height = bottom - top;
  const float midX = (left + right) / 2.0f;
  const float midY = (top + bottom) / 2.0f;
  const VisualProperties& sampleLooks = *sample->GetVisualProperties();

  auto topRight = CopyAt(*sample, right, top, 1.0f, 1.0f);
  auto topLeft = CopyAt(*sample, left, top, -1.0f, 1.0f);
  auto bottomRight = CopyAt(*sample, right, bottom, 1.0f, -1.0f);
  auto bottomLeft = CopyAt(*sample, left, bottom, -1.0f, -1.0f);

  auto rightEdge = MakeIntrusive<SceneNode>(*sample);
  // The side edge is a strip one unit high, taken from the sample's last row by moving the texture
  // offset. Its bound height is what remains after one sample height: a frame 100 high with a
  // sample 16 high gets 84.
  VisualProperties vertical = sampleLooks;
  vertical.height = 1.0f;
  // Half of the strip's height of 1, which puts the pivot in its middle to match the position at
  // midY.
  vertical.anchory = 0.5f;
  vertical.textureoffsety += sampleLooks.height - 1.0f;
  vertical.boundheight = height - sampleLooks.height;
  rightEdge->SetVisualProperties(vertical);
  rightEdge->SetPositionXYZ(right, midY, kFrameZ);
  // Copied from the finished right edge, so the strip's properties have to be set before this
  // line.
  auto leftEdge = CopyAt(*rightEdge, left, midY, -1.0f, 1.0f);

  auto topEdge = MakeIntrusive<SceneNode>(*sample);
  VisualProperties horizontal = sampleLooks;
  // Here the texture offset stays as it is, so the strip is the sample's first column.
  horizontal.width = 1.0f;
  horizontal.anchorx = 0.5f;
  horizontal.boundwidth = width - sampleLooks.width;
  topEdge->SetVisualProperties(horizontal);
  topEdge->SetPositionXYZ(midX, top, kFrameZ);
  auto bottomEdge = CopyAt(*topEdge, midX, bottom, 1.0f, -1.0f);

  for (const auto& part :
       {topLeft, topRight, bottomLeft, bottomRight, leftEdge, rightEdge, topEdge, bottomEdge}) {
    parent->AddChild(part);
  }
  if (bgColor == 0) return;
  auto background = MakeIntrusive<SceneNode>();
  VisualProperties looks(width + bgWidthAdd, height + bgHeightAdd, -1.0f, -1.0f);
  looks.SetColor(bgColor);
  background->SetVisualProperties(looks);
  background->SetPositionXYZ(midX, midY, kBackgroundZ);
  parent->AddChild(background);
}

// The line is a rectangle as long as the distance between the points, centred halfway and turned
// to their angle: from (0, 0) to (6, 8) it is 10 long and sits at (3, 4).
IntrusivePtr<SceneNode> NodeBuilder::CreateLine(const Vector3f& a, const Vector3f& b, uint32_t color) {
  const Vector3f d = b - a;
  auto line = MakeIntrusive<SceneNode>();
  VisualProperties looks(d.Length(), lineThickness_, -1.0f, -1.0f);
  looks.SetColor(color);
  // The height holds the thickness, so a scaled line changes in length but keeps its width.
  looks.ignore_scale_y = true;
  line->SetVisualProperties(looks);
  line->SetPosition((a + b) * 0.5f, true);
  line->SetRotation(d.PlanarAngle(), true);
  return line;
}

IntrusivePtr<SceneNode> NodeBuilder::CreatePolyline(const std::vector<Vector2f>& points, uint32_t color,
                                                    bool closed) {
  auto result = MakeIntrusive<SceneNode>();
  const size_t n = points.size();
  // Has to come before n - 1 below, which would wrap around to a huge unsigned value for an empty
  // list.
  if (n == 0) return result;
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vector2f& from = points[i];
    // The remainder leads the last segment of a closed line back to the first point; an open line
    // stops one segment earlier and does not wrap.
    const Vector2f& to = points[(i + 1) % n];
    result->AddChild(CreateLine(Vector3f(from.x, from.y, 0.0f), Vector3f(to.x, to.y, 0.0f), color));
    // A joint marks the end of each segment, so an open polyline has none at its first point.
    if (!joints_) continue;
    auto joint = MakeIntrusive<SceneNode>();
    VisualProperties looks(5.0f * lineThickness_, 5.0f * lineThickness_, -1.0f, -1.0f);
    looks.ignore_scale_x = true;
    looks.ignore_scale_y = true;
    looks.SetColor(color);
    joint->SetVisualProperties(looks);
    joint->SetPositionXYZ(to.x, to.y, 0.0f);
    result->AddChild(joint);
  }
  return result;
}

IntrusivePtr<SceneNode> NodeBuilder::CreateClosedPolyline(const std::vector<Vector3f>& points,
                                                          uint32_t color) {
  auto result = MakeIntrusive<SceneNode>();
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) result->AddChild(CreateLine(points[i], points[(i + 1) % n], color));
  return result;
}

IntrusivePtr<SceneNode> NodeBuilder::CreateRectOutline(const Vector2f& a, const Vector2f& b, uint32_t color) {
  return CreateBoxOutline(Vector3f(a.x, a.y, 0.0f), Vector3f(b.x, b.y, 0.0f), color);
}

IntrusivePtr<SceneNode> NodeBuilder::CreateBoxOutline(Vector3f a, Vector3f b, uint32_t color) {
  // Only x and y are sorted; each z stays with its argument. Corners (5, 1, 0) and (2, 4, 2)
  // become (2, 1, 0) and (5, 4, 2), and the other two corners lie at the mean z of 1.
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
  const float zm = (a.z + b.z) / 2.0f;
  return CreateClosedPolyline({a, Vector3f(b.x, a.y, zm), b, Vector3f(a.x, b.y, zm)}, color);
}

}  // namespace qlx
