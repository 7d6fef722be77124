/*
 * Runs a tree of interface components, each pairing state and a hit area with a scene node that
 * its events replace. HandleEvent is the centre: it finds the event's data, settles sounds and
 * hover state, lets ApplyEventData swap in a clone of the data's node, then calls the handler and
 * the script. Flags and layer are resolved along the parent chain, so parent_ and host_ are set
 * before an element is loaded. A handler can remove the component it runs on, so such steps hold a
 * reference and then test host_ again, which TearDown clears.
 */
#include "engine/gui/component/GUIComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/CaptionBuilder.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/ComponentPointer.h"
#include "engine/gui/component/ComponentReader.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

bool IsWhite(const VisualProperties& properties) {
  for (uint32_t color : properties.color) {
    if (color != 0xFFFFFFFFu) return false;
  }
  return true;
}

float LengthOf(const Vector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void WarnEventNumber(const char* method, int32_t event) {
  LogLine(LogLevel::Warning) << "GUIComponent::" << method << ": event number out of range: " << event;
}

}  // namespace

GUIComponent::GUIComponent() {
  ++ComponentGlobals::Instance().liveComponents;
  Reset();
}

GUIComponent::GUIComponent(GUIComponent* parent, const IntrusivePtr<XMLElement>& element) : GUIComponent() {
  if (parent != nullptr && parent->host_ != nullptr) Attach(parent, element);
}

GUIComponent::GUIComponent(GUIComponent* parent, const std::string& path) : GUIComponent() {
  if (parent == nullptr || parent->host_ == nullptr) return;
  ComponentHost* host = parent->host_;
  // The host keeps track of the files being read, so a file that includes itself is refused here.
  // This return skips LeaveFile, as nothing was entered.
  if (!host->EnterFile(NormalizeResourcePath(path))) {
    LogLine(LogLevel::Error) << "Unable to load GUIComponent from " << path << ": cyclic include";
    return;
  }
  const IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(path, false);
  if (!root) {
    LogLine(LogLevel::Error) << "Unable to load GUIComponent from " << path;
  } else {
    Attach(parent, root);
  }
  // Comes after Attach, because nested includes are read inside it and must still find this file
  // entered.
  host->LeaveFile();
}

GUIComponent::GUIComponent(GUIComponent* parent, const IntrusivePtr<KeyframeNode>& node, int32_t type)
    : GUIComponent() {
  type_ = type;
  if (parent == nullptr || parent->host_ == nullptr) return;
  // Listing the component first gives it a counted reference, so Hold() works in the create event
  // below.
  parent->children_.push_back(IntrusivePtr<GUIComponent>(this));
  parent_ = parent;
  SetHostOf(parent->host_);
  IntrusivePtr<KeyframeNode> own;
  // The caller's node is never used directly. Null, or a clone that is not a keyframe node, gives
  // an empty scene node instead.
  if (node) own = DynamicPointerCast<KeyframeNode>(node->CloneTree(true));
  if (!own) {
    auto fresh = MakeIntrusive<SceneNode>();
    fresh->SetVivid(true);
    own = fresh;
  }
  own->SetLayer(host_->GetScreenLayer(), true);
  SetEventDataByName(std::string(GUIEventNames[kEventCreate]), MakeIntrusive<EventData>(std::string(), own));
  // The "create" event applies the data once.
  HandleEvent(kEventCreate, kNoPoint, kNoPoint);
  if (node_) {
    width_ = TruncToInt32(node_->GetVisualProperties()->width);
    height_ = TruncToInt32(node_->GetVisualProperties()->height);
  }
}

GUIComponent::~GUIComponent() {
  TearDown();
  if (ComponentGlobals* globals = ComponentGlobals::Peek()) --globals->liveComponents;
}

void GUIComponent::Attach(GUIComponent* parent, const IntrusivePtr<XMLElement>& element) {
  // Parent and host are set before Load because its create event needs them; the list entry
  // follows once the element is read.
  parent_ = parent;
  SetHostOf(parent->host_);
  if (!Load(element)) return;
  parent->children_.push_back(IntrusivePtr<GUIComponent>(this));
  RebuildCaption();
}

