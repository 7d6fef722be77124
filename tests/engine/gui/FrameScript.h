#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/ReferenceSize.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"

namespace qlx::test {

// One event a handler saw: the component's name, the event number, the point and the milliseconds since
// the script's first frame.
struct Fired {
  std::string component;
  int32_t event = 0;
  int32_t x = 0;
  int32_t y = 0;
  int64_t ms = 0;

  bool operator==(const Fired&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Fired& f) {
    return out << "{" << f.component << ", " << f.event << ", " << f.x << ", " << f.y << ", " << f.ms
               << " ms}";
  }
};

// The input of one frame, in screen-centred pixels (the window centre is 0, 0); a row lasts `frames`
// frames.
struct Frame {
  Frame() = default;
  Frame(int32_t atX, int32_t atY, bool leftDown = false, bool rightDown = false)
      : x(atX), y(atY), left(leftDown), right(rightDown) {}

  Frame& Wheel(int32_t turn) {
    wheel = turn;
    return *this;
  }
  Frame& Finger(int32_t atX, int32_t atY) {
    finger = Vector2i(atX, atY);
    return *this;
  }
  // Keys held through the frame.
  Frame& Hold(std::vector<int32_t> keys) {
    held = std::move(keys);
    return *this;
  }
  // Keys queued as pressed at the frame's start.
  Frame& Press(std::vector<int32_t> keys) {
    pressed = std::move(keys);
    return *this;
  }
  Frame& Times(int32_t count) {
    frames = count;
    return *this;
  }

  int32_t x = 0;
  int32_t y = 0;
  bool left = false;
  bool right = false;
  int32_t wheel = 0;
  std::optional<Vector2i> finger;
  std::vector<int32_t> held;
  std::vector<int32_t> pressed;
  int32_t frames = 1;
};

// Runs frames of input through the real scheduler: per frame it sets the fake input, runs one
// `TaskManager::Run`, brings the fake clock to 16 ms after the frame's start and trims the input as the
// engine's frame end does. Handlers installed with Watch record what fired.
class FrameScript {
 public:
  static constexpr int64_t kFrameMs = 16;

  FrameScript(std::shared_ptr<FakeClock> clock, std::shared_ptr<FakeInput> input)
      : clock_(std::move(clock)), input_(std::move(input)) {
    Journal().clear();
    clock_->Advance(1);  // no input pass runs at 0 ms
    Core::Instance().GetSystemTimer()->Update();
    start_ = Now();
  }
  ~FrameScript() { Journal().clear(); }

  void Run(const Frame& frame) {
    for (int32_t i = 0; i < frame.frames; ++i) RunOne(frame);
  }
  void Run(std::initializer_list<Frame> frames) {
    for (const Frame& frame : frames) Run(frame);
  }
  // Frames that only hold the pointer where it is, without buttons.
  void Idle(int32_t frames = 1) { Run(Frame(last_.x, last_.y).Times(frames)); }

  // Records the listed events of the component (all 26 when none are listed).
  static void Watch(GUIComponent& component, std::vector<int32_t> events = {}) {
    if (events.empty()) {
      for (int32_t e = 0; e < kGUIEventCount; ++e) events.push_back(e);
    }
    for (int32_t event : events) component.SetHandler(event, Recorders()[static_cast<size_t>(event)]);
  }
  // For handlers that act as well: records one event at the current time.
  static void Record(const IntrusivePtr<GUIComponent>& sender, int32_t event, int32_t x, int32_t y) {
    Journal().push_back({sender->GetName(), event, x, y, Now() - Start()});
  }

  // What fired since the last Take, in order; emptied.
  static std::vector<Fired> Take() { return std::exchange(Journal(), {}); }
  // The events only, in order; emptied.
  static std::vector<std::pair<std::string, int32_t>> TakeEvents() {
    std::vector<std::pair<std::string, int32_t>> events;
    for (const Fired& f : Take()) events.emplace_back(f.component, f.event);
    return events;
  }
  // Milliseconds since the first frame.
  int64_t Elapsed() const { return Now() - start_; }

 private:
  static int64_t Now() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }
  static std::vector<Fired>& Journal() {
    static std::vector<Fired> journal;
    return journal;
  }
  static int64_t& Start() {
    static int64_t start = 0;
    return start;
  }

  template <int32_t Event>
  static void RecordEvent(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
    Record(sender, Event, x, y);
  }
  template <size_t... Events>
  static constexpr std::array<GUIComponent::Handler, sizeof...(Events)> MakeRecorders(
      std::index_sequence<Events...>) {
    return {&RecordEvent<static_cast<int32_t>(Events)>...};
  }
  static const std::array<GUIComponent::Handler, kGUIEventCount>& Recorders() {
    static constexpr auto recorders = MakeRecorders(std::make_index_sequence<kGUIEventCount>());
    return recorders;
  }

  void RunOne(const Frame& frame) {
    Start() = start_;
    const int32_t halfWidth = static_cast<int32_t>(ReferenceSize::Width()) / 2;
    const int32_t halfHeight = static_cast<int32_t>(ReferenceSize::Height()) / 2;
    input_->mouse =
        Vector2f(static_cast<float>(frame.x + halfWidth), static_cast<float>(frame.y + halfHeight));
    input_->left = frame.left;
    input_->right = frame.right;
    input_->wheel = frame.wheel;
    if (frame.finger) {
      input_->SetFinger(Vector2i(frame.finger->x + halfWidth, frame.finger->y + halfHeight));
    } else {
      input_->SetFinger(std::nullopt);
    }
    input_->held = std::set<int32_t>(frame.held.begin(), frame.held.end());
    for (int32_t key : frame.pressed) input_->keyDowns.push_back(key);
    const size_t delays = clock_->delays.size();
    Core::Instance().GetTaskManager().Run();
    uint64_t slept = 0;
    for (size_t i = delays; i < clock_->delays.size(); ++i) slept += clock_->delays[i];
    if (slept < static_cast<uint64_t>(kFrameMs)) clock_->Advance(static_cast<uint64_t>(kFrameMs) - slept);
    Core::Instance().GetSystemTimer()->Update();
    input_->EndFrame();
    last_ = frame;
  }

  std::shared_ptr<FakeClock> clock_;
  std::shared_ptr<FakeInput> input_;
  int64_t start_ = 0;
  Frame last_;
};

}  // namespace qlx::test
