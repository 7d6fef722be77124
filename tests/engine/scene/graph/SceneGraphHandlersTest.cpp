/*
 * Calls the scene graph's window handlers directly and checks their effect on tasks, fullscreen
 * mode, sound, timers, input and frame rate. Scripted hooks stand between the graph and the
 * keyboard and screens, so key presses can be played step by step and screen pops recorded. Losing
 * focus mutes sound, halts timers and lowers the frame limit; gaining it restores the configured
 * values and the timers that the loss had stopped. The last test runs in a child process, because
 * it destroys the sound manager and exits.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraphHooks.h"
#include "engine/scene/graph/SceneGraphTask.h"
#include "engine/scene/node/ParticleSound.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

// Hooks that answer the keys held in a set and record the screen pops.
class ScriptedHooks : public NullSceneGraphHooks {
 public:
  void PopAllScreens() override { events.push_back("pop"); }
  std::optional<bool> IsKeyDown(int32_t keyCode) override {
    // An empty optional means that the hooks have no answer, which differs from false, a key known
    // to be up.
    if (!scriptsKeys) return std::nullopt;
    return held.count(keyCode) != 0;
  }

  bool scriptsKeys = false;
  std::set<int32_t> held;
  std::vector<std::string> events;
};

// A singleton that says when its exit-time destructor runs.
struct ExitProbe {
  // Goes to stderr because the death test matches its pattern against the child's stderr.
  ~ExitProbe() { std::fprintf(stderr, "exit probe destroyed\n"); }
};

class SceneGraphHandlers : public GraphFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, as the lines below already use the graph.
    GraphFixture::SetUp();
    Config& config = Config::Instance();
    // Sound and music get different volumes, so a restore that mixes up the two groups is noticed.
    config.soundvolume = 0.4f;
    config.musicvolume = 0.3f;
    config.maxfps = 60;
    graph->GetEngine()->SetMaxFps(60);
  }
  uint64_t SystemTime() const { return Core::Instance().GetSystemTimer()->GetTime(); }
  bool GameTimerRunning() const { return Core::Instance().GetGameTimer()->IsRunning(); }
  bool SystemTimerRunning() const { return Core::Instance().GetSystemTimer()->IsRunning(); }
};

TEST_F(SceneGraphHandlers, UpdateAnswersTrueOnceNoTaskIsLeft) {
  // With a task in the list the update answers false; the shutdown then empties the list.
  Core::Instance().GetTaskManager().AddTask(MakeIntrusive<SceneGraphTask>(), 0);
  EXPECT_FALSE(graph->OnUpdate());
  Core::Instance().Shutdown(0);
  EXPECT_TRUE(graph->OnUpdate());
}

TEST_F(SceneGraphHandlers, AltEnterSwitchesOncePerPress) {
  auto hooks = std::make_shared<ScriptedHooks>();
  hooks->scriptsKeys = true;
  SceneGraphHooksRegistry::Set(hooks);
  std::set<int32_t>& held = hooks->held;
  struct Step {
    std::set<int32_t> keys;
    bool fullscreen_after;
  };
  // The steps build on each other, since the switch fires when the pair becomes complete and is
  // re-armed when it is broken. Adding the second Alt while the pair is held does nothing. Letting
  // go of Alt alone re-arms it, even with Enter still down.
  const Step steps[] = {
      {{28}, false},          // Enter alone
      {{57}, false},          // Alt alone
      {{28, 57}, true},       // left Alt + Enter
      {{28, 57}, true},       // still held: no second switch
      {{}, true},             // released: re-armed
      {{28, 58}, false},      // right Alt + Enter
      {{28, 58, 57}, false},  // held
      {{28}, false},          // Alt released: re-armed
      {{28, 57}, true},
  };
  int index = 0;
  for (const Step& step : steps) {
    held = step.keys;
    // The keys are polled while drawing, so one call stands for one frame with these keys held.
    graph->OnDraw();
    EXPECT_EQ(graph->GetEngine()->IsFullscreen(), step.fullscreen_after) << "step " << index;
    EXPECT_EQ(graph->IsWindowed(), !step.fullscreen_after);
    // No switch happens before step 2, so the configured value is not tied to a result there and
    // the first two steps compare it with itself.
    EXPECT_EQ(Config::Instance().fullscreen,
              index >= 2 ? step.fullscreen_after : Config::Instance().fullscreen);
    ++index;
  }
}

TEST_F(SceneGraphHandlers, CloseAsksTheQuitHandlerThenPopsAndShutsDown) {
  auto hooks = std::make_shared<ScriptedHooks>();
  SceneGraphHooksRegistry::Set(hooks);
  std::vector<std::string>& events = hooks->events;
  // Without a task OnUpdate would answer true from the start, and the last check would prove
  // nothing about closing.
  Core::Instance().GetTaskManager().AddTask(MakeIntrusive<SceneGraphTask>(), 0);

  // A handler that answers false vetoes the close: no screen is popped and Core keeps running.
  Core::Instance().SetQuitHandler([&] {
    events.push_back("quit:no");
    return false;
  });
  graph->OnClose();
  EXPECT_EQ(events, (std::vector<std::string>{"quit:no"}));
  EXPECT_FALSE(log->HasLine("* Core shutdown"));

  events.clear();
  // With no handler there is nobody to object, so the close goes ahead.
  Core::Instance().SetQuitHandler(nullptr);
  graph->OnClose();
  EXPECT_EQ(events, (std::vector<std::string>{"pop"}));
  EXPECT_TRUE(log->HasLine("* Core shutdown"));
  EXPECT_EQ(Core::Instance().GetExitCode(), 0);
  EXPECT_TRUE(graph->OnUpdate()) << "the task list was emptied";
}

TEST_F(SceneGraphHandlers, FocusLostAndGained) {
  SoundManager& sound = SoundManager::Instance();
  Advance(1000);
  graph->OnFocusLost();
  EXPECT_EQ(sound.group_volume(0), 0.0f);
  EXPECT_EQ(sound.group_volume(1), 0.0f);
  EXPECT_FALSE(GameTimerRunning());
  EXPECT_FALSE(SystemTimerRunning());
  // Input resumes 1000 ms after the loss; the gain below replaces this with 500 ms from its own
  // moment.
  EXPECT_EQ(InputResumeTime::Get(), SystemTime() + 1000);
  EXPECT_EQ(graph->GetEngine()->GetMaxFps(), 10);
  EXPECT_FALSE(Core::Instance().IsActive());

  graph->OnFocusGained();
  EXPECT_FLOAT_EQ(sound.group_volume(0), 0.4f);
  EXPECT_FLOAT_EQ(sound.group_volume(1), 0.3f);
  EXPECT_TRUE(GameTimerRunning());
  EXPECT_TRUE(SystemTimerRunning());
  EXPECT_EQ(InputResumeTime::Get(), SystemTime() + 500);
  EXPECT_EQ(graph->GetEngine()->GetMaxFps(), 60);
  EXPECT_TRUE(Core::Instance().IsActive());
}

TEST_F(SceneGraphHandlers, SystemTimerKeepsRunningWhenTheSwitchIsOff) {
  // The switch concerns the system timer alone; the game timer stops on a loss either way.
  SceneGraph::SetPauseSystemTimerOnFocusLoss(false);
  graph->OnFocusLost();
  EXPECT_FALSE(GameTimerRunning());
  EXPECT_TRUE(SystemTimerRunning());
  graph->OnFocusGained();
  EXPECT_TRUE(GameTimerRunning());
}

TEST_F(SceneGraphHandlers, MendedFocusSequences) {
  // Lost twice, then gained: the game clock runs again.
  graph->OnFocusLost();
  // The second loss finds the game timer already stopped. If it stored that as the state to return
  // to, the gain would leave the clock standing.
  graph->OnFocusLost();
  EXPECT_EQ(graph->GetEngine()->GetMaxFps(), 10);
  graph->OnFocusGained();
  EXPECT_TRUE(GameTimerRunning());
  EXPECT_TRUE(SystemTimerRunning());

  // Gained while active: timers untouched, the rest applied.
  Core::Instance().GetGameTimer()->Start(false);
  // 33 is neither the unfocused limit of 10 nor the configured 60, so reading 60 afterwards proves
  // that the gain wrote it.
  graph->GetEngine()->SetMaxFps(33);
  graph->OnFocusGained();
  EXPECT_FALSE(GameTimerRunning());
  EXPECT_EQ(graph->GetEngine()->GetMaxFps(), 60);

  // A game timer paused before the loss stays paused after it.
  graph->OnFocusLost();
  // The game timer is still stopped from the step above, so the gain has to bring back that state
  // and not simply start the timer.
  graph->OnFocusGained();
  EXPECT_FALSE(GameTimerRunning());
}

// Start-up destroys the sound manager first: a particle sound or a focus change after that does nothing,
// and the exit-time destructors of the singletons made after the manager still run.
TEST_F(SceneGraphHandlers, SoundsAfterTheSoundManagerIsGoneDoNothing) {
  // The probe is created after the sound manager, so its destructor is registered later. The child
  // must leave through std::exit, which runs static destructors; _Exit would skip them and the
  // expected text would never appear.
  EXPECT_EXIT(
      {
        SetUseAfterDestructionHandlerForTest(nullptr);
        SoundManager::Instance();
        Singleton<ExitProbe>::Instance();
        SoundManager::Destroy();
        PlayParticleSound("/sound/mouseclick.ogg");
        graph->OnFocusLost();
        graph->OnFocusGained();
        std::exit(3);
      },
      testing::ExitedWithCode(3), "exit probe destroyed");
}

}  // namespace
}  // namespace qlx::test
