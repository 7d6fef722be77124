/*
 * Builds a scroll bar from scene components and turns mouse input into an integer between 0 and a
 * range. Both constructors go through CreateElements, which makes the root, arrows, slider and
 * drag layer; the static handlers find the bar again as their sender's widget. Size and thumb
 * ratio feed UpdateLayout, which ends in a forced SetValue, which places the slider and then the
 * indicator. User input arrives in OnArrowClick or MoveCursorTo, and these two report a changed
 * value through CallBack, while the setters stay silent. Positions inside the bar are those of a
 * vertical bar with 0 at the middle of the track.
 */
#include "engine/gui/widget/GUIScrollBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/style/GUIScrollbarStyle.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/DragLayer.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// What a "scrollbar" element gives before the bar is built.
struct BarHead {
  std::string name;
  std::string style;
  bool vertical = true;
  std::string size;
};

using BarValue = const XMLKeyValue&;
constexpr XMLKeyPlace kBarAttribute = XMLKeyPlace::kAttribute;

// "name", "style" and "size" are read whether or not they are given; "vertical" only when not empty.
const XMLKeyTable<BarHead>& BarHeadKeys() {
  static const XMLKeyTable<BarHead> keys = {
      {"name", [](BarHead& h, BarValue v) { h.name = v.text; }, kBarAttribute, ""},
      {"style", [](BarHead& h, BarValue v) { h.style = v.text; }, kBarAttribute, ""},
      {"vertical",
       [](BarHead& h, BarValue v) {
         // An empty text keeps the default, a vertical bar.
         if (!v.text.empty()) h.vertical = StringToBool(v.text);
       },
       kBarAttribute},
      {"size", [](BarHead& h, BarValue v) { h.size = v.text; }, kBarAttribute, ""},
  };
  return keys;
}

// A reader that applies only a text that is not empty.
template <typename F>
auto WhenGiven(F apply) {
  // The reader holds its own copy of apply, because the table keeps the reader long after this
  // call has returned.
  return [apply](GUIScrollBar& bar, BarValue v) {
    if (!v.text.empty()) apply(bar, v.text);
  };
}

// The numbers, read after the bar is built.
const XMLKeyTable<GUIScrollBar>& BarNumberKeys() {
  using B = GUIScrollBar&;
  using T = const std::string&;
  // SetValue clamps to the range in force when it runs. With the starting range of 1 a value of 40
  // would be kept as 1, so "maxvalue" has to be applied before "value".
  static const XMLKeyTable<GUIScrollBar> keys = {
      {"maxvalue", WhenGiven([](B b, T t) { b.SetRange(ToInt(t)); }), kBarAttribute},
      {"value", WhenGiven([](B b, T t) { b.SetValue(ToInt(t), false); }), kBarAttribute},
      {"cursorfactor", WhenGiven([](B b, T t) { b.SetThumbRatio(static_cast<float>(ToDouble(t))); }),
       kBarAttribute},
      {"pagestep", WhenGiven([](B b, T t) { b.SetStep(ToInt(t)); }), kBarAttribute},
      {"click_as_pagestep", WhenGiven([](B b, T t) { b.SetClickAsPageStep(StringToBool(t)); }),
       kBarAttribute},
      {"arrowstep", WhenGiven([](B b, T t) { b.SetArrowStep(ToInt(t)); }), kBarAttribute},
      {"indicator", WhenGiven([](B b, T t) { b.SetIndicatorShown(StringToBool(t)); }), kBarAttribute},
  };
  return keys;
}

// The factory function handed over in Register. Without an element it gives null, not a bar with
// default settings.
IntrusivePtr<GUIBaseObject> BuildScrollBar(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIScrollBar>(owner, element);
}

// A NaN or an infinity becomes 0 here, before it can spread through the sums of the layout.
float BarFinite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Steps are kept without a sign, since the direction comes from the arrow's tag or the side of the
// pointer. The lowest int32_t has no positive counterpart, and std::abs of it is undefined, so it
// maps to the highest value.
int32_t AbsoluteStep(int32_t step) {
  return step == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(step);
}

