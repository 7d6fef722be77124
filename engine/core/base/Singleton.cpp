/*
 * Keeps the destroyers of created singletons in a stack and runs them from the newest to the
 * oldest, at process exit or at a test reset. A second list keeps the entries that destruction
 * pops, so the reset can still clear their flags.
 */
#include "engine/core/base/Singleton.h"

#include <vector>

namespace qlx {

namespace {

struct Entry {
  void (*destroy)();
  void (*clear_destroyed)();
};

std::vector<Entry>& Entries() {
  static std::vector<Entry>* entries = new std::vector<Entry>();  // outlives every static destructor
  return *entries;
}

std::vector<Entry>& Created() {
  static std::vector<Entry>* created = new std::vector<Entry>();
  return *created;
}

void DestroyAll() {
  auto& entries = Entries();
  while (!entries.empty()) {
    Entry entry = entries.back();
    // Popped before the call, because a destructor may create another singleton, whose entry this
    // loop then also handles.
    entries.pop_back();
    entry.destroy();
  }
}

}  // namespace

void (*use_after_destruction_handler)() = nullptr;

namespace detail {

void UseAfterDestruction() {
  if (use_after_destruction_handler != nullptr) use_after_destruction_handler();
  // Ends at once, without running further exit handlers or static destructors.
  std::_Exit(0);
}

void RegisterSingleton(void (*destroy)(), void (*clear_destroyed)()) {
  static const bool registered = (std::atexit(&DestroyAll), true);
  (void)registered;
  Entries().push_back({destroy, clear_destroyed});
  Created().push_back({destroy, clear_destroyed});
}

}  // namespace detail

void SetUseAfterDestructionHandlerForTest(void (*handler)()) { use_after_destruction_handler = handler; }

void ResetSingletonsForTest() {
  DestroyAll();
  for (const Entry& entry : Created()) entry.clear_destroyed();
  Created().clear();
}

}  // namespace qlx
