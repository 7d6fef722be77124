/*
 * Reads drawn frames back from the window so that tests can look up and save their pixels.
 * FrameRunner::Run hooks the renderer just before the present, adds a task that ends the main loop
 * after a set number of passes, and runs the scene graph until then. The hook fills CapturedFrame
 * objects and works on Run's own local variables, so it has to be removed before Run returns.
 */
#include "tests/support/scene/FrameCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Task.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/graph/SceneGraphTask.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/SavePngFile.h"

namespace qlx::test {
namespace {

// Ends the main loop after a number of frames.
class FrameLimit : public Task {
 public:
  explicit FrameLimit(int32_t frames) : Task("FrameLimit"), frames_(frames) {}
  void Update() override {
    // For Run(3) the counter starts at 4, so the fourth update asks for the shutdown.
    if (--frames_ <= 0) Core::Instance().Shutdown(0);
  }

 private:
  int32_t frames_;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool IsNear(const Rgb& c, uint32_t rgb, int32_t tolerance) {
  const int32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

Rgb CapturedFrame::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{-1, -1, -1};
  const size_t index = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return Rgb{pixels[index], pixels[index + 1], pixels[index + 2]};
}

Rgb CapturedFrame::AtFromMiddle(float x, float y) const {
  // Floor keeps the two sides of the middle apart: in a 1024-wide frame x = -0.5 gives column 511
  // and x = 0.5 gives 512, where the cast alone would give 512 for both.
  return At(width / 2 + static_cast<int32_t>(std::floor(x)),
            height / 2 + static_cast<int32_t>(std::floor(y)));
}

std::string ArtifactsFolder() { return QLX_ARTIFACTS_DIR; }

void SavePngArtifact(const uint8_t* rgba, int32_t width, int32_t height, const std::string& name) {
  std::error_code error;
  // With an error code this call does not throw; a folder that cannot be made shows up as a failed
  // write below.
  std::filesystem::create_directories(ArtifactsFolder(), error);
  EXPECT_TRUE(SavePngFile(Utf8ToWide(ArtifactsFolder() + "/" + name + ".png"), rgba, width, height)) << name;
}

void CapturedFrame::SavePng(const std::string& name) const {
  SavePngArtifact(pixels.data(), width, height, name);
}

std::vector<CapturedFrame> FrameRunner::Run(int32_t count, Keep keep) {
  std::vector<CapturedFrame> frames;
  QuadRenderer* renderer = QuadRenderer::Get();
  EXPECT_NE(renderer, nullptr);
  // ASSERT_NE needs a void function, so the failure is recorded above and the caller gets an empty
  // list.
  if (renderer == nullptr) return frames;
  // A frame that is not kept is read into one reused buffer: a fresh window-sized buffer per frame costs
  // more than the drawing in the sanitized build.
  CapturedFrame passing;
  int32_t drawn = 0;
  renderer->SetBeforePresentHook([this, &frames, &passing, &drawn, renderer, count, keep] {
    ++drawn;
    const bool kept = keep == Keep::Every || drawn == count;
    if (!kept && !onFrame) return;
    CapturedFrame fresh;
    CapturedFrame& frame = kept ? fresh : passing;
    frame.width = static_cast<int32_t>(ReferenceSize::Get().x);
    frame.height = static_cast<int32_t>(ReferenceSize::Get().y);
    frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    renderer->ReadPixelsFlipped(0, 0, frame.width, frame.height, frame.pixels.data());
    frame.timeMs = Core::Instance().GetSystemTimer()->GetTime();
    // The callback comes before the move below, which would leave a kept frame without its pixels.
    if (onFrame) onFrame(frame);
    if (kept) frames.push_back(std::move(fresh));
  });
  TaskManager& tasks = Core::Instance().GetTaskManager();
  // The graph's own task runs the first time; the loop's end removed it afterwards.
  if (runs_++ > 0) tasks.AddTask(MakeIntrusive<SceneGraphTask>(), 0);
  tasks.AddTask(MakeIntrusive<FrameLimit>(count + 1), 0);  // the last pass ends the loop without a draw
  SceneGraph::Instance().Run();
  renderer->SetBeforePresentHook(nullptr);
  return frames;
}

}  // namespace qlx::test