// The sum is made in 64 bits and then cut to the int32_t range: 2147483647 plus a step of 6 stays
// 2147483647 and does not wrap to a negative value.
int32_t ClampedSum(int64_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A clone of the node, its vertical flip inverted when asked; null without a node.
IntrusivePtr<SceneNode> BarNodeClone(const IntrusivePtr<SceneNode>& node, bool flipped) {
  if (!node) return nullptr;
  IntrusivePtr<SceneNode> clone = DynamicPointerCast<SceneNode>(node->CloneTree(true));
  if (clone && flipped) {
    // The properties are copied, changed and set back on the clone, so the style's own node keeps
    // its flip.
    VisualProperties looks = *clone->GetVisualProperties();
    looks.flipvertical = !looks.flipvertical;
    clone->SetVisualProperties(looks);
  }
  return clone;
}

// The component's hit rectangle along and across the bar.
void SizeAlongBar(GUIComponent& component, float across, float along, bool vertical) {
  // For a horizontal bar the two sides are swapped: 16 across and 200 along give a width of 200
  // and a height of 16.
  const int32_t w = TruncToInt32(across);
  const int32_t h = TruncToInt32(along);
  component.SetWidth(vertical ? w : h);
  component.SetHeight(vertical ? h : w);
}

}  // namespace

// The order matters: the name comes first because the component names are made from it, then the
// build, then the numbers, because CreateElements resets range, steps and thumb ratio.
GUIScrollBar::GUIScrollBar(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  BarHead head;
  if (element) BarHeadKeys().Read(head, *element);
  SetName(head.name);
  // A relative size is measured against the screen axis the bar lies along.
  const float reference = head.vertical ? ReferenceSize::Height() : ReferenceSize::Width();
  const float size = BarFinite(ParseSize(head.size, reference));
  const IntrusivePtr<GUIScrollbarStyle> style = GUIStyleManager::Instance().GetScrollbarStyle(head.style);
  const bool built = CreateElements(owner, style, size, head.vertical);
  if (!element) return;
  if (built) {
    for (const auto& child : element->GetChildren()) {
      // The position belongs to the root node, which exists only after a successful build. The
      // current position is the starting value for the parser.
      if (child.name != "position") continue;
      Vector3f position = GetRootNodePosition();
      SceneRepository::Instance().ParsePosition(child.element, position);
      SetNodePosition(position);
    }
  }
  // This also runs when the build failed: the setters then keep their numbers and skip the missing
  // components.
  BarNumberKeys().Read(*this, *element);
}

GUIScrollBar::GUIScrollBar(GUIComponent& owner, const std::string& styleName, bool vertical, float size,
                           Callback callback) {
  SetOwner(&owner);
  // CreateElements sets callback_ to null, so the callback can be stored only after it.
  if (CreateElements(owner, GUIStyleManager::Instance().GetScrollbarStyle(styleName), size, vertical))
    callback_ = callback;
}

GUIScrollBar::~GUIScrollBar() = default;

void GUIScrollBar::Register() { WidgetFactory::Instance().Register("scrollbar", &BuildScrollBar); }

// OnCursorPressed switches this on and OnDragRelease switches it off. MoveCursorTo subtracts the
// grab offset for track clicks too, so one left over from a drag would shift the next click.
void GUIScrollBar::SetActive(bool active) {
  dragging_ = active;
  // The grab offset belongs to one drag.
  if (!active) grabOffset_ = 0.0f;
  if (dragLayer_) dragLayer_->SetEnabled(active);
}

void GUIScrollBar::SetHint(const std::u16string& hint) {
  GUIBaseObject::SetHint(hint);
  if (IntrusivePtr<GUIComponent> root = GetRoot()) root->SetHint(hint);
}

void GUIScrollBar::ReleaseElements() {
  // The local pointer keeps the root alive after its parent lets go of it, so TearDown still has
  // an object to work on. On a first build there is no root and this block is skipped.
  if (IntrusivePtr<GUIComponent> root = GetRoot()) {
    if (root->GetParent() != nullptr) root->GetParent()->RemoveChild(root);
    root->TearDown();
    SetRoot(nullptr);
  }
  arrow1_.reset();
  arrow2_.reset();
  cursor_.reset();
  dragLayer_.reset();
  background_.reset();
  indicator_.reset();
}

