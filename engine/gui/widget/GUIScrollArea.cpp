/*
 * Builds a scrolling view from a layout element and keeps four things in step: the clipped view,
 * the content below it, the scroll offsets and the two bars. The constructor reads the element
 * into a plain layout record, creates the component tree, adds the content and marks it for
 * measuring, which a later Update does. Wheel, drag, bar and edge scrolling all end in ScrollAxis,
 * which clamps the offset, moves the line root, sets the bar and fires the change callback. A new
 * size or measurement goes through Relayout, which recomputes the base position before the bars
 * and offsets that depend on it. Static event handlers find their area through the widget pointer
 * stored on the component that sent the event.
 */
#include "engine/gui/widget/GUIScrollArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/AlignFromName.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/component/WidgetHandler.h"
#include "engine/gui/widget/DragLayer.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// What a "scrollarea" element declares.
struct AreaLayout {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t backgroundColor = GUIScrollArea::kDefaultBackground;
  int32_t wheelStep = 10;
  // -1 matches none of the alignment constants, so content smaller than the view stays at the left
  // and top edges.
  int32_t horizontalAlign = -1;
  int32_t verticalAlign = -1;
  GUIScrollArea::AutoScroll autoHorizontal;
  GUIScrollArea::AutoScroll autoVertical;
  PanelRef panel;
  Vector3f centre;
  // Optional, so that a corner given as 0,0 can be told from one not given; the constructor
  // derives a missing corner from the other one and the size.
  std::optional<Vector3f> cornerA;
  std::optional<Vector3f> cornerB;
  bool verticalBar = true;
  bool horizontalBar = true;
  float horizontalBarOffset = 2.0f;
  float verticalBarOffset = 2.0f;
  // Left unset when the layout says nothing, in which case the constructor doesn't touch the state
  // the component starts with.
  std::optional<bool> enabled;
  std::optional<bool> visible;
};

using AreaValue = const XMLKeyValue&;
constexpr XMLKeyPlace kAreaAttribute = XMLKeyPlace::kAttribute;

// A distance or speed: finite and at least 1.
float AtLeastOne(const std::string& text) {
  // NaN, infinity and values below 1 all become 1, and large ones stop at 1e9: "0.5" gives 1 and
  // "1e12" gives 1e9. Update divides by the hit area, so it must never be 0.
  const double value = ToDouble(text);
  return std::isfinite(value) && value >= 1.0 ? static_cast<float>(std::min(value, 1e9)) : 1.0f;
}

void ReadAutoScroll(GUIScrollArea::AutoScroll& scroll, const IntrusivePtr<XMLElement>& element) {
  // Being declared is enough to switch the axis on; attributes that are absent or empty keep the
  // defaults of 50 and 80.
  scroll.on = true;
  if (!element) return;
  if (const std::string hit = element->GetAttribute("hitarea"); !hit.empty())
    scroll.hitArea = AtLeastOne(hit);
  if (const std::string speed = element->GetAttribute("speed"); !speed.empty())
    scroll.speed = AtLeastOne(speed);
}

