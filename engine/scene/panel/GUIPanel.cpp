/*
 * Reads a panel style from XML and builds framed panels of a requested size from it. The
 * constructor loads the parts given, fills gaps by mirroring and then measures the corners; this
 * order matters, because the measures need all four corners. CreateNode() changes nothing in the
 * style: it copies the parts, places them around the centre of a new root and fits the sides
 * between the corners, so one style can serve many panels. A style without child elements logs a
 * warning and keeps no parts.
 */
#include "engine/scene/panel/GUIPanel.h"

#include <cmath>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/NodeReader.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

// The position of a name is its part index, so the order must match the index constants of
// GUIPanel.
constexpr std::array<std::string_view, GUIPanel::kPartCount> kPartNames = {
    "corner_lt", "corner_rt", "corner_lb", "corner_rb", "side_l",   "side_r", "side_t",
    "side_b",    "center_l",  "center_r",  "center_t",  "center_b", "center"};

// Missing parts are filled in this order; the first source that exists wins.
struct MirrorStep {
  int32_t target;
  int32_t source;
  bool flipX;
  bool flipY;
};
// Parts made by earlier steps can serve later ones. If only corner_rb is given, corner_lt comes
// from it with both flips, corner_rt from that corner_lt, and corner_lb from corner_rb.
constexpr MirrorStep kMirrorOrder[] = {
    {GUIPanel::kCornerLt, GUIPanel::kCornerRt, true, false},
    {GUIPanel::kCornerLt, GUIPanel::kCornerLb, false, true},
    {GUIPanel::kCornerLt, GUIPanel::kCornerRb, true, true},
    {GUIPanel::kCornerRt, GUIPanel::kCornerLt, true, false},
    {GUIPanel::kCornerRt, GUIPanel::kCornerRb, false, true},
    {GUIPanel::kCornerRt, GUIPanel::kCornerLb, true, true},
    {GUIPanel::kCornerLb, GUIPanel::kCornerRb, true, false},
    {GUIPanel::kCornerLb, GUIPanel::kCornerLt, false, true},
    {GUIPanel::kCornerLb, GUIPanel::kCornerRt, true, true},
    {GUIPanel::kCornerRb, GUIPanel::kCornerLb, true, false},
    {GUIPanel::kCornerRb, GUIPanel::kCornerRt, false, true},
    {GUIPanel::kCornerRb, GUIPanel::kCornerLt, true, true},
    {GUIPanel::kSideL, GUIPanel::kSideR, true, false},
    {GUIPanel::kSideR, GUIPanel::kSideL, true, false},
    {GUIPanel::kSideT, GUIPanel::kSideB, false, true},
    {GUIPanel::kSideB, GUIPanel::kSideT, false, true},
    {GUIPanel::kCenterL, GUIPanel::kCenterR, true, false},
    {GUIPanel::kCenterR, GUIPanel::kCenterL, true, false},
};

// Different depths keep corners, sides and decorations apart in the draw order; the background
// goes in at 0. They are added to the z a part brings along.
constexpr float kCornerZ = -1.0f;
constexpr float kSideZ = -0.999f;
constexpr float kDecorationZ = -1.001f;

float Number(std::string_view text) { return static_cast<float>(ToDouble(text)); }

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
float RoundHalfUp(float value) { return std::floor(value + 0.5f); }

// Rounded to whole pixels and raised to the next even number, so that the panel has a middle pixel edge.
float EvenSize(float value) {
  const float rounded = RoundHalfUp(value);
  // 100.4 becomes 100, while 101 becomes 102.
  return std::fmod(rounded, 2.0f) != 0.0f ? rounded + 1.0f : rounded;
}

// Fits a side piece of image length Q along one axis to the side length R; answers the move of the place
// at which the piece goes.
float FitSide(SceneNode& piece, bool alongX, float length, int32_t fillType) {
  // A working copy: the references below pick the axis to edit, and the piece sees nothing until
  // the copy is set back.
  VisualProperties looks = *piece.GetVisualProperties();
  float& size = alongX ? looks.width : looks.height;
  float& textureOffset = alongX ? looks.textureoffsetx : looks.textureoffsety;
  float& anchor = alongX ? looks.anchorx : looks.anchory;
  float& bound = alongX ? looks.boundwidth : looks.boundheight;
  // Copied by value, because size is a reference and changes below.
  const float image = size;
  float move = 0.0f;
  if (image > length) {
    // Cuts evenly at both ends: an image of 100 on a side of 60 starts 20 further in. With fill
    // type 1 the size becomes 60 and the anchor 30.
    textureOffset += (image - length) / 2.0f;
    if (fillType == 1) size = length;
    anchor = size / 2.0f;
  } else if (image < length && fillType == 1) {
    size = length;
    // The anchor stays where it was, so the piece has to move instead. An image of 40 with its
    // anchor at 20 on a side of 100 moves by -30 and then spans -50 to 50.
    move = (image - length) / 2.0f;
  }
  // SetVisualProperties() divides this by the size, so a piece that kept its image length is
  // stretched to the side: 40 on a side of 100 gives a factor of 2.5.
  bound = length;
  looks.stretch = true;
  piece.SetVisualProperties(looks);
  return move;
}

}  // namespace