void GUIComponent::SetHostOf(ComponentHost* host) {
  if (host == host_) return;
  if (host_ != nullptr) host_->Withdraw(this);
  host_ = host;
  if (host_ != nullptr) host_->Enroll(this);
}

// Keeps the object alive during a callback. With a count of zero, as during construction or
// destruction, a temporary pointer would raise the count to one, drop it to zero again and destroy
// the object under its own code, so null is returned.
IntrusivePtr<GUIComponent> GUIComponent::Hold() {
  return RefCount() > 0 ? IntrusivePtr<GUIComponent>(this) : IntrusivePtr<GUIComponent>();
}

void GUIComponent::Reset() {
  SetName(std::string());
  captionStyle_ = CaptionStyle();
  input_ = ComponentInputState();
  hover_ = false;
  animationLock_ = false;
  parentNode_.reset();
  widget_ = nullptr;
  // Components are buttons unless the layout says otherwise, so by default they play the button
  // sounds.
  type_ = kComponentTypeButton;
  cursor_ = 1;
  hotkey_ = 0;
  width_ = 0;
  height_ = 0;
  tag_ = 0;
  enabled_ = true;
  visible_ = true;
  hint_.clear();
  const ComponentGlobals* globals = ComponentGlobals::Peek();
  hintDelay_ = globals != nullptr ? globals->defaultHintDelay : 0;
  hintNode_.reset();
  caption_.clear();
  centerX_ = 0;
  centerY_ = 0;
  forceHint_ = false;
  ownLayer_ = false;
  layer_ = -1;
  autoHitArea_ = false;
  node_.reset();
  captionNode_.reset();
  eventData_.clear();
  parameters_.clear();
  handlers_.fill(nullptr);
  for (std::string& script : scripts_) script.clear();
  lastRunEvent_.clear();
}

bool GUIComponent::Load(const IntrusivePtr<XMLElement>& element) {
  const IntrusivePtr<GUIComponent> held = Hold();
  if (element) ComponentReader::Read(*this, *element);
  // Must follow the read, since it overrides a "captionscale" from the layout, and must come
  // before the caption is built.
  if (host_ != nullptr && host_->IsCJK()) captionStyle_.scaleX = captionStyle_.scaleY = 1.0f;
  HandleEvent(kEventCreate, kNoPoint, kNoPoint);
  if (node_) {
    for (const auto& child : children_) {
      if (child->node_ && !child->parentNode_) node_->AddChild(child->node_);
    }
  }
  if (!caption_.empty()) RebuildCaption();
  return true;
}

bool GUIComponent::HitTest(int32_t x, int32_t y) const {
  if (width_ == 0 || height_ == 0) return false;
  const Vector3f world = GetWorldPosition();
  const float cx = world.x + static_cast<float>(centerX_);
  const float cy = world.y + static_cast<float>(centerY_);
  const float hw = static_cast<float>(width_ / 2);
  const float hh = static_cast<float>(height_ / 2);
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  // Edges do not count: a width of 100 centred on 200 takes 151 to 249. Halves are whole numbers,
  // so a width of 101 gives the same range.
  if (!(cx - hw < px && px < cx + hw && cy - hh < py && py < cy + hh)) return false;
  if (!node_) return true;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  node_->GetEffectiveClipRect(x1, y1, x2, y2, nullptr);
  // A clip rectangle at most one unit wide or high is taken as no clipping. Otherwise the point
  // must also lie inside it, edges included.
  if (std::fabs(x1 - x2) <= 1.0f || std::fabs(y1 - y2) <= 1.0f) return true;
  x1 += world.x;
  x2 += world.x;
  y1 += world.y;
  y2 += world.y;
  return x1 <= px && px <= x2 && y1 <= py && py <= y2;
}