// Resets the settings, drops the old components and builds new ones, so it can be called again on
// a living bar. value_ is not reset, but the forced SetValue at the end of the layout clamps it to
// the new range of 1: an old value of 40 becomes 1.
bool GUIScrollBar::CreateElements(GUIComponent& owner, const IntrusivePtr<GUIScrollbarStyle>& style,
                                  float size, bool vertical) {
  SetOwner(&owner);
  style_ = style;
  clickAsPageStep_ = true;
  callback_ = nullptr;
  dragging_ = false;
  grabOffset_ = 0.0f;
  arrowStep_ = 1;
  pageStep_ = kDefaultPageStep;
  thumbRatio_ = 0.0f;
  range_ = 1;
  vertical_ = vertical;
  ReleaseElements();
  indicatorShown_ = true;
  if (!style_) {
    LogLine(LogLevel::Warning) << "GUIScrollBar: invalid style!";
    // With no root left, UpdateLayout only works out the track and slider lengths and clamps the
    // value.
    size_ = BarFinite(size);
    UpdateLayout();
    return false;
  }
  const VisualProperties* arrowLooks = style_->arrow ? style_->arrow->GetVisualProperties() : nullptr;
  // A style size of 0.1 or less counts as not given. The bounds of the arrow picture are used
  // then, or 0 when there is no picture.
  arrowWidth_ = style_->arrowWidth > 0.1f ? style_->arrowWidth : (arrowLooks ? arrowLooks->boundwidth : 0.0f);
  arrowHeight_ =
      style_->arrowHeight > 0.1f ? style_->arrowHeight : (arrowLooks ? arrowLooks->boundheight : 0.0f);
  arrowWidth_ = BarFinite(arrowWidth_);
  arrowHeight_ = BarFinite(arrowHeight_);

  auto rootNode = MakeIntrusive<SceneNode>();
  // Turning the root is enough, because arrows, slider and pictures hang below it and are placed
  // along local y in both orientations.
  if (!vertical_) rootNode->SetRotation(kHorizontalRotation, true);
  auto root = MakeIntrusive<GUIComponent>(&owner, rootNode, 0);
  root->SetName(GetName() + "_root");
  root->SetWidget(this);
  root->SetPosition(0.0f, 0.0f, 0.0f);
  // The root doubles as the track: UpdateLayout gives it the track's hit rectangle, and clicks on
  // it arrive in OnTrackClick.
  root->SetHandler(kEventClick, &GUIScrollBar::OnTrackClick);
  SetRoot(root);
  const IntrusivePtr<KeyframeNode>& holder = root->GetNode();
  const int32_t layer = holder ? holder->GetLayer() : 0;
  if (holder) {
    // A style without this picture leaves the pointer null, and the later steps test for that.
    if ((background_ = BarNodeClone(style_->background, false))) {
      background_->SetLayer(layer, true);
      holder->AddChild(background_);
    }
    if (indicatorShown_ && (indicator_ = BarNodeClone(style_->indicator, false))) {
      indicator_->SetLayer(layer, true);
      holder->AddChild(indicator_);
    }
  }

  dragLayer_ = BuildDragLayer(*root, *this, GetName() + "_layer", &GUIScrollBar::OnDragMove,
                              &GUIScrollBar::OnDragRelease);

  // Both arrows share one recipe. The tag, -1 or 1, is the direction that OnArrowClick multiplies
  // by the arrow step, and the second arrow uses the same picture flipped. Click and hold share a
  // handler, so each hold event makes one more step.
  const auto makeArrow = [&](const char* suffix, int64_t tag, bool flipped) {
    auto arrow = MakeIntrusive<GUIComponent>(root.get(), BarNodeClone(style_->arrow, flipped), 0);
    arrow->SetName(GetName() + suffix);
    arrow->SetWidget(this);
    arrow->SetTag(tag);
    arrow->SetHandler(kEventClick, &GUIScrollBar::OnArrowClick);
    arrow->SetHandler(kEventMouseLeftHold, &GUIScrollBar::OnArrowClick);
    // The pictures for mouse-in and mouse-out are flipped like the arrow itself, so hovering does
    // not turn it round.
    arrow->SetEventData(
        kEventMouseIn,
        MakeIntrusive<EventData>(style_->mouseInSound, BarNodeClone(style_->arrowHighlighted, flipped)));
    arrow->SetEventData(kEventMouseOut,
                        MakeIntrusive<EventData>(std::string(), BarNodeClone(style_->arrow, flipped)));
    // The hit rectangle is 4 narrower than the arrow: a width of 20 gives 16.
    SizeAlongBar(*arrow, arrowWidth_ - 4.0f, arrowHeight_, vertical_);
    return arrow;
  };
  arrow1_ = makeArrow("_arrow1", -1, false);
  arrow2_ = makeArrow("_arrow2", 1, true);

  // The slider starts without a node. Its pictures depend on its length, so UpdateLayout builds
  // them.
  cursor_ = MakeIntrusive<GUIComponent>(root.get(), nullptr, 0);
  cursor_->SetName(GetName() + "_cursor");
  cursor_->SetWidget(this);
  cursor_->SetPosition(0.0f, 0.0f, -1.0f);
  cursor_->SetHandler(kEventMouseLeftPressed, &GUIScrollBar::OnCursorPressed);
  cursor_->SetHandler(kEventMouseOut, &GUIScrollBar::OnCursorMouseOut);

  SetScreen(owner.GetScreen());
  // This runs the first full layout and therefore has to wait until all the components exist.
  SetSize(size);
  if (ComponentHost* host = owner.GetHost()) host->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  return true;
}

