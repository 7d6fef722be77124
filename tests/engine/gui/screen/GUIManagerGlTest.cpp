#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/scene/ReferenceSize.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::gui_manager_gl_test {
namespace {

// The stack layout with the modal one pushed over it, on the real scene graph and scheduler at 800 × 600.
class GUIManagerGl : public GuiGlFixture {
 protected:
  // Points the fake mouse at scene coordinates.
  void PointAt(int32_t x, int32_t y) {
    input->mouse = Vector2f(ReferenceSize::Width() / 2.0f + static_cast<float>(x),
                            ReferenceSize::Height() / 2.0f + static_cast<float>(y));
  }
};

// Base "under" (x −100..20, its normal look 0x404080, hover 0x8080FF) and the modal "okbutton" over it
// (x −100..−60, normal 0x806040, hover 0xFFC080) inside its window (x −110..−50, 0x202020).
TEST_F(GUIManagerGl, OnlyTheModalScreenReactsUntilItCloses) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.width = "800", .height = "600", .fonts = 0}));
  PointAt(250, 250);
  {
    GUIManager& manager = GUIManager::Instance();
    const IntrusivePtr<GUIScreen> base = PushLayout("/-gui/test/stack.xml");
    ASSERT_TRUE(base);
    RunFrames(3);
    EXPECT_TRUE(IsNear(At(-35, 0), 0x404080)) << At(-35, 0);

    const IntrusivePtr<GUIScreen> modal = PushLayout("/-gui/test/modal.xml");
    ASSERT_TRUE(modal);
    RunFrames(2);
    PointAt(-80, 0);
    RunFrames(3);
    EXPECT_TRUE(IsNear(At(-95, -10), 0xFFC080)) << At(-95, -10);
    EXPECT_TRUE(IsNear(At(-35, 0), 0x404080)) << At(-35, 0);
    EXPECT_TRUE(IsNear(At(-105, 0), 0x202020)) << At(-105, 0);
    frame.SavePng("screen_stack");

    modal->Close(nullptr);
    clock->Advance(250);
    RunFrames(3);
    EXPECT_EQ(manager.GetTopScreen(), base);
    EXPECT_TRUE(IsNear(At(-95, -10), 0x8080FF)) << At(-95, -10);
    EXPECT_TRUE(IsNear(At(-35, 0), 0x8080FF)) << At(-35, 0);
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::gui_manager_gl_test
