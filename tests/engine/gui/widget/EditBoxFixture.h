#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test {

// A link type whose links are 10 × 4 quads shown as "Link" with a hint; counts what it builds.
class CountingLinkHandler : public LinkHandler {
 public:
  explicit CountingLinkHandler(int32_t id) : LinkHandler(id) {}

  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>&,
                                            const TextStyle& style) override {
    ++builds;
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
    auto object = MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    object->LinkText() = u"Link";
    object->HintText() = u"A hint";
    return object;
  }
  bool HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) override {
    events.push_back({arguments.empty() ? std::u16string() : arguments.front(), event});
    return true;
  }

  int32_t builds = 0;
  // The first argument and the event number of every handled event.
  std::vector<std::pair<std::u16string, int32_t>> events;
};

// Edit boxes read from inline "editbox" elements: the block font (8 × 16) in slots 0 and 1, the 24-px
// bold font in slot 2, the sample icons and colours, an icon "_mark" (12 × 10), and the link types
// "test" (id 20) and "_x" (id 21). Screens can be pushed on the real stack and run by the frame script.
class EditBoxFixture : public ScreenFixture {
 protected:
  static constexpr int32_t kTestLinks = 20;
  static constexpr int32_t kHiddenLinks = 21;
  // Block-font lines with this factor are 20 px high.
  static constexpr const char* kTwentyPixelLines = R"(lineheightfactor="1.25")";

  void SetUp() override {
    ScreenFixture::SetUp();
    Font::Load(2, "/font/sansbold20.xml");
    GUIEditBox::Register();
    auto mark = MakeIntrusive<Icon>(
        TestScreen::ParseLayout(R"(<icon name="_mark"><node><mesh width="12" height="10"/></node></icon>)"));
    IconManager::Instance().AddIcon(mark);
    testLinks = MakeIntrusive<CountingLinkHandler>(kTestLinks);
    hiddenLinks = MakeIntrusive<CountingLinkHandler>(kHiddenLinks);
    LinkManager::Instance().RegisterHandler(u"test", testLinks);
    LinkManager::Instance().RegisterHandler(u"_x", hiddenLinks);
  }

  // A box named "e" from an "editbox" element with the attributes and children.
  IntrusivePtr<GUIEditBox> Box(std::string_view attributes, std::string_view children = "") {
    LoadText(Layout(std::string(R"(<component><name>holder</name><editbox name="e" )") +
                    std::string(attributes) + ">" + std::string(children) + "</editbox></component>"));
    if (!loaded) return nullptr;
    return DynamicPointerCast<GUIEditBox>(screen->GetBaseObject("e"));
  }

  // Pushes the screen of the last Box on the stack and runs its first frame with the pointer far away.
  void Show() {
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Run(Frame(-1000, -1000));
  }

  // The line nodes placed under the box's line root (z −0.05), top to bottom.
  static std::vector<IntrusivePtr<SceneNode>> LineNodes(const GUIEditBox& box) {
    std::vector<IntrusivePtr<SceneNode>> nodes;
    for (const auto& child : box.GetLineRoot()->GetNode()->ChildSnapshot()) {
      auto* node = static_cast<SceneNode*>(child.get());
      if (node->GetPosition()->z == -0.05f) nodes.push_back(IntrusivePtr<SceneNode>(node));
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const auto& a, const auto& b) { return a->GetPosition()->y < b->GetPosition()->y; });
    return nodes;
  }

  // A multi-line formatted box with icons and links, 20-px lines, 200 × 50.
  IntrusivePtr<GUIEditBox> RichBox(std::string_view more = "") {
    return Box(std::string(R"(multiline="1" enableformat="1" enableicons="1" enablelinks="1" width="200" )"
                           R"(height="50" lineheightfactor="1.25" )") +
               std::string(more));
  }

  // The lines as text: characters as they are, icons as [token], links as <token>; lines joined by "|".
  static std::string Describe(const GUIEditBox& box) {
    std::string text;
    for (size_t i = 0; i < box.GetLines().size(); ++i) {
      if (i != 0) text += "|";
      for (const auto& chunk : box.GetLines()[i]->GetChunks()) {
        if (chunk->IsCharacter()) {
          text += WideToUtf8(std::u16string(1, chunk->GetCharacter()));
        } else if (chunk->GetKind() == GUIEditBox::Chunk::kIcon) {
          text += "[" + WideToUtf8(chunk->GetToken()) + "]";
        } else {
          text += "<" + WideToUtf8(chunk->GetToken()) + ">";
        }
      }
    }
    return text;
  }

  // The colours of the line's chunks.
  static std::vector<uint32_t> Colours(const GUIEditBox& box, int32_t line = 0) {
    std::vector<uint32_t> colours;
    for (const auto& chunk : box.GetLines()[line]->GetChunks()) colours.push_back(chunk->GetColour());
    return colours;
  }

  // Types the text one unit at a time, as keyboard input does.
  static void Type(GUIEditBox& box, std::u16string_view text) {
    for (char16_t c : text) box.InsertText(std::u16string_view(&c, 1), 0);
  }

  IntrusivePtr<CountingLinkHandler> testLinks;
  IntrusivePtr<CountingLinkHandler> hiddenLinks;
};

// The fixture of the GUIEditBox suite, shared by its test files: counts the change (11) and focus (23)
// callbacks, and drives focused boxes of shown screens frame by frame.
class GUIEditBoxSuite : public EditBoxFixture {
 protected:
  using Keys = std::vector<int32_t>;

  void SetUp() override {
    EditBoxFixture::SetUp();
    changes = 0;
    focusChanges = 0;
  }

  static void CountChange(const IntrusivePtr<GUIEditBox>&) { ++changes; }
  static void CountFocus(const IntrusivePtr<GUIEditBox>&) { ++focusChanges; }

  // A box named "e" on a shown screen, focused.
  IntrusivePtr<GUIEditBox> Focused(std::string_view attributes) {
    IntrusivePtr<GUIEditBox> box = Box(attributes);
    Show();
    box->SetFocus(true);
    return box;
  }
  // One frame with the characters typed, the keys held and the keys pressed; the pointer far away.
  void Frame(std::u16string_view typed, Keys held = {}, Keys pressed = {}) {
    for (char16_t c : typed) input->typed.push_back(c);
    script->Run(::qlx::test::Frame(-1000, -1000).Hold(std::move(held)).Press(std::move(pressed)));
  }
  void Key(int32_t key, Keys held = {}) { Frame(u"", std::move(held), {key}); }
  // A box of the current screen by name.
  IntrusivePtr<GUIEditBox> Named(const std::string& name) const {
    return DynamicPointerCast<GUIEditBox>(screen->GetBaseObject(name));
  }
  // The whole text without markup.
  static std::u16string Text(const GUIEditBox& box) { return box.GetText(false, false); }

  static inline int32_t changes = 0;
  static inline int32_t focusChanges = 0;
};

}  // namespace qlx::test