// Gives the background and its living visual descendants the track length plus 6, so a track of
// 260 gets 266. style_ is used without a test here, which relies on the check UpdateLayout makes
// before the call.
void GUIScrollBar::StretchBackground() {
  if (!background_) return;
  const float length = trackLength_ + 6.0f;
  const auto stretch = [&](HierarchyNode* node) {
    auto* visual = NodeCast<VisualNode>(node);
    if (visual == nullptr || !visual->IsAlive()) return;
    VisualProperties looks = *visual->GetVisualProperties();
    looks.boundheight = length;
    looks.stretch = true;
    // With this fill type the height and the anchor follow too, and the anchor is put at half the
    // length.
    if (style_->backgroundFillType == 1) {
      looks.height = length;
      looks.anchory = length / 2.0f;
    }
    visual->SetVisualProperties(looks);
  };
  stretch(background_.get());
  if (const auto descendants = background_->CollectDescendants()) {
    for (const auto& node : descendants->nodes) stretch(node.get());
  }
}

// For a size of 300, arrows 20 high and a thumb ratio of 0.25, the track is 260, the slider 65 and
// the free length 195. A bar shorter than its two arrows gets a track of 0.
void GUIScrollBar::UpdateLayout() {
  trackLength_ = std::max(0.0f, size_ - 2.0f * arrowHeight_);
  cursorLength_ = thumbRatio_ * trackLength_;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (!style_ || !root) {
    SetValue(value_, true);
    return;
  }
  StretchBackground();
  SizeAlongBar(*root, arrowWidth_ - 4.0f, trackLength_, vertical_);
  // The arrows' centres lie half an arrow beyond the track's ends. With a track of 260 and arrows
  // of 20 that is 140, so each arrow reaches from 130 to 150, half of the size of 300.
  const float arrowAt = (trackLength_ + arrowHeight_) / 2.0f;
  if (arrow1_) arrow1_->SetPosition(0.0f, -arrowAt, -2.0f);
  if (arrow2_) arrow2_->SetPosition(0.0f, arrowAt, -2.0f);
  cursorWidth_ = style_->cursor.width;
  IntrusivePtr<SceneNode> highlighted;
  IntrusivePtr<SceneNode> normal;
  // The length goes through both BuildSlider calls and is read back, so that the hit rectangle and
  // the free length match the slider as built.
  float length = cursorLength_;
  GUIScrollbarStyle::BuildSlider(style_->cursorHighlighted, highlighted, length);
  GUIScrollbarStyle::BuildSlider(style_->cursor, normal, length);
  cursorLength_ = length;
  if (cursor_) {
    cursor_->SetEventData(kEventMouseIn, MakeIntrusive<EventData>(std::string(), highlighted));
    cursor_->SetEventData(kEventMouseOut, MakeIntrusive<EventData>(std::string(), normal));
    cursor_->SetEventData(kEventCreate, MakeIntrusive<EventData>(std::string(), normal));
    // The slider component was made without a picture, so the create event, which now carries the
    // new normal one, is run by hand.
    cursor_->RunEvent(std::string(GUIEventNames[kEventCreate]));
    SizeAlongBar(*cursor_, cursorWidth_ - 4.0f, cursorLength_ - 4.0f, vertical_);
    // A slider longer than its track is hidden.
    cursor_->SetVisible(trackLength_ >= cursorLength_);
  }
  // Forced, because the place of an unchanged value still depends on the new free length.
  SetValue(value_, true);
}

