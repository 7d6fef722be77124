#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test {

// Screens from inline layouts pushed on the real stack and started, for the scroll widgets. The sample
// "scrollbar" style has 16 × 16 arrows and a slider of 6-pixel caps (12 pixels at the least, 16 wide).
class ScrollBarFixture : public ScreenFixture {
 protected:
  // Pushes a screen whose component "holder" holds the given elements and runs its first frame.
  TestScreen& PushHolder(std::string_view elements) {
    screen = MakeIntrusive<TestScreen>();
    loaded = screen->LoadText(Layout(std::string("<component><name>holder</name><event><name>create</name>"
                                                 "<node><position><x>0</x></position></node></event>") +
                                     std::string(elements) + "</component>"));
    EXPECT_TRUE(loaded);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return *screen;
  }

  // The bar named "v" of a pushed holder with the given "scrollbar" element.
  IntrusivePtr<GUIScrollBar> Bar(std::string_view element, const std::string& name = "v") {
    PushHolder(element);
    return DynamicPointerCast<GUIScrollBar>(screen->FindBaseObject(name, nullptr));
  }

  // Whether the component shows the highlighted slider: its top cap is the mirrored bottom cap.
  static bool ShowsHighlightedSlider(const GUIComponent& cursor) {
    if (!cursor.GetNode() || !cursor.GetNode()->GetChildren()) return false;
    for (const auto& child : cursor.GetNode()->GetChildren()->nodes) {
      const auto* part = NodeCast<SceneNode>(child.get());
      if (part != nullptr && part->GetVisualProperties()->flipvertical) return true;
    }
    return false;
  }
};

}  // namespace qlx::test
