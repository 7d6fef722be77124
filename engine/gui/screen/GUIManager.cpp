/*
 * Keeps the open screens in a list whose back is the top, and pairs a push or pop with adding or
 * removing the screen's task in the scheduler. Searches by mode or popup walk from the back, those
 * by serial or name from the front, so duplicates resolve differently. The constructor needs
 * Core's task manager, since the mouse becomes a task before this manager holds a screen.
 */
#include "engine/gui/screen/GUIManager.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/Screen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/gui/widget/GUIProgressBar.h"
#include "engine/gui/widget/GUIScrollArea.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/gui/widget/GUITab.h"

namespace qlx {

GUIManager::GUIManager() {
  LogLine(LogLevel::Info) << "GUIManager::GUIManager";
  gameMouse_ = MakeIntrusive<GameMouse>();
  Core::Instance().GetTaskManager().AddTask(gameMouse_, 0);
  GUIEditBox::Register();
  GUIScrollBar::Register();
  GUIScrollArea::Register();
  GUIList::Register();
  GUIGrid::Register();
  GUIProgressBar::Register();
  GUITab::Register();
}

GUIManager::~GUIManager() {
  LogLine(LogLevel::Info) << "GUIManager::~GUIManager";
  screens_.clear();
  gameMouse_.reset();
}

void GUIManager::PushScreen(const IntrusivePtr<Screen>& screen, uint64_t interval, bool onTop) {
  if (!screen) return;
  if (onTop) {
    screens_.push_back(screen);
  } else {
    screens_.push_front(screen);
  }
  Core::Instance().GetTaskManager().AddTask(screen, interval);
}

bool GUIManager::PopScreen(const IntrusivePtr<Screen>& screen) {
  if (screens_.empty()) return false;
  // Held: the list may hold the last reference besides the scheduler's.
  const IntrusivePtr<Screen> popped = screen ? screen : screens_.back();
  // A failed removal is only logged: the screen still leaves the list below.
  if (!Core::Instance().GetTaskManager().RemoveTask(popped))
    LogLine(LogLevel::Error) << "Failed to remove screen task";
  // A screen passed in need not be on the stack; then nothing is erased, yet the result is still
  // true.
  const auto found = std::find(screens_.begin(), screens_.end(), popped);
  if (found != screens_.end()) screens_.erase(found);
  return true;
}

void GUIManager::PopAllScreens() {
  // Null picks the top screen, so each round shortens the list by one and the empty list ends the
  // loop.
  while (PopScreen(nullptr)) {
  }
}

IntrusivePtr<Screen> GUIManager::GetTopScreen() const { return screens_.empty() ? nullptr : screens_.back(); }

bool GUIManager::IsTopScreen(const Screen* screen) const {
  return !screens_.empty() && screens_.back().get() == screen;
}

IntrusivePtr<Screen> GUIManager::FindTopScreenByMode(int32_t mode) const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
    if ((*it)->GetInputMode() == mode) return *it;
  }
  return nullptr;
}

IntrusivePtr<Screen> GUIManager::FindTopPopup() const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
    if ((*it)->IsPopup()) return *it;
  }
  return nullptr;
}

bool GUIManager::IsPopupOnTop() const { return !screens_.empty() && screens_.back()->IsPopup(); }

IntrusivePtr<Screen> GUIManager::FindScreenBySerial(int32_t serial) const {
  for (const auto& screen : screens_) {
    if (screen->GetSerial() == serial) return screen;
  }
  return nullptr;
}

IntrusivePtr<Screen> GUIManager::FindScreen(const std::string& name) const {
  for (const auto& screen : screens_) {
    if (screen->GetName() == name) return screen;
  }
  return nullptr;
}

int32_t GUIManager::NextScreenLayer() const {
  if (screens_.empty()) return 0;
  // Starting from a real layer instead of 0 keeps negative layers right: layers -5 and -3 give -2.
  int32_t highest = screens_.front()->GetLayer();
  for (const auto& screen : screens_) highest = std::max(highest, screen->GetLayer());
  return highest + 1;
}

}  // namespace qlx
