/*
 * Runs a layout-built screen from loading to removal. LoadDocument fills it through ScreenReader
 * and settles its layer; Update shows the tree on its first run and later pops the screen when its
 * root node is dead or a close asks for it. ProcessInput does nothing until Update has marked the
 * screen started; it then gathers device state in the shared sample, runs the tree and the
 * widgets, and settles cursor and hint. Button states become the previous ones only at the end of
 * a pass, so presses and releases can be told throughout it. Screens share cursor ownership
 * through ScreenCounters.
 */
#include "engine/gui/screen/GUIScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/InputSource.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/EditBoxFocus.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/input/GetKeyPressed.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/input/WindowToGui.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/InputBlockAreas.h"
#include "engine/gui/screen/ScreenCounters.h"
#include "engine/gui/screen/ScreenReader.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// Chinese, Korean and Japanese draw every caption at scale 1.
bool IsCJKLanguage(int32_t index) { return index >= 8 && index <= 10; }

// The level after the given one, 0 to 2 whatever the file held.
int32_t NextDebugLevel(int32_t level) {
  // Widened to 64 bits so that adding one to the largest int32_t cannot overflow. The remainder
  // keeps the sign in C++: level -5 gives -4 % 3 = -1, which becomes 2, while level 2 wraps to 0.
  const int64_t next = (static_cast<int64_t>(level) + 1) % 3;
  return static_cast<int32_t>(next < 0 ? next + 3 : next);
}

// The topmost of the components that pass the filter: a higher layer, then a nearer node; the earlier
// one on a tie.
template <typename Filter>
IntrusivePtr<GUIComponent> TopmostOf(const std::vector<IntrusivePtr<GUIComponent>>& components,
                                     Filter filter) {
  // Stays null when no component passes the filter, a case both callers handle.
  IntrusivePtr<GUIComponent> best;
  for (const auto& component : components) {
    if (!filter(*component)) continue;
    if (!best || component->IsAbove(*best)) best = component;
  }
  return best;
}

}  // namespace

GUIScreen::GUIScreen() {
  Sample().key = InputSourceRegistry::Get().GetPressedKey();
  SetLayer(-1);
  screenHintDelay_ = ComponentGlobals::Instance().defaultHintDelay;
  root_ = MakeIntrusive<GUIComponent>();
  root_->SetHost(this);
  // Dereferenced without a check because GUIManager's constructor creates the mouse.
  GameMouse& mouse = *GUIManager::Instance().GetGameMouse();
  mouse.SetHintAnchor(Vector3f());
  if (!mouse.IsVisible()) mouse.SetVisible(true);
}

GUIScreen::~GUIScreen() {
  // Peek may return null, so the counters need not exist here. Ownership is given up only if this
  // screen still has it, which leaves a later owner's cursor alone.
  if (ScreenCounters* counters = ScreenCounters::Peek();
      counters != nullptr && counters->cursorOwner == GetSerial())
    counters->cursorOwner = ScreenCounters::kNoScreen;
  RemoveInputBlockAreas(*this);
  SetTopmostUnderMouse(nullptr);
  SetTopmostUnderTouch(nullptr);
  root_->TearDown();
  root_.reset();
  // A copy, so that removing widgets cannot disturb the loop; its references also keep each widget
  // alive during its own removal.
  const std::vector<IntrusivePtr<GUIBaseObject>> widgets = GetWidgets();
  for (const auto& widget : widgets) RemoveWidget(widget.get());
  screenHintNode_.reset();
  disconnect_all();
}

bool GUIScreen::Load(const std::string& path) {
  // Set before the fetch, so the path is known even when the document does not load.
  SetLayoutPath(path);
  const IntrusivePtr<XMLElement> document = SceneRepository::Instance().GetXML(path, false);
  if (!document) return false;
  return LoadDocument(path, document);
}

