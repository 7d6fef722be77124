/*
 * Checks that window pixels, counted from the top-left corner, and GUI coordinates, counted from
 * the middle, convert into each other without loss, also for points outside the window.
 */
#include "engine/gui/input/WindowToGui.h"

#include <gtest/gtest.h>

#include "engine/scene/ReferenceSize.h"

namespace qlx::test::window_to_gui_test {
namespace {

TEST(WindowToGui, CentresWindowPixelsOnHalfTheReferenceSizeAndBack) {
  struct Case {
    float width;
    float height;
    Vector2i window;
    Vector2i gui;
  };
  // For 801 × 601 the halves 400.5 and 300.5 become 400 and 300, so window point (400, 300) is the
  // GUI origin.
  const Case cases[] = {
      {1024.0f, 768.0f, {0, 0}, {-512, -384}},
      {1024.0f, 768.0f, {512, 384}, {0, 0}},
      {1024.0f, 768.0f, {1023, 767}, {511, 383}},
      // Odd sizes: the half is truncated.
      {801.0f, 601.0f, {400, 300}, {0, 0}},
      {800.0f, 600.0f, {-10, 700}, {-410, 400}},
  };
  for (const Case& c : cases) {
    ReferenceSize::Set(c.width, c.height);
    EXPECT_EQ(WindowToGui(c.window), c.gui) << c.width << " " << c.window.x;
    EXPECT_EQ(GuiToWindow(c.gui), c.window) << c.width << " " << c.gui.x;
  }
  // The reference size is shared state, so it is reset for later tests.
  ReferenceSize::ResetForTest();
}

}  // namespace
}  // namespace qlx::test::window_to_gui_test
