/*
 * Checks that TestMouseFilter, while it exists, keeps mouse events out of the SDL queue unless
 * they come from TestInput, and that its destructor puts the earlier event filter back. The tests
 * push hand-made and TestInput events and read the result of SDL_PushEvent, which is 1 for a
 * queued event and 0 for a filtered one. The SDL filter is global state, so the order of setting,
 * scoping and clearing it matters.
 */
#include "client/app/TestMouseFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/app/TestInput.h"

namespace qlx::test::test_mouse_filter_test {
namespace {

SDL_Event PointerMotion() {
  SDL_Event event;
  // Clearing the struct also leaves the mouse id, which, at 0; the tests set that same id on the
  // button and wheel events.
  std::memset(&event, 0, sizeof(event));
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 7;
  event.motion.y = 9;
  return event;
}

// Returns 1 so that SDL queues the event; the counter shows whether this filter was asked at all.
int CountingFilter(void* data, SDL_Event*) {
  ++*static_cast<int*>(data);
  return 1;
}

// Drains the queue; answers the event types in order.
std::vector<uint32_t> Drain() {
  std::vector<uint32_t> types;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) types.push_back(event.type);
  return types;
}

class TestMouseFilterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Drain();
  }
  void TearDown() override {
    // The first test leaves CountingFilter installed with a pointer to its local counter, so the
    // filter must go before any later event is pushed.
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
};

TEST_F(TestMouseFilterTest, OnlyTheDriversMouseEventsReachTheQueue) {
  int asked = 0;
  SDL_SetEventFilter(&CountingFilter, &asked);
  {
    TestMouseFilter filter;
    SDL_Event pointer = PointerMotion();
    EXPECT_EQ(SDL_PushEvent(&pointer), 0);
    SDL_Event button = TestInput::Button(Vector2i(1, 2), SDL_BUTTON_LEFT, true, 1)[0];
    // Changing the id alone turns an event built by TestInput into one that is refused.
    button.button.which = 0;
    EXPECT_EQ(SDL_PushEvent(&button), 0);
    SDL_Event wheel = TestInput::Wheel(Vector2i(1, 2), 1)[1][0];
    wheel.wheel.which = 0;
    EXPECT_EQ(SDL_PushEvent(&wheel), 0);
    // Refused events are dropped before the earlier filter is consulted.
    EXPECT_EQ(asked, 0);

    for (const TestInput::Step& step : TestInput::Click(Vector2i(30, 40), SDL_BUTTON_LEFT)) {
      for (SDL_Event event : step) EXPECT_EQ(SDL_PushEvent(&event), 1);
    }
    // Three click events and this window event make the 4 calls counted below.
    for (SDL_Event event : TestInput::FocusGained()) EXPECT_EQ(SDL_PushEvent(&event), 1);
    // What passes is still asked of the filter set before.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                                              SDL_WINDOWEVENT}));
  }
  // The scope has closed, so both the function and its data pointer must be the ones set before.
  SDL_EventFilter restored = nullptr;
  void* data = nullptr;
  ASSERT_EQ(SDL_GetEventFilter(&restored, &data), SDL_TRUE);
  EXPECT_EQ(restored, &CountingFilter);
  EXPECT_EQ(data, &asked);
  SDL_Event pointer = PointerMotion();
  EXPECT_EQ(SDL_PushEvent(&pointer), 1);
}

TEST_F(TestMouseFilterTest, WithoutAFilterBeforeItLeavesNoneBehind) {
  {
    TestMouseFilter filter;
    SDL_Event pointer = PointerMotion();
    EXPECT_EQ(SDL_PushEvent(&pointer), 0);
  }
  SDL_EventFilter restored = nullptr;
  void* data = nullptr;
  EXPECT_EQ(SDL_GetEventFilter(&restored, &data), SDL_FALSE);
  SDL_Event pointer = PointerMotion();
  EXPECT_EQ(SDL_PushEvent(&pointer), 1);
  EXPECT_EQ(Drain(), (std::vector<uint32_t>{SDL_MOUSEMOTION}));
}

}  // namespace
}  // namespace qlx::test::test_mouse_filter_test