bool GUIScreen::LoadDocument(const std::string& path, const IntrusivePtr<XMLElement>& document) {
  SetLayoutPath(path);
  if (!document) return false;
  const LocaleManager* locale = LocaleManager::Peek();
  SetCJK(locale != nullptr && IsCJKLanguage(locale->GetCurrentLanguage()));
  // Reset before reading, so a layer from an earlier load cannot pass for one set by this layout.
  SetLayer(-1);
  // Must come before ApplyCursor, or the saved cursor would be the 0 applied next instead of the
  // one shown before loading.
  savedCursor_ = GUIManager::Instance().GetGameMouse()->GetCursorId();
  ApplyCursor(0);
  // The flag must be set again during the read; if it is still false afterwards, the load fails.
  loaded_ = false;
  const bool entered = EnterFile(NormalizeResourcePath(path));
  ScreenReader::Read(*this, *document);
  // LeaveFile runs only after a successful EnterFile, which keeps the two balanced. A refused
  // entry does not stop the read.
  if (entered) LeaveFile();
  if (!loaded_) {
    LogLine(LogLevel::Warning) << path << ": incorrect format";
    return false;
  }
  // A layer still below 0 after the read is replaced by one above the whole stack: with layers 2
  // and 5 open, this screen gets 6.
  if (GetLayer() < 0) {
    SetLayer(GUIManager::Instance().NextScreenLayer());
    root_->ApplyLayer();
  }
  if (const IntrusivePtr<KeyframeNode> node = root_->GetNode()) {
    NodeGraphRegistry::Get().Register(node.get(), true, true);
  } else {
    LogLine(LogLevel::Warning) << path << ": root component has no node";
  }
  LogLine(LogLevel::Info) << "Loaded: " << path;
  // A focus set during the read is kept. Otherwise the first box that accepts it gets the focus,
  // though MoveEditFocus leaves a lone box unfocused.
  if (!FindFocusedEditBox()) MoveEditFocus(false, true);
  return true;
}

IntrusivePtr<GUIComponent> GUIScreen::GetComponent(const std::string& name) const {
  IntrusivePtr<GUIComponent> found = root_->FindComponent(name, true);
  if (!found) LogLine(LogLevel::Warning) << GetLayoutPath() << ": component not found: " << name;
  return found;
}

IntrusivePtr<GUIBaseObject> GUIScreen::FindBaseObject(const std::string& name,
                                                      const GUIComponent* ancestor) const {
  auto within = [ancestor](const GUIBaseObject& widget) {
    if (ancestor == nullptr) return true;
    // A widget without a root cannot be placed in the tree, so it never matches when an ancestor
    // is given.
    const IntrusivePtr<GUIComponent> root = widget.GetRoot();
    return root && (root.get() == ancestor || root->IsDescendantOf(ancestor));
  };
  // The first pass covers the whole list before owners are tried, so a widget's own name wins over
  // an earlier widget whose owner bears that name.
  for (const auto& widget : GetWidgets()) {
    if (widget->GetName() == name && within(*widget)) return widget;
  }
  for (const auto& widget : GetWidgets()) {
    if (widget->GetOwner() != nullptr && widget->GetOwner()->GetName() == name && within(*widget))
      return widget;
  }
  return nullptr;
}

IntrusivePtr<GUIBaseObject> GUIScreen::GetBaseObject(const std::string& name,
                                                     const GUIComponent* ancestor) const {
  IntrusivePtr<GUIBaseObject> found = FindBaseObject(name, ancestor);
  if (!found) LogLine(LogLevel::Warning) << "GUIBaseObject not found: " << name;
  return found;
}

bool GUIScreen::IsAnyWidgetActive() const {
  const std::vector<IntrusivePtr<GUIBaseObject>>& widgets = GetWidgets();
  return std::any_of(widgets.begin(), widgets.end(), [](const auto& widget) { return widget->IsActive(); });
}

IntrusivePtr<GUIBaseObject> GUIScreen::FindEditBox() const {
  for (const auto& widget : GetWidgets()) {
    if (widget->GetKind() != GUIBaseObject::kKindEditBox) continue;
    const IntrusivePtr<GUIComponent> root = widget->GetRoot();
    if (root && root->GetParent() != nullptr) return widget;
  }
  return nullptr;
}

bool GUIScreen::IsPointOverComponent(const Vector2i& point) const {
  for (const auto& component : GUIComponent::GetComponentsAt(*root_, point.x, point.y)) {
    if (component->IsVisibleInTree()) return true;
  }
  return false;
}

void GUIScreen::AddHitArea(const Vector2f& a, const Vector2f& b) { hitAreas_.push_back({a, b}); }

