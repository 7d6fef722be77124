#pragma once

#include <cstdint>

namespace qlx {

class GUIComponent;

// The two passes that turn a screen's input sample into GUI events over its component tree: the
// pointer-over pass marks every component under the mouse and the finger, the event pass compares each
// component with the previous frame and fires hover, move, press, release, click, double click, repeat,
// drag start, wheel and hotkey events.
class ComponentPointer {
 public:
  // Pixels the pointer may move between press and release for a click.
  static constexpr int32_t kMouseClickTolerance = 20;
  static constexpr int32_t kFingerClickTolerance = 30;
  // Pixels beyond which a held press starts a drag.
  static constexpr int32_t kMouseDragDistance = 5;
  static constexpr int32_t kFingerDragDistance = 20;
  // A second release within this time and closer than this distance to the last one is a double click.
  static constexpr int64_t kDoubleClickTime = 350;
  // The double-click time in force: kDoubleClickTime, unless the test driver widens it while it presses a
  // double click of its own, so that slow frames cannot part the two releases.
  static int64_t DoubleClickTime();
  static void SetDoubleClickTime(int64_t ms);
  static constexpr int32_t kDoubleClickDistance = 5;
  // The first repeat while held, the second, and the floor the later ones shrink to by 10 ms each.
  static constexpr int32_t kFirstRepeat = 600;
  static constexpr int32_t kSecondRepeat = 200;
  static constexpr int32_t kShortestRepeat = 20;

  // Pre-order over the tree.
  static void UpdatePointerOver(GUIComponent& component);
  // Post-order over copies of the children lists; a component that loses its screen stops there.
  static void ProcessPointer(GUIComponent& component);

 private:
  static void ProcessOne(GUIComponent& component);
};

}  // namespace qlx
