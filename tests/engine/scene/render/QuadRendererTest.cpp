/*
 * Checks when a rebuilt frame counts as the one already presented, how flushes are counted, and
 * which renderer is current when several exist. The frame comparison is driven by a table: each
 * case presents a reference frame, builds it again, applies one change and asks the renderer
 * whether the result is still the same. All cases use the one renderer and window size of the
 * fixture, so state altered by a case has to be put back before the next.
 */
#include "engine/scene/render/QuadRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tests/engine/scene/render/RendererFixture.h"

namespace qlx::test {
namespace {

class QuadRendererTest : public RendererFixture {
 protected:
  // The corners lie one pixel apart on the line y = 10, so At(20.0f) has x = 20, 21, 22 and 23.
  // The quad covers no area; the tests here depend on its values, not on its shape.
  static QuadVertices At(float x, uint32_t color = 0xFFFFFFFFu) {
    QuadVertices quad;
    for (int32_t i = 0; i < 4; ++i) quad.vertices[i] = Vertex{x + float(i), 10.0f, 0.0f, 1.0f, color};
    return quad;
  }
  // The reference frame: a textured quad and an untextured one.
  void AddFrame(const IntrusivePtr<QlxTexture>& texture) {
    renderer->ResetBatches();
    renderer->AddQuad(At(1.0f), texture, 2, true);
    renderer->AddQuad(At(20.0f), nullptr, 2, true);
  }
};

struct ChangeCase {
  const char* what;
  // Runs when the reference frame has been rebuilt but not yet compared, so it can add to that
  // frame or reset the batches and build another.
  std::function<void(QuadRenderer&, QlxTexture&, WindowSize&)> change;  // applied to the next frame
  bool same;
};

TEST_F(QuadRendererTest, FrameIsSameAsPresentedOnlyWhenQuadsTexturesAndWindowAreUnchanged) {
  const std::vector<ChangeCase> cases = {
      {"nothing changed", [](QuadRenderer&, QlxTexture&, WindowSize&) {}, true},
      {"a quad moved by one pixel",
       [](QuadRenderer& r, QlxTexture&, WindowSize&) {
         r.ResetBatches();
         r.AddQuad(At(2.0f), nullptr, 2, true);
         r.AddQuad(At(20.0f), nullptr, 2, true);
       },
       false},
      {"one quad more",
       [](QuadRenderer& r, QlxTexture&, WindowSize&) { r.AddQuad(At(40.0f), nullptr, 2, true); }, false},
      {"another colour",
       [](QuadRenderer& r, QlxTexture& t, WindowSize&) {
         r.ResetBatches();
         r.AddQuad(At(1.0f), IntrusivePtr<QlxTexture>(&t), 2, true);
         r.AddQuad(At(20.0f, 0xFF00FF00u), nullptr, 2, true);
       },
       false},
      {"another material",
       [](QuadRenderer& r, QlxTexture& t, WindowSize&) {
         r.ResetBatches();
         r.AddQuad(At(1.0f), IntrusivePtr<QlxTexture>(&t), 0, true);
         r.AddQuad(At(20.0f), nullptr, 2, true);
       },
       false},
      {"a clip",
       [](QuadRenderer& r, QlxTexture& t, WindowSize&) {
         r.ResetBatches();
         r.SetClipRect(0, 0, 100, 100);
         r.AddQuad(At(1.0f), IntrusivePtr<QlxTexture>(&t), 2, true);
         r.AddQuad(At(20.0f), nullptr, 2, true);
         // The renderer outlives this case, so a clip left set would also apply to the quads of
         // the cases after it.
         r.SetClipRect(0, 0, 0, 0);
       },
       false},
      {"the texture's pixels uploaded again",
       [](QuadRenderer&, QlxTexture& t, WindowSize&) { t.create_from_surface(); }, false},
      {"the window resized",
       [](QuadRenderer&, QlxTexture&, WindowSize& size) {
         size = WindowSize{1024, 768};
       },
       false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The renderer reads this member through its window callback, and the resize case overwrites
    // it.
    size = WindowSize{800, 600};
    IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(4, 4);
    texture->KeepSurface();
    AddFrame(texture);
    EXPECT_FALSE(renderer->IsSameAsPresented()) << "nothing presented yet";
    renderer->FlushBatches();
    renderer->RememberPresented();
    AddFrame(texture);
    c.change(*renderer, *texture, size);
    EXPECT_EQ(renderer->IsSameAsPresented(), c.same);
    // Without this the next case would start with a remembered frame, and its "nothing presented
    // yet" check would fail.
    renderer->ForgetPresented();
    renderer->ResetBatches();
  }
}

TEST_F(QuadRendererTest, FlushCountsPresentedFrames) {
  // The statistic is compared as a difference, so frames counted before the test do not matter.
  // Flushing without quads still presents.
  const int64_t before = renderer->GetRenderStats().presentedFrames;
  renderer->FlushBatches();
  renderer->FlushBatches();
  EXPECT_EQ(renderer->GetRenderStats().presentedFrames - before, 2);
  EXPECT_EQ(presents, 2);
}

// Get() gives the newest renderer still alive. With the fixture's renderer, middle and last
// created in that order, destroying middle first must leave last current, and destroying last must
// then skip middle and return to the fixture's.
TEST_F(QuadRendererTest, ARendererDestroyedOutOfOrderIsNeverCurrentAgain) {
  auto middle = std::make_unique<QuadRenderer>(
      gl.Api(), kIndexBuffer,
      [] {
        return WindowSize{8, 8};
      },
      [] {});
  auto last = std::make_unique<QuadRenderer>(
      gl.Api(), kIndexBuffer,
      [] {
        return WindowSize{8, 8};
      },
      [] {});
  ASSERT_EQ(QuadRenderer::Get(), last.get());

  middle.reset();
  EXPECT_EQ(QuadRenderer::Get(), last.get());
  last.reset();
  EXPECT_EQ(QuadRenderer::Get(), renderer.get());
}

}  // namespace
}  // namespace qlx::test
