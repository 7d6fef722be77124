/*
 * Stacks screens that count their hook calls and checks which of them get input and when they are
 * activated or deactivated. A case pushes screens bottom first, lets script->Idle run a number of
 * frames, and then compares the counters. Input depends on the modes of the stack as a whole, on
 * the position of the top and on whether the application is active; activation follows changes of
 * the stack and not frames.
 */
#include "engine/gui/screen/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/GUIManager.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test::screen_test {
namespace {

// Counts its input passes and its activations.
class Counting : public Screen {
 public:
  // The overrides below do not call the base versions, so a counted pass has no other effect.
  explicit Counting(int32_t mode) { SetInputMode(mode); }
  void ProcessInput() override { ++inputs; }
  void OnActivate() override { ++activations; }
  void OnDeactivate() override { ++deactivations; }

  int32_t inputs = 0;
  int32_t activations = 0;
  int32_t deactivations = 0;
};

class ScreenTest : public ScreenFixture {
 protected:
  // Pushes screens of the given modes, bottom first.
  std::vector<IntrusivePtr<Counting>> PushModes(const std::vector<int32_t>& modes) {
    // The returned pointers keep the screens alive after they are popped, so their counters can
    // still be read.
    std::vector<IntrusivePtr<Counting>> screens;
    for (int32_t mode : modes) {
      screens.push_back(MakeIntrusive<Counting>(mode));
      GUIManager::Instance().PushScreen(screens.back(), 0, true);
    }
    return screens;
  }
  // Keeps the order of its argument, bottom first, so the result lines up with the list of modes.
  static std::vector<int32_t> Inputs(const std::vector<IntrusivePtr<Counting>>& screens) {
    std::vector<int32_t> inputs;
    for (const auto& screen : screens) inputs.push_back(screen->inputs);
    return inputs;
  }
};

using Screen = ScreenTest;

TEST_F(Screen, WhichScreensTakeInput) {
  // From the alias above on, Screen means the fixture in this namespace, so the mode constants are
  // reached through Counting.
  constexpr int32_t kTop = Counting::kInputTopOnly;
  constexpr int32_t kBelow = Counting::kInputBelowTop;
  constexpr int32_t kModal = Counting::kInputModal;
  struct Case {
    const char* what;
    std::vector<int32_t> modes;
    std::vector<int32_t> inputs;  // passes in three frames
  };
  // One rule fits these rows. The top screen gets input. Below it, the uppermost modal screen gets
  // input if there is one, and otherwise the mode-1 screens do. In the last row the modal screen
  // at the bottom and the top one count 3, while the mode-1 screen between them counts 0: a modal
  // screen silences mode 1 even from below.
  const Case cases[] = {
      {"two top-only screens: the top", {kTop, kTop}, {0, 3}},
      {"mode 1 below a top-only screen: both", {kBelow, kTop}, {3, 3}},
      {"mode 1 below a modal screen: the modal one", {kBelow, kModal, kTop}, {0, 3, 3}},
      {"two modal screens: the upper", {kModal, kModal}, {0, 3}},
      {"a top-only screen over a modal one: both", {kModal, kTop}, {3, 3}},
      {"two mode-1 screens below the top: all", {kBelow, kBelow, kTop}, {3, 3, 3}},
      {"a modal screen below mode 1: the modal one and the top", {kModal, kBelow, kTop}, {3, 0, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<IntrusivePtr<Counting>> screens = PushModes(c.modes);
    // Three frames tell input in every frame, 3, from input given once, 1.
    script->Idle(3);
    EXPECT_EQ(Inputs(screens), c.inputs) << c.what;
    GUIManager::Instance().PopAllScreens();
    // One more frame after the stack is emptied, before the next row builds its own.
    script->Idle();
  }
}

TEST_F(Screen, AScreenBelowTakesInputAgainOnceTheModalOneLeaves) {
  const std::vector<IntrusivePtr<Counting>> screens =
      PushModes({Counting::kInputBelowTop, Counting::kInputTopOnly});
  // Pushed before any frame has run, so the zeros below mean that neither lower screen had a
  // single pass.
  auto modal = MakeIntrusive<Counting>(Counting::kInputModal);
  GUIManager::Instance().PushScreen(modal, 0, true);
  script->Idle(2);
  EXPECT_EQ(Inputs(screens), (std::vector<int32_t>{0, 0}));
  GUIManager::Instance().PopScreen(modal);
  script->Idle();
  EXPECT_EQ(Inputs(screens), (std::vector<int32_t>{1, 1}));
}

TEST_F(Screen, ActivationAndDeactivationOnceEach) {
  const std::vector<IntrusivePtr<Counting>> screens = PushModes({Counting::kInputTopOnly});
  const Counting& base = *screens[0];
  // Several frames with an unchanged stack must still give one activation, not one per frame.
  script->Idle(3);
  EXPECT_EQ(base.activations, 1);
  EXPECT_EQ(base.deactivations, 0);
  auto upper = MakeIntrusive<Counting>(Counting::kInputTopOnly);
  GUIManager::Instance().PushScreen(upper, 0, true);
  script->Idle(3);
  EXPECT_EQ(base.activations, 1);
  EXPECT_EQ(base.deactivations, 1);
  EXPECT_EQ(upper->activations, 1);
  // With false as the last argument the new screen does not take activation away from upper. Once
  // upper is popped, activation goes back to base even though this screen was pushed later.
  GUIManager::Instance().PushScreen(MakeIntrusive<Counting>(Counting::kInputTopOnly), 0, false);
  script->Idle(3);
  EXPECT_EQ(upper->activations, 1);
  EXPECT_EQ(upper->deactivations, 0);
  GUIManager::Instance().PopScreen(upper);
  script->Idle(3);
  EXPECT_EQ(base.activations, 2);
  EXPECT_EQ(base.deactivations, 1);
  EXPECT_EQ(upper->deactivations, 0);  // popped: it never runs again
}

TEST_F(Screen, AnInactiveApplicationGetsNoInput) {
  const std::vector<IntrusivePtr<Counting>> screens =
      PushModes({Counting::kInputBelowTop, Counting::kInputTopOnly});
  Core::Instance().SetActive(false);
  script->Idle(3);
  EXPECT_EQ(Inputs(screens), (std::vector<int32_t>{0, 0}));
  // Inactivity holds back input only: the top screen was still activated during those frames.
  EXPECT_EQ(screens[1]->activations, 1);
  Core::Instance().SetActive(true);
  // One frame gives one pass, so the three frames spent inactive are not made up for.
  script->Idle();
  EXPECT_EQ(Inputs(screens), (std::vector<int32_t>{1, 1}));
}

}  // namespace
}  // namespace qlx::test::screen_test