bool GUIScreen::IsInsideHitArea(const Vector2f& point) const {
  if (hitAreas_.empty()) return true;
  for (const HitArea& area : hitAreas_) {
    // Sorting the corners makes their order irrelevant: (10, 5) and (2, 8) span x from 2 to 10 and
    // y from 5 to 8.
    const float left = std::min(area.a.x, area.b.x);
    const float right = std::max(area.a.x, area.b.x);
    const float top = std::min(area.a.y, area.b.y);
    const float bottom = std::max(area.a.y, area.b.y);
    if (left <= point.x && point.x <= right && top <= point.y && point.y <= bottom) return true;
  }
  return false;
}

void GUIScreen::Close(ClosedCallback callback) {
  // The local reference keeps the root usable through its own destroy event and the node check
  // that follows.
  const IntrusivePtr<GUIComponent> root = root_;
  root->HandleEvent(kEventDestroy, GUIComponent::kNoPoint, GUIComponent::kNoPoint);
  // Only stored here; Update calls it after the screen has been popped.
  closed_ = callback;
  // Without a node whose "destroy" gives it an end the screen would never leave the stack.
  const IntrusivePtr<KeyframeNode>& node = root->GetNode();
  if (!node || node->GetDeathTime() == 0) closing_ = true;
}

bool GUIScreen::SetHandler(const std::string& name, int32_t event, GUIComponent::Handler handler) {
  const IntrusivePtr<GUIComponent> found = root_->FindComponent(name, true);
  if (!found) {
    LogLine(LogLevel::Warning) << GetLayoutPath() << ": cannot set handler to component <" << name << ">";
    return false;
  }
  found->SetHandler(event, handler);
  return true;
}

void GUIScreen::ApplyCursor(int32_t cursor) {
  GUIManager::Instance().GetGameMouse()->SetCursor(cursor);
  // Ownership is kept as a serial number, so it holds no reference to the screen.
  ScreenCounters::Instance().cursorOwner = GetSerial();
}

void GUIScreen::SetScreenHint(const std::u16string& text, int32_t delay) {
  screenHint_ = text;
  screenHintNode_.reset();
  screenHintDelay_ = delay;
}

void GUIScreen::SetScreenHintNode(const IntrusivePtr<SceneNode>& node) {
  screenHintNode_ = node;
  // Text is examined before the node when hints are settled, so it must be set to the marker or it
  // would hide this node. SetScreenHint drops the node in turn, so the later of the two calls
  // wins.
  screenHint_.assign(1, kNoScreenHint);
}

std::vector<GUIScreen::FocusBox> GUIScreen::AttachedEditBoxes() const {
  std::vector<FocusBox> boxes;
  for (const auto& widget : GetWidgets()) {
    if (widget->GetKind() != GUIBaseObject::kKindEditBox) continue;
    const IntrusivePtr<GUIComponent> root = widget->GetRoot();
    // The kind alone is not enough, since a widget without this interface is left out. The pointer
    // refers to the widget itself and is valid while the widget reference beside it is held.
    auto* focus = dynamic_cast<EditBoxFocus*>(widget.get());
    if (root && root->GetParent() != nullptr && focus != nullptr) boxes.push_back({widget, focus});
  }
  return boxes;
}

IntrusivePtr<GUIBaseObject> GUIScreen::FindFocusedEditBox() const {
  for (const FocusBox& box : AttachedEditBoxes()) {
    if (box.focus->IsFocused()) return box.widget;
  }
  return nullptr;
}

void GUIScreen::MoveEditFocus(bool selectAll, bool forward) {
  if (!IsAlive()) return;
  const std::vector<FocusBox> boxes = AttachedEditBoxes();
  const int32_t count = static_cast<int32_t>(boxes.size());
  if (count < 2) return;
  int32_t focused = -1;
  for (int32_t i = 0; i < count && focused < 0; ++i) {
    if (boxes[i].focus->IsFocused()) focused = i;
  }
  // With a focused box the others in turn; with none every box, from the first (or the last backwards).
  const int32_t first = focused >= 0 ? 1 : 0;
  // With three boxes and box 2 focused, going forward tries (2 + 1) % 3 = 0 and then 1, never box
  // 2 itself. With none focused, going backwards tries 2, 1, 0.
  const int32_t steps = focused >= 0 ? count - 1 : count;
  const int32_t from = focused >= 0 ? focused : (forward ? 0 : count - 1);
  for (int32_t step = first; step < first + steps; ++step) {
    // The added count handles negative remainders: going back one from box 0 of three gives -1,
    // then 2.
    const int32_t index = ((forward ? from + step : from - step) % count + count) % count;
    const FocusBox& box = boxes[index];
    // When every candidate is refused, the loop runs out and the present focus stays where it is.
    if (!box.focus->IsEditable() || !box.focus->CanTakeFocus() || !box.widget->IsVisibleInTree() ||
        !box.widget->IsEnabledInTree())
      continue;
    SetEditFocus(box.widget.get());
    if (selectAll) box.focus->SelectAll();
    return;
  }
}

