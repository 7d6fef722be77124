#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/text/HintNode.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::item_hint_title_gl_test {
namespace {

using ItemHintTitleGl = GuiGlFixture;

// An item hint as the pointer shows it, its title line as the item hint writes it for an unmodified item:
// the name in black on the name colour's grey bar. In the bar's rows every pixel is the bar's grey or the
// title's dark ink: no light letter on the light bar.
TEST_F(ItemHintTitleGl, TheTitleIsDarkOnItsGreyBar) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui());
  {
    ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
    ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));
    Vector2f size;
    const IntrusivePtr<SceneNode> hint =
        CreateHintNode(u"#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Kevlar vest\nWeight: 6\n", size, 0);
    ASSERT_TRUE(hint);
    hint->SetPosition(Vector3f(0.0f, 0.0f, -1.0f), true);
    NodeGraphRegistry::Get().Register(hint.get(), true, true);
    RunFrames(3);
    frame.SavePng("item_hint_title");
    // The bar's rows (those that hold its grey), from its first grey pixel to its last.
    int32_t bar = 0;
    int32_t ink = 0;
    int32_t light = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      int32_t first = -1;
      int32_t last = -1;
      for (int32_t x = 0; x < frame.width; ++x) {
        if (!IsNear(frame.At(x, y), 0x999999u, 4)) continue;
        ++bar;
        if (first < 0) first = x;
        last = x;
      }
      for (int32_t x = first; first >= 0 && x <= last; ++x) {
        const Rgb c = frame.At(x, y);
        ink += c.r < 40 && c.g < 40 && c.b < 40 ? 1 : 0;
        light += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
      }
    }
    EXPECT_GT(bar, 400) << "the title's bar";
    EXPECT_GT(ink, 400) << "the title's letters";
    EXPECT_EQ(light, 0);
    hint->Expire(true);
    RunFrames(1);
  }
  StopGui();
}

}  // namespace
}  // namespace qlx::test::item_hint_title_gl_test