// An event is taken in a fixed order: refresh requests, event data, per-event rules, new node,
// handler, script. Numbers outside the valid range are reported and dropped, since they index
// handlers_ and scripts_.
void GUIComponent::HandleEvent(int32_t event, int32_t x, int32_t y) {
  if (host_ == nullptr) return;
  if (!IsGUIEvent(event)) {
    WarnEventNumber("HandleEvent", event);
    return;
  }
  const IntrusivePtr<GUIComponent> held = Hold();
  ComponentHost& host = *host_;
  const bool pointerOn = input_.mouseOver || input_.fingerOver;
  // These events can leave a hint or cursor that no longer fits what is under the pointer;
  // disabling or hiding matters only with the pointer on the component.
  const bool invalidates = event == kEventMouseOut || event == kEventCreate || event == kEventDestroy ||
                           ((event == kEventOnDisable || event == kEventOnHide) && pointerOn);
  if ((event == kEventMouseOut || invalidates) && host.ShowsHints() && !host.IsHintRefreshWanted() &&
      host.HasInputFocus())
    host.SetHintRefreshWanted(true);
  if (invalidates && !host.IsCursorRefreshWanted() && host.HasInputFocus()) host.SetCursorRefreshWanted(true);

  EventData data;
  bool found = GetEventData(std::string(GUIEventNames[event]), data);
  // Both flags are taken before the switch: destroy clears enabled_ below, yet its own handler and
  // script still go by the state from before.
  const bool visible = IsVisibleInTree();
  const bool enabled = IsEnabledInTree();
  const bool live = visible && enabled;
  const bool button = type_ == kComponentTypeButton;
  ComponentGlobals& globals = ComponentGlobals::Instance();

  switch (event) {
    case kEventClick:
      if (live && !found && button) GUIStyleManager::Instance().PlaySound(globals.buttonClickSound);
      break;
    case kEventMouseIn:
      if (live) {
        if (host.HasInputFocus() && (cursor_ != 0 || !host.IsCursorRefreshWanted())) {
          host.SetCursorRefreshWanted(true);
          if (host.IsLeftDown() || host.IsTouchDown()) {
            EventData pressed;
            if (GetEventData(std::string(GUIEventNames[kEventMouseLeftPressed]), pressed)) data = pressed;
          }
        }
        hover_ = true;
        if (!found && button) GUIStyleManager::Instance().PlaySound(globals.buttonOverSound);
      }
      if (host.ShowsHints() && host.HasInputFocus() && visible && (enabled || forceHint_)) {
        if (!hint_.empty() || hintNode_) host.SetHintRefreshWanted(true);
        hover_ = true;
      }
      break;
    case kEventMouseOut:
      input_.pressTime = 0;
      input_.repeatInterval = 0;
      if (live && !found && button) GUIStyleManager::Instance().PlaySound(globals.buttonOutSound);
      if (visible && (enabled || forceHint_)) hover_ = false;
      break;
    case kEventCreate:
      if (found) animationLock_ = true;
      break;
    case kEventDestroy: {
      enabled_ = false;
      // A copy is walked because a child's destroy handler may change children_.
      const std::vector<IntrusivePtr<GUIComponent>> children = children_;
      for (const auto& child : children) child->HandleEvent(kEventDestroy, kNoPoint, kNoPoint);
      break;
    }
    case kEventOnDisable:
      // A disabled component takes no mouse-out: without a disabled look of its own, its hover look ends
      // here.
      if (!found && hover_) found = GetEventData(std::string(GUIEventNames[kEventMouseOut]), data);
      hover_ = false;
      [[fallthrough]];
    case kEventOnEnable:
      animationLock_ = true;
      // The caption depends on the enabled state, see BuildCaption, so it is rebuilt on either
      // change.
      RebuildCaption();
      break;
    default:
      break;
  }
  if (host_ == nullptr) return;

  // Events from kEventCreate to kEventOnDisable change the look even while the component is hidden
  // or disabled; the others need it live.
  if (found && (live || (event >= kEventCreate && event <= kEventOnDisable))) ApplyEventData(data);

  // SetVisible clears visible_ before it sends the hide event, so that event is let through on the
  // enabled state alone.
  const bool runs = (visible && enabled) || (event == kEventOnHide && enabled);
  if (runs) {
    if (handlers_[event] != nullptr && held) handlers_[event](IntrusivePtr<GUIComponent>(this), x, y);
    // The handler may have removed the component, hence the second look at host_.
    if (!scripts_[event].empty() && host_ != nullptr) host_->OnScript(scripts_[event]);
  }

  // A click handler may hide an ancestor, and SetVisible resets hover_ only on the component it is
  // called for. The mouse-out look is applied here so that this one does not reappear hovered.
  if (event == kEventClick && hover_ && !IsVisibleInTree()) {
    EventData out;
    if (enabled_ && GetEventData(std::string(GUIEventNames[kEventMouseOut]), out)) ApplyEventData(out);
    hover_ = false;
  }
}

