/*
 * Measures what drawing many small quads costs in three ways: through the renderer's batches, with
 * one GL draw call a quad, and by merging alone over GL entries that do nothing. The first two
 * share one engine, started on first use, and draw the same sprites at the same places, so their
 * times can be compared; both are skipped when that engine is not available. The third builds a
 * renderer of its own and needs no window. Each reports the number of draws as draw_calls beside
 * its time.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/window/GlApi.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/render/DynamicTexture.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/QuadRendererHooks.h"

namespace {

using namespace qlx;

constexpr int32_t kTextureCount = 16;

// The started engine with 16 small canvases; null without a display.
struct BenchScene {
  IntrusivePtr<QlxEngine> engine;
  QuadRenderer* renderer = nullptr;
  std::vector<std::unique_ptr<DynamicTexture>> canvases;
};

// The static initializer runs once, on the first call. A null result is kept too, so after a
// missing display or a failed start later callers get null at once and must check for it.
BenchScene* Scene() {
  static std::unique_ptr<BenchScene> scene = [] {
    auto created = std::make_unique<BenchScene>();
    if (SDL_getenv("DISPLAY") == nullptr) return std::unique_ptr<BenchScene>();
    created->engine = QlxEngine::Instance(true);
    created->engine->SetWindowSize(1024, 768);
    QuadRendererHooks::Install(nullptr);
    if (!created->engine->Start()) return std::unique_ptr<BenchScene>();
    // Renderer and canvases come after Start, while the window size and the hooks are set before
    // it.
    created->renderer = QuadRenderer::Get();
    for (int32_t i = 0; i < kTextureCount; ++i) {
      auto canvas = std::make_unique<DynamicTexture>(64, 64);
      canvas->BeginDraw();
      // Gives each canvas its own grey: canvas 1 is 0xFF0F0F0F and canvas 15 is 0xFFE1E1E1. The
      // product stays within 24 bits, so the top byte remains FF.
      canvas->FillRect(0, 0xFF000000u | static_cast<uint32_t>(i * 0x0F0F0F), 0, 0, 64, 64);
      canvas->EndDraw();
      created->canvases.push_back(std::move(canvas));
    }
    return created;
  }();
  return scene.get();
}

// N sprites of 16 × 16 pixels spread over the window, grouped by texture as the draw order gives them.
std::vector<QlxSprite> MakeSprites(BenchScene& scene, int32_t count, int32_t textures) {
  std::vector<QlxSprite> sprites;
  sprites.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Splits the sprites into runs of equal texture. With 1000 sprites and 16 textures, sprite 62
    // gives 992 / 1000 = 0 and sprite 63 gives 1008 / 1000 = 1. The textures argument must not
    // exceed kTextureCount, as the result indexes the canvases.
    const int32_t texture = static_cast<int32_t>(static_cast<int64_t>(i) * textures / count);
    sprites.emplace_back(scene.canvases[static_cast<size_t>(texture)]->GetTexture(), 0, 0, 16, 16);
    sprites.back().SetSmooth(false);
  }
  return sprites;
}

// X stays within 0 to 999 and Y within 0 to 739, so a 16-pixel quad starting there ends inside the
// 1024 × 768 window. Both depend on i alone, which puts the quads of the two drawing benchmarks in
// the same places.
float X(int32_t i) { return static_cast<float>((i * 37) % 1000); }
float Y(int32_t i) { return static_cast<float>((i * 91) % 740); }

void WaitForGpu(const GlApi& gl) {
  uint8_t pixel[4];
  // Reading a pixel back makes the CPU wait until the GL commands before it are done, so the GPU's
  // work counts in the iteration that issued it.
  gl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  benchmark::DoNotOptimize(pixel);
}

void BM_QuadBatch(benchmark::State& state) {
  BenchScene* scene = Scene();
  if (scene == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<QlxSprite> sprites = MakeSprites(*scene, count, static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    // Starts each frame with no quads left from the one before; Draw then queues quads and
    // FlushBatches sends them.
    scene->renderer->ResetBatches();
    scene->renderer->ClearFrame();
    for (int32_t i = 0; i < count; ++i) sprites[static_cast<size_t>(i)].Draw(X(i), Y(i), 0, 1, 1);
    scene->renderer->FlushBatches();
    WaitForGpu(scene->renderer->Gl());
  }
  scene->renderer->ResetBatches();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["draw_calls"] = scene->renderer->GetRenderStats().drawRecords;
}
BENCHMARK(BM_QuadBatch)
    ->ArgNames({"quads", "textures"})
    ->ArgsProduct({{1000, 10000, 50000}, {1, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same quads, one draw call each: bind texture and program, upload 80 bytes, draw 6 indices.
void BM_NaiveQuadPerDraw(benchmark::State& state) {
  BenchScene* scene = Scene();
  if (scene == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<QlxSprite> sprites = MakeSprites(*scene, count, static_cast<int32_t>(state.range(1)));
  std::vector<QuadVertices> quads;
  for (int32_t i = 0; i < count; ++i) {
    // Draw is called here to have the sprite work out its vertices, which GetQuad then hands over
    // for the naive loop.
    sprites[static_cast<size_t>(i)].Draw(X(i), Y(i), 0, 1, 1);
    quads.push_back(sprites[static_cast<size_t>(i)].GetQuad());
  }
  // Drops the quads that those Draw calls queued in the renderer, since this benchmark sends them
  // itself.
  scene->renderer->ResetBatches();
  const GlApi& gl = scene->renderer->Gl();
  for (const auto& canvas : scene->canvases) {
    gl.BindTexture(GL_TEXTURE_2D, canvas->GetTexture()->GetGLTexture());
    // Filtering is state of the texture object, so setting it once before the loop is enough.
    // Nearest matches the SetSmooth(false) of the sprites.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  }
  GLuint buffer = 0;
  gl.GenBuffers(1, &buffer);
  const ShaderProgram* program = scene->renderer->GetProgram(0);
  const WindowSize window = scene->renderer->GetWindowSize();
  int64_t drawCalls = 0;
  for (auto _ : state) {
    scene->renderer->ClearFrame();
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With an index buffer bound, the null pointer given to DrawElements means offset 0, so each
    // draw uses the first six indices of the engine's buffer.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene->engine->GetIndexBuffer().GetBuffer());
    // Reset each frame, so the counter reports the draws of one frame and not of the whole run.
    drawCalls = 0;
    for (int32_t i = 0; i < count; ++i) {
      gl.ActiveTexture(GL_TEXTURE0);
      gl.BindTexture(GL_TEXTURE_2D, sprites[static_cast<size_t>(i)].GetTexture()->GetGLTexture());
      gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
      gl.BufferData(GL_ARRAY_BUFFER, sizeof(QuadVertices), &quads[static_cast<size_t>(i)], GL_STREAM_DRAW);
      program->Bind(window);
      gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
      ++drawCalls;
    }
    SDL_GL_SwapWindow(scene->engine->GetWindow());
    WaitForGpu(gl);
  }
  gl.DeleteBuffers(1, &buffer);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
}
BENCHMARK(BM_NaiveQuadPerDraw)
    ->ArgNames({"quads", "textures"})
    ->ArgsProduct({{1000, 10000, 50000}, {1, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Merging alone: AddQuad over a GL table whose entries do nothing.
template <typename Result, typename... Args>
void SetNoOp(Result(GL_APIENTRY*& entry)(Args...)) {
  // A lambda without captures converts to a plain function pointer, and Result() is valid for void
  // as well, so one body fits every signature in the table.
  entry = [](Args...) -> Result { return Result(); };
}

void BM_AddQuad(benchmark::State& state) {
  GlApi gl;
  gl.ForEachEntry([](const char*, auto& entry) { SetNoOp(entry); });
  QuadRenderer renderer(
      gl, 0,
      [] {
        return WindowSize{1024, 768};
      },
      [] {});
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<IntrusivePtr<QlxTexture>> textures;
  for (int32_t i = 0; i < kTextureCount; ++i) textures.push_back(MakeIntrusive<QlxTexture>(0, 0));
  const QuadVertices quad;
  for (auto _ : state) {
    renderer.ResetBatches();
    for (int32_t i = 0; i < count; ++i) {
      // Only the texture changes between calls, in the same even runs as in MakeSprites. At 50000
      // quads the product stays below 800000, well inside 32 bits.
      renderer.AddQuad(quad, textures[static_cast<size_t>(i * kTextureCount / count)], 2, true);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  // Batches are reset at the start of an iteration, not at its end, so the last iteration's
  // records are still there to count.
  size_t records = 0;
  for (const auto& batch : renderer.GetBatches()) records += batch->GetRecords().size();
  state.counters["draw_calls"] = static_cast<double>(records);
}
BENCHMARK(BM_AddQuad)->Arg(1000)->Arg(10000)->Arg(50000);

}  // namespace
