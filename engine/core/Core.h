#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/IntrusivePtr.h"
#include "engine/core/TaskManager.h"
#include "engine/core/Timer.h"

namespace qlx {

// The application object: title, exit code, storage folder, the scheduler with the system timer, the
// pausable game timer, the active flag and the application handlers.
class Core {
 public:
  static Core& Instance();
  static Core* Peek();  // the core, or null; never creates

  Core();
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Ends the scheduler after its next pass, unless a quit handler refuses.
  void Shutdown(int32_t exit_code);
  void SetActive(bool active);
  bool IsActive() const { return active_; }

  void SetQuitHandler(std::function<bool()> handler) { quit_handler_ = std::move(handler); }
  const std::function<bool()>& GetQuitHandler() const { return quit_handler_; }
  void SetActivateHandler(std::function<void()> handler) { activate_handler_ = std::move(handler); }
  void SetDeactivateHandler(std::function<void()> handler) { deactivate_handler_ = std::move(handler); }

  IntrusivePtr<Timer> GetGameTimer() const { return game_timer_; }
  IntrusivePtr<Timer> GetSystemTimer() const { return task_manager_.GetSystemTimer(); }
  TaskManager& GetTaskManager() { return task_manager_; }

  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  int32_t GetExitCode() const { return exit_code_; }
  const std::u16string& GetStorageFolder() const { return storage_folder_; }
  void SetStorageFolder(std::u16string folder) { storage_folder_ = std::move(folder); }
  // The system timer's milliseconds at the last change of the active flag.
  uint64_t GetActiveChangeTime() const { return active_change_time_; }

 private:
  friend void UpdateCachedTime();
  friend uint64_t GetCachedTime();

  std::string title_ = "Quillex Application";
  uint64_t active_change_time_ = 0;
  int32_t exit_code_ = 0;
  TaskManager task_manager_;
  std::function<bool()> quit_handler_;
  std::function<void()> activate_handler_;
  std::function<void()> deactivate_handler_;
  std::u16string storage_folder_;
  IntrusivePtr<Timer> game_timer_;
  bool active_ = true;
  uint64_t last_input_time_ = 0;
};

// Stores the system timer's milliseconds as the time of the last user input.
void UpdateCachedTime();
// The time of the last user input.
uint64_t GetCachedTime();

}  // namespace qlx