void GUIComponent::FireClick(bool left) {
  HandleEvent(left ? kEventClick : kEventRightClick, kNoPoint, kNoPoint);
}

// An entry stored as null counts as missing. The assignment shares the node, which stays a
// template until ApplyEventData clones it.
bool GUIComponent::GetEventData(const std::string& name, EventData& out) const {
  const auto found = eventData_.find(name);
  if (found == eventData_.end() || !found->second) return false;
  out = *found->second;
  return true;
}

void GUIComponent::SetEventData(int32_t event, const IntrusivePtr<EventData>& data) {
  if (!IsGUIEvent(event)) {
    WarnEventNumber("SetEventData", event);
    return;
  }
  SetEventDataByName(std::string(GUIEventNames[event]), data);
}

void GUIComponent::SetEventDataByName(const std::string& name, const IntrusivePtr<EventData>& data) {
  eventData_[name] = data;
}

// Applies the data alone: no handler, script or visibility test is involved, and the name need not
// be one of GUIEventNames.
bool GUIComponent::RunEvent(const std::string& name) {
  EventData data;
  if (!GetEventData(name, data)) return false;
  ApplyEventData(data);
  lastRunEvent_ = name;
  return true;
}

// An explicit parentNode_ goes before the parent component's node. With null there is no node to
// hang below, and ApplyEventData deals with the node graph directly.
HierarchyNode* GUIComponent::NodeHolder() const {
  if (parentNode_) return parentNode_.get();
  if (parent_ != nullptr && parent_->node_) return parent_->node_.get();
  return nullptr;
}

