#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/tasks/Timer.h"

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

  void SetQuitHandler(std::function<bool()> handler) { quitHandler_ = std::move(handler); }
  const std::function<bool()>& GetQuitHandler() const { return quitHandler_; }
  void SetActivateHandler(std::function<void()> handler) { activateHandler_ = std::move(handler); }
  void SetDeactivateHandler(std::function<void()> handler) { deactivateHandler_ = std::move(handler); }

  IntrusivePtr<Timer> GetGameTimer() const { return gameTimer_; }
  IntrusivePtr<Timer> GetSystemTimer() const { return taskManager_.GetSystemTimer(); }
  TaskManager& GetTaskManager() { return taskManager_; }

  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  int32_t GetExitCode() const { return exitCode_; }
  const std::u16string& GetStorageFolder() const { return storageFolder_; }
  void SetStorageFolder(std::u16string folder) { storageFolder_ = std::move(folder); }
  // The system timer's milliseconds at the last change of the active flag.
  uint64_t GetActiveChangeTime() const { return activeChangeTime_; }

 private:
  friend void UpdateCachedTime();
  friend uint64_t GetCachedTime();

  std::string title_ = "Quillex Application";
  uint64_t activeChangeTime_ = 0;
  int32_t exitCode_ = 0;
  TaskManager taskManager_;
  std::function<bool()> quitHandler_;
  std::function<void()> activateHandler_;
  std::function<void()> deactivateHandler_;
  std::u16string storageFolder_;
  IntrusivePtr<Timer> gameTimer_;
  bool active_ = true;
  uint64_t lastInputTime_ = 0;
};

// Stores the system timer's milliseconds as the time of the last user input.
void UpdateCachedTime();
// The time of the last user input.
uint64_t GetCachedTime();

}  // namespace qlx
