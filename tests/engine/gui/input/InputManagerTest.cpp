/*
 * Checks the input manager and its key helpers against a fake input device and a fake clock. Tests
 * change the fake's fields and then read them through the manager, which applies the input switch
 * and the forced keys and notes when the last input came. That time is taken from the system
 * timer, so it moves only when a test ticks.
 */
#include "engine/gui/input/InputManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/input/CheckKeyPress.h"
#include "engine/gui/input/GetKeyPressed.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"

namespace qlx::test::input_manager_test {
namespace {

using Input = ::qlx::InputManager;

// A fake input and a clock; Tick moves the system timer on.
class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // At 1000 counts a second, one count of the clock is one millisecond, the unit that Tick
    // takes.
    clock->SetFrequency(1000);
    Core::Instance();
  }

  void Tick(uint64_t ms) {
    clock->Advance(ms);
    // Advancing the clock is not enough: the system timer takes up the new time only when it is
    // updated.
    Core::Instance().GetSystemTimer()->Update();
  }

  // Member initialisers run in this order and before SetUp, so both fakes are installed by the
  // time the manager and the core are asked for.
  std::shared_ptr<FakeClock> clock = InstallFakeClock();
  std::shared_ptr<FakeInput> input = InstallFakeInput();
  Input& manager = Input::Instance();
};

// Takes the suite's name and hides the engine class of the same name in this namespace, which is
// why the tests use the alias Input.
class InputManager : public InputFixture {};

struct Reading {
  int32_t mouseX, mouseY, wheel;
  bool left, right, middle, keyA, forcedB, touch;
  bool operator==(const Reading&) const = default;
};

// The values fill Reading by position, so this order must match its fields; two swapped flags
// would still compile.
Reading Read(Input& manager) {
  return {manager.GetMouseX(),        manager.GetMouseY(),         manager.GetMouseWheel(),
          manager.IsLeftButtonDown(), manager.IsRightButtonDown(), manager.IsMouseButtonDown(),
          manager.IsKeyDown(30),      manager.IsKeyDown(48),       manager.IsTouchActive()};
}

TEST_F(InputManager, TheSwitchHidesPointerButtonsAndWheelButNotKeysOrTouch) {
  input->mouse = {12.7f, -3.9f};
  input->wheel = 2;
  input->left = input->right = input->middle = true;
  input->held = {30};
  input->SetFinger(Vector2i(5, 6));
  manager.SetKeyForced(48, true);
  // Fractions are cut towards zero, so -3.9 reads as -3 and not -4. Key 48 reads as down although
  // the device does not hold it, because it is forced.
  EXPECT_EQ(Read(manager), (Reading{12, -3, 2, true, true, true, true, true, true}));
  manager.SetInputSwitch(false);
  // With the switch off, the pointer reads as -10000 on both axes, far outside the window, so it
  // cannot hit anything there.
  EXPECT_EQ(Read(manager), (Reading{-10000, -10000, 0, false, false, false, true, true, true}));
  manager.SetKeyForced(48, false);
  input->held.clear();
  input->SetFinger(std::nullopt);
  EXPECT_EQ(Read(manager), (Reading{-10000, -10000, 0, false, false, false, false, false, false}));
  // The finger's position stays after it is lifted.
  EXPECT_EQ(manager.GetTouchX(), 5);
  EXPECT_EQ(manager.GetTouchY(), 6);
}

TEST_F(InputManager, OnlyAChangedReadingOrAKeyOrCharacterRefreshesTheLastInputTime) {
  struct Step {
    const char* what;
    uint64_t expected;  // the last-input time after the step, read 100 ms after the one before
  };
  // Step n runs at n × 100 ms, and a time that lags behind means the step did not count as input.
  // The third step, at 300, moves the mouse; the fourth, at 400, still finds 300.
  const std::vector<Step> steps = {
      {"mouse x moved", 100}, {"mouse x again", 100}, {"mouse y moved", 300}, {"wheel", 300},
      {"touch x moved", 500}, {"touch y same", 500},  {"key peeked", 700},    {"no key", 700},
      {"char typed", 900},    {"no char", 900},       {"key popped", 1100},   {"nothing popped", 1100},
  };
  std::vector<uint64_t> seen;
  input->keyDowns = {30};
  for (const Step& step : steps) {
    Tick(100);
    const std::string what = step.what;
    if (what == "mouse x moved") {
      input->mouse = {4.0f, 0.0f};
      manager.GetMouseX();
    } else if (what == "mouse x again") {
      manager.GetMouseX();
    } else if (what == "mouse y moved") {
      input->mouse = {4.0f, 9.0f};
      manager.GetMouseY();
      manager.GetMouseY();
    } else if (what == "wheel") {
      // Turning the wheel gives a reading but does not refresh the last-input time.
      input->wheel = 3;
      EXPECT_EQ(manager.GetMouseWheel(), 3);
    } else if (what == "touch x moved") {
      input->touch = {7, 0};
      manager.GetTouchX();
    } else if (what == "touch y same") {
      manager.GetTouchY();
    } else if (what == "key peeked") {
      EXPECT_EQ(GetKeyPressed(), 30);
      // GetKeyPressed only peeks, so a second call finds the same key; the next step has to clear
      // the list itself.
      EXPECT_EQ(GetKeyPressed(), 30);
    } else if (what == "no key") {
      input->keyDowns.clear();
      EXPECT_EQ(GetKeyPressed(), 0);
    } else if (what == "char typed") {
      input->typed = {u'x'};
      EXPECT_EQ(manager.GetTypedChar(), u'x');
    } else if (what == "no char") {
      EXPECT_EQ(manager.GetTypedChar(), 0);
    } else if (what == "key popped") {
      input->keyDowns = {30, 48};
      EXPECT_EQ(manager.PopPressedKey(), 30);
      // PopPressedKey takes the first key out, which leaves 48 in front.
      EXPECT_EQ(GetKeyPressed(), 48);
    } else if (what == "nothing popped") {
      input->keyDowns.clear();
      EXPECT_EQ(manager.PopPressedKey(), 0);
    }
    // GetCachedTime answers with the time of the last input, not the timer's current time: at
    // "mouse x again" the timer stands at 200 and this gives 100.
    seen.push_back(GetCachedTime());
  }
  EXPECT_EQ(seen, (std::vector<uint64_t>{100, 100, 300, 300, 500, 500, 700, 700, 900, 900, 1100, 1100}));
}

// Hides the function of the same name, so the tests call it as ::qlx::CheckKeyPress.
class CheckKeyPress : public InputFixture {};

TEST_F(CheckKeyPress, AHeldKeyAnswersOnceInTheFirstFrameItIsSeenDown) {
  // The caller owns the latch, which remembers that the key was already seen down. It blocks the
  // second of two held frames and is released by a frame with the key up, so the press after that
  // answers again.
  bool latch = false;
  std::vector<bool> answers;
  for (bool down : {false, true, true, false, true, true}) {
    if (down) {
      input->held.insert(30);
    } else {
      input->held.erase(30);
    }
    answers.push_back(::qlx::CheckKeyPress(30, latch));
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false, true, false}));
  // A forced key is a held key.
  bool forcedLatch = false;
  manager.SetKeyForced(48, true);
  EXPECT_TRUE(::qlx::CheckKeyPress(48, forcedLatch));
  EXPECT_FALSE(::qlx::CheckKeyPress(48, forcedLatch));
}

}  // namespace
}  // namespace qlx::test::input_manager_test
