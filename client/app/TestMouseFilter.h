#pragma once

#include <SDL.h>

#include <cstdint>

namespace qlx {

// While it lives, mouse events the test driver did not send are dropped before the queue: on a display
// shared with other windows, the pointer's own enter and motion events cannot move the driven mouse
// between the steps of a gesture. Any filter set before is kept and asked after it.
class TestMouseFilter {
 public:
  // The mouse id the driver's events carry.
  static constexpr uint32_t kDriverMouseId = 0x7E57;

  TestMouseFilter();
  ~TestMouseFilter();
  TestMouseFilter(const TestMouseFilter&) = delete;
  TestMouseFilter& operator=(const TestMouseFilter&) = delete;

  // True for every event but a mouse event from another mouse than the driver's.
  static bool IsDriverOrNotMouse(const SDL_Event& event);

 private:
  static int Filter(void* self, SDL_Event* event);

  SDL_EventFilter previous_ = nullptr;
  void* previousData_ = nullptr;
};

}  // namespace qlx
