#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {

// Counts the link factory's calls while texts are laid out; every link becomes a small quad.
class LinkCountingFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    RichTextSettings::SetLinkFactory([this](const TextStyle& style) -> IntrusivePtr<TextObject> {
      ++calls;
      auto node = MakeIntrusive<SceneNode>();
      node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
      return MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    });
  }
  void TearDown() override {
    RichTextSettings::SetLinkFactory(nullptr);
    TextFixture::TearDown();
  }
  // How many links laying out the text asked for.
  int32_t CallsFor(const std::u16string& text) {
    calls = 0;
    auto parent = MakeIntrusive<SceneNode>();
    BuildRichText(text, parent, 0, 0xFFFFFFFFu, 0, 0xFF000000u);
    return calls;
  }

  int32_t calls = 0;
};

}  // namespace qlx::test
