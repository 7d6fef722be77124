#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogTargetDebug.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/GlApi.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingGl.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// Mirrors the log to standard error, where death tests look for the last line.
inline void AttachStderrLog() { LogHolder::Instance().GetLog()->AddTarget(MakeSharedLogTargetDebug()); }

// A started renderer over a recording GL table, a fixed 800 × 600 window and a counting present, with
// a manual clock and a recording log.
class RendererFixture : public testing::Test {
 protected:
  static constexpr uint32_t kIndexBuffer = 777;

  void SetUp() override {
    clock = InstallFakeClock();
    clock->SetFrequency(1000);  // counter ticks are milliseconds: no rounding in the system timer
    Core::Instance();
    log = AttachRecordingLog();
    renderer = std::make_unique<QuadRenderer>(
        gl.Api(), kIndexBuffer, [this] { return size; }, [this] { ++presents; });
    renderer->SetSurfaceSource([this](const std::string& name) { return OpenSurface(name); });
    renderer->Start();
    gl.calls.clear();
  }

  void TearDown() override {
    renderer.reset();
    QlxTexture::SetUnloadEnabled(false);
  }

  // The surface source of the fixture: names starting with "missing" do not load; others give a 4 × 4
  // RGBA surface.
  virtual SDL_Surface* OpenSurface(const std::string& name) {
    ++loads;
    if (name.rfind("missing", 0) == 0) return nullptr;
    return SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  }

  // A texture uploaded from the surface source, with its own GL name.
  IntrusivePtr<QlxTexture> FileTexture(const std::string& name) { return renderer->GetTexture(name); }

  std::vector<const RecordingGl::Call*> Calls(std::string_view name) const { return gl.CallsNamed(name); }

  int32_t LoggedCount(std::string_view text) const { return static_cast<int32_t>(log->CountLinesWith(text)); }
  bool Logged(std::string_view text) const { return log->HasLineWith(text); }

  // Moves the system timer, which textures read, forward.
  void AdvanceTime(int64_t ms) {
    clock->Advance(static_cast<uint64_t>(ms));
    Core::Instance().GetSystemTimer()->Update();
  }

  RecordingGl gl;
  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeClock> clock;
  WindowSize size{800, 600};
  int32_t presents = 0;
  int32_t loads = 0;
  std::unique_ptr<QuadRenderer> renderer;
};

}  // namespace qlx::test