// The comparison uses the value as passed, and clamping comes after it. With a range of 10, a free
// length of 195 and a value of 4 the slider goes to 195 / 10 * 4 - 97.5 = -19.5.
void GUIScrollBar::SetValue(int32_t value, bool force) {
  if (value == value_ && !force) return;
  value_ = std::clamp(value, 0, range_);
  if (GetRoot() && cursor_) {
    const float free = FreeLength();
    // The start of the track is the fallback, which also avoids dividing by a range of 0.
    float y = -free / 2.0f;
    if (range_ > 0 && free > 0.0f)
      y = free / static_cast<float>(range_) * static_cast<float>(value_) - free / 2.0f;
    cursor_->SetPosition(0.0f, y, -2.0f);
  }
  UpdateIndicator();
}

void GUIScrollBar::SetRange(int32_t range) {
  range = std::max(range, 0);
  if (range == range_) return;
  range_ = range;
  // Forced, since a new range moves the slider even when the value stays. A value of 8 becomes 5
  // when the range shrinks to 5.
  SetValue(value_, true);
}

void GUIScrollBar::SetThumbRatio(float ratio) {
  // std::clamp would pass a NaN through, so the test for a finite ratio comes first.
  thumbRatio_ = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f;
  UpdateLayout();
}

void GUIScrollBar::SetStep(int32_t step) { pageStep_ = AbsoluteStep(step); }

void GUIScrollBar::SetArrowStep(int32_t step) { arrowStep_ = AbsoluteStep(step); }

void GUIScrollBar::SetSize(float size) {
  size_ = BarFinite(size);
  UpdateLayout();
}

void GUIScrollBar::SetVisible(bool visible) {
  if (IntrusivePtr<GUIComponent> root = GetRoot()) root->SetVisible(visible);
}

// Used by drags and track clicks. The pointer is taken relative to the root's centre, less the
// grab offset, and clamped to the slider's free way. With free length 195, range 10 and value 4,
// one unit is 19.5 and the current place 78. A pointer at the centre gives a target of 97.5, which
// means one step up to 5, or with a page step of 6 up to 10.
void GUIScrollBar::MoveCursorTo(int32_t x, int32_t y, bool pageStep) {
  const float free = FreeLength();
  // Written as a negated comparison so that a NaN length also returns here. Both tests protect the
  // divisions below.
  if (range_ <= 0 || !(free > 0.0f)) return;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  const Vector3f rootAt = root ? root->GetWorldPosition() : Vector3f();
  const float pointer =
      static_cast<float>(vertical_ ? y : x) - (vertical_ ? rootAt.y : rootAt.x) - grabOffset_;
  const float p = std::clamp(pointer, -free / 2.0f, free / 2.0f);
  // While dragging, the slider follows the pointer smoothly. When the value changes, SetValue
  // moves it to the exact place of that value.
  if (!pageStep && root && cursor_) {
    cursor_->SetPosition(0.0f, p, -2.0f);
    UpdateIndicator();
  }
  const float unit = free / static_cast<float>(range_);
  const float current = static_cast<float>(value_) * unit;
  const float target = p + free / 2.0f;
  // A move of clearly less than one unit is ignored. The 0.1 lets a move of one whole unit through
  // despite float rounding.
  if (!(std::fabs(current - target) > unit - 0.1f)) return;
  int32_t step = 0;
  if (pageStep) {
    step = current > target ? -pageStep_ : pageStep_;
  } else {
    // Adding half a unit in the direction of the move before truncating rounds to the nearest
    // step: 1.6 becomes 2.1 and then 2, and -1.6 becomes -2.
    const double units = (static_cast<double>(target) - current) / unit;
    step = TruncToInt32(units + (current > target ? -0.5 : 0.5));
  }
  // The callback may drop the last outside reference to the bar, so this one keeps it alive until
  // the method ends.
  const IntrusivePtr<GUIScrollBar> held(this);
  const int32_t before = value_;
  SetValue(ClampedSum(value_, step), false);
  // Compared after clamping, so a step against the end of the range is not reported.
  if (value_ != before) CallBack();
}

