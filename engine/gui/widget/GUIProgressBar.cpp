/*
 * Reads a bar's geometry and settings from a layout element and draws the bar as scene nodes under
 * one container. The constructor fills a Layout through the key table, CreateElements builds the
 * root and container, and BuildBackground adds the frames and then calls BuildIndicator for the
 * fill. Later changes to value, step or animation mode replace only the fill, while Update shifts
 * the texture offset of the scrolling piece in place. Everything is laid out along the x axis
 * around the container's centre, and a vertical bar turns the container.
 */
#include "engine/gui/widget/GUIProgressBar.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/style/GUIProgressbarStyle.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

// Sizes stay as text because their reference axis depends on the vertical flag, which may be read
// after them. The optional members tell an absent key from a given one, so the constructor applies
// only what the layout declares.
struct GUIProgressBar::Layout {
  std::string name;
  std::string style;
  bool vertical = true;
  std::string length;
  std::string thickness;
  Vector3f centre;
  std::optional<Vector3f> cornerA;
  std::optional<Vector3f> cornerB;
  std::optional<std::string> value;
  std::optional<std::string> indicator;
  std::optional<std::string> animation;
};

namespace {

using ProgressLayout = GUIProgressBar::Layout;
using ProgressValue = const XMLKeyValue&;
constexpr XMLKeyPlace kProgressAttribute = XMLKeyPlace::kAttribute;

Vector3f ProgressPositionOf(ProgressValue v) {
  Vector3f position;
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

// Keys that apply only when not empty.
auto ProgressOptionalKey(std::optional<std::string> ProgressLayout::*member) {
  // The member pointer is captured by value, so one function serves the value, indicator and
  // animation keys. An empty attribute leaves the optional unset and the setter is then not
  // called.
  return [member](ProgressLayout& l, ProgressValue v) {
    if (!v.text.empty()) l.*member = v.text;
  };
}

const XMLKeyTable<ProgressLayout>& ProgressBarKeys() {
  // Built once, on the first call, and shared by later bars. Each corner has two spellings that
  // write the same field.
  static const XMLKeyTable<ProgressLayout> keys = {
      {"name", [](ProgressLayout& l, ProgressValue v) { l.name = v.text; }, kProgressAttribute},
      {"style", [](ProgressLayout& l, ProgressValue v) { l.style = v.text; }, kProgressAttribute},
      {"vertical",
       [](ProgressLayout& l, ProgressValue v) {
         if (!v.text.empty()) l.vertical = StringToBool(v.text);
       },
       kProgressAttribute},
      {"length", [](ProgressLayout& l, ProgressValue v) { l.length = v.text; }, kProgressAttribute},
      {"thikness", [](ProgressLayout& l, ProgressValue v) { l.thickness = v.text; }, kProgressAttribute},
      {"value", ProgressOptionalKey(&ProgressLayout::value), kProgressAttribute},
      {"indicator", ProgressOptionalKey(&ProgressLayout::indicator), kProgressAttribute},
      {"animation", ProgressOptionalKey(&ProgressLayout::animation), kProgressAttribute},
      {"position", [](ProgressLayout& l, ProgressValue v) { l.centre = ProgressPositionOf(v); }},
      {"lefttop", [](ProgressLayout& l, ProgressValue v) { l.cornerA = ProgressPositionOf(v); }},
      {"topleft", [](ProgressLayout& l, ProgressValue v) { l.cornerA = ProgressPositionOf(v); }},
      {"rightbottom", [](ProgressLayout& l, ProgressValue v) { l.cornerB = ProgressPositionOf(v); }},
      {"bottomright", [](ProgressLayout& l, ProgressValue v) { l.cornerB = ProgressPositionOf(v); }},
  };
  return keys;
}

IntrusivePtr<GUIBaseObject> BuildProgressBarWidget(GUIComponent& owner,
                                                   const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIProgressBar>(owner, element);
}

// Turns NaN and infinity into 0, so the later division and scaling by these sizes start from
// finite numbers.
float FiniteProgressSize(float size) { return std::isfinite(size) ? size : 0.0f; }

// The pieces belong to the style, and the caps are moved and mirrored after this, so the bar works
// on its own copy.
IntrusivePtr<SceneNode> CloneProgressPiece(const IntrusivePtr<SceneNode>& piece) {
  return StaticPointerCast<SceneNode>(piece->CloneTree(true));
}

}  // namespace

GUIProgressBar::GUIProgressBar(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  if (!element) return;
  ProgressLayout layout;
  ProgressBarKeys().Read(layout, *element);
  // Must come before CreateElements, which derives the root's name from it.
  SetName(layout.name);
  IntrusivePtr<GUIProgressbarStyle> style = DynamicPointerCast<GUIProgressbarStyle>(
      GUIStyleManager::Instance().FindStyle(layout.style, GUISomeStyle::kProgressbar));
  const bool vertical = layout.vertical;
  // The length of a vertical bar is measured against the reference height and its thickness
  // against the width; a horizontal bar swaps the two.
  float length = FiniteProgressSize(
      ParseSize(layout.length, vertical ? ReferenceSize::Height() : ReferenceSize::Width()));
  float thickness = FiniteProgressSize(
      ParseSize(layout.thickness, vertical ? ReferenceSize::Width() : ReferenceSize::Height()));
  Vector3f centre = layout.centre;
  // Corners take precedence over the position and the declared sizes. With one corner given, the
  // other follows from the size: a horizontal bar of 100 by 8 with its first corner at (10, 20)
  // ends at (110, 28) and is centred at (60, 24).
  if (layout.cornerA || layout.cornerB) {
    const Vector3f size = vertical ? Vector3f(thickness, length, 0.0f) : Vector3f(length, thickness, 0.0f);
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - size;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + size;
    centre = Vector3f((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
    length = FiniteProgressSize(vertical ? b.y - a.y : b.x - a.x);
    thickness = FiniteProgressSize(vertical ? b.x - a.x : b.y - a.y);
  }
  // The setters below act on the built nodes and on the step and speed that CreateElements resets,
  // so they must follow it.
  if (!CreateElements(owner, style, length, thickness, vertical)) return;
  SetPosition(centre.x, centre.y, centre.z);
  if (layout.value) SetValue(static_cast<float>(ToDouble(*layout.value)));
  if (layout.indicator) SetIndicator(ToInt(*layout.indicator));
  if (layout.animation) SetAnimation(ToInt(*layout.animation));
}

GUIProgressBar::~GUIProgressBar() {
  // The root may outlive the bar: it stops pointing at it.
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) root->SetWidget(nullptr);
  ReleaseNodes();
}

void GUIProgressBar::Register() {
  WidgetFactory::Instance().Register("progressbar", &BuildProgressBarWidget);
}

// Expires the nodes and clears the pointers, parts first and container last. The other methods
// test these pointers for null, so calling this on an unbuilt bar does nothing.
void GUIProgressBar::ReleaseNodes() {
  for (IntrusivePtr<SceneNode>* node : {&fill_, &animatedFill_, &foregroundFrame_, &backgroundFrame_}) {
    if (*node) (*node)->Expire(true);
    node->reset();
  }
  if (container_) container_->Expire(true);
  container_.reset();
}

// Can be called again: old nodes, step and animation state are dropped before the style is
// checked, so a call without a style leaves the bar with no nodes. The value is not reset, and the
// new fill shows it.
bool GUIProgressBar::CreateElements(GUIComponent& owner, const IntrusivePtr<GUIProgressbarStyle>& style,
                                    float length, float thickness, bool vertical) {
  lastAnimationTime_ = 0;
  textureOffset_ = 0.0f;
  SetOwner(&owner);
  style_ = style;
  SetScreen(nullptr);
  vertical_ = vertical;
  indicator_ = 0;
  speed_ = 0;
  wrapWidth_ = kDefaultWrapWidth;
  ReleaseNodes();
  if (!style_) {
    LogLine(LogLevel::Warning) << "GUIProgressBar: invalid style!";
    return false;
  }
  ComponentHost* host = owner.GetHost();
  container_ = MakeIntrusive<SceneNode>();
  if (vertical_) container_->SetRotation(kVerticalTurn, true);
  container_->SetLayer(host != nullptr ? host->GetScreenLayer() : 0, false);

  auto root = MakeIntrusive<GUIComponent>(&owner, nullptr, 0);
  root->SetName(GetName() + "_root");
  root->SetPosition(0.0f, 0.0f, 0.0f);
  root->SetWidget(this);
  // The root has to be set before BuildBackground runs, because BuildIndicator takes the fill's
  // visibility from it.
  SetRoot(root);
  if (root->GetNode()) root->GetNode()->AddChild(container_);
  SetScreen(owner.GetScreen());

  length_ = length;
  thickness_ = thickness;
  // A thickness of 1 or less means the foreground's own height, which makes the scale in
  // BuildBackground come out as 1.
  if (thickness_ <= 1.0f && style_->foreground)
    thickness_ = style_->foreground->GetVisualProperties()->boundheight;
  BuildBackground();
  if (host != nullptr) host->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  return true;
}

int32_t GUIProgressBar::GetIndicatorMax() const {
  // The size is cast to signed before the subtraction, so an empty list gives -1 and no step
  // passes the range checks; three steps give 2.
  return style_ ? static_cast<int32_t>(style_->indicatorSteps.size()) - 1 : -1;
}

void GUIProgressBar::SetValue(float value) {
  // NaN would pass through the clamp and fail the comparison below, and so would be stored.
  if (std::isnan(value)) return;
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  // The difference is taken from the stored value, not the last request, so slow growth still gets
  // through: from 0.5, a request for 0.5004 is dropped but 0.502 is drawn.
  if (std::fabs(clamped - value_) < kValueEpsilon) return;
  value_ = clamped;
  BuildIndicator();
}

bool GUIProgressBar::SetIndicator(int32_t step) {
  if (step == indicator_) return true;
  if (step < 0 || step > GetIndicatorMax()) return false;
  indicator_ = step;
  BuildIndicator();
  return true;
}

void GUIProgressBar::SetAnimation(int32_t speed) {
  // Only a change between zero and non-zero swaps the still piece for the scrolling one. Going
  // from 3 to 5 just alters the amount Update subtracts.
  const bool switches = (speed == 0) != (speed_ == 0);
  speed_ = speed;
  if (switches) BuildIndicator();
}

void GUIProgressBar::Update() {
  // Comes before the early return so that bars with a still fill keep their layer too.
  KeepFillLayer();
  if (speed_ == 0 || !animatedFill_) return;
  const auto now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  if (now - lastAnimationTime_ < kAnimationStepMs) return;
  // Stores the current time rather than adding one interval, so a late update makes a single step
  // and does not catch up.
  lastAnimationTime_ = now;
  textureOffset_ -= static_cast<float>(speed_);
  // The offset wraps at both ends because the speed may have either sign. With a wrap width of
  // 256, speed 3 goes from 0 to -3 and so to 256, then 253; speed -3 goes from 255 to 258 and so
  // to 0.
  if (textureOffset_ > wrapWidth_) {
    textureOffset_ = 0.0f;
  } else if (textureOffset_ < 0.0f) {
    textureOffset_ = wrapWidth_;
  }
  VisualProperties looks = *animatedFill_->GetVisualProperties();
  looks.textureoffsetx = textureOffset_;
  animatedFill_->SetVisualProperties(looks);
}

void GUIProgressBar::KeepFillLayer() {
  if (!fill_ || !container_) return;
  const int32_t wanted = container_->GetLayer() + 1;
  if (fill_->GetLayer() != wanted) fill_->SetLayer(wanted, true);
}

// Replaces both frames and, through BuildIndicator, the fill. Needs the style, container, length
// and thickness to be set; without a style or container it only removes the old frames.
void GUIProgressBar::BuildBackground() {
  for (IntrusivePtr<SceneNode>* frame : {&foregroundFrame_, &backgroundFrame_}) {
    if (*frame) (*frame)->Expire(true);
    frame->reset();
  }
  if (!style_ || !container_) return;
  foregroundFrame_ = GUIProgressbarStyle::BuildPart(style_->foreground, length_);
  backgroundFrame_ = GUIProgressbarStyle::BuildPart(style_->background, length_);
  if (foregroundFrame_) container_->AddChild(foregroundFrame_);
  if (backgroundFrame_) container_->AddChild(backgroundFrame_);
  if (style_->foreground) {
    const float drawn = style_->foreground->GetVisualProperties()->boundheight;
    // The frames are built to the length only, so the thickness is reached by scaling y: 20 wanted
    // over 40 drawn gives 0.5. The check on the drawn height keeps the division away from zero.
    if (drawn >= 0.0001f) container_->SetScale(Vector2f(1.0f, thickness_ / drawn), true);
  }
  // Runs after the frames are added and before the fill is built, since the fill takes its layer
  // as one above the container's.
  container_->SetLayer(container_->GetLayer(), true);
  BuildIndicator();
}

// Throws the old fill away and assembles a new one from the current value, step and speed. With no
// valid step, the fill node is still created but stays empty.
void GUIProgressBar::BuildIndicator() {
  for (IntrusivePtr<SceneNode>* node : {&fill_, &animatedFill_}) {
    if (*node) (*node)->Expire(true);
    node->reset();
  }
  if (!style_ || !container_) return;
  fill_ = MakeIntrusive<SceneNode>();
  // The container's origin is the middle of the bar, so a length of 200 runs from -100 to 100.
  const float start = -length_ / 2.0f;
  if (indicator_ >= 0 && indicator_ <= GetIndicatorMax()) {
    const GUIProgressbarStyle::IndicatorStep& step = style_->indicatorSteps[static_cast<size_t>(indicator_)];
    const float corner = style_->foregroundCornerWidth;
    if (corner > 0.9f && step.first) {
      if (value_ > kValueEpsilon) {
        auto cap = CloneProgressPiece(step.first);
        cap->SetPosition(Vector3f(start, 0.0f, 0.0f), true);
        fill_->AddChild(cap);
      }
      // The far cap appears only on a full bar. It is the same piece mirrored by a negative x
      // scale and placed at the opposite end.
      if (value_ >= 0.999f) {
        auto cap = CloneProgressPiece(step.first);
        cap->SetScale(Vector2f(-cap->GetScale()->x, cap->GetScale()->y), true);
        cap->SetPosition(Vector3f(-start, 0.0f, 0.0f), true);
        fill_->AddChild(cap);
      }
    }
    // A bar of no length draws its frames only.
    const bool body = length_ > 0.0f && value_ > corner / length_;
    const float drawn = value_ * length_;
    if (body && speed_ != 0 && step.second) {
      animatedFill_ = CloneProgressPiece(step.second);
      VisualProperties looks = *animatedFill_->GetVisualProperties();
      // The piece's original width is saved as the wrap distance for Update before boundwidth is
      // overwritten with the drawn length.
      wrapWidth_ = looks.boundwidth;
      looks.width = drawn;
      looks.boundwidth = drawn;
      looks.anchorx = 0.0f;
      // Carries the running offset over, so a value change in the middle of the animation does not
      // restart the scrolling.
      looks.textureoffsetx = textureOffset_;
      animatedFill_->SetVisualProperties(looks);
      animatedFill_->SetPosition(Vector3f(start, 0.0f, 0.0f), true);
      fill_->AddChild(animatedFill_);
    } else if (body && step.first) {
      auto piece = StaticPointerCast<SceneNode>(step.first->Clone(false));
      VisualProperties looks = *piece->GetVisualProperties();
      // Narrows the piece to the last unit of its width and draws that over the whole filled
      // length: a width of 32 at offset 0 becomes width 1 at offset 31. The anchor of 0 makes it
      // extend from the start of the bar.
      looks.textureoffsetx += looks.width - 1.0f;
      looks.width = 1.0f;
      looks.anchorx = 0.0f;
      looks.boundwidth = drawn;
      piece->SetVisualProperties(looks);
      piece->SetPosition(Vector3f(start, 0.0f, 0.0f), true);
      fill_->AddChild(piece);
    }
  }
  const IntrusivePtr<GUIComponent> root = GetRoot();
  fill_->SetLayer(container_->GetLayer() + 1, true);
  // The node is new at each rebuild, so it takes the root's present visibility; otherwise a value
  // change on a hidden bar could show the fill.
  fill_->SetVisible(root && root->IsVisibleInTree(), true, true);
  container_->AddChild(fill_);
}

}  // namespace qlx