bool GUIScreen::SetEditFocus(const GUIBaseObject* box) {
  if (!IsAlive()) return false;
  for (const FocusBox& entry : AttachedEditBoxes()) {
    entry.widget->SetActive(false);
    // Writing the flag to each box also clears the former holder. If the given box refuses the
    // focus or is not attached, no box is left with it.
    entry.focus->SetFocusFlag(entry.widget.get() == box && entry.focus->CanTakeFocus());
  }
  return true;
}

void GUIScreen::InjectPointerState(int32_t x, int32_t y, bool left, bool right) {
  injected_ = InjectedPointer{x, y, left, right};
}

bool GUIScreen::IsTopBySerial() const {
  const IntrusivePtr<Screen> top = GUIManager::Instance().GetTopScreen();
  return top && top->GetSerial() == GetSerial();
}

void GUIScreen::Update() {
  Screen::Update();
  if (!loaded_) return;
  // The screen takes over the cursor and clears any hint left on the mouse before its tree is
  // shown.
  if (!IsStarted()) {
    SetStarted(true);
    ScreenCounters::Instance().cursorOwner = GetSerial();
    GUIManager::Instance().GetGameMouse()->SetHint(std::u16string(),
                                                   ComponentGlobals::Instance().defaultHintDelay);
    root_->UpdateVisibility(true);
  }
  // The exchange consumes the request, so a close without an animation triggers one removal.
  if (!root_->IsNodeAlive() || std::exchange(closing_, false)) {
    // Keeps the screen alive after the pop releases the stack's reference, and is what the
    // callback receives.
    const IntrusivePtr<GUIScreen> held(this);
    GUIManager::Instance().PopScreen(held);
    // Emptied before the call, so the callback runs once and a new one stored by a Close inside it
    // is not wiped.
    if (const ClosedCallback callback = std::exchange(closed_, nullptr)) callback(held);
  }
  lastUpdateTime_ = Core::Instance().GetSystemTimer()->GetTime();
}

bool GUIScreen::IsGuiScreen() const { return true; }

bool GUIScreen::ComputeKeyboard() const {
  if (inputSuspended_) return false;
  // The topmost modal screen takes the keyboard even when a non-modal screen lies above it.
  if (const IntrusivePtr<Screen> modal = GUIManager::Instance().FindTopScreenByMode(kInputModal))
    return modal->GetSerial() == GetSerial();
  return IsTopBySerial();
}

void GUIScreen::DiscardTypedCharacters() {
  InputManager& input = InputManager::Instance();
  // A result of 0 marks the end of the pending characters.
  while (input.GetTypedChar() != 0) {
  }
}

bool GUIScreen::ComputeInputFocus() const {
  if (inputSuspended_) return false;
  if (const IntrusivePtr<Screen> modal = GUIManager::Instance().FindTopScreenByMode(kInputModal))
    return modal->GetSerial() == GetSerial();
  // Input focus reaches further than the keyboard: without a modal screen, one in kInputBelowTop
  // mode has it even under the top screen, so several screens can have it at once.
  return IsTopBySerial() || GetInputMode() == kInputBelowTop;
}

