#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::game_finish_effects_gl_test {
namespace {

using GameFinishEffectsGl = GuiGlFixture;

// The results screen's flashes (a value that starts counting, a level reached) on the real scene graph, as
// the screen starts them, just after their start: each is one light disc, its middle row one unbroken run
// of lit pixels, not a grid of the small dot picture repeated.
TEST_F(GameFinishEffectsGl, EachFlashIsOneDiscNotAGridOfDots) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui());
  const struct {
    const char* file;
    int32_t minWidth;
  } cases[] = {{"/-object/effect/gui/statchanged.xml", 12}, {"/-object/effect/gui/levelup.xml", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const IntrusivePtr<SceneNode> effect = SceneRepository::Instance().CreateNode(c.file, 0);
    ASSERT_TRUE(effect);
    effect->SetLayer(10, true);
    effect->SetPosition(Vector3f(0.0f, 0.0f, -1.0f), true);
    effect->SetStartDelay(0, false);
    NodeGraphRegistry::Get().Register(effect.get(), true, true);
    RunFrames(3);
    frame.SavePng("results_flash");
    int32_t runs = 0;
    int32_t lit = 0;
    bool inRun = false;
    for (int32_t x = -60; x <= 60; ++x) {
      const Rgb p = At(x, 0);
      const bool on = p.r > 60 || p.g > 60 || p.b > 60;
      lit += on ? 1 : 0;
      runs += on && !inRun ? 1 : 0;
      inRun = on;
    }
    EXPECT_EQ(runs, 1);
    EXPECT_GE(lit, c.minWidth);
    effect->Expire(true);
    RunFrames(1);
  }
  StopGui();
}

}  // namespace
}  // namespace qlx::test::game_finish_effects_gl_test
