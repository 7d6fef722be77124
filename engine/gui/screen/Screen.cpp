/*
 * Gives screens their identity and their regular step. Construction draws a serial and raises the
 * shared live count, which destruction lowers again. Update compares the stack's top with the
 * remembered state, reports a change, and then lets IsInputAllowed decide about ProcessInput.
 */
#include "engine/gui/screen/Screen.h"

#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ScreenCounters.h"

namespace qlx {

Screen::Screen() {
  ScreenCounters& counters = ScreenCounters::Instance();
  serial_ = counters.nextSerial++;
  ++counters.liveScreens;
}

Screen::~Screen() {
  if (ScreenCounters* counters = ScreenCounters::Peek()) --counters->liveScreens;
}

bool Screen::OnAdd() { return true; }

void Screen::Update() {
  const GUIManager& manager = GUIManager::Instance();
  const bool top = manager.IsTopScreen(this);
  if (top && !top_) {
    OnActivate();
  } else if (!top && top_) {
    OnDeactivate();
  }
  // Stored after the notifications, so IsTop still gives the previous state inside OnActivate and
  // OnDeactivate.
  top_ = top;
  if (!Core::Instance().IsActive()) return;
  if (IsInputAllowed()) ProcessInput();
}

bool Screen::IsInputAllowed() const {
  const GUIManager& manager = GUIManager::Instance();
  const IntrusivePtr<Screen> modal = manager.FindTopScreenByMode(kInputModal);
  // With a non-modal top above a modal screen, both take input, while a mode 1 screen below them
  // gets none.
  return manager.IsTopScreen(this) || (inputMode_ == kInputModal && modal.get() == this) ||
         (inputMode_ == kInputBelowTop && !modal);
}

bool Screen::IsGuiScreen() const { return false; }

void Screen::ProcessInput() {}

void Screen::OnActivate() {}

void Screen::OnDeactivate() {}

int32_t Screen::LiveCount() {
  const ScreenCounters* counters = ScreenCounters::Peek();
  return counters != nullptr ? counters->liveScreens : 0;
}

}  // namespace qlx