// Swaps node_ for a clone of the data's node, carrying over what the clone leaves unset and
// hanging the children below it again. Data without a node still plays its sound and refreshes
// layer, caption and visibility.
void GUIComponent::ApplyEventData(const EventData& data) {
  if (host_ == nullptr) return;
  const IntrusivePtr<GUIComponent> held = Hold();
  const bool wasVisible = visible_;
  IntrusivePtr<KeyframeNode> clone = data.CloneNode();
  if (clone) {
    clone->SetTimer(Core::Instance().GetSystemTimer(), true, true);
    if (!clone->IsEmitter()) clone->ShiftTime(clone->Now(), true);
    HierarchyNode* holder = NodeHolder();
    const IntrusivePtr<KeyframeNode> old = node_;
    if (old) {
      const Vector3f oldPosition = *old->GetPosition();
      // A position near zero counts as not given: a clone at (0, 0, 0) replacing a node at (120,
      // 40, 0) lands on (120, 40, 0).
      if (LengthOf(*clone->GetPosition()) < 0.00001f && LengthOf(oldPosition) >= 0.00001f)
        clone->SetPosition(oldPosition, true);
      if (clone->GetTextureName().empty() && !old->GetTextureName().empty())
        clone->SetTextureByName(old->GetTextureName());
      // Empty, all-white properties also count as not given, so they and the scale come from the
      // old node.
      if (clone->GetVisualProperties()->IsEmpty() && IsWhite(*clone->GetVisualProperties())) {
        clone->SetVisualProperties(*old->GetVisualProperties());
        clone->SetScale(*old->GetScale(), true);
      }
      // The child nodes belong to components that outlive the old node, so they are taken off
      // before it goes and added to the clone below. The caption node comes off with them and is
      // built anew.
      old->RemoveAllChildren();
      if (holder != nullptr) {
        holder->RemoveChild(old, true);
      } else {
        NodeGraphRegistry::Get().Unregister(old.get(), true, true, false);
      }
      captionNode_.reset();
    }
    node_ = clone;
    for (const auto& child : children_) {
      if (child->node_ && !child->parentNode_) node_->AddChild(child->node_);
    }
    if (holder != nullptr) {
      holder->AddChild(node_);
    } else if (old) {
      // A node without a holder is registered here only when it replaces another; a first node is
      // not.
      NodeGraphRegistry::Get().Register(node_.get(), true, true);
    }
  }
  ApplyLayer();
  if (!data.GetSound().empty()) GUIStyleManager::Instance().PlaySound(data.GetSound());
  RebuildCaption();
  if (host_ == nullptr) return;
  if (parent_ != nullptr) {
    // With visible_ unchanged neither branch sends a show or hide event; they just bring the new
    // node into line with it.
    UpdateVisibility(parent_->IsVisibleInTree() && wasVisible);
  } else {
    SetVisible(wasVisible);
  }
  if (autoHitArea_) FitToNode();
}

void GUIComponent::FitToNode() {
  if (!node_) return;
  Vector2f min;
  Vector2f max;
  node_->GetBounds(min, max, true, false);
  if (max.x < min.x || max.y < min.y) {
    width_ = height_ = centerX_ = centerY_ = 0;
    return;
  }
  // The area is two units smaller than the bounds: 10 to 110 gives a width of 98 around centre 60.
  // Very small bounds stop at zero, which HitTest never matches.
  width_ = std::max(0, TruncToInt32(static_cast<double>(max.x) - min.x - 2.0));
  height_ = std::max(0, TruncToInt32(static_cast<double>(max.y) - min.y - 2.0));
  centerX_ = TruncToInt32((static_cast<double>(min.x) + max.x) / 2.0);
  centerY_ = TruncToInt32((static_cast<double>(min.y) + max.y) / 2.0);
}

void GUIComponent::SetHandler(int32_t event, Handler handler) {
  if (!IsGUIEvent(event)) {
    WarnEventNumber("SetHandler", event);
    return;
  }
  handlers_[event] = handler;
}

GUIComponent::Handler GUIComponent::GetHandler(int32_t event) const {
  return IsGUIEvent(event) ? handlers_[event] : nullptr;
}

void GUIComponent::SetScript(int32_t event, const std::string& script) {
  if (!IsGUIEvent(event)) {
    WarnEventNumber("SetScript", event);
    return;
  }
  scripts_[event] = script;
}

const std::string& GUIComponent::GetScript(int32_t event) const {
  static const std::string kNone;
  return IsGUIEvent(event) ? scripts_[event] : kNone;
}

// A recursive search goes depth first and gives the first match: a name inside the first child is
// found before the same name on the second child. The component itself is not tested.
IntrusivePtr<GUIComponent> GUIComponent::FindComponent(const std::string& name, bool recursive) const {
  for (const auto& child : children_) {
    if (child->GetName() == name) return child;
    if (recursive) {
      if (IntrusivePtr<GUIComponent> found = child->FindComponent(name, true)) return found;
    }
  }
  return nullptr;
}

namespace {

void CollectComponentsAt(const GUIComponent& component, int32_t x, int32_t y,
                         std::vector<IntrusivePtr<GUIComponent>>& out) {
  for (const auto& child : component.GetChildren()) {
    if (child->HitTest(x, y)) out.push_back(child);
    // Goes on below a child that was missed, since its children may lie outside its area. Parents
    // come before their children in the result.
    CollectComponentsAt(*child, x, y, out);
  }
}

}  // namespace

