// engine_smoke: opens the engine's window and runs its main loop with the scheduler. A task cycles the
// clear colour; after --frames N frames (0: until the window is closed) a task shuts Core down, and the
// last frame's centre pixel is logged before its swap.
#include <SDL.h>

#include <array>
#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/LogTargetDebug.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Task.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/QlxEngine.h"
#include "tools/engine_smoke/SmokeOptions.h"

namespace qlx::smoke {

namespace {

struct Colour {
  float red, green, blue;
};

// Red, green, blue in turn, one step per scheduler pass; pass 3k ends on red.
constexpr std::array<Colour, 3> kCycle = {{{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}};

struct SmokeState {
  int32_t frames = 0;  // frames to draw; 0 = until closed
  int32_t drawn = 0;
  Colour colour{0.0f, 0.0f, 0.0f};
};

class ColourCycleTask : public Task {
 public:
  explicit ColourCycleTask(SmokeState& state) : Task("ColourCycle"), state_(state) {}
  void Update() override { state_.colour = kCycle[passes_++ % kCycle.size()]; }

 private:
  SmokeState& state_;
  size_t passes_ = 0;
};

class StopAfterFramesTask : public Task {
 public:
  explicit StopAfterFramesTask(const SmokeState& state) : Task("StopAfterFrames"), state_(state) {}
  void Update() override {
    if (state_.frames > 0 && state_.drawn >= state_.frames) Core::Instance().Shutdown(0);
  }

 private:
  const SmokeState& state_;
};

void AddLogTargets(const std::string& storage) {
  LogHolder& holder = LogHolder::Instance();
  holder.Lock();
  if (std::shared_ptr<Log> log = holder.GetLog()) {
    log->AddTarget(MakeSharedLogTargetFile(Utf8ToWide(storage + "/log.txt"), false));
    log->AddTarget(MakeSharedLogTargetDebug());
  }
  holder.Unlock();
}

void Draw(QlxEngine& engine, SmokeState& state) {
  const GlApi& gl = engine.Gl();
  gl.ClearColor(state.colour.red, state.colour.green, state.colour.blue, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  ++state.drawn;
  if (state.drawn == state.frames) {
    std::array<uint8_t, 4> pixel{};
    gl.ReadPixels(engine.GetWindowWidth() / 2, engine.GetWindowHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixel.data());
    LogLine(LogLevel::Info) << "engine_smoke: pixel " << int32_t(pixel[0]) << " " << int32_t(pixel[1]) << " "
                            << int32_t(pixel[2]) << " " << int32_t(pixel[3]);
  }
  SDL_GL_SwapWindow(engine.GetWindow());
}

int Run(const SmokeOptions& options) {
  AddLogTargets(options.storage);
  Core& core = Core::Instance();
  core.SetStorageFolder(Utf8ToWide(options.storage));

  SmokeState state;
  state.frames = options.frames;
  IntrusivePtr<QlxEngine> holder = QlxEngine::Instance(true);
  QlxEngine& engine = *holder;  // the handlers must not hold the engine they belong to
  engine.SetMaxFps(options.max_fps);
  engine.SetWindowTitle(core.GetTitle());
  engine.SetUpdateHandler([] { return !Core::Instance().GetTaskManager().Run(); });
  engine.SetDrawHandler([&engine, &state] { Draw(engine, state); });
  engine.SetCloseHandler([] { Core::Instance().Shutdown(0); });
  engine.SetFocusHandlers([] { Core::Instance().SetActive(false); },
                          [] { Core::Instance().SetActive(true); });
  if (!engine.Start()) {
    holder.reset();
    ReleaseEngine();
    return 255;
  }
  core.GetTaskManager().AddTask(MakeIntrusive<ColourCycleTask>(state), 0);
  core.GetTaskManager().AddTask(MakeIntrusive<StopAfterFramesTask>(state), 0);
  engine.Run();
  holder.reset();
  ReleaseEngine();
  return core.GetExitCode();
}

}  // namespace

}  // namespace qlx::smoke

int main(int argc, char** argv) {
  const std::optional<qlx::smoke::SmokeOptions> options = qlx::smoke::ParseSmokeOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: engine_smoke [--frames N] [--maxfps N] [--storage DIR]\n");
    return 2;
  }
  return qlx::smoke::Run(*options);
}
