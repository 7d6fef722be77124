/*
 * Counts the popups that hold the game timer and touches the timer when the count leaves or
 * returns to zero. With two popups the count runs 1, 2, 1, 0: the timer stops at the first step
 * and restarts at the last.
 */
#include "engine/gui/screen/PopupPause.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"

namespace qlx {

void PopupPause::SetEnabled(bool on) { Singleton<PopupPause>::Instance().enabled_ = on; }

bool PopupPause::IsEnabled() { return Singleton<PopupPause>::Instance().enabled_; }

bool PopupPause::Acquire() {
  PopupPause& pause = Singleton<PopupPause>::Instance();
  if (!pause.enabled_) return false;
  if (pause.count_++ == 0) Core::Instance().GetGameTimer()->Start(false);
  return true;
}

void PopupPause::Release() {
  PopupPause* pause = Singleton<PopupPause>::Peek();
  // Refusing at zero keeps the count from going negative, which would make a later Acquire miss
  // the 0 that stops the timer.
  if (pause == nullptr || pause->count_ <= 0) {
    LogLine(LogLevel::Warning) << "PopupPause::Release: no popup holds the game timer";
    return;
  }
  if (--pause->count_ == 0) {
    if (Core* core = Core::Peek()) core->GetGameTimer()->Start(true);
  }
}

int32_t PopupPause::Count() {
  const PopupPause* pause = Singleton<PopupPause>::Peek();
  return pause != nullptr ? pause->count_ : 0;
}

}  // namespace qlx
