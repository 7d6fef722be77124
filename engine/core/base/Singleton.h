#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

namespace qlx {

namespace detail {
// Records a created singleton: its destroyer runs at process exit, in reverse order of creation.
void RegisterSingleton(void (*destroy)(), void (*clear_destroyed)());
// A manager was used after its destruction: ends the process with exit code 0.
[[noreturn]] void UseAfterDestruction();
}  // namespace detail

// Tests replace the exit on use after destruction (which would pass for success) with a handler that
// must not return; null restores the exit.
void SetUseAfterDestructionHandlerForTest(void (*handler)());

// Destroys every singleton in reverse order of creation and clears their destroyed flags (tests only).
void ResetSingletonsForTest();

// The holder of every manager: created on first use, destroyed at exit; a use after destruction ends
// the process with exit code 0. A manager answers `Instance()` through it.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    if (instance_ != nullptr) return *instance_;
    if (destroyed_) detail::UseAfterDestruction();
    T* created = new T();
    // A constructor that reached Instance() again already holds one: keep the first.
    if (instance_ != nullptr) {
      delete created;
      return *instance_;
    }
    instance_ = created;
    detail::RegisterSingleton(&Destroy, &ClearDestroyed);
    return *instance_;
  }

  // The instance, or null; never creates, never exits.
  static T* Peek() { return instance_; }

  // Deletes the instance now (the sound manager is torn down before the engine).
  static void Destroy() {
    T* instance = std::exchange(instance_, nullptr);
    if (instance == nullptr) return;
    destroyed_ = true;
    delete instance;
  }

  static bool IsDestroyed() { return destroyed_; }

  // Tests: makes the given object the instance, destroyed like a created one at reset and at exit.
  static void InstallForTest(std::unique_ptr<T> instance) {
    Destroy();
    destroyed_ = false;
    instance_ = instance.release();
    detail::RegisterSingleton(&Destroy, &ClearDestroyed);
  }

 private:
  static void ClearDestroyed() { destroyed_ = false; }

  static inline T* instance_ = nullptr;
  static inline bool destroyed_ = false;
};

}  // namespace qlx