std::vector<IntrusivePtr<GUIComponent>> GUIComponent::GetComponentsAt(const GUIComponent& component,
                                                                      int32_t x, int32_t y) {
  std::vector<IntrusivePtr<GUIComponent>> found;
  CollectComponentsAt(component, x, y, found);
  return found;
}

// Children go first, and widgets are detached while host_ is still set. A second call finds
// nothing left to release, so the destructor can repeat it.
void GUIComponent::TearDown() {
  RemoveAllChildren();
  if (host_ != nullptr) host_->DetachWidgetsOf(this);
  if (node_) {
    node_->RemoveAllChildren();
    node_->Expire(true);
    node_.reset();
  }
  if (captionNode_) {
    captionNode_->Expire(true);
    captionNode_.reset();
  }
  eventData_.clear();
  SetHostOf(nullptr);
  parent_ = nullptr;
}

// NodeHolder is asked before and after the change, since parentNode_ decides its answer. A null
// node returns the component to its parent's node.
void GUIComponent::SetParentNode(const IntrusivePtr<SceneNode>& node) {
  if (HierarchyNode* holder = NodeHolder(); holder != nullptr && node_) holder->RemoveChild(node_, true);
  parentNode_ = node;
  if (HierarchyNode* holder = NodeHolder(); holder != nullptr && node_) holder->AddChild(node_);
}

void GUIComponent::UpdatePointerOver() { ComponentPointer::UpdatePointerOver(*this); }

void GUIComponent::ProcessPointer() { ComponentPointer::ProcessPointer(*this); }

void GUIComponent::ClearPressed() {
  if (host_ == nullptr || !host_->IsStarted()) return;
  input_.mousePressed = false;
  input_.fingerPressed = false;
  input_.dragStarted = false;
  for (const auto& child : children_) child->ClearPressed();
}

// Clears presses and their times throughout the subtree but keeps the mouse-over and finger-over
// flags, so hovering survives.
void GUIComponent::Refresh() {
  input_.hotkeyArmed = false;
  input_.mousePressed = false;
  input_.fingerPressed = false;
  input_.dragStarted = false;
  input_.pressTime = 0;
  input_.fingerPressTime = 0;
  for (const auto& child : children_) child->Refresh();
}

// Only lists the child; its parent and host are left as they are.
void GUIComponent::AddChild(const IntrusivePtr<GUIComponent>& child) {
  if (child) children_.push_back(child);
}

bool GUIComponent::RemoveChild(const IntrusivePtr<GUIComponent>& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (*it == child) {
      const IntrusivePtr<GUIComponent> held = *it;
      children_.erase(it);
      if (host_ != nullptr) host_->SetCursorRefreshWanted(true);
      return true;
    }
  }
  return false;
}

void GUIComponent::RemoveAllChildren() {
  std::vector<IntrusivePtr<GUIComponent>> children;
  // The list is emptied first, so code that runs during a teardown finds no half-removed children.
  children.swap(children_);
  for (const auto& child : children) child->TearDown();
  children.clear();
  if (host_ != nullptr) host_->SetCursorRefreshWanted(true);
}

void GUIComponent::SetCaption(const std::u16string& text) {
  const std::u16string shown = Localize(text);
  ShowCaption(shown, shown != text ? text : std::u16string());
}

void GUIComponent::SetCaptionText(const std::u16string& text) { ShowCaption(text, {}); }

void GUIComponent::ShowCaption(const std::u16string& text, std::u16string source) {
  // Without a node the call has no effect; not even the text is kept.
  if (!node_) return;
  captionSource_ = std::move(source);
  if (caption_.empty() && text.empty()) return;
  caption_ = text;
  // A change handler may set the caption again. That inner call sends no second event but still
  // builds its text, and the outer call then builds from the newest caption_.
  if (!inChange_) {
    const IntrusivePtr<GUIComponent> held = Hold();
    inChange_ = true;
    HandleEvent(kEventChange, kNoPoint, kNoPoint);
    inChange_ = false;
  }
  if (host_ == nullptr) return;
  BuildCaption();
}

