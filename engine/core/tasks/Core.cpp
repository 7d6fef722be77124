/*
 * Holds program-wide state: it sets up the game timer as a task, ends the tasks on shutdown and
 * tells the handlers when the program becomes active or inactive.
 */
#include "engine/core/tasks/Core.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

Core& Core::Instance() { return Singleton<Core>::Instance(); }

Core* Core::Peek() { return Singleton<Core>::Peek(); }

Core::Core() {
  LogLine(LogLevel::Info) << "Core::Core";
  gameTimer_ = MakeIntrusive<Timer>();
  gameTimer_->Start(false);
  gameTimer_->SetName("*GameTimer");
  taskManager_.AddTask(gameTimer_, 0);
}

Core::~Core() { LogLine(LogLevel::Info) << "Core::~Core"; }

void Core::Shutdown(int32_t exit_code) {
  // The quit handler can veto by returning false: the tasks go on and the exit code is unchanged.
  if (quitHandler_ && !quitHandler_()) return;
  exitCode_ = exit_code;
  taskManager_.KillAll();
  LogLine(LogLevel::Info) << "* Core shutdown";
}

void Core::SetActive(bool active) {
  // Repeating the current state runs no handler and keeps the time of the last change.
  if (active_ == active) return;
  active_ = active;
  activeChangeTime_ = GetSystemTimer()->GetTime();
  if (active_) {
    if (activateHandler_) activateHandler_();
    if (active_) return;
  }
  if (deactivateHandler_) deactivateHandler_();
}

void UpdateCachedTime() {
  Core& core = Core::Instance();
  core.lastInputTime_ = core.GetSystemTimer()->GetTime();
}

// The time of the last UpdateCachedTime, not the current one.
uint64_t GetCachedTime() { return Core::Instance().lastInputTime_; }

}  // namespace qlx
