/*
 * Keeps the state that a screen's components share: widgets and topmost components by counted
 * reference, enrolled components by plain pointer. While a layout loads, a stack of file paths and
 * a nesting counter bound the recursion; each successful Enter call needs its matching Leave call,
 * and a refused one needs none.
 */
#include "engine/gui/component/ComponentHost.h"

#include <algorithm>

#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

ComponentHost::~ComponentHost() {
  topmostUnderMouse_.reset();
  topmostUnderTouch_.reset();
  // The set is emptied into a local first, so a component that withdraws while it leaves cannot
  // invalidate the loop.
  const std::unordered_set<GUIComponent*> components = std::move(components_);
  for (GUIComponent* component : components) component->LeaveHost();
}

void ComponentHost::SetCursor(int32_t) {}

void ComponentHost::OnScript(const std::string&) {}

bool ComponentHost::SetEditFocus(const GUIBaseObject*) { return false; }

void ComponentHost::MoveEditFocus(bool, bool) {}

void ComponentHost::SetTopmostUnderMouse(const IntrusivePtr<GUIComponent>& component) {
  topmostUnderMouse_ = component;
}

void ComponentHost::SetTopmostUnderTouch(const IntrusivePtr<GUIComponent>& component) {
  topmostUnderTouch_ = component;
}

void ComponentHost::AddWidget(const IntrusivePtr<GUIBaseObject>& widget) {
  if (widget) widgets_.push_back(widget);
}

void ComponentHost::RemoveWidget(const GUIBaseObject* widget) {
  std::erase_if(widgets_,
                [widget](const IntrusivePtr<GUIBaseObject>& entry) { return entry.get() == widget; });
}

void ComponentHost::DetachWidgetsOf(const GUIComponent* component) {
  // Collected first because Detach may change widgets_ during the walk; the copies also keep each
  // widget alive through its own Detach.
  std::vector<IntrusivePtr<GUIBaseObject>> owned;
  for (const auto& widget : widgets_) {
    if (widget->GetOwner() == component) owned.push_back(widget);
  }
  for (const auto& widget : owned) widget->Detach();
}

bool ComponentHost::EnterFile(const std::string& normalizedPath) {
  if (static_cast<int32_t>(files_.size()) >= kMaxIncludeDepth) return false;
  // The paths are compared as text, hence the normalized form. If a includes b and b includes a,
  // the stack holds a and b, and the second a is refused.
  if (std::find(files_.begin(), files_.end(), normalizedPath) != files_.end()) return false;
  files_.push_back(normalizedPath);
  return true;
}

void ComponentHost::LeaveFile() {
  if (!files_.empty()) files_.pop_back();
}

bool ComponentHost::EnterComponent() {
  if (nesting_ >= kMaxNestingDepth) return false;
  ++nesting_;
  return true;
}

}  // namespace qlx
