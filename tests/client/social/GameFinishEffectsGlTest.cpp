#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::game_finish_effects_gl_test {
namespace {

// Effects drawn from the small dot picture, started on the real scene graph: just after its start each is
// one light disc, its middle row one unbroken run of lit pixels, not a grid of the dot picture repeated.
class GameFinishEffectsGl : public GuiGlFixture {
 protected:
  struct Case {
    const char* file;
    int32_t minWidth;
  };

  void ExpectEachIsOneDisc(const std::initializer_list<Case>& cases) {
    ASSERT_NO_FATAL_FAILURE(StartGui());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      const IntrusivePtr<SceneNode> effect = SceneRepository::Instance().CreateNode(c.file, 0);
      ASSERT_TRUE(effect);
      effect->SetLayer(10, true);
      effect->SetPosition(Vector3f(0.0f, 0.0f, -1.0f), true);
      effect->SetStartDelay(0, false);
      NodeGraphRegistry::Get().Register(effect.get(), true, true);
      RunFrames(3);
      frame.SavePng("effect_disc");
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
};

// The results screen's flashes: a value that starts counting, a level reached.
TEST_F(GameFinishEffectsGl, EachFlashIsOneDiscNotAGridOfDots) {
  QLX_REQUIRE_DISPLAY();
  ExpectEachIsOneDisc({{"/-object/effect/gui/statchanged.xml", 12}, {"/-object/effect/gui/levelup.xml", 12}});
}

// The battle map's marks and clouds drawn from the same picture.
TEST_F(GameFinishEffectsGl, MapEffectsAreOneDiscNotAGridOfDots) {
  QLX_REQUIRE_DISPLAY();
  ExpectEachIsOneDisc({{"/-object/effect/highlight.xml", 24},
                       {"/-object/trap/placed-mine.xml", 10},
                       {"/-object/effect/shot/pistol-cloud.xml", 10},
                       {"/-object/effect/shield-turtle.xml", 20}});
}

// The sparkle that the lobby starts, again and again, at random points of a control that wants attention
// (and the awards popup starts over its rows): it lights what lies below and covers nothing, so a caption it
// passes over keeps its own pixels.
TEST_F(GameFinishEffectsGl, TheSparkleLightsWhatLiesBelowAndCoversNothing) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui());
  const IntrusivePtr<SceneNode> star =
      SceneRepository::Instance().CreateNode("/-object/effect/gui/star.xml", 0);
  ASSERT_TRUE(star);
  star->SetLayer(10, true);
  star->SetPosition(Vector3f(0.0f, 0.0f, -1.0f), true);
  star->SetStartDelay(0, false);
  NodeGraphRegistry::Get().Register(star.get(), true, true);
  QuadRenderer* renderer = QuadRenderer::Get();
  ASSERT_NE(renderer, nullptr);
  renderer->SetOwnerRecording(true);
  RunFrames(3);
  const Rgb middle = At(0, 0);
  EXPECT_TRUE(middle.r > 120 && middle.g > 120) << "the sparkle is not drawn";
  ASSERT_TRUE(renderer->HasFrameOwners());
  const std::vector<uint32_t> owners = renderer->RenderOwners();
  int32_t covered = 0;
  for (const uint32_t owner : owners) covered += owner != 0 ? 1 : 0;
  EXPECT_EQ(covered, 0);
  renderer->SetOwnerRecording(false);
  star->Expire(true);
  RunFrames(1);
  StopGui();
}

}  // namespace
}  // namespace qlx::test::game_finish_effects_gl_test
