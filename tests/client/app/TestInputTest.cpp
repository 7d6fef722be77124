/*
 * Checks the SDL events that the TestInput gesture builders make, and how a TestInput object then
 * feeds them into the SDL queue. The first test flattens every gesture into short strings through
 * Describe and compares them with literal lists, which needs no running SDL. The second starts the
 * event subsystem, hands a click to Begin, and alternates PushNext with a full drain of the queue
 * until IsDone answers true.
 */
#include "client/app/TestInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/window/KeyCodes.h"

namespace qlx::test::test_input_test {
namespace {

// One event per step, written as "<kind> <details>".
std::vector<std::string> Describe(const std::vector<TestInput::Step>& steps) {
  std::vector<std::string> out;
  // Step boundaries are lost here because the events of all steps go into one flat list, so the
  // caller has to check the step sizes separately.
  for (const TestInput::Step& step : steps) {
    for (const SDL_Event& e : step) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
          out.push_back("motion " + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // The click count is part of the text because it is what tells a double click from two
          // single ones: its second press reads "down 1 x2 10,20".
          out.push_back(std::string(e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                        std::to_string(e.button.button) + " x" + std::to_string(e.button.clicks) + " " +
                        std::to_string(e.button.x) + "," + std::to_string(e.button.y));
          break;
        case SDL_MOUSEWHEEL:
          out.push_back("wheel " + std::to_string(e.wheel.y));
          break;
        case SDL_TEXTINPUT:
          out.push_back(std::string("text ") + e.text.text);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          out.push_back(std::string(e.type == SDL_KEYDOWN ? "keydown " : "keyup ") +
                        std::to_string(e.key.keysym.scancode));
          break;
        // A type without a case still leaves an entry, so an unexpected event makes the comparison
        // fail instead of going unnoticed.
        default:
          out.push_back("other " + std::to_string(e.type));
          break;
      }
    }
  }
  return out;
}

TEST(TestInput, GesturesAreOneEventPerFrameAtTheWindowPoint) {
  struct Case {
    const char* name;
    std::vector<TestInput::Step> steps;
    std::vector<std::string> events;
  };
  // A drag also passes the midpoint, so 0,0 to 100,50 moves through 50,25. A wheel amount is split
  // into single notches: -2 gives two events of -1.
  const std::vector<Case> cases = {
      {"click",
       TestInput::Click(Vector2i(300, 200), SDL_BUTTON_LEFT),
       {"motion 300,200", "down 1 x1 300,200", "up 1 x1 300,200"}},
      {"right click",
       TestInput::Click(Vector2i(5, 6), SDL_BUTTON_RIGHT),
       {"motion 5,6", "down 3 x1 5,6", "up 3 x1 5,6"}},
      {"double click",
       TestInput::DoubleClick(Vector2i(10, 20)),
       {"motion 10,20", "down 1 x1 10,20", "up 1 x1 10,20", "down 1 x2 10,20", "up 1 x2 10,20"}},
      {"drag",
       TestInput::Drag(Vector2i(0, 0), Vector2i(100, 50)),
       {"motion 0,0", "down 1 x1 0,0", "motion 50,25", "motion 100,50", "up 1 x1 100,50"}},
      {"wheel back", TestInput::Wheel(Vector2i(1, 2), -2), {"motion 1,2", "wheel -1", "wheel -1"}},
      {"wheel front", TestInput::Wheel(Vector2i(1, 2), 1), {"motion 1,2", "wheel 1"}},
      // One event per code point: a surrogate pair goes in one event.
      {"type", TestInput::Type(u"a\u00E9\U0001F600"), {"text a", "text \xC3\xA9", "text \xF0\x9F\x98\x80"}},
      // Scancodes: left control 224, left shift 225, A 4, Return 40.
      {"keys",
       TestInput::Keys({TestKey{kKeyA, true, false}, TestKey{kKeyReturn, false, true}}),
       {"keydown 224", "keydown 4", "keyup 4", "keyup 224", "keydown 225", "keydown 40", "keyup 40",
        "keyup 225"}},
  };
  for (const Case& c : cases) {
    for (const TestInput::Step& step : c.steps) EXPECT_EQ(step.size(), 1u) << c.name;
    EXPECT_EQ(Describe(c.steps), c.events) << c.name;
  }
}

TEST(TestInput, PushesOneStepAtATimeIntoTheEventQueue) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Events already waiting would be counted as part of the first step.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  TestInput input;
  input.Begin(TestInput::Click(Vector2i(7, 8), SDL_BUTTON_LEFT));
  std::vector<Uint32> seen;
  while (!input.IsDone()) {
    // An assertion ends the test on a failed push; the loop could otherwise keep running while
    // IsDone answers false.
    ASSERT_TRUE(input.PushNext());
    SDL_Event event;
    int32_t count = 0;
    while (SDL_PollEvent(&event) != 0) {
      seen.push_back(event.type);
      ++count;
    }
    // The queue was empty before the push, so the count belongs to this step alone.
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(input.StepsPushed(), 3u);
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}));
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace qlx::test::test_input_test