void GUIScreen::ProcessInput() {
  if (!IsStarted()) return;
  Core& core = Core::Instance();
  PointerSample& sample = Sample();
  const int64_t now = static_cast<int64_t>(core.GetSystemTimer()->GetTime());
  // The start value of -1 lets a pass at time 0 through. A second call within the same millisecond
  // is dropped before it samples anything.
  if (!root_->IsNodeAlive() || !(core.IsActive() || sample.inputWhileInactive) || now <= lastInputTime_)
    return;
  lastInputTime_ = now;
  // Handlers may pop the screen; a screen nobody holds yet is not freed by this hold.
  const IntrusivePtr<GUIScreen> held = RefCount() > 0 ? IntrusivePtr<GUIScreen>(this) : nullptr;
  // Both flags are settled before sampling, because SampleDevices reads a key only for the
  // keyboard's holder.
  SetInputFocus(ComputeInputFocus());
  SetHoldsKeyboard(ComputeKeyboard());

  InputManager& input = InputManager::Instance();
  // Taken after the early returns, so an injected state waits through skipped passes and is then
  // used up by one.
  const std::optional<InjectedPointer> injected = std::exchange(injected_, std::nullopt);
  const Vector2i pointer = injected ? Vector2i(injected->x, injected->y)
                                    : WindowToGui(Vector2i(input.GetMouseX(), input.GetMouseY()));
  const Vector2f point(static_cast<float>(pointer.x), static_cast<float>(pointer.y));
  // Outside its reach the screen stops before sampling, so its previous button states stay as they
  // were. The two refresh wishes make cursor and hint be worked out anew once the pointer is back
  // inside.
  if (!IsOutsideInputBlockAreas(*this, point) || !IsInsideHitArea(point)) {
    SetCursorRefreshWanted(true);
    SetHintRefreshWanted(true);
    if (HoldsKeyboard() && !FindFocusedEditBox()) DiscardTypedCharacters();
    return;
  }
  // A suspended screen keeps its last sample and acts on no key of it again.
  if (!inputSuspended_) {
    SampleDevices(pointer, injected);
    // Shift reverses the direction and Ctrl turns the move off. The focus moves before the tree
    // and the widgets run, so they meet the new holder in this same pass.
    if (sample.key == kKeyTab && !sample.ctrl) MoveEditFocus(true, !sample.shift);
    // Nothing typed while no box has the focus reaches a box later.
    if (HoldsKeyboard() && FindEditBox() && !FindFocusedEditBox()) {
      while (input.PopPressedKey() != 0) {
      }
    }
    // The sampled key is 0 without the keyboard, so only the keyboard's holder can step the debug
    // level.
    if (sample.ctrl && sample.left && sample.right && sample.key == kKeyD) {
      Config& config = Config::Instance();
      config.debuginfo = NextDebugLevel(config.debuginfo);
    }
  }

  // The last pass's choices are dropped before the tree runs, so a component the pointer has left
  // cannot stay topmost.
  SetTopmostUnderMouse(nullptr);
  SetTopmostUnderTouch(nullptr);
  root_->UpdatePointerOver();
  root_->ProcessPointer();
  // The copy keeps the loop valid and its widgets alive even if an update adds or removes widgets.
  const std::vector<IntrusivePtr<GUIBaseObject>> widgets = GetWidgets();
  for (const auto& widget : widgets) widget->Update();
  // Only the keyboard's holder reads typed characters: without a focused box they are dropped each pass.
  if (HoldsKeyboard() && !FindFocusedEditBox()) DiscardTypedCharacters();

  // Positions can roll over here because the cursor and hint step reads only the current ones. The
  // button and touch states must wait, since that step and the release test still need them.
  sample.previousMouseX = sample.mouseX;
  sample.previousMouseY = sample.mouseY;
  sample.previousTouchX = sample.touchX;
  sample.previousTouchY = sample.touchY;

  if (HasInputFocus()) UpdateCursorAndHint();

  // A release is down in the last pass and up in this one. Clearing comes after the tree and the
  // widgets have run, so they can still tell what was pressed.
  if ((sample.previousLeft && !sample.left) || (sample.previousTouch && !sample.touch)) root_->ClearPressed();
  sample.previousLeft = sample.left;
  sample.previousRight = sample.right;
  sample.previousTouch = sample.touch;
}