GUIPanel::GUIPanel(const IntrusivePtr<XMLElement>& element) {
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid GUIPanel found";
    return;
  }
  Keys().Read(*this, *element);
  MirrorMissingParts();
  DeriveExtents();
}

GUIPanel::~GUIPanel() = default;

const XMLKeyTable<GUIPanel>& GUIPanel::Keys() {
  using V = const XMLKeyValue&;
  // Built on the first call and shared by all panels; the keys take the panel as an argument and
  // hold no state of one.
  static const XMLKeyTable<GUIPanel> keys = [] {
    // Attributes; an absent one reads as 0.
    const auto attribute = [](const char* name, float GUIPanel::*member) {
      return XMLKeyTable<GUIPanel>::Key{name, XMLField(member, Number), XMLKeyPlace::kAttribute, ""};
    };
    // The key outlives this helper's call, so its setter captures the member pointer by value.
    const auto overlap = [](const char* name, float Overlaps::*side) {
      return XMLKeyTable<GUIPanel>::Key{name,
                                        [side](GUIPanel& p, V v) { p.overlaps_.*side = Number(v.text); },
                                        XMLKeyPlace::kAttribute, ""};
    };
    XMLKeyTable<GUIPanel> table = {
        {"name", [](GUIPanel& p, V v) { p.SetName(v.text); }, XMLKeyPlace::kAttribute, ""},
        attribute("line_overlapping", &GUIPanel::lineOverlapping_),
        overlap("line_overlapping_left1", &Overlaps::left1),
        overlap("line_overlapping_left2", &Overlaps::left2),
        overlap("line_overlapping_right1", &Overlaps::right1),
        overlap("line_overlapping_right2", &Overlaps::right2),
        overlap("line_overlapping_top1", &Overlaps::top1),
        overlap("line_overlapping_top2", &Overlaps::top2),
        overlap("line_overlapping_bottom1", &Overlaps::bottom1),
        overlap("line_overlapping_bottom2", &Overlaps::bottom2),
        // The style files spell the width key this way.
        attribute("default_widht", &GUIPanel::defaultWidth_),
        attribute("default_height", &GUIPanel::defaultHeight_),
    };
    for (int32_t index = 0; index < kPartCount; ++index) {
      table.Add(
          {std::string(kPartNames[index]), [index](GUIPanel& p, V v) { p.ReadPart(index, v.element); }});
    }
    table.SetUnknownChild(
        [](GUIPanel&, V v) { LogLine(LogLevel::Warning) << "GUIPanel: invalid tag found: " << v.name; });
    return table;
  }();
  return keys;
}

void GUIPanel::ReadPart(int32_t index, const IntrusivePtr<XMLElement>& child) {
  // A repeated tag replaces the part read before it.
  parts_[index] = NodeReaderRegistry::Get().LoadNode(child, nullptr, "");
  const std::string fill = child->GetAttribute("filltype");
  if (fill.empty()) return;
  // Opposite sides share one fill type, so the last one read decides for both. On corners and
  // decorations the attribute has no effect.
  if (index == kCenter) {
    centerFill_ = ToInt(fill);
  } else if (index == kSideT || index == kSideB) {
    topBottomFill_ = ToInt(fill);
  } else if (index == kSideL || index == kSideR) {
    leftRightFill_ = ToInt(fill);
  }
}

void GUIPanel::MirrorMissingParts() {
  for (const MirrorStep& step : kMirrorOrder) MirrorPart(step.target, step.source, step.flipX, step.flipY);
}

