/*
 * Runs a timed colour fade that hides the exchange of one screen for another. The constructor
 * remembers the current top screen and gives the fade node its keyframes; Update then measures the
 * time since the start, calls Swap once at the half-way point and pops the transition at the end.
 * The action or target screens must be set before the swap, since Swap reads them there.
 */
#include "engine/gui/screen/TransitionScreen.h"

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;
}  // namespace

TransitionScreen::TransitionScreen(uint32_t colour) {
  SetName("*TransitionScreen");
  SetInputMode(kInputTopOnly);
  // The transition is not on the stack yet, so the top is the screen to replace. With an empty
  // stack the serial stays -1 and Swap removes no screen but itself.
  if (const IntrusivePtr<Screen> top = GUIManager::Instance().GetTopScreen())
    previousTopSerial_ = top->GetSerial();

  const IntrusivePtr<Timer> systemTimer = Core::Instance().GetSystemTimer();
  fadeNode_ = MakeIntrusive<SceneNode>();
  fadeNode_->SetTimer(systemTimer, true, true);
  startTime_ = systemTimer->GetTime();
  // Centred on the window's middle, the reference size covers it to the corners.
  fadeNode_->SetVisualProperties(
      VisualProperties(ReferenceSize::Width(), ReferenceSize::Height(), -1.0f, -1.0f));
  fadeNode_->SetColor(colour);
  const auto start = static_cast<int64_t>(startTime_);
  auto cover = MakeIntrusive<Keyframe>(start + kSwapMs);
  // Started at 2000, the fade covers at 2500 and ends at 3000; a colour of 0x00102030 becomes
  // 0xFF102030 there and then returns.
  cover->SetColor(colour | kOpaque);
  fadeNode_->AddKeyframe(cover);
  auto back = MakeIntrusive<Keyframe>(start + kEndMs);
  back->SetColor(colour);
  fadeNode_->AddKeyframe(back);
  fadeNode_->SetLayer(kFadeLayer, true);
  // Anchors the fade at the start time, not at the graph's first visit.
  fadeNode_->Update();
  NodeGraphRegistry::Get().Register(fadeNode_.get(), true, true);
}

TransitionScreen::~TransitionScreen() {
  if (fadeNode_) fadeNode_->Expire(true);
  fadeNode_.reset();
  action_.reset();
}

void TransitionScreen::SetTargetScreens(const IntrusivePtr<Screen>& first,
                                        const IntrusivePtr<Screen>& second) {
  firstTarget_ = first;
  secondTarget_ = second;
}

void TransitionScreen::Update() {
  // The base step comes first, so a transition on top drains pending input before Swap can bring
  // in the next screen.
  Screen::Update();
  const uint64_t now = Core::Instance().GetSystemTimer()->GetTime();
  // The subtraction is unsigned: a time before the start would wrap to a huge value and end the
  // fade at once, so it counts as 0.
  const uint64_t elapsed = now >= startTime_ ? now - startTime_ : 0;
  if (!switched_) {
    if (elapsed >= static_cast<uint64_t>(kSwapMs)) Swap();
    // Returns even when the end has passed too: a first update at 1200 ms swaps, and the next one
    // pops.
    return;
  }
  if (elapsed >= static_cast<uint64_t>(kEndMs)) GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
}

void TransitionScreen::ProcessInput() {
  InputManager& input = InputManager::Instance();
  while (input.GetTypedChar() != 0) {
  }
  while (input.PopPressedKey() != 0) {
  }
}

void TransitionScreen::Swap() {
  switched_ = true;
  GUIManager& manager = GUIManager::Instance();
  // This reference keeps the object alive while it is off the stack.
  const IntrusivePtr<Screen> self(this);
  manager.PopScreen(self);
  // Only the remembered screen: a screen opened during the fade stays.
  if (const IntrusivePtr<Screen> previous = manager.FindScreenBySerial(previousTopSerial_);
      previous && previousTopSerial_ >= 0)
    manager.PopScreen(previous);
  // The new screens go on before the transition returns, so the cover stays above them.
  if (action_) {
    action_->perform();
  } else {
    if (firstTarget_) manager.PushScreen(firstTarget_, 0, true);
    if (secondTarget_) manager.PushScreen(secondTarget_, 0, true);
  }
  // Still listed in the scheduler: this revives the entry in place.
  manager.PushScreen(self, 0, true);
}

}  // namespace qlx