void GUIScrollBar::SetIndicatorShown(bool on) {
  indicatorShown_ = on;
  if (!on || (indicator_ && indicator_->IsAlive()) || !style_) return;
  // An indicator expired while the flag was off is built again from the style.
  const IntrusivePtr<GUIComponent> root = GetRoot();
  const IntrusivePtr<KeyframeNode> holder = root ? root->GetNode() : nullptr;
  indicator_.reset();
  if (!holder || !(indicator_ = BarNodeClone(style_->indicator, false))) return;
  indicator_->SetLayer(holder->GetLayer(), true);
  holder->AddChild(indicator_);
  // The fresh clone still has the size from the style and must be fitted to the slider's place.
  UpdateIndicator();
}

// For a track of 260 and a slider at -19.5 the length is 130 - 19.5 = 110.5, laid from -130. The
// slider must have been placed before this is called.
void GUIScrollBar::UpdateIndicator() {
  if (!indicator_) return;
  if (!indicatorShown_) {
    indicator_->Expire(true);
    return;
  }
  const float cursorY = cursor_ ? cursor_->GetPosition().y : 0.0f;
  VisualProperties looks = *indicator_->GetVisualProperties();
  looks.boundheight = trackLength_ / 2.0f + cursorY;
  looks.stretch = true;
  if (style_ && style_->indicatorFillType == 1) looks.height = looks.boundheight;
  indicator_->SetVisualProperties(looks);
  // x and z are kept, and only the place along the track is set.
  const Vector3f at = *indicator_->GetPosition();
  indicator_->SetPosition(Vector3f(at.x, -trackLength_ / 2.0f, at.z), true);
}

void GUIScrollBar::CallBack() {
  if (callback_ != nullptr) callback_(IntrusivePtr<GUIScrollBar>(this));
}

// Gives null when there is no sender or when its widget is not a scroll bar, and the handlers then
// do nothing.
GUIScrollBar* GUIScrollBar::BarOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GUIScrollBar*>(sender->GetWidget()) : nullptr;
}

void GUIScrollBar::OnArrowClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GUIScrollBar* bar = BarOf(sender);
  if (bar == nullptr) return;
  // Held because the callback at the end may release the bar.
  const IntrusivePtr<GUIScrollBar> held(bar);
  const int32_t before = bar->value_;
  // The tag is clamped to -1..1 and the product is made in 64 bits before ClampedSum adds it.
  bar->SetValue(ClampedSum(bar->value_, std::clamp<int64_t>(sender->GetTag(), -1, 1) * bar->arrowStep_),
                false);
  // The click sounds even when the value is already at its end and no callback follows.
  if (bar->style_) GUIStyleManager::Instance().PlaySound(bar->style_->clickSound);
  if (bar->value_ != before) bar->CallBack();
}

void GUIScrollBar::OnTrackClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  GUIScrollBar* bar = BarOf(sender);
  // A click on the slider is not a click on the track, so it must not move the value.
  if (bar == nullptr || (bar->cursor_ && bar->cursor_->HitTest(x, y))) return;
  bar->MoveCursorTo(x, y, bar->clickAsPageStep_);
}

void GUIScrollBar::OnCursorPressed(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  GUIScrollBar* bar = BarOf(sender);
  if (bar == nullptr) return;
  bar->SetActive(true);
  const Vector3f at = sender->GetWorldPosition();
  // Keeps where on the slider it was grabbed. Pressed at 250 with the slider's centre at 240, the
  // offset is 10, and MoveCursorTo subtracts it so that the slider does not jump to the pointer.
  bar->grabOffset_ = bar->vertical_ ? static_cast<float>(y) - at.y : static_cast<float>(x) - at.x;
}

void GUIScrollBar::OnCursorMouseOut(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GUIScrollBar* bar = BarOf(sender);
  // During a drag the pointer may leave the slider, and running the mouse-in event again keeps it
  // highlighted.
  if (bar != nullptr && bar->dragging_) sender->RunEvent(std::string(GUIEventNames[kEventMouseIn]));
}

void GUIScrollBar::OnDragMove(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  GUIScrollBar* bar = BarOf(sender);
  if (bar != nullptr && bar->dragging_) bar->MoveCursorTo(x, y, false);
}

void GUIScrollBar::OnDragRelease(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  GUIScrollBar* bar = BarOf(sender);
  if (bar == nullptr) return;
  if (bar->dragging_ && bar->cursor_ && !bar->cursor_->HitTest(x, y))
    bar->cursor_->RunEvent(std::string(GUIEventNames[kEventMouseOut]));
  bar->SetActive(false);
}

}  // namespace qlx
