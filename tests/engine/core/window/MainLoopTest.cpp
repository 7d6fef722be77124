/*
 * Drives the engine's main loop with pushed SDL events and a fake clock, and checks what the
 * handlers and input getters see. A test queues events, calls RunFrames, and then looks at the
 * recorded frame times, the draw count or the engine's state. In each round the loop handles
 * pending events first, then calls the update handler, and then draws unless the update asked to
 * stop. The dummy video driver means no real window is needed. The frame list carries over between
 * RunFrames calls in one test, so the limit counts frames in total and not per call.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/window/KeyCodes.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/TextureCacheHooks.h"
#include "tests/support/FakeClock.h"

namespace qlx {
namespace {

// A fake clock whose repeated readings of an unchanged time see one millisecond pass, the way a
// polling loop sees the real clock move on. Delays and Advance move it as usual.
class PollingClock : public Clock {
 public:
  // Shares the FakeClock with the fixture, so a test can move the time directly while the engine
  // reads it through this wrapper.
  explicit PollingClock(std::shared_ptr<FakeClock> fake) : fake_(std::move(fake)) {}
  uint64_t Counter() override { return fake_->Counter(); }
  uint64_t Frequency() override { return fake_->Frequency(); }
  uint64_t Ticks() override {
    // The read_ flag keeps the first reading from counting as a repeat. Without it a clock at 0
    // would match the initial last_ of 0 and the first reading would be 1 instead of 0.
    if (read_ && fake_->Ticks() == last_) fake_->Advance(1);
    read_ = true;
    last_ = fake_->Ticks();
    return last_;
  }
  void Delay(uint32_t ms) override { fake_->Delay(ms); }

 private:
  std::shared_ptr<FakeClock> fake_;
  bool read_ = false;
  uint64_t last_ = 0;
};

// Notes how many updates had run at the time of each sweep, which tells in which frame it
// happened. The frame list is not owned and must outlive the sweeps.
class CountingSweeps : public NullTextureCacheHooks {
 public:
  explicit CountingSweeps(const std::vector<uint64_t>* frames) : frames_(frames) {}
  void Sweep(QlxEngine&) override { sweeps.push_back(frames_->size()); }
  std::vector<size_t> sweeps;

 private:
  const std::vector<uint64_t>* frames_;
};

// Gives each test a new engine and a fake clock, and offers helpers that build and queue SDL
// events.
class MainLoop : public testing::Test {
 protected:
  void SetUp() override {
    // The driver hint has to be set before the video subsystem starts, since SDL picks the driver
    // then.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The modifier state is global in SDL, and some tests change it, so each test begins with
    // NumLock on.
    SDL_SetModState(KMOD_NUM);
    Fresh();
  }

  // A new engine on a new clock at 0, with no events pending.
  void Fresh() {
    // The fixture's own reference goes first, so that ReleaseEngine is not left with an engine
    // still held here.
    engine_.reset();
    ReleaseEngine();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    clock_ = std::make_shared<FakeClock>();
    // The clock is in place before the engine is created, so the new engine can't take a reading
    // from the previous test's clock.
    SetClockForTest(std::make_shared<PollingClock>(clock_));
    engine_ = QlxEngine::Instance(true);
    frames_.clear();
    draws_ = 0;
  }
  void TearDown() override {
    engine_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Runs the loop for at most `limit` frames; `each` runs in the update handler of every frame.
  void RunFrames(size_t limit, std::function<void(size_t frame)> each = {}) {
    engine_->SetUpdateHandler([this, limit, each] {
      // Reads the FakeClock itself and not the PollingClock, so recording the time does not move
      // it. The time is taken before `each` runs, so work simulated there shows up only in the
      // following frame.
      frames_.push_back(clock_->Ticks());
      if (each) each(frames_.size());
      return frames_.size() >= limit;
    });
    engine_->SetDrawHandler([this] { ++draws_; });
    engine_->Run();
  }

  // SDL_PushEvent copies the event, so a local one will do. It returns 1 when queued and 0 when
  // filtered out, hence the exact comparison. A failed ASSERT leaves only this function, and the
  // calling test goes on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void PushType(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    Push(event);
  }
  static void PushWindow(uint8_t window_event) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = window_event;
    Push(event);
  }
  static void PushKey(uint32_t type, int32_t scancode) {
    SDL_Event event{};
    event.type = type;
    std::memcpy(&event.key.keysym.scancode, &scancode, sizeof(scancode));  // also values outside the enum
    Push(event);
  }
  static void PushText(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most the size of SDL's fixed text field and always ends it with a null, so longer
    // text would be cut short.
    SDL_strlcpy(event.text.text, text.c_str(), sizeof(event.text.text));
    Push(event);
  }
  // The `which` argument names the mouse; SDL_TOUCH_MOUSEID there marks a button event that SDL
  // made out of a touch.
  static void PushButton(uint32_t type, uint8_t button, uint32_t which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    Push(event);
  }
  // Coordinates are fractions of the window from 0 to 1, as SDL reports fingers. The engine turns
  // them into pixels.
  static void PushFinger(uint32_t type, int64_t finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Push(event);
  }

  std::shared_ptr<FakeClock> clock_;
  IntrusivePtr<QlxEngine> engine_;
  std::vector<uint64_t> frames_;
  int draws_ = 0;
};

TEST_F(MainLoop, QuitReturnsBeforeAnyFrame) {
  PushType(SDL_QUIT);
  RunFrames(100);
  EXPECT_TRUE(frames_.empty());
}

// The close event ends event handling on the spot: the key press queued behind it never reaches
// the key state, and no frame runs.
TEST_F(MainLoop, CloseCallsTheCloseHandlerAndReturnsAtOnce) {
  int closes = 0;
  engine_->SetCloseHandler([&closes] { ++closes; });
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  RunFrames(100);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(frames_.empty());
  EXPECT_FALSE(engine_->IsKeyDown(KeyCodeFromName("KEY_A")));
}

// The quit pushed in frame 3 is only seen when the next round handles events, so frame 3 is still
// drawn. That gives three draws for three frames, unlike a stop through the update handler.
TEST_F(MainLoop, QuitPushedDuringAFrameEndsTheLoopInTheNextRound) {
  RunFrames(100, [](size_t frame) {
    if (frame == 3) PushType(SDL_QUIT);
  });
  EXPECT_EQ(frames_.size(), 3u);
  EXPECT_EQ(draws_, 3);
}

TEST_F(MainLoop, FocusHandlersAreCalledInEventOrder) {
  std::vector<std::string> calls;
  engine_->SetFocusHandlers([&calls] { calls.push_back("lost"); }, [&calls] { calls.push_back("gained"); });
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_RESIZED);
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"lost", "gained", "lost"}));
}

TEST_F(MainLoop, WindowEventsThatNeedTheContentsAskForARedrawOnce) {
  // Taking the request clears it, so these two lines also use up the initial request; otherwise
  // the first case below would see it.
  EXPECT_TRUE(engine_->TakeRedrawRequest()) << "a new engine has never drawn";
  EXPECT_FALSE(engine_->TakeRedrawRequest());
  const struct {
    uint8_t event;
    bool redraw;
  } cases[] = {
      {SDL_WINDOWEVENT_SHOWN, true},       {SDL_WINDOWEVENT_EXPOSED, true},
      {SDL_WINDOWEVENT_RESIZED, true},     {SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {SDL_WINDOWEVENT_MAXIMIZED, true},   {SDL_WINDOWEVENT_RESTORED, true},
      {SDL_WINDOWEVENT_MOVED, false},      {SDL_WINDOWEVENT_ENTER, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {SDL_WINDOWEVENT_MINIMIZED, false},  {SDL_WINDOWEVENT_HIDDEN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.event));
    frames_.clear();
    PushWindow(c.event);
    RunFrames(1);
    EXPECT_EQ(engine_->TakeRedrawRequest(), c.redraw);
    EXPECT_FALSE(engine_->TakeRedrawRequest());
  }
}

TEST_F(MainLoop, UpdateHandlerAnsweringTrueEndsTheLoopBeforeTheDraw) {
  RunFrames(3);
  EXPECT_EQ(frames_.size(), 3u);
  EXPECT_EQ(draws_, 2);
}

TEST_F(MainLoop, MissingHandlersAreSkipped) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  // With no update handler to end the loop, the close event has to do it, so it must be pushed
  // last.
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  engine_->Run();
  SUCCEED();
}

// One pacing scenario: the cap, the simulated work, and the exact frame times and delays it must
// lead to.
struct PacingCase {
  int32_t max_fps;
  uint64_t work_ms;  // time each frame's update takes
  std::vector<uint64_t> frames;
  std::vector<uint32_t> waits;  // each wait for the time left (an event would end it early)
};

// The frame length is 1000 / max_fps in whole milliseconds: 3 gives 333, and 1001 gives 0, which
// means no pacing. Later waits are 1 ms shorter than the frame because a repeated clock reading
// adds 1 ms: after the frame at 10 the loop reads 11 and waits 9 to reach 20. At 1000 fps that
// millisecond fills the whole frame, so only the first frame waits.
TEST_F(MainLoop, PacingGivesExactFrameTimesAndWaitsForTheTimeLeft) {
  const PacingCase cases[] = {
      // 10 ms frames: one wait for what is left of each frame, no polling.
      {100, 0, {10, 20, 30}, {10, 9, 9}},
      {3, 0, {333, 666}, {333, 332}},
      // No pacing: frames back to back without any wait.
      {0, 0, {0, 1, 2}, {}},
      {1001, 0, {0, 1, 2}, {}},
      // A negative cap: every round is a frame, each at least 1 ms after the previous one.
      {-5, 0, {1, 2, 3}, {}},
      // A frame longer than the frame length: the next one runs at once.
      {100, 12, {10, 22, 34}, {10}},
      {1000, 0, {1, 2, 3}, {1}},
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE("maxfps " + std::to_string(c.max_fps));
    // Each case needs its own engine and a clock back at 0, as the expected times are absolute.
    Fresh();
    engine_->SetMaxFps(c.max_fps);
    RunFrames(c.frames.size(), [&](size_t) { clock_->Advance(c.work_ms); });
    EXPECT_EQ(frames_, c.frames);
    EXPECT_EQ(clock_->delays, c.waits);
  }
}

TEST_F(MainLoop, TheFrameThatClosesASecondIsNotCountedInTheNext) {
  std::vector<int32_t> rates;
  RunFrames(21, [&](size_t) {
    rates.push_back(engine_->GetFrameRate());
    clock_->Advance(100);
  });
  // Frames at 0 … 900 count 10; the one at 1000 publishes them; 1100 … 1900 count 9.
  EXPECT_EQ(rates[9], 0);
  // Index n is the frame at n × 100 ms. The rate is published before the update handler runs, so
  // the frame at 1000 already reads 10.
  EXPECT_EQ(rates[10], 10);
  EXPECT_EQ(rates[19], 10);
  EXPECT_EQ(rates[20], 9);
}

// Exactly 1000 ms is not enough. The frame at 1000 does not sweep but the one at 1500 does;
// counting restarts there, so 2500 is again exactly a second later and the next sweep waits until
// 3000. The eighth frame ends the loop in its update.
TEST_F(MainLoop, TexturesAreSweptWhenMoreThanASecondHasPassed) {
  auto hooks = std::make_shared<CountingSweeps>(&frames_);
  TextureCacheHooksRegistry::Set(hooks);
  RunFrames(8, [&](size_t) { clock_->Advance(500); });
  // Frames at 0, 500, 1000, 1500 (sweep), 2000, 2500, 3000 (sweep).
  EXPECT_EQ(hooks->sweeps, (std::vector<size_t>{4, 7}));
}

// A second key-down without a release is dropped for A, but queued again for UP, which may repeat.
// The five events therefore queue 30, 123, 123; the last A is dropped as well, because A is still
// held. One queued key is used up per frame, and the fourth frame finds none.
TEST_F(MainLoop, KeyDownsQueueOncePerPressExceptRepeatingKeys) {
  for (int32_t scancode :
       {SDL_SCANCODE_A, SDL_SCANCODE_A, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_A}) {
    PushKey(SDL_KEYDOWN, scancode);
  }
  std::vector<int32_t> pressed;
  bool a_held_in_first_frame = false;
  RunFrames(4, [&](size_t frame) {
    pressed.push_back(engine_->GetPressedKey());
    if (frame == 1) {
      a_held_in_first_frame = engine_->IsKeyDown(KeyCodeFromName("KEY_A"));
      // Handled at the start of the next round, so A counts as held throughout the first frame
      // only.
      PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    }
  });
  EXPECT_EQ(pressed, (std::vector<int32_t>{30, 123, 123, 0}));
  EXPECT_TRUE(a_held_in_first_frame);
  EXPECT_FALSE(engine_->IsKeyDown(KeyCodeFromName("KEY_A")));
  EXPECT_TRUE(engine_->IsKeyDown(KeyCodeFromName("KEY_UP")));
}

TEST_F(MainLoop, PopPressedKeyTakesOneQueuedKeyAndTheFrameEndTakesTheNext) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
  std::vector<int32_t> seen;
  RunFrames(2, [&](size_t) {
    // Popping returns the front key and removes it, while GetPressedKey only looks, so the order
    // of these two calls matters.
    seen.push_back(engine_->PopPressedKey());
    seen.push_back(engine_->GetPressedKey());
  });
  // Frame 1: A popped, UP in front; the frame end drops the first UP. Frame 2: the second UP popped.
  EXPECT_EQ(seen, (std::vector<int32_t>{30, 123, 123, 0}));
  EXPECT_EQ(engine_->PopPressedKey(), 0);
}

// NumLock is off, so the keypad 8 becomes UP before it is stored: KEY_UP is down and KEY_NUMPAD8
// is not. Only backspace and return add typed characters here, and 0 means none are left.
TEST_F(MainLoop, BackspaceAndReturnAlsoTypeCharactersAndKeypadEnterIsReturn) {
  SDL_SetModState(KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_8);
  std::vector<int32_t> pressed;
  RunFrames(3, [&](size_t) { pressed.push_back(engine_->GetPressedKey()); });
  EXPECT_EQ(pressed, (std::vector<int32_t>{14, 28, 123}));
  EXPECT_EQ(engine_->GetTypedChar(), u'\b');
  EXPECT_EQ(engine_->GetTypedChar(), u'\r');
  EXPECT_EQ(engine_->GetTypedChar(), 0);
  EXPECT_TRUE(engine_->IsKeyDown(KeyCodeFromName("KEY_RETURN")));
  EXPECT_TRUE(engine_->IsKeyDown(KeyCodeFromName("KEY_UP")));
  EXPECT_FALSE(engine_->IsKeyDown(KeyCodeFromName("KEY_NUMPAD8")));
}

TEST_F(MainLoop, KeypadDigitsStayWithNumLockOn) {
  SDL_SetModState(KMOD_NUM);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_8);
  RunFrames(1);
  EXPECT_TRUE(engine_->IsKeyDown(KeyCodeFromName("KEY_NUMPAD8")));
  EXPECT_FALSE(engine_->IsKeyDown(KeyCodeFromName("KEY_UP")));
}

// 512 is the first value past SDL's scancode range, and -1 would index before its start. Neither
// may touch the key state or the queue.
TEST_F(MainLoop, ScancodesOutsideTheTableAreIgnored) {
  for (int32_t scancode : {-1, 512, 600, 1 << 30}) {
    PushKey(SDL_KEYDOWN, scancode);
    PushKey(SDL_KEYUP, scancode);
  }
  std::vector<int32_t> pressed;
  RunFrames(1, [&](size_t) { pressed.push_back(engine_->GetPressedKey()); });
  EXPECT_EQ(pressed, (std::vector<int32_t>{0}));
}

// The bytes are UTF-8 sequences of one to four bytes. The last character lies above U+FFFF and so
// becomes two UTF-16 units, a surrogate pair, which makes five units in all.
TEST_F(MainLoop, TextInputBecomesUtf16UnlessAWindowsKeyIsHeld) {
  PushText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  RunFrames(1, [](size_t) {
    SDL_SetModState(KMOD_LGUI);
    PushText("x");
  });
  // One frame has already run, so this runs a single further frame, in which the "x" arrives while
  // the Windows key is held and is dropped.
  RunFrames(2);
  std::u16string typed;
  while (char16_t unit = engine_->GetTypedChar()) typed.push_back(unit);
  EXPECT_EQ(typed, u"a\u00E9\u20AC\U0001F600");
}

TEST_F(MainLoop, APressAndReleaseInOneFrameLeaveTheRelease) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
  // The starting values are the opposite of what is expected, so the test fails if the handler
  // never runs.
  bool left = true, right = false, middle = false;
  RunFrames(1, [&](size_t) {
    left = engine_->IsLeftButtonDown();
    right = engine_->IsRightButtonDown();
    middle = engine_->IsMiddleButtonDown();
  });
  EXPECT_FALSE(left);
  EXPECT_TRUE(right);
  EXPECT_TRUE(middle);
}

// A touch reaches the engine as finger events already; counting the matching mouse event too would
// report it twice.
TEST_F(MainLoop, MouseButtonsSynthesisedFromTouchAreIgnored) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  RunFrames(1);
  EXPECT_FALSE(engine_->IsLeftButtonDown());
}

// The wheel value lasts for one frame, so an update sees each turn once. The mouse position stays
// until the next motion event.
TEST_F(MainLoop, MotionAndWheelAreStoredAndTheWheelClearedAfterAFrame) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 321;
  motion.motion.y = 123;
  Push(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 3;
  Push(wheel);
  std::vector<int32_t> wheels;
  RunFrames(2, [&](size_t) { wheels.push_back(engine_->GetWheel()); });
  EXPECT_EQ(wheels, (std::vector<int32_t>{3, 0}));
  int32_t x = 0, y = 0;
  engine_->GetMousePos(x, y);
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 123);
}

TEST_F(MainLoop, OneFingerIsTrackedAndASecondIgnored) {
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  PushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  int32_t x = 0, y = 0;
  RunFrames(1);
  EXPECT_TRUE(engine_->GetTouchPoint(x, y));
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 192);

  PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  PushFinger(SDL_FINGERUP, 8, 0.0f, 0.0f);
  RunFrames(2);
  EXPECT_TRUE(engine_->GetTouchPoint(x, y));
  EXPECT_EQ(x, 256);
  EXPECT_EQ(y, 384);

  PushFinger(SDL_FINGERUP, 7, 0.0f, 0.0f);
  RunFrames(3);
  EXPECT_FALSE(engine_->GetTouchPoint(x, y));
}

// 0 is a valid finger id, so it can't double as the mark for "no finger".
TEST_F(MainLoop, FingerZeroIsTrackedLikeAnyOther) {
  PushFinger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
  int32_t x = 0, y = 0;
  RunFrames(1);
  EXPECT_TRUE(engine_->GetTouchPoint(x, y));
  PushFinger(SDL_FINGERUP, 0, 0.5f, 0.5f);
  RunFrames(2);
  EXPECT_FALSE(engine_->GetTouchPoint(x, y));
}

// The loop must neither stop nor report a key for event types it does not handle.
TEST_F(MainLoop, UnknownEventsAreDropped) {
  PushType(SDL_USEREVENT);
  PushType(SDL_USEREVENT + 1000);
  PushType(SDL_CONTROLLERAXISMOTION);
  PushType(SDL_DROPFILE);
  RunFrames(2);
  EXPECT_EQ(frames_.size(), 2u);
  EXPECT_EQ(engine_->GetPressedKey(), 0);
}

}  // namespace
}  // namespace qlx