Vector3f AreaPositionOf(AreaValue v) {
  Vector3f position;
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

int32_t AreaSize(const std::string& text, float reference) {
  return TruncToInt32(ParseSize(text, reference));
}

float FiniteOffset(const std::string& text) {
  const double value = ToDouble(text);
  // The fallback of 2 equals the default offset in AreaLayout, so text that yields no finite
  // number acts as if it weren't given. The clamp keeps the bar's position arithmetic in a
  // sensible float range.
  return std::isfinite(value) ? static_cast<float>(std::clamp(value, -1e6, 1e6)) : 2.0f;
}

// A reader that applies only a text that is not empty.
template <typename F>
auto AreaWhenGiven(F apply) {
  // Skipping empty text preserves the default already in the layout: an empty "wheel_step" leaves
  // the step at 10 rather than parsing nothing.
  return [apply](AreaLayout& layout, AreaValue v) {
    if (!v.text.empty()) apply(layout, v.text);
  };
}

const XMLKeyTable<AreaLayout>& AreaKeys() {
  using L = AreaLayout&;
  using T = const std::string&;
  // Built once, on the first call, and shared by all areas. Entries marked as attributes work on
  // the text, the others on the child element. "lefttop" and "topleft" fill the same corner, as do
  // "rightbottom" and "bottomright". For the two scrollbar keys an empty text counts as yes, so it
  // can't hide a bar.
  static const XMLKeyTable<AreaLayout> keys = {
      {"name", [](L l, AreaValue v) { l.name = v.text; }, kAreaAttribute},
      {"width", [](L l, AreaValue v) { l.width = AreaSize(v.text, ReferenceSize::Width()); }, kAreaAttribute},
      {"height", [](L l, AreaValue v) { l.height = AreaSize(v.text, ReferenceSize::Height()); },
       kAreaAttribute},
      {"bgcolor", AreaWhenGiven([](L l, T t) { l.backgroundColor = ParseColorNumber(t); }), kAreaAttribute},
      {"wheel_step", AreaWhenGiven([](L l, T t) { l.wheelStep = ToInt(t); }), kAreaAttribute},
      {"horizontalalign", AreaWhenGiven([](L l, T t) { l.horizontalAlign = AlignFromName(t); }),
       kAreaAttribute},
      {"verticalalign", AreaWhenGiven([](L l, T t) { l.verticalAlign = AlignFromName(t); }), kAreaAttribute},
      {"autoscroll_h", [](L l, AreaValue v) { ReadAutoScroll(l.autoHorizontal, v.element); }},
      {"autoscroll_v", [](L l, AreaValue v) { ReadAutoScroll(l.autoVertical, v.element); }},
      {"panel", [](L l, AreaValue v) { PanelRef::Parse(l.panel, v.element); }},
      {"position", [](L l, AreaValue v) { l.centre = AreaPositionOf(v); }},
      {"lefttop", [](L l, AreaValue v) { l.cornerA = AreaPositionOf(v); }},
      {"topleft", [](L l, AreaValue v) { l.cornerA = AreaPositionOf(v); }},
      {"rightbottom", [](L l, AreaValue v) { l.cornerB = AreaPositionOf(v); }},
      {"bottomright", [](L l, AreaValue v) { l.cornerB = AreaPositionOf(v); }},
      {"scrollbar_v", [](L l, AreaValue v) { l.verticalBar = v.text.empty() || StringToBool(v.text); },
       kAreaAttribute},
      {"scrollbar_h", [](L l, AreaValue v) { l.horizontalBar = v.text.empty() || StringToBool(v.text); },
       kAreaAttribute},
      {"scrollbar_offset_h", AreaWhenGiven([](L l, T t) { l.horizontalBarOffset = FiniteOffset(t); }),
       kAreaAttribute},
      {"scrollbar_offset_v", AreaWhenGiven([](L l, T t) { l.verticalBarOffset = FiniteOffset(t); }),
       kAreaAttribute},
      {"enable", AreaWhenGiven([](L l, T t) { l.enabled = StringToBool(t); }), kAreaAttribute},
      {"visible", AreaWhenGiven([](L l, T t) { l.visible = StringToBool(t); }), kAreaAttribute},
  };
  return keys;
}

IntrusivePtr<GUIBaseObject> BuildScrollArea(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIScrollArea>(owner, element);
}

int32_t AreaInt32(int64_t value) {
  // Saturates instead of wrapping: 3000000000 becomes 2147483647. Callers do their sums in 64 bits
  // and narrow only here, so extreme offsets end at a limit and don't change sign.
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

GUIScrollArea::GUIScrollArea(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  SetUserValue(0);
  AreaLayout layout;
  if (element) AreaKeys().Read(layout, *element);
  SetName(layout.name);
  width_ = std::max(0, layout.width);
  height_ = std::max(0, layout.height);
  backgroundColor_ = layout.backgroundColor;
  wheelStep_ = layout.wheelStep;
  horizontalAlign_ = layout.horizontalAlign;
  verticalAlign_ = layout.verticalAlign;
  autoHorizontal_ = layout.autoHorizontal;
  autoVertical_ = layout.autoVertical;
  panel_ = layout.panel;
  Vector3f centre = layout.centre;
  // Corners take precedence over "position" and, when both are given, over the declared size.
  // Corners (10, 20) and (110, 70) give centre (60, 45) and size 100 x 50. With only the first
  // corner and a declared 100 x 50, the second is computed as (110, 70), with the same result.
  // Corners in reverse order give a size of 0.
  if (layout.cornerA || layout.cornerB) {
    const Vector3f size(static_cast<float>(width_), static_cast<float>(height_), 0.0f);
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - size;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + size;
    centre = Vector3f((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
    width_ = std::max(0, TruncToInt32(static_cast<double>(b.x) - a.x));
    height_ = std::max(0, TruncToInt32(static_cast<double>(b.y) - a.y));
  }
  verticalWanted_ = layout.verticalBar;
  horizontalWanted_ = layout.horizontalBar;
  horizontalBarOffset_ = layout.horizontalBarOffset;
  verticalBarOffset_ = layout.verticalBarOffset;
  // Must follow the size and panel fields, which it uses to build the nodes, and come before the
  // children, which need the line root as their parent. Without a screen it leaves no line root,
  // and the children are then skipped.
  CreateElements(owner);
  contentDirty_ = false;
  if (element && lineRoot_) {
    for (const auto& child : element->GetChildren()) {
      if (child.name != "component") continue;
      MakeIntrusive<GUIComponent>(lineRoot_.get(), child.element);
      // Only marks the content; measuring waits for Update. Until then the content size is 0 and
      // the bars created below stay hidden.
      contentDirty_ = true;
    }
  }
  // These two act on the root component, so they have an effect only after CreateElements has made
  // it.
  if (layout.enabled) SetEnabled(*layout.enabled);
  if (layout.visible) SetVisible(*layout.visible);
  CreateHorizontalScrollBar(horizontalWanted_);
  CreateVerticalScrollBar(verticalWanted_);
  SetPosition(centre.x, centre.y, centre.z);
}

GUIScrollArea::~GUIScrollArea() {
  if (panelNode_) panelNode_->Expire(true);
  if (backgroundNode_) backgroundNode_->Expire(true);
}

void GUIScrollArea::Register() { WidgetFactory::Instance().Register("scrollarea", &BuildScrollArea); }

void GUIScrollArea::CreateElements(GUIComponent& owner) {
  SetOwner(&owner);
  SetRoot(nullptr);
  lineRoot_.reset();
  clipRoot_.reset();
  verticalBar_.reset();
  horizontalBar_.reset();
  // Bars and drag state start afresh with the new tree. The thumb ratios go back to 0 because
  // PlaceBar compares against them to decide whether a bar needs a new ratio.
  dragScroll_ = true;
  dragging_ = false;
  verticalThumbRatio_ = 0.0f;
  horizontalThumbRatio_ = 0.0f;
  // Returning here leaves root, clip root and line root empty. The other methods test for that, so
  // the area still stores its size and offsets but shows nothing.
  if (owner.GetHost() == nullptr) {
    LogLine(LogLevel::Warning) << "GUIScrollArea::CreateElements: the owner of " << GetName()
                               << " has no screen";
    return;
  }
  auto root = MakeIntrusive<GUIComponent>(&owner, nullptr, 0);
  root->SetName(GetName() + "_root");
  // AreaOf and OnBarChange get from a component back to its area through this pointer; without it
  // their events would be ignored.
  root->SetWidget(this);
  root->SetHandler(kEventClick, &WidgetHandler<GUIScrollArea, kEventClick>);
  root->SetHandler(kEventMouseIn, &WidgetHandler<GUIScrollArea, kEventMouseIn>);
  root->SetHandler(kEventMouseOut, &WidgetHandler<GUIScrollArea, kEventMouseOut>);
  root->SetHandler(kEventMouseMove, &WidgetHandler<GUIScrollArea, kEventMouseMove>);
  root->SetHandler(kEventMouseLeftPressed, &WidgetHandler<GUIScrollArea, kEventMouseLeftPressed>);
  root->SetHandler(kEventMouseLeftReleased, &WidgetHandler<GUIScrollArea, kEventMouseLeftReleased>);
  root->SetHandler(kEventWheelFront, &WidgetHandler<GUIScrollArea, kEventWheelFront>);
  root->SetHandler(kEventWheelBack, &WidgetHandler<GUIScrollArea, kEventWheelBack>);
  SetRoot(root);

  dragLayer_ = BuildDragLayer(*root, *this, GetName() + "_layer", &GUIScrollArea::OnDragMove,
                              &GUIScrollArea::OnDragRelease);

  clipRoot_ = MakeIntrusive<GUIComponent>(root.get(), nullptr, 0);
  clipRoot_->SetName(GetName() + "_cliproot");
  clipRoot_->SetWidth(0);
  clipRoot_->SetHeight(0);
  // The scrolled content hangs below the line root, which is a child of the clip root. Scrolling
  // moves only the line root, so the clip region set on its parent stays fixed over the view.
  lineRoot_ = MakeIntrusive<GUIComponent>(clipRoot_.get(), nullptr, 0);
  lineRoot_->SetName(GetName() + "_lineroot");
  lineRoot_->SetPosition(0.0f, 0.0f, -0.5f);
  lineRoot_->SetWidth(0);
  lineRoot_->SetHeight(0);

  owner.GetHost()->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  SetScreen(owner.GetScreen());
  // Forced, because the size passed equals the one already stored; otherwise SetSize would return
  // early and no background, panel or clip region would be made.
  SetSize(width_, height_, true);
}

void GUIScrollArea::SetSize(int32_t width, int32_t height, bool force) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_ && !force) return;
  // Stored before the root is looked up, so a size set while there is no root is kept and used by
  // a later CreateElements.
  width_ = width;
  height_ = height;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (!root) return;
  root->SetWidth(width_);
  root->SetHeight(height_);
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  if (const IntrusivePtr<KeyframeNode>& holder = root->GetNode()) {
    // Background and panel nodes are made for one size, so each pass drops the old ones and builds
    // replacements. A member is always the node currently attached, which is what the destructor
    // expires.
    if (backgroundNode_) {
      backgroundNode_->Expire(true);
      holder->RemoveChild(backgroundNode_, true);
    }
    backgroundNode_ = MakeIntrusive<SceneNode>();
    VisualProperties looks(w, h, -1.0f, -1.0f);
    looks.SetColor(backgroundColor_);
    backgroundNode_->SetVisualProperties(looks);
    backgroundNode_->SetPosition(Vector3f(0.0f, 0.0f, 1.0f), true);
    backgroundNode_->SetLayer(holder->GetLayer(), true);
    holder->AddChild(backgroundNode_);
    if (panelNode_) {
      panelNode_->Expire(true);
      holder->RemoveChild(panelNode_, true);
      panelNode_.reset();
    }
    if (panel_.panel) {
      panelNode_ = panel_.panel->CreateNode(w + panel_.extraWidth, h + panel_.extraHeight, panel_.bgColor,
                                            panel_.frameColor, panel_.hiddenParts, Vector2f(), Vector2f());
      panelNode_->SetLayer(holder->GetLayer(), true);
      holder->AddChild(panelNode_);
    }
  }
  if (clipRoot_ && clipRoot_->GetNode())
    clipRoot_->GetNode()->SetClipRegion(-w / 2.0f, -h / 2.0f, w / 2.0f, h / 2.0f);
  Relayout();
}

void GUIScrollArea::Clear() {
  if (lineRoot_) {
    lineRoot_->RemoveAllChildren();
    if (lineRoot_->GetNode()) lineRoot_->GetNode()->RemoveAllChildren();
  }
  // The fields are reset directly, so no change callback fires here, and the bars and line root
  // keep their state until the dirty flag makes Update measure again.
  scrollX_ = 0;
  scrollY_ = 0;
  contentWidth_ = 0;
  contentHeight_ = 0;
  contentOffsetX_ = 0;
  contentOffsetY_ = 0;
  contentDirty_ = true;
}

void GUIScrollArea::Relayout() {
  // The base is where the line root must stand for the content's near edge to meet the view's at
  // scroll 0. Content starting at x = -30 in a view 200 wide gives 30 - 100 = -70, which puts that
  // edge at -100, the left side of the view.
  contentBaseX_ = AreaInt32(-static_cast<int64_t>(contentOffsetX_) - width_ / 2);
  contentBaseY_ = AreaInt32(-static_cast<int64_t>(contentOffsetY_) - height_ / 2);
  UpdateScrollBars();
  // Passing the current offsets again clamps them to the new limits and moves the line root to the
  // new base. It follows the bar update so that the bars have their new range before they receive
  // a value.
  ScrollHorizontal(scrollX_);
  ScrollVertical(scrollY_);
}

void GUIScrollArea::UpdateContentSize(int32_t left, int32_t top, int32_t right, int32_t bottom, bool) {
  // Zeroed first, so a missing line root or bounds whose minimum exceeds their maximum count as
  // empty content, which hides the bars and returns the scroll to 0.
  contentOffsetX_ = contentOffsetY_ = 0;
  contentWidth_ = contentHeight_ = 0;
  if (lineRoot_ && lineRoot_->GetNode()) {
    Vector2f min;
    Vector2f max;
    lineRoot_->GetNode()->GetBounds(min, max, false, false);
    if (min.x <= max.x && min.y <= max.y) {
      // Margins push the bounds outwards: content from 5 to 105 with 10 on both sides gives offset
      // -5 and size 120.
      const double x0 = static_cast<double>(min.x) - left;
      const double y0 = static_cast<double>(min.y) - top;
      const double x1 = static_cast<double>(max.x) + right;
      const double y1 = static_cast<double>(max.y) + bottom;
      contentOffsetX_ = TruncToInt32(x0);
      contentOffsetY_ = TruncToInt32(y0);
      contentWidth_ = std::max(0, TruncToInt32(x1 - x0));
      contentHeight_ = std::max(0, TruncToInt32(y1 - y0));
    }
  }
  Relayout();
}

void GUIScrollArea::ScrollHorizontal(int32_t offset) { ScrollAxis(true, offset); }

void GUIScrollArea::ScrollVertical(int32_t offset) { ScrollAxis(false, offset); }

void GUIScrollArea::ScrollAxis(bool horizontal, int32_t offset) {
  // How much the content exceeds the view; negative when it fits.
  const int64_t overflow =
      static_cast<int64_t>(horizontal ? contentWidth_ : contentHeight_) - (horizontal ? width_ : height_);
  // The upper limit is applied before the lower, so a negative overflow also ends at 0. Content
  // 500 in a view of 200 allows 0..300: 350 becomes 300 and -20 becomes 0.
  const int32_t scroll = AreaInt32(std::max<int64_t>(std::min<int64_t>(offset, overflow), 0));
  int64_t shift = scroll;
  // Content that fits is moved by alignment, while the scroll itself stays 0. With content 120 in
  // a view of 200 the overflow is -80: centring shifts by -40, which moves it 40 pixels on from
  // the near edge, and far alignment by the full 80.
  if (overflow < 0) {
    const int32_t align = horizontal ? horizontalAlign_ : verticalAlign_;
    const int32_t far = horizontal ? kAlignRight : kAlignBottom;
    shift = align == kAlignCentre ? overflow / 2 : (align == far ? overflow : 0);
  }
  if (lineRoot_) {
    // Only the scrolled axis changes; the other coordinate is read back so that the two axes don't
    // disturb each other.
    const Vector3f at = lineRoot_->GetPosition();
    if (horizontal) {
      lineRoot_->SetPosition(static_cast<float>(contentBaseX_ - shift), at.y, -0.5f);
    } else {
      lineRoot_->SetPosition(at.x, static_cast<float>(contentBaseY_ - shift), -0.5f);
    }
  }
  const IntrusivePtr<GUIScrollBar>& bar = horizontal ? horizontalBar_ : verticalBar_;
  if (bar) bar->SetValue(scroll, false);
  int32_t& stored = horizontal ? scrollX_ : scrollY_;
  // The line root and bar are set before this test because Relayout may need them moved even when
  // the offset is the same. Only a real change of offset reaches the callback.
  if (scroll == stored) return;
  stored = scroll;
  // Comes last, with the new offset already stored, so the callback reads the current value and
  // may itself scroll.
  FireChange();
}

void GUIScrollArea::PlaceBar(GUIScrollBar& bar, bool vertical, float ratio) {
  const int64_t content = vertical ? contentHeight_ : contentWidth_;
  const int32_t view = vertical ? height_ : width_;
  const int64_t overflow = content - view;
  // Nothing to scroll, so the bar is put to 0 and hidden whatever the layout asked for.
  if (content < 1 || overflow < 1) {
    bar.SetValue(0, false);
    bar.SetVisible(false);
    return;
  }
  // One step is a whole view. The range equals the overflow, so bar values and scroll offsets are
  // the same number and need no conversion.
  bar.SetStep(view);
  bar.SetArrowStep(20);
  bar.SetRange(AreaInt32(overflow));
  if (std::fabs(bar.GetSize() - static_cast<float>(view)) >= 1.0f) bar.SetSize(static_cast<float>(view));
  // The bar sits outside the view. With width 200, breadth 16 and offset 2 its position is (16 +
  // 200) / 2 + 2 = 110, measured from the view's centre, whose right edge is at 100.
  const float breadth = bar.GetArrowWidth();
  if (vertical) {
    bar.SetPosition((breadth + static_cast<float>(width_)) * 0.5f + verticalBarOffset_, 0.0f, -100.0f);
  } else {
    bar.SetPosition(0.0f, (breadth + static_cast<float>(height_)) * 0.5f + horizontalBarOffset_, -100.0f);
  }
  float& last = vertical ? verticalThumbRatio_ : horizontalThumbRatio_;
  // Changes of up to 0.01 are skipped, and the ratio last applied is kept, so small changes add up
  // against it until they pass the limit.
  if (std::fabs(ratio - last) > 0.01f) {
    bar.SetThumbRatio(ratio);
    last = ratio;
  }
  bar.SetVisible(vertical ? verticalWanted_ : horizontalWanted_);
}

void GUIScrollArea::UpdateScrollBars() {
  if (verticalBar_) {
    PlaceBar(*verticalBar_, true,
             contentHeight_ > 0 ? static_cast<float>(height_) / static_cast<float>(contentHeight_) : 0.0f);
  }
  if (horizontalBar_) {
    PlaceBar(*horizontalBar_, false,
             contentWidth_ > 0 ? static_cast<float>(width_) / static_cast<float>(contentWidth_) : 0.0f);
  }
}

void GUIScrollArea::CreateHorizontalScrollBar(bool on) {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  // Asking for a bar that exists, or removing one that doesn't, only refreshes the bars. Without a
  // root no bar can be made.
  if (on && !horizontalBar_ && root) {
    horizontalBar_ = MakeIntrusive<GUIScrollBar>(*root, "scrollbar", false, static_cast<float>(width_),
                                                 &GUIScrollArea::OnBarChange);
    horizontalBar_->SetName(GetName() + "_scrollbar_h");
    // OnBarChange tells the bars apart by this value: 1 here, 0 for the vertical bar.
    horizontalBar_->SetUserValue(1);
    horizontalThumbRatio_ = 0.0f;
  } else if (!on && horizontalBar_) {
    horizontalBar_->Detach();
    horizontalBar_.reset();
  }
  UpdateScrollBars();
}

void GUIScrollArea::CreateVerticalScrollBar(bool on) {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (on && !verticalBar_ && root) {
    verticalBar_ = MakeIntrusive<GUIScrollBar>(*root, "scrollbar", true, static_cast<float>(height_),
                                               &GUIScrollArea::OnBarChange);
    verticalBar_->SetName(GetName() + "_scrollbar_v");
    verticalBar_->SetUserValue(0);
    verticalThumbRatio_ = 0.0f;
  } else if (!on && verticalBar_) {
    verticalBar_->Detach();
    verticalBar_.reset();
  }
  UpdateScrollBars();
}

void GUIScrollArea::SetActive(bool active) {
  // Tested before the flag changes, so the cursor is reset only when a drag really ends.
  if (dragging_ && !active) RequestCursor(0);
  dragging_ = active;
  if (dragLayer_) dragLayer_->SetEnabled(active);
  // The drag starts from the current pointer position, so the first move is measured from the
  // press and not from an earlier drag.
  if (active) PointerPosition(pressX_, pressY_);
}

void GUIScrollArea::Detach() {
  if (verticalBar_) verticalBar_->Detach();
  if (horizontalBar_) horizontalBar_->Detach();
  GUIBaseObject::Detach();
}

void GUIScrollArea::SetEnabled(bool enabled) {
  if (IntrusivePtr<GUIComponent> root = GetRoot()) root->SetEnabled(enabled);
}

void GUIScrollArea::SetVisible(bool visible) {
  if (IntrusivePtr<GUIComponent> root = GetRoot()) root->SetVisible(visible);
  // A hidden area left dragging would keep its drag layer enabled and go on blocking edge
  // scrolling and measuring in Update.
  if (!visible && dragging_) SetActive(false);
}

void GUIScrollArea::FireChange() {
  if (callbacks_[kEventChange] != nullptr) callbacks_[kEventChange](IntrusivePtr<GUIScrollArea>(this));
}

void GUIScrollArea::GetCorner(float& x, float& y) const {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  const Vector3f at = root ? root->GetWorldPosition() : Vector3f();
  // The root's position is the view's centre, so half the size leads to the corner. The halving is
  // in whole pixels: a width of 201 moves by 100.
  x = at.x - static_cast<float>(width_ / 2);
  y = at.y - static_cast<float>(height_ / 2);
}

void GUIScrollArea::GetCentre(float& x, float& y) const {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  const Vector3f at = root ? root->GetWorldPosition() : Vector3f();
  // Adds the half size, which gives the bottom-right corner; Update pairs it with GetCorner to get
  // the view's rectangle.
  x = at.x + static_cast<float>(width_ / 2);
  y = at.y + static_cast<float>(height_ / 2);
}

void GUIScrollArea::SetHandler(int32_t event, Callback callback) {
  // The number indexes a fixed array directly, so it is checked here. A null callback is accepted
  // and clears the entry, since callers test for null.
  if (event < 0 || event >= kCallbackCount) {
    LogLine(LogLevel::Warning) << "GUIScrollArea::SetHandler: event " << event << " out of range in "
                               << GetName();
    return;
  }
  callbacks_[event] = callback;
}

bool GUIScrollArea::PointerPosition(int32_t& x, int32_t& y) const {
  const ComponentHost* host = GetOwner() != nullptr ? GetOwner()->GetHost() : nullptr;
  if (host == nullptr) return false;
  const PointerSample& sample = host->Sample();
  // On failure x and y are left as they were, so SetActive keeps the old press point when there is
  // no screen.
  x = sample.touch ? sample.touchX : sample.mouseX;
  y = sample.touch ? sample.touchY : sample.mouseY;
  return true;
}

void GUIScrollArea::RequestCursor(int32_t cursor) const {
  if (ComponentHost* host = GetOwner() != nullptr ? GetOwner()->GetHost() : nullptr) host->SetCursor(cursor);
}

void GUIScrollArea::Update() {
  const int64_t now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  // The first update counts as no time, and a clock that runs backwards gives 0 rather than a
  // negative step. The time is stored before the early returns below, so a long drag doesn't cause
  // a jump once it ends.
  const int64_t elapsed = lastUpdateTime_ < 0 ? 0 : std::max<int64_t>(0, now - lastUpdateTime_);
  lastUpdateTime_ = now;
  const ComponentHost* host = GetOwner() != nullptr ? GetOwner()->GetHost() : nullptr;
  if (host == nullptr) return;
  const PointerSample& sample = host->Sample();
  // Edge scrolling pauses while a button or finger is down, and the partial pixels gathered so far
  // are dropped. Measuring dirty content waits as well.
  if (dragging_ || sample.left || sample.right || sample.touch) {
    horizontalCarry_ = verticalCarry_ = 0.0;
    return;
  }
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetCorner(left, top);
  GetCentre(right, bottom);
  const float mx = static_cast<float>(sample.mouseX);
  const float my = static_cast<float>(sample.mouseY);
  // -1..1 towards the nearer edge inside its zone, else 0.
  const auto factor = [](float position, float low, float high, float zone) {
    if (position < low || position > high) return 0.0;
    // The strength grows linearly towards the edge. With a zone of 50 and the pointer 10 pixels
    // inside the low edge it is -(50 - 10) / 50 = -0.8. If the view is so small that the zones
    // overlap, the low edge wins.
    if (position - low < zone) return -static_cast<double>(zone - (position - low)) / zone;
    if (high - position < zone) return static_cast<double>(zone - (high - position)) / zone;
    return 0.0;
  };
  const double seconds = static_cast<double>(elapsed) / 1000.0;
  // The pointer must also lie within the view on the other axis, as the factor checks only its
  // own.
  if (autoVertical_.on && mx >= left && mx <= right)
    verticalCarry_ += factor(my, top, bottom, autoVertical_.hitArea) * autoVertical_.speed * seconds;
  if (autoHorizontal_.on && my >= top && my <= bottom)
    horizontalCarry_ += factor(mx, left, right, autoHorizontal_.hitArea) * autoHorizontal_.speed * seconds;
  // Scrolling runs the change callback, which may release the area; this reference keeps it alive
  // to the end of the method.
  const IntrusivePtr<GUIScrollArea> held(this);
  // Offsets are whole pixels, so fractions are carried over. At strength -0.8 and speed 80, 16 ms
  // add -1.024: the scroll moves by -1 and -0.024 remains. Without the carry, slow speeds would
  // never move at all.
  if (const double whole = std::trunc(verticalCarry_); whole != 0.0) {
    verticalCarry_ -= whole;
    ScrollVertical(AreaInt32(static_cast<int64_t>(scrollY_) + static_cast<int64_t>(whole)));
  }
  if (const double whole = std::trunc(horizontalCarry_); whole != 0.0) {
    horizontalCarry_ -= whole;
    ScrollHorizontal(AreaInt32(static_cast<int64_t>(scrollX_) + static_cast<int64_t>(whole)));
  }
  if (contentDirty_) {
    // Cleared before measuring, so that a change callback that calls Clear during the relayout
    // sets it again for the next update.
    contentDirty_ = false;
    UpdateContentSize(0, 0, 0, 0, true);
  }
}

GUIScrollArea* GUIScrollArea::AreaOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GUIScrollArea*>(sender->GetWidget()) : nullptr;
}

void GUIScrollArea::HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t,
                                      int32_t) {
  GUIScrollArea* area = AreaOf(sender);
  if (area == nullptr || event < 0 || event >= kCallbackCount) return;
  // The callback below may drop the last outside reference to the area, which is still used
  // afterwards.
  const IntrusivePtr<GUIScrollArea> held(area);
  if (area->callbacks_[event] != nullptr) area->callbacks_[event](held);
  if (event == kEventWheelFront) {
    // Front scrolls towards the top and back towards the bottom: from 35 with a step of 10 they
    // give 25 and 45. ScrollAxis does the clamping. The wheel moves only the vertical axis.
    area->ScrollVertical(AreaInt32(static_cast<int64_t>(area->scrollY_) - area->wheelStep_));
  } else if (event == kEventWheelBack) {
    area->ScrollVertical(AreaInt32(static_cast<int64_t>(area->scrollY_) + area->wheelStep_));
  } else if (event == kEventMouseLeftPressed && area->dragScroll_) {
    area->SetActive(true);
  }
}

