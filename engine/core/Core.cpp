/*
 * Wires the scheduler, the game timer and the application handlers together. Shutdown and
 * activation changes only set state and call handlers; the tasks themselves end in the scheduler's
 * own pass.
 */
#include "engine/core/Core.h"

#include "engine/core/LogLine.h"
#include "engine/core/Singleton.h"

namespace qlx {

Core& Core::Instance() { return Singleton<Core>::Instance(); }

Core* Core::Peek() { return Singleton<Core>::Peek(); }

Core::Core() {
  LogLine(LogLevel::Info) << "Core::Core";
  game_timer_ = MakeIntrusive<Timer>();
  game_timer_->Start(false);
  // The name is set before AddTask, which logs a warning for a task without one.
  game_timer_->SetName("*GameTimer");
  task_manager_.AddTask(game_timer_, 0);
}

Core::~Core() { LogLine(LogLevel::Info) << "Core::~Core"; }

void Core::Shutdown(int32_t exit_code) {
  // With no handler the shutdown goes ahead; a refusal leaves exit code and tasks untouched.
  if (quit_handler_ && !quit_handler_()) return;
  exit_code_ = exit_code;
  task_manager_.KillAll();
  LogLine(LogLevel::Info) << "* Core shutdown";
}

void Core::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  active_change_time_ = GetSystemTimer()->GetTime();
  if (active_) {
    if (activate_handler_) activate_handler_();
    if (active_) return;
  }
  if (deactivate_handler_) deactivate_handler_();
}

void UpdateCachedTime() {
  Core& core = Core::Instance();
  core.last_input_time_ = core.GetSystemTimer()->GetTime();
}

uint64_t GetCachedTime() { return Core::Instance().last_input_time_; }

}  // namespace qlx