void GUIPanel::DeriveExtents() {
  // Reset first, so that a missing corner leaves the defaults and not a partly computed set.
  extents_ = Extents{};
  for (int32_t corner = kCornerLt; corner <= kCornerRb; ++corner) {
    if (!parts_[corner]) return;
  }
  const VisualProperties& lt = *parts_[kCornerLt]->GetVisualProperties();
  const VisualProperties& rt = *parts_[kCornerRt]->GetVisualProperties();
  const VisualProperties& lb = *parts_[kCornerLb]->GetVisualProperties();
  const VisualProperties& rb = *parts_[kCornerRb]->GetVisualProperties();
  // The height the two left corners take up inside the frame. With lt 32 high and anchored at 8,
  // and lb anchored at 20, that is 24 + 20 = 44, which CreateNode() subtracts from the panel's
  // height.
  extents_.left = (lt.height - lt.anchory) + lb.anchory;
  extents_.right = (rt.height - rt.anchory) + rb.anchory;
  extents_.top = (lt.width - lt.anchorx) + rt.anchorx;
  extents_.bottom = (lb.width - lb.anchorx) + rb.anchorx;
  // Unequal corners shift the middle of the gap. For 24 above and 20 below, the side's centre lies
  // (24 - 20) / 2 = 2 below the panel's.
  extents_.leftOffset = ((lt.height - lt.anchory) - lb.anchory) * 0.5f;
  extents_.rightOffset = ((rt.height - rt.anchory) - rb.anchory) * 0.5f;
  extents_.topOffset = ((lt.width - lt.anchorx) - rt.anchorx) * 0.5f;
  extents_.bottomOffset = ((lb.width - lb.anchorx) - rb.anchorx) * 0.5f;
}

int32_t GUIPanel::GetPartIndex(std::string_view tag) {
  for (int32_t index = 0; index < kPartCount; ++index) {
    if (kPartNames[index] == tag) return index;
  }
  return -1;
}

bool GUIPanel::MirrorPart(int32_t target, int32_t source, bool flipX, bool flipY) {
  if (target < 0 || target >= kPartCount || source < 0 || source >= kPartCount) return false;
  // A part that is already there is kept and counts as success, so the first fitting source wins.
  if (parts_[target]) return true;
  if (!parts_[source]) return false;
  // A copy, so that the flips leave the source part as it is.
  auto copy = MakeIntrusive<SceneNode>(*parts_[source]);
  VisualProperties looks = *copy->GetVisualProperties();
  if (flipX) {
    // The pivot moves to the mirrored spot, so the same point of the picture stays on the corner:
    // 8 of 32 becomes 24.
    looks.anchorx = looks.width - looks.anchorx;
    // Toggled and not set, so mirroring a mirrored part restores the original direction.
    looks.fliphorizontal = !looks.fliphorizontal;
  }
  if (flipY) {
    looks.anchory = looks.height - looks.anchory;
    looks.flipvertical = !looks.flipvertical;
  }
  copy->SetVisualProperties(looks);
  parts_[target] = copy;
  return true;
}

const IntrusivePtr<SceneNode>& GUIPanel::GetPart(int32_t index) const {
  // The function returns a reference, so an index out of range needs an empty pointer that
  // outlives the call.
  static const IntrusivePtr<SceneNode> kNone;
  return index >= 0 && index < kPartCount ? parts_[index] : kNone;
}