void GUIScrollArea::OnDragMove(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GUIScrollArea* area = AreaOf(sender);
  if (area == nullptr || !area->dragging_) return;
  int32_t x = 0;
  int32_t y = 0;
  // Stops when there is no screen or the pointer hasn't moved, so the cursor isn't requested for
  // nothing.
  if (!area->PointerPosition(x, y) || (x == area->pressX_ && y == area->pressY_)) return;
  // Each of the two scrolls can run the change callback, so the area must outlive the first one.
  const IntrusivePtr<GUIScrollArea> held(area);
  area->RequestCursor(2);
  const int64_t dx = static_cast<int64_t>(x) - area->pressX_;
  const int64_t dy = static_cast<int64_t>(y) - area->pressY_;
  // The press point follows the pointer, so each movement counts once. Movement beyond the scroll
  // limit isn't saved up, and turning back scrolls at once.
  area->pressX_ = x;
  area->pressY_ = y;
  // Subtracting makes the content follow the pointer: moving 30 to the right takes the scroll from
  // 100 to 70.
  area->ScrollHorizontal(AreaInt32(area->scrollX_ - dx));
  area->ScrollVertical(AreaInt32(area->scrollY_ - dy));
}

void GUIScrollArea::OnDragRelease(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Ends the drag through SetActive, which also disables the drag layer and resets the cursor.
  if (GUIScrollArea* area = AreaOf(sender)) area->SetActive(false);
}

void GUIScrollArea::OnBarChange(const IntrusivePtr<GUIScrollBar>& bar) {
  if (!bar || bar->GetOwner() == nullptr) return;
  // The bar's owner is the area's root component, whose widget pointer leads to the area.
  auto* area = dynamic_cast<GUIScrollArea*>(bar->GetOwner()->GetWidget());
  if (area == nullptr) return;
  if (bar->GetUserValue() == 1) {
    area->ScrollHorizontal(bar->GetValue());
  } else {
    area->ScrollVertical(bar->GetValue());
  }
}

}  // namespace qlx