void GUIComponent::BuildCaption() {
  if (!node_) return;
  IntrusivePtr<SceneNode> built = CaptionBuilder::Build(caption_, captionStyle_, !IsEnabledInTree());
  // When nothing was built, the previous caption node stays.
  if (!built) return;
  if (captionNode_) node_->RemoveChild(captionNode_, true);
  captionNode_ = built;
  captionNode_->SetLayer(node_->GetLayer(), true);
  captionNode_->SetVisible(node_->IsVisible() && !caption_.empty(), true, true);
  node_->AddChild(captionNode_);
  if (!IsEnabledInTree() && captionStyle_.discoloration != 0)
    captionNode_->SetColorRecursive(captionStyle_.discoloration, true);
  if (autoHitArea_) FitToNode();
}

void GUIComponent::SetCaptionColor(uint32_t color, bool rebuild) {
  captionStyle_.color = color;
  if (rebuild) RebuildCaption();
}

void GUIComponent::SetCaptionColors(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool rebuild) {
  captionStyle_.colors[0] = c1;
  captionStyle_.colors[1] = c2;
  captionStyle_.colors[2] = c3;
  captionStyle_.colors[3] = c4;
  if (rebuild) RebuildCaption();
}

void GUIComponent::SetCaptionShadow(int32_t type, uint32_t color, bool rebuild) {
  captionStyle_.shadowType = type;
  captionStyle_.shadowColor = color;
  if (rebuild) RebuildCaption();
}

// Does not rebuild, unlike SetCaptionStyle; the font shows with the next caption build.
void GUIComponent::SetCaptionFont(int32_t slot) { captionStyle_.fontSlot = slot; }

void GUIComponent::SetCaptionStyle(const CaptionStyle& style) {
  captionStyle_ = style;
  RebuildCaption();
}

void GUIComponent::SetVisible(bool visible) {
  const IntrusivePtr<GUIComponent> held = Hold();
  if (visible != visible_) {
    visible_ = visible;
    Refresh();
    HandleEvent(visible ? kEventOnShow : kEventOnHide, kNoPoint, kNoPoint);
    if (host_ == nullptr) return;
  }
  if (!visible_) {
    EventData out;
    if (hover_ && enabled_ && GetEventData(std::string(GUIEventNames[kEventMouseOut]), out))
      ApplyEventData(out);
    hover_ = false;
    input_.fingerPressed = false;
  }
  // Also runs when the flag did not change, which is how ApplyEventData brings the new node of a
  // parentless component into line.
  UpdateVisibility(parent_ == nullptr || parent_->IsVisibleInTree());
}

void GUIComponent::UpdateVisibility(bool parentVisible) {
  if (host_ == nullptr || !host_->IsStarted()) return;
  // visible_ stays the component's own wish: a child with true below a hidden parent is not shown,
  // and returns with the parent.
  const bool shown = visible_ && parentVisible;
  if (node_) node_->SetVisible(shown, true, true);
  if (!host_->IsCursorRefreshWanted() && width_ != 0 && height_ != 0 && visible_ != parentVisible)
    host_->SetCursorRefreshWanted(true);
  for (const auto& child : children_) child->UpdateVisibility(shown);
}

void GUIComponent::SetEnabled(bool enabled) {
  // Children keep their own flag and get no event from here; IsEnabledInTree makes them follow.
  if (enabled == enabled_) return;
  const IntrusivePtr<GUIComponent> held = Hold();
  enabled_ = enabled;
  Refresh();
  HandleEvent(enabled ? kEventOnEnable : kEventOnDisable, kNoPoint, kNoPoint);
  if (host_ != nullptr && !enabled) input_.fingerPressed = false;
}

