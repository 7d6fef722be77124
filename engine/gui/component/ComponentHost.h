#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/PointerSample.h"

namespace qlx {

class GUIBaseObject;
class GUIComponent;
class GUIScreen;

// What a component knows of its screen: the flags the event algorithm reads and sets, the screen's draw
// layer and script operation, its widget list and the files being loaded into it. `GUIScreen` is one.
class ComponentHost {
 public:
  // Include files nested deeper than this are refused as cycles are.
  static constexpr int32_t kMaxIncludeDepth = 32;
  // Component elements nested deeper than this are skipped.
  static constexpr int32_t kMaxNestingDepth = 100;

  ComponentHost() = default;
  ComponentHost(const ComponentHost&) = delete;
  ComponentHost& operator=(const ComponentHost&) = delete;
  virtual ~ComponentHost();

  virtual GUIScreen* AsScreen() = 0;
  // The draw layer of the screen's components.
  virtual int32_t GetScreenLayer() const = 0;
  // The command text of a component's script; ignored unless a screen overrides it.
  virtual void OnScript(const std::string& script);
  // Widgets reach the screen's keyboard focus through these; a host that is no screen answers false and
  // does nothing.
  virtual bool SetEditFocus(const GUIBaseObject* box);
  virtual void MoveEditFocus(bool selectAll, bool forward);
  // The cursor the next input pass applies; ignored unless a screen overrides it.
  virtual void SetCursor(int32_t cursor);

  // Widgets, in creation order; the list keeps them alive.
  void AddWidget(const IntrusivePtr<GUIBaseObject>& widget);
  // Removes every entry that holds the widget.
  void RemoveWidget(const GUIBaseObject* widget);
  // Detaches every widget whose owner is the component and drops the list's references to them.
  void DetachWidgetsOf(const GUIComponent* component);
  const std::vector<IntrusivePtr<GUIBaseObject>>& GetWidgets() const { return widgets_; }

  // The layout's path; it prefixes the screen's messages.
  const std::string& GetLayoutPath() const { return layoutPath_; }
  void SetLayoutPath(std::string path) { layoutPath_ = std::move(path); }

  bool IsCJK() const { return cjk_; }
  void SetCJK(bool on) { cjk_ = on; }
  // The first update after loading ran; visibility and presses are only touched after it.
  bool IsStarted() const { return started_; }
  void SetStarted(bool on) { started_ = on; }
  bool HasInputFocus() const { return inputFocus_; }
  void SetInputFocus(bool on) { inputFocus_ = on; }
  // Only the screen that holds the keyboard (the top one, or the topmost modal one) consumes keys and
  // typed characters; a lower screen keeps the pointer only.
  bool HoldsKeyboard() const { return keyboard_; }
  void SetHoldsKeyboard(bool on) { keyboard_ = on; }
  bool ShowsHints() const { return showHints_; }
  void SetShowHints(bool on) { showHints_ = on; }
  bool IsHintRefreshWanted() const { return hintRefresh_; }
  void SetHintRefreshWanted(bool on) { hintRefresh_ = on; }
  bool IsCursorRefreshWanted() const { return cursorRefresh_; }
  void SetCursorRefreshWanted(bool on) { cursorRefresh_ = on; }
  // The input of this pass; the pointer passes read it.
  PointerSample& Sample() { return sample_; }
  const PointerSample& Sample() const { return sample_; }
  // The sampled buttons of this pass.
  bool IsLeftDown() const { return sample_.left; }
  void SetLeftDown(bool on) { sample_.left = on; }
  bool IsTouchDown() const { return sample_.touch; }
  void SetTouchDown(bool on) { sample_.touch = on; }
  // The topmost visible components under the mouse and under the finger; the pointer-over pass sets them.
  const IntrusivePtr<GUIComponent>& GetTopmostUnderMouse() const { return topmostUnderMouse_; }
  const IntrusivePtr<GUIComponent>& GetTopmostUnderTouch() const { return topmostUnderTouch_; }
  void SetTopmostUnderMouse(const IntrusivePtr<GUIComponent>& component);
  void SetTopmostUnderTouch(const IntrusivePtr<GUIComponent>& component);

  // The components whose screen this is; those still here when the host goes away lose their screen.
  void Enroll(GUIComponent* component) { components_.insert(component); }
  void Withdraw(GUIComponent* component) { components_.erase(component); }

  // Include files: false (nothing entered) for a file already being loaded or past the depth limit.
  bool EnterFile(const std::string& normalizedPath);
  void LeaveFile();
  // Component nesting while loading: false past the limit (nothing entered).
  bool EnterComponent();
  void LeaveComponent() { --nesting_; }

 private:
  std::vector<IntrusivePtr<GUIBaseObject>> widgets_;
  std::unordered_set<GUIComponent*> components_;
  std::string layoutPath_;
  std::vector<std::string> files_;
  int32_t nesting_ = 0;
  bool cjk_ = false;
  bool started_ = false;
  bool inputFocus_ = false;
  bool keyboard_ = false;
  bool showHints_ = true;
  bool hintRefresh_ = true;
  bool cursorRefresh_ = true;
  PointerSample sample_;
  IntrusivePtr<GUIComponent> topmostUnderMouse_;
  IntrusivePtr<GUIComponent> topmostUnderTouch_;
};

}  // namespace qlx
