/*
 * Checks how a GUIComponent stores, localises, lays out and recolours its caption, and when it
 * reports a change. Most tests build a one-component layout through Labelled or load the fixture's
 * layout file, call a setter, then read back the text, the style, the source text or the caption
 * node. The change handlers share one file-level counter, which SetUp resets before each test.
 * CaptionBuilder::Markup is also tested directly, without a component, and CaptionTextures walks
 * the nodes under a caption to see which icon was laid out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/component/CaptionBuilder.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/style/CaptionStyle.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::caption_test {
namespace {

// Handlers are passed as plain function pointers and can't carry state of their own, so the count
// sits at file scope.
int32_t changes = 0;

void CountChange(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) { ++changes; }

// Sets the caption again from inside the change event. If that inner call fired the event too,
// this handler would call itself without end.
void SetSameCaption(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  ++changes;
  sender->SetCaption(sender->GetCaption());
}

class Caption : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    changes = 0;
  }
  // A component with a 10 × 10 node and the given caption element.
  IntrusivePtr<GUIComponent> Labelled(const std::string& caption) {
    LoadText(
        Layout("<component><name>label</name><event><name>create</name><node><mesh width=\"10\" "
               "height=\"10\"/></node></event>" +
               caption + "</component>"));
    return Find("label");
  }
};

TEST_F(Caption, EmptyOnEmptyDoesNothing) {
  IntrusivePtr<GUIComponent> label = Labelled("");
  label->SetHandler(kEventChange, &CountChange);
  // The new text equals the old one, so no event fires and no caption node is made.
  label->SetCaption(u"");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(label->GetCaptionNode());
}

TEST_F(Caption, TooWideWithoutWrappingShrinksAndTheScaleStays) {
  IntrusivePtr<GUIComponent> label = Labelled(R"(<caption w="40" h="40" wrap="0">ABCDEFGHIJ</caption>)");
  EXPECT_FLOAT_EQ(label->GetCaptionStyle().scaleX, 0.5f);
  EXPECT_FLOAT_EQ(label->GetCaptionStyle().scaleY, 0.5f);
  // Two letters need less room than ten, but the factor of 0.5 found for the longer text stays in
  // the style and is applied to the new node as well.
  label->SetCaption(u"AB");
  EXPECT_FLOAT_EQ(label->GetCaptionStyle().scaleX, 0.5f);
  EXPECT_FLOAT_EQ(label->GetCaptionNode()->GetScale()->x, 0.5f);
}

TEST_F(Caption, MissingFontLogsAndKeepsTheOldNode) {
  IntrusivePtr<GUIComponent> label = Labelled("<caption>AB</caption>");
  const IntrusivePtr<SceneNode> before = label->GetCaptionNode();
  ASSERT_TRUE(before);
  label->SetHandler(kEventChange, &CountChange);
  // No font sits in slot 7. The failure comes when SetCaption builds the node: the text is stored
  // and the event fires, while the node on show is still the one built for "AB".
  label->SetCaptionFont(7);
  label->SetCaption(u"CD");
  EXPECT_EQ(Logged("GUIComponent::SetCaption: font not found: 7"), 1u);
  EXPECT_EQ(label->GetCaption(), u"CD");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(label->GetCaptionNode(), before);
}

TEST_F(Caption, WrappedLinesStartWithTheirAlignment) {
  CaptionStyle style;
  style.width = 100.0f;
  style.height = 60.0f;
  style.horizontalAlign = 1;
  style.fontSlot = 1;
  // The alignment tag is repeated after the line break because it has to open every wrapped line.
  // The space at the break stays at the end of the first line.
  EXPECT_EQ(CaptionBuilder::Markup(u"aaaa bbbb cccc dddd", style), u"#[*1]aaaa bbbb \n#[*1]cccc dddd");
  // The background is written into its tag as a decimal number: 0xFF102030 is 4279246896. This tag
  // comes before the alignment tag.
  style.bgColor = 0xFF102030u;
  EXPECT_EQ(CaptionBuilder::Markup(u"aaaa", style), u"#[!4279246896]#[*1]aaaa");
  // Width 0 means there is no box to wrap or align in, so the break and the alignment tags go,
  // although horizontalAlign is still 1. The background tag doesn't depend on the width.
  style.width = 0.0f;
  EXPECT_EQ(CaptionBuilder::Markup(u"aaaa bbbb cccc dddd", style), u"#[!4279246896]aaaa bbbb cccc dddd");
}

TEST_F(Caption, CaptionNodeIsVividAtZMinusThreeAndLocalised) {
  LoadFile();
  IntrusivePtr<GUIComponent> title = Find("title");
  EXPECT_EQ(title->GetCaption(), u"First line");
  const IntrusivePtr<SceneNode> node = title->GetCaptionNode();
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->IsVivid());
  EXPECT_EQ(node->GetPosition()->z, -3.0f);
  // The caption hangs under the component's own node, so it moves with the component.
  EXPECT_EQ(node->GetParentNode(), title->GetNode().get());
  title->SetCaption(u"$hierarchy.cancel");
  EXPECT_EQ(title->GetCaption(), u"Cancel");
}

// A player's name that holds a language key.
constexpr const char16_t* kKeyName = u"$hierarchy.msg.noonetoreply";

TEST_F(Caption, OutsideTextIsShownLiterallyThroughEveryRebuild) {
  LoadFile();
  IntrusivePtr<GUIComponent> title = Find("title");
  title->SetCaptionText(kKeyName);
  EXPECT_EQ(title->GetCaption(), kKeyName);
  // Colour changes, disabling and enabling build the caption again from the stored text.
  title->SetCaptionColor(0xFF00FF00u, true);
  title->SetEnabled(false);
  title->SetEnabled(true);
  EXPECT_EQ(title->GetCaption(), kKeyName);
  title->SetHintText(kKeyName);
  EXPECT_EQ(title->GetHint(), kKeyName);
  // The localising setters still turn keys into the client's texts.
  title->SetCaption(kKeyName);
  EXPECT_EQ(title->GetCaption(), u"[SYSTEM] No one to reply to");
  title->SetHint(kKeyName);
  EXPECT_EQ(title->GetHint(), u"[SYSTEM] No one to reply to");
}

TEST_F(Caption, DisabledComponentsTakeTheDiscoloration) {
  LoadFile();
  IntrusivePtr<GUIComponent> disabled = Find("disabled");
  ASSERT_TRUE(disabled->GetCaptionNode());
  // The disabled state reaches the caption as a grey vertex colour. Enabling the component brings
  // back white.
  EXPECT_EQ(disabled->GetCaptionNode()->GetVisualProperties()->color[0], 0xFF808080u);
  disabled->SetEnabled(true);
  EXPECT_EQ(disabled->GetCaptionNode()->GetVisualProperties()->color[0], 0xFFFFFFFFu);
}

TEST_F(Caption, ChangeFiresOnceWhenItsHandlerSetsTheCaption) {
  IntrusivePtr<GUIComponent> label = Labelled("");
  label->SetHandler(kEventChange, &SetSameCaption);
  // The handler's own SetCaption passes the text already set and adds no second event.
  label->SetCaption(u"AB");
  EXPECT_EQ(changes, 1);
  // A second change must still be reported, so whatever held back the nested event may not outlast
  // the first call.
  label->SetCaption(u"CD");
  EXPECT_EQ(changes, 2);
}

TEST_F(Caption, NothingWithoutANode) {
  LoadText(Layout("<component><name>bare</name></component>"));
  IntrusivePtr<GUIComponent> bare = Find("bare");
  // The layout gives this component no create event and so no node. SetCaption then drops the text
  // instead of keeping it for later.
  bare->SetCaption(u"AB");
  EXPECT_EQ(bare->GetCaption(), u"");
}

// The caption and the hint keep the text they were localised from while localising changed it; a text shown
// as given keeps none.
TEST_F(Caption, CaptionAndHintKeepTheTextTheyWereLocalisedFrom) {
  IntrusivePtr<GUIComponent> label = Labelled("<caption>$hierarchy.yes</caption><hint>$hierarchy.no</hint>");
  EXPECT_EQ(label->GetCaption(), u"Yes");
  EXPECT_EQ(label->GetCaptionSource(), u"$hierarchy.yes");
  EXPECT_EQ(label->GetHint(), u"No");
  EXPECT_EQ(label->GetHintSource(), u"$hierarchy.no");

  // One row pairs a setter with the two getters it affects, as member pointers, so that caption
  // and hint run through the same checks.
  struct Case {
    void (GUIComponent::*set)(const std::u16string&);
    std::u16string text;
    const std::u16string& (GUIComponent::*shown)() const;
    std::u16string shownText;
    const std::u16string& (GUIComponent::*source)() const;
    std::u16string sourceText;
  };
  const Case cases[] = {
      {&GUIComponent::SetCaption, u"$hierarchy.ok", &GUIComponent::GetCaption, u"OK",
       &GUIComponent::GetCaptionSource, u"$hierarchy.ok"},
      {&GUIComponent::SetCaption, u"plain", &GUIComponent::GetCaption, u"plain",
       &GUIComponent::GetCaptionSource, u""},
      {&GUIComponent::SetCaptionText, u"$hierarchy.ok", &GUIComponent::GetCaption, u"$hierarchy.ok",
       &GUIComponent::GetCaptionSource, u""},
      {&GUIComponent::SetHint, u"$hierarchy.cancel", &GUIComponent::GetHint, u"Cancel",
       &GUIComponent::GetHintSource, u"$hierarchy.cancel"},
      {&GUIComponent::SetHint, u"plain", &GUIComponent::GetHint, u"plain", &GUIComponent::GetHintSource, u""},
      {&GUIComponent::SetHintText, u"$hierarchy.cancel", &GUIComponent::GetHint, u"$hierarchy.cancel",
       &GUIComponent::GetHintSource, u""},
  };
  for (const Case& c : cases) {
    // Copying char16_t units into a narrow string works here because the texts in the table are
    // plain ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // From a localised text each time, so that the setter must clear or replace it.
    label->SetCaption(u"$hierarchy.yes");
    label->SetHint(u"$hierarchy.no");
    (label.get()->*c.set)(c.text);
    EXPECT_EQ((label.get()->*c.shown)(), c.shownText);
    EXPECT_EQ((label.get()->*c.source)(), c.sourceText);
  }
}

// The texture names drawn under the caption node.
std::vector<std::string> CaptionTextures(const GUIComponent& component) {
  // Gathers the names by walking the whole subtree; a component without a caption node gives an
  // empty list. Textures without "warning" in their name are passed over, so that others under the
  // caption don't disturb the comparison.
  std::vector<std::string> names;
  if (!component.GetCaptionNode()) return names;
  if (const auto all = component.GetCaptionNode()->CollectDescendants()) {
    for (const auto& node : all->nodes) {
      const auto* visual = static_cast<const SceneNode*>(node.get());
      if (visual->GetTexture() && visual->GetTexture()->GetName().find("warning") != std::string::npos)
        names.push_back(visual->GetTexture()->GetName());
    }
  }
  return names;
}

TEST_F(Caption, DisabledCaptionsAreLaidOutAsDisabled) {
  IntrusivePtr<GUIComponent> label = Labelled("<enabled>0</enabled><caption>#{warning}</caption>");
  // The icon is picked while the markup is laid out, not tinted afterwards, so enabling the
  // component has to lay the caption out again to swap the texture.
  EXPECT_EQ(CaptionTextures(*label), (std::vector<std::string>{"/texture/icons/warning_grey.png"}));
  label->SetEnabled(true);
  EXPECT_EQ(CaptionTextures(*label), (std::vector<std::string>{"/texture/icons/warning.png"}));
}

}  // namespace
}  // namespace qlx::test::caption_test
