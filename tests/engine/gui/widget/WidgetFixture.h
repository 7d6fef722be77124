#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIProgressBar.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test {

// Widgets read from inline layouts over the sample styles and the test styles of
// "/-gui/test/styles_test.xml", with the block font and a recording play hook.
class WidgetFixture : public GuiFixture {
 protected:
  static constexpr const char* kTestStyles = "/-gui/test/styles_test.xml";

  void SetUp() override {
    GuiFixture::SetUp();
    GUIStyleManager::Instance().ParseElement(SceneRepository::Instance().GetXML(kTestStyles, false), false);
    GUIProgressBar::Register();
  }

  // A layout whose component "holder" holds the widget element.
  void LoadWidget(std::string_view element) {
    LoadText(
        Layout(std::string(R"(<component><name>holder</name>)") + std::string(element) + "</component>"));
  }

  // The scene-node children of a node (in holder order).
  static std::vector<IntrusivePtr<SceneNode>> Children(const HierarchyNode& node) {
    std::vector<IntrusivePtr<SceneNode>> children;
    for (const auto& child : node.ChildSnapshot()) children.push_back(StaticPointerCast<SceneNode>(child));
    return children;
  }
};

}  // namespace qlx::test