IntrusivePtr<SceneNode> GUIPanel::CreateNode(float width, float height, uint32_t bgColor, uint32_t frameColor,
                                             const std::set<int32_t>& hidden, const Vector2f& bgOffsetLt,
                                             const Vector2f& bgOffsetRb) const {
  auto root = MakeIntrusive<SceneNode>();
  // A default width in the style overrides the requested one and is used without rounding; the
  // height works alike.
  const float w = std::fabs(defaultWidth_) >= 0.00001f ? defaultWidth_ : EvenSize(width);
  const float h = std::fabs(defaultHeight_) >= 0.00001f ? defaultHeight_ : EvenSize(height);
  const float left = -w / 2.0f;
  const float right = w / 2.0f;
  const float top = -h / 2.0f;
  const float bottom = h / 2.0f;

  // A fresh copy of a part the panel shows, or null.
  auto piece = [&](int32_t index) -> IntrusivePtr<SceneNode> {
    if (!parts_[index] || hidden.count(index) != 0) return nullptr;
    // Each use gets its own copy, because placing and fitting modify the node.
    return MakeIntrusive<SceneNode>(*parts_[index]);
  };
  auto place = [&](const IntrusivePtr<SceneNode>& node, float x, float y, float z) {
    // The position from the style is kept as an offset from the computed place.
    node->SetPosition(*node->GetPosition() + Vector3f(x, y, z), true);
    root->AddChild(node);
  };

  const struct {
    int32_t index;
    float x, y;
  } corners[] = {
      {kCornerLt, left, top}, {kCornerRt, right, top}, {kCornerLb, left, bottom}, {kCornerRb, right, bottom}};
  for (const auto& corner : corners) {
    if (auto node = piece(corner.index)) place(node, corner.x, corner.y, kCornerZ);
  }

  // With h 200, an extent of 44, a general overlap of 4 and ends of 1 and 3, the side gets 200 -
  // 44 + 8 = 164.
  const float leftLength =
      RoundHalfUp(h - extents_.left + lineOverlapping_ + overlaps_.left1 + overlaps_.left2);
  const float rightLength =
      RoundHalfUp(h - extents_.right + lineOverlapping_ + overlaps_.right1 + overlaps_.right2);
  const float topLength = RoundHalfUp(w - extents_.top + lineOverlapping_ + overlaps_.top1 + overlaps_.top2);
  const float bottomLength =
      RoundHalfUp(w - extents_.bottom + lineOverlapping_ + overlaps_.bottom1 + overlaps_.bottom2);

  const struct {
    int32_t index;
    float length;
    bool alongX;
    float x, y;
  } sides[] = {
      {kSideL, leftLength, false, left, extents_.leftOffset + (overlaps_.left2 - overlaps_.left1) / 2.0f},
      {kSideR, rightLength, false, right,
       extents_.rightOffset + (overlaps_.right2 - overlaps_.right1) / 2.0f},
      {kSideT, topLength, true, extents_.topOffset + (overlaps_.top2 - overlaps_.top1) / 2.0f, top},
      {kSideB, bottomLength, true, extents_.bottomOffset + (overlaps_.bottom2 - overlaps_.bottom1) / 2.0f,
       bottom},
  };
  for (const auto& side : sides) {
    // Corners that fill the whole edge leave no room, and the side is dropped. Written as a
    // negation, the test also drops a NaN length.
    if (!(side.length > 0.0f)) continue;
    auto node = piece(side.index);
    if (!node) continue;
    const float move =
        FitSide(*node, side.alongX, side.length, side.alongX ? topBottomFill_ : leftRightFill_);
    // The correction from FitSide() runs along the side, so it goes to x for top and bottom and to
    // y for left and right.
    place(node, side.x + (side.alongX ? move : 0.0f), side.y + (side.alongX ? 0.0f : move), kSideZ);
  }

  const struct {
    int32_t index;
    float sideLength;
    bool alongX;
    float x, y;
  } decorations[] = {{kCenterL, leftLength, false, left, 0.0f},
                     {kCenterR, rightLength, false, right, 0.0f},
                     {kCenterT, topLength, true, 0.0f, top},
                     {kCenterB, bottomLength, true, 0.0f, bottom}};
  for (const auto& decoration : decorations) {
    auto node = piece(decoration.index);
    if (!node) continue;
    const VisualProperties& looks = *node->GetVisualProperties();
    // A decoration longer than its side is left out, not squeezed.
    if (!(decoration.sideLength >= (decoration.alongX ? looks.boundwidth : looks.boundheight))) continue;
    place(node, decoration.x, decoration.y, kDecorationZ);
  }

  // Called before the background is added, so that the background keeps its own colour. The root
  // itself is skipped, since its colour could tint the pieces a second time.
  root->SetColorRecursive(frameColor, false);

  // A colour of 0 means no background at all.
  if (bgColor == 0) return root;
  auto center = piece(kCenter);
  if (!center) return root;
  VisualProperties looks = *center->GetVisualProperties();
  looks.SetColor(bgColor);
  const float dw = bgOffsetRb.x - bgOffsetLt.x;
  const float dh = bgOffsetRb.y - bgOffsetLt.y;
  // The bounds set the drawn size for each fill type: a picture 64 wide in a box of 200 gets a
  // size scale of 200 / 64 = 3.125.
  looks.boundwidth = w + dw;
  looks.boundheight = h + dh;
  looks.stretch = true;
  // Here the quad itself takes the size of the box, so the size scale becomes 1 and the anchor has
  // to move to the new middle.
  if (centerFill_ == 1) {
    looks.width = w + dw;
    looks.height = h + dh;
    looks.anchorx = looks.width / 2.0f;
    looks.anchory = looks.height / 2.0f;
  }
  center->SetVisualProperties(looks);
  place(center, dw / 2.0f, dh / 2.0f, 0.0f);
  return root;
}

}  // namespace qlx
