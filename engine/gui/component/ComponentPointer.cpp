/*
 * Turns one input sample into component events in two passes. UpdatePointerOver has to run first
 * over the whole tree: it stores the hit-test results in each component's input state and picks
 * the topmost components for the host. ProcessPointer then compares these results with the button
 * and hover state kept from the previous pass, and stores the new state near the end of its work.
 * Handlers run in the middle of this and may detach components, so processing stops as soon as a
 * component has no host.
 */
#include "engine/gui/component/ComponentPointer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/NodeDrawOrderLess.h"
#include "engine/scene/node/KeyframeNode.h"

namespace qlx {

namespace {

// One value for all components, so a change affects every later double-click test.
int64_t doubleClickTime = ComponentPointer::kDoubleClickTime;

// The area is a square with its edge included: with distance 20, an offset of 20 on both axes is
// within and 21 on one axis is not.
bool IsWithin(int32_t x, int32_t y, int32_t fromX, int32_t fromY, int32_t distance) {
  return std::abs(x - fromX) <= distance && std::abs(y - fromY) <= distance;
}

// Whether the candidate is drawn over the current topmost one.
bool DrawnOver(const GUIComponent& candidate, const IntrusivePtr<GUIComponent>& current) {
  // A current component without a node always gives way. The candidate's node is dereferenced
  // unchecked, so callers test it first.
  if (!current || !current->GetNode()) return true;
  return NodeDrawOrderLess()(*current->GetNode(), *candidate.GetNode());
}

}  // namespace

void ComponentPointer::UpdatePointerOver(GUIComponent& component) {
  ComponentHost* host = component.GetHost();
  if (host == nullptr) return;
  const PointerSample& sample = host->Sample();
  ComponentInputState& state = component.Input();
  state.mouseOver = component.HitTest(sample.mouseX, sample.mouseY);
  state.fingerOver = sample.touch && component.HitTest(sample.touchX, sample.touchY);
  if (component.GetNode() && component.IsVisibleInTree()) {
    if (state.mouseOver && DrawnOver(component, host->GetTopmostUnderMouse()))
      host->SetTopmostUnderMouse(IntrusivePtr<GUIComponent>(&component));
    if (state.fingerOver && DrawnOver(component, host->GetTopmostUnderTouch()))
      host->SetTopmostUnderTouch(IntrusivePtr<GUIComponent>(&component));
  }
  for (const auto& child : component.GetChildren()) UpdatePointerOver(*child);
}

void ComponentPointer::ProcessPointer(GUIComponent& component) {
  if (component.GetHost() == nullptr) return;
  // Handlers may drop the last other reference to the component or change its child list; this
  // reference and the copied list keep both valid until the pass is done.
  const IntrusivePtr<GUIComponent> held(&component);
  const std::vector<IntrusivePtr<GUIComponent>> children = component.GetChildren();
  for (const auto& child : children) ProcessPointer(*child);
  // Checked again because a child's handler may have detached this component.
  if (component.GetHost() == nullptr) return;
  ProcessOne(component);
}

void ComponentPointer::ProcessOne(GUIComponent& c) {
  ComponentInputState& s = c.Input();
  // Fires one event; false once the component has lost its screen.
  const auto fire = [&c](int32_t event, int32_t x, int32_t y) {
    c.HandleEvent(event, x, y);
    return c.GetHost() != nullptr;
  };
  // Copied: a handler may change the screen's sample.
  const PointerSample in = c.GetHost()->Sample();
  const int64_t now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  const bool allowed = Core::Instance().IsActive() || in.inputWhileInactive;
  // Gates presses, repeats and clicks only; hover, move, wheel and release events still fire
  // before the resume time.
  const bool clickable = static_cast<uint64_t>(now) > InputResumeTime::Get() && allowed;
  const int32_t mx = in.mouseX;
  const int32_t my = in.mouseY;
  const int32_t fx = in.touchX;
  const int32_t fy = in.touchY;

  // A locked component gets no events while it animates, and its stored state stays as it was. The
  // first pass that finds the animation over lifts the lock and carries on.
  if (c.animationLock_) {
    if (c.IsAnimating()) return;
    c.animationLock_ = false;
  }

  if (s.mouseOver && in.wheel != 0) {
    if (!fire(in.wheel > 0 ? kEventWheelFront : kEventWheelBack, mx, my)) return;
  }

  // Taken after the wheel handler, which may hide or disable the component, and then kept for the
  // rest of the pass.
  const bool interactive = (s.mouseOver || s.fingerOver) && c.IsVisibleInTree() && c.IsEnabledInTree();

  if (s.fingerOver && !s.fingerDown) {
    if (!fire(kEventMouseIn, fx, fy)) return;
  } else if (!s.fingerOver && s.fingerDown) {
    if (!fire(kEventMouseOut, fx, fy)) return;
    c.hover_ = false;
  }

  if (s.mouseOver && !s.hoveredByMouse) {
    if (!fire(kEventMouseIn, mx, my)) return;
  } else if (!s.mouseOver && s.hoveredByMouse) {
    if (!fire(kEventMouseOut, mx, my)) return;
    c.hover_ = false;
  }

  // A lifted finger is over nothing, so the mouse-out event above comes before the releases and
  // the click.
  if (s.fingerDown && !in.touch) {
    if (!fire(kEventMouseLeftReleased, fx, fy) || !fire(kEventPointerReleased, fx, fy)) return;
    s.fingerPressTime = 0;
    // The release ends the finger's press whether or not it clicks.
    if (std::exchange(s.fingerPressed, false)) {
      if (clickable && IsWithin(fx, fy, s.fingerPressX, s.fingerPressY, kFingerClickTolerance)) {
        if (!fire(kEventClick, fx, fy)) return;
      } else {
        s.dragStarted = false;
      }
    }
  }

  // Auto-repeat while held on the component: 24 when the next repeat is due.
  const auto repeat = [&](int64_t& pressTime, int32_t x, int32_t y) {
    // A press at 1000 first repeats after 1600. If that happens at 1601, the interval becomes 200
    // and the next repeat comes after 1801, then the interval is 190, and so on down to 20. Time
    // counts from the actual repeat, so a slow frame yields one event and no burst.
    if (now <= pressTime + s.repeatInterval) return true;
    s.repeatInterval =
        s.repeatInterval == kFirstRepeat ? kSecondRepeat : std::max(kShortestRepeat, s.repeatInterval - 10);
    pressTime = now;
    return fire(kEventMouseLeftHold, x, y);
  };

  if (s.fingerOver) {
    if (interactive && clickable) {
      // Only a touch that began in this sample presses; a finger sliding in from elsewhere gets
      // hover and move events but no press.
      if (!in.previousTouch && !s.fingerDown) {
        if (!fire(kEventMouseLeftPressed, fx, fy) || !fire(kEventPointerPressed, fx, fy)) return;
        s.fingerPressed = true;
        s.fingerPressX = fx;
        s.fingerPressY = fy;
        s.fingerPressTime = now;
        s.dragStarted = false;
        s.repeatInterval = kFirstRepeat;
      } else if (s.fingerDown && s.fingerPressTime != 0) {
        if (!repeat(s.fingerPressTime, fx, fy)) return;
      }
    }
    if (fx != in.previousTouchX || fy != in.previousTouchY) {
      if (!fire(kEventMouseMove, fx, fy)) return;
    }
    // Starting a drag does not rule out a click: a finger that moves 25 pixels passes the drag
    // distance of 20 but stays within the click tolerance of 30, so its release fires both.
    if (s.fingerPressed && !s.dragStarted &&
        !IsWithin(fx, fy, s.fingerPressX, s.fingerPressY, kFingerDragDistance)) {
      s.dragStarted = true;
      if (!fire(kEventStartDrag, fx, fy)) return;
    }
    s.fingerDown = in.touch;
  } else if (s.mouseOver) {
    if (!in.right && s.rightDown) {
      if (!fire(kEventRightClick, mx, my)) return;
    }
    if (!in.left && s.leftDown) {
      if (!fire(kEventMouseLeftReleased, mx, my)) return;
      s.pressTime = 0;
      if (s.mousePressed) {
        if (clickable && IsWithin(mx, my, s.pressX, s.pressY, kMouseClickTolerance)) {
          if (!fire(kEventClick, mx, my)) return;
        } else {
          s.mousePressed = false;
          s.dragStarted = false;
        }
      }
      // With releases at 1000, 1200 and 1300 on one spot, the second is a double click and resets
      // the time to -1, so the third starts a new pair. The second release fires its ordinary
      // click first.
      if (s.lastClickTime >= 0 && now - s.lastClickTime < DoubleClickTime() &&
          std::abs(mx - s.lastClickX) < kDoubleClickDistance &&
          std::abs(my - s.lastClickY) < kDoubleClickDistance) {
        s.lastClickTime = -1;
        if (!fire(kEventDoubleClick, mx, my)) return;
      } else {
        s.lastClickTime = now;
      }
      // After a release on a disabled component the point is far off, so a quick release at 50, 50
      // is 1050 pixels away and forms no pair.
      s.lastClickX = interactive ? mx : -1000;
      s.lastClickY = interactive ? my : -1000;
    }
    if (interactive && clickable && in.left) {
      if (!in.previousLeft && !s.leftDown) {
        if (!fire(kEventMouseLeftPressed, mx, my)) return;
        s.mousePressed = true;
        s.pressX = mx;
        s.pressY = my;
        s.pressTime = now;
        s.dragStarted = false;
        s.repeatInterval = kFirstRepeat;
      } else if (s.leftDown && s.pressTime != 0) {
        if (!repeat(s.pressTime, mx, my)) return;
      }
    }
    if (mx != in.previousMouseX || my != in.previousMouseY) {
      if (!fire(kEventMouseMove, mx, my)) return;
    }
    if (s.mousePressed && !s.dragStarted && !IsWithin(mx, my, s.pressX, s.pressY, kMouseDragDistance)) {
      s.dragStarted = true;
      if (!fire(kEventStartDrag, mx, my)) return;
    }
    // Stored after all comparisons, since the tests above need the previous pass's buttons.
    s.leftDown = in.left;
    s.rightDown = in.right;
    s.hoveredByMouse = true;
  }
  // Leaving clears the held buttons without a release event. The press and its point stay, so a
  // press dragged off and back can still click near where it began.
  if (!s.fingerOver && !s.mouseOver) {
    s.leftDown = false;
    s.rightDown = false;
    s.hoveredByMouse = false;
  }
  if (!s.fingerOver) s.fingerDown = false;

  if (c.GetHotkey() != 0 && !in.ctrl && !in.shift) {
    const bool down = InputManager::Instance().IsKeyDown(c.GetHotkey());
    // The key must be seen up once before it counts, so a key already held at the first check does
    // not click; after that, each new press fires once however long it is held.
    const bool edge = s.hotkeyArmed && down && !s.hotkeyWasDown;
    if (!down) s.hotkeyArmed = true;
    s.hotkeyWasDown = down;
    if (edge && clickable) fire(kEventClick, mx, my);
  }
}

int64_t ComponentPointer::DoubleClickTime() { return doubleClickTime; }

void ComponentPointer::SetDoubleClickTime(int64_t ms) { doubleClickTime = ms; }

}  // namespace qlx