bool GUIComponent::IsVisibleInTree() const {
  for (const GUIComponent* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

bool GUIComponent::IsEnabledInTree() const {
  for (const GUIComponent* c = this; c != nullptr; c = c->parent_) {
    if (!c->enabled_) return false;
  }
  return true;
}

bool GUIComponent::IsDescendantOf(const GUIComponent* ancestor) const {
  for (const GUIComponent* c = parent_; c != nullptr; c = c->parent_) {
    if (c == ancestor) return true;
  }
  return false;
}

bool GUIComponent::IsAbove(const GUIComponent& other) const {
  const int32_t mine = GetLayer();
  const int32_t theirs = other.GetLayer();
  if (mine != theirs) return mine > theirs;
  // On the same layer the smaller z is in front, so -1 is above 0; with equal z neither is above
  // the other.
  return GetWorldPosition().z < other.GetWorldPosition().z;
}

void GUIComponent::SetPosition(float x, float y, float z) {
  if (node_) node_->SetPosition(Vector3f(x, y, z), true);
}

void GUIComponent::SetPositionV(const Vector3f& position) { SetPosition(position.x, position.y, position.z); }

void GUIComponent::SetCenter(int32_t x, int32_t y) {
  centerX_ = x;
  centerY_ = y;
}

void GUIComponent::SetHint(const std::u16string& hint) {
  const std::u16string shown = Localize(hint);
  ShowHint(shown, shown != hint ? hint : std::u16string());
}

void GUIComponent::SetHintText(const std::u16string& hint) { ShowHint(hint, {}); }

void GUIComponent::ShowHint(const std::u16string& hint, std::u16string source) {
  hint_ = hint;
  hintSource_ = std::move(source);
  // A new hint drops a node given to SetHintNode, so set the node after the text.
  hintNode_.reset();
  if (host_ != nullptr && host_->ShowsHints() && IsVisibleInTree() && (forceHint_ || IsEnabledInTree()) &&
      (input_.mouseOver || input_.fingerOver))
    host_->SetHintRefreshWanted(true);
}

void GUIComponent::SetHintNode(const IntrusivePtr<SceneNode>& node) { hintNode_ = node; }

void GUIComponent::SetCursor(int32_t cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (host_ != nullptr) host_->SetCursorRefreshWanted(true);
}

// Records the layer and stops inheriting it; the node gets it when ApplyLayer next runs, as in
// ApplyEventData.
void GUIComponent::SetLayer(int32_t layer) {
  ownLayer_ = true;
  layer_ = layer;
}

// The nearest component upwards with its own layer decides: a button without one in a panel on
// layer 5 gets 5. If none has one, the screen layer is used, or 0 without a host.
int32_t GUIComponent::GetLayer() const {
  const GUIComponent* c = this;
  for (;;) {
    if (c->ownLayer_) return c->layer_;
    if (c->parent_ == nullptr) return c->host_ != nullptr ? c->host_->GetScreenLayer() : 0;
    c = c->parent_;
  }
}

void GUIComponent::ApplyLayer() {
  // The parent's node is done first, so that a child with its own layer writes last.
  if (node_) node_->SetLayer(GetLayer(), true);
  for (const auto& child : children_) child->ApplyLayer();
}

GUIScreen* GUIComponent::GetScreen() const { return host_ != nullptr ? host_->AsScreen() : nullptr; }

Vector3f GUIComponent::GetPosition() const { return node_ ? *node_->GetPosition() : Vector3f(); }

// Zero without a node, so HitTest then takes centerX_ and centerY_ as the place itself.
Vector3f GUIComponent::GetWorldPosition() const { return node_ ? *node_->GetWorldPosition() : Vector3f(); }

bool GUIComponent::IsNodeAlive() const { return node_ && node_->IsAlive(); }

bool GUIComponent::IsAnimating() const { return node_ && node_->HasPendingKeyframes(); }

}  // namespace qlx
