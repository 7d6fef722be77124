/*
 * Takes SDL's one event filter slot for its lifetime, passes on what it lets through to the former
 * filter, and puts that one back at the end.
 */
#include "client/app/TestMouseFilter.h"

namespace qlx {

TestMouseFilter::TestMouseFilter() {
  if (SDL_GetEventFilter(&previous_, &previousData_) == SDL_FALSE) {
    previous_ = nullptr;
    previousData_ = nullptr;
  }
  SDL_SetEventFilter(&TestMouseFilter::Filter, this);
}

// Filters set later must be gone by now, since this overwrites the slot with the one found at
// construction.
TestMouseFilter::~TestMouseFilter() { SDL_SetEventFilter(previous_, previousData_); }

bool TestMouseFilter::IsDriverOrNotMouse(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return event.motion.which == kDriverMouseId;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.which == kDriverMouseId;
    case SDL_MOUSEWHEEL:
      return event.wheel.which == kDriverMouseId;
    default:
      return true;
  }
}

int TestMouseFilter::Filter(void* self, SDL_Event* event) {
  // For SDL 0 drops the event and 1 queues it.
  if (!IsDriverOrNotMouse(*event)) return 0;
  const TestMouseFilter* filter = static_cast<const TestMouseFilter*>(self);
  return filter->previous_ != nullptr ? filter->previous_(filter->previousData_, event) : 1;
}

}  // namespace qlx