void GUIScreen::SampleDevices(const Vector2i& pointer, const std::optional<InjectedPointer>& injected) {
  InputManager& input = InputManager::Instance();
  PointerSample& sample = Sample();
  sample.ctrl = input.IsKeyDown(kKeyLeftControl) || input.IsKeyDown(kKeyRightControl);
  sample.shift = input.IsKeyDown(kKeyLeftShift) || input.IsKeyDown(kKeyRightShift);
  // A screen without the keyboard does not even call GetKeyPressed, so it cannot take a key from
  // the holder.
  sample.key = HoldsKeyboard() ? GetKeyPressed() : 0;
  sample.mouseX = pointer.x;
  sample.mouseY = pointer.y;
  sample.wheel = input.GetMouseWheel();
  // Injection replaces only the pointer position and the two buttons; keys, wheel and touch still
  // come from the devices.
  sample.left = injected ? injected->left : input.IsLeftButtonDown();
  sample.right = injected ? injected->right : input.IsRightButtonDown();
  sample.touch = input.IsTouchActive();
  // Read once more in the pass where the touch ends, so the release has a current position. Later
  // passes keep that last position.
  if (sample.touch || sample.previousTouch) {
    const Vector2i touch = WindowToGui(Vector2i(input.GetTouchX(), input.GetTouchY()));
    sample.touchX = touch.x;
    sample.touchY = touch.y;
  }
}

void GUIScreen::UpdateCursorAndHint() {
  const PointerSample& sample = Sample();
  GameMouse& mouse = *GUIManager::Instance().GetGameMouse();
  const auto collect = [this](bool touch) {
    const PointerSample& at = Sample();
    return touch ? GUIComponent::GetComponentsAt(*root_, at.touchX, at.touchY)
                 : GUIComponent::GetComponentsAt(*root_, at.mouseX, at.mouseY);
  };
  // Filled by the cursor step when it searches, and reused by the hint step to save a second
  // search of the tree.
  std::optional<std::vector<IntrusivePtr<GUIComponent>>> under;
  if (requestedCursor_ != -1) {
    // A request outranks the components' cursors and is used up here. A pending refresh stays set,
    // so a later pass can still look at the components.
    ApplyCursor(std::exchange(requestedCursor_, -1));
  } else if (IsCursorRefreshWanted()) {
    SetCursorRefreshWanted(false);
    under = collect(sample.touch);
    const IntrusivePtr<GUIComponent> top = TopmostOf(*under, [](const GUIComponent& c) {
      return c.GetCursor() != 0 && c.IsVisibleInTree() && c.IsEnabledInTree() && c.IsNodeAlive();
    });
    // With no component offering a cursor, it returns to 0 only if this screen owns it or nobody
    // does; otherwise a screen below would wipe the cursor of the one above.
    const int32_t owner = ScreenCounters::Instance().cursorOwner;
    if (top) {
      ApplyCursor(top->GetCursor());
    } else if (owner == ScreenCounters::kNoScreen || owner == GetSerial()) {
      ApplyCursor(0);
    }
  }

  // Anything but the single marker character is a request, including empty text, which clears the
  // hint. A screen text comes first, then a screen node, then the components.
  if (screenHint_.size() != 1 || screenHint_[0] != kNoScreenHint) {
    mouse.SetHint(screenHint_, screenHintDelay_);
    // Back to the marker, so the text is handed to the mouse once and component hints can follow
    // in later passes.
    screenHint_.assign(1, kNoScreenHint);
  } else if (screenHintNode_) {
    mouse.SetHintNode(std::exchange(screenHintNode_, nullptr));
  } else if (ShowsHints() && IsHintRefreshWanted()) {
    SetHintRefreshWanted(false);
    if (!under) under = collect(sample.touch || sample.previousTouch);
    // Unlike a cursor, a hint may come from a disabled component if IsForceHint allows it;
    // visibility is required either way.
    const IntrusivePtr<GUIComponent> top = TopmostOf(*under, [](const GUIComponent& c) {
      return c.IsVisibleInTree() && (c.IsEnabledInTree() || c.IsForceHint());
    });
    if (!top) {
      // Clears the hint of a component that is no longer under the pointer.
      mouse.SetHint(std::u16string(), ComponentGlobals::Instance().defaultHintDelay);
    } else if (top->GetHintNode()) {
      mouse.SetHintNode(top->GetHintNode());
    } else {
      mouse.SetHint(top->GetHint(), top->GetHintDelay());
    }
  }
}

void GUIScreen::OnActivate() { root_->Refresh(); }

// Scripts have no effect at this level; a derived screen can override this to act on them.
void GUIScreen::OnScript(const std::string&) {}

}  // namespace qlx
