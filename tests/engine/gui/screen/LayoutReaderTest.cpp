/*
 * Checks how a layout document becomes a screen with its tree of components. The fixture loads the
 * basic layout before each test, and the tests look components up by name and compare the
 * properties that were read. Tests of special cases then load another document into the fixture,
 * from a file or from inline text, and components found afterwards come from that one. Log lines
 * and recorded scripts serve as further evidence.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::layout_reader_test {
namespace {

class LayoutReader : public GuiFixture {
 protected:
  // The base fixture has to be set up before anything can load. A failed assertion here keeps the
  // test body from running, so the tests can use the components without checking the load again.
  void SetUp() override {
    GuiFixture::SetUp();
    LoadFile();
    ASSERT_TRUE(loaded);
  }
};

TEST_F(LayoutReader, ReadsTheBasicScreen) {
  EXPECT_EQ(screen->GetName(), "basic");
  EXPECT_EQ(screen->GetLayoutPath(), "/-gui/test/basic.xml");
  EXPECT_EQ(Logged("Loaded: /-gui/test/basic.xml"), 1u);
  for (const char* name : {"frame", "title", "wrapped", "okbutton", "disabled", "hidden", "layered", "auto",
                           "included", "attrs"})
    EXPECT_TRUE(screen->GetComponent(name)) << name;
  EXPECT_EQ(screen->GetRoot()->GetName(), "root");
  EXPECT_EQ(screen->GetLayer(), 0);
  EXPECT_EQ(screen->GetSavedCursor(), 0);
}

// The component named hidden is not visible, yet its size must be read like the others.
TEST_F(LayoutReader, SizesAndPlaces) {
  const struct {
    const char* name;
    int32_t width;
    int32_t height;
  } cases[] = {
      {"wrapped", 200, 60}, {"hidden", 50, 600}, {"layered", 100, 40}, {"frame", 400, 240}, {"attrs", 90, 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.name)->GetWidth(), c.width) << c.name;
    EXPECT_EQ(Find(c.name)->GetHeight(), c.height) << c.name;
  }
  EXPECT_EQ(Find("title")->GetPosition().y, -90.0f);
}

TEST_F(LayoutReader, PropertiesOfTheComponents) {
  IntrusivePtr<GUIComponent> ok = Find("okbutton");
  EXPECT_EQ(ok->GetType(), 1);
  EXPECT_EQ(ok->GetHotkey(), 28);
  EXPECT_EQ(ok->GetHint(), u"Cancel");
  EXPECT_EQ(ok->GetCaption(), u"OK");
  EXPECT_FALSE(Find("disabled")->IsEnabled());
  EXPECT_TRUE(Find("disabled")->IsForceHint());
  EXPECT_FALSE(Find("hidden")->IsVisible());
  EXPECT_TRUE(Find("layered")->HasOwnLayer());
  EXPECT_EQ(Find("layered")->GetLayer(), 5);
  EXPECT_TRUE(Find("auto")->IsAutoHitArea());
  EXPECT_EQ(Find("title")->GetType(), 2);
  EXPECT_EQ(Find("frame")->GetType(), 0);
}

TEST_F(LayoutReader, EventRowsAndTheAutomaticOnshow) {
  std::vector<std::string> names;
  for (const auto& [name, data] : Find("okbutton")->GetEventDataMap()) names.push_back(name);
  // The comparison covers the iteration order of the map as well as its names, and a missing or
  // extra event fails it.
  EXPECT_EQ(names, (std::vector<std::string>{"create", "mousein", "mouseleftpressed", "mouseout", "onshow"}));
  EventData pressed;
  ASSERT_TRUE(Find("okbutton")->GetEventData("mouseleftpressed", pressed));
  EXPECT_EQ(pressed.GetSound(), "btn_click");
  EventData create;
  EventData shown;
  ASSERT_TRUE(Find("title")->GetEventData("create", create));
  ASSERT_TRUE(Find("title")->GetEventData("onshow", shown));
  // The title has its place at y -90 in create, while the onshow row holds a node of its own at y
  // 0. If the two shared one node, moving one would move the other.
  EXPECT_EQ(create.GetNode()->GetPosition()->y, -90.0f);
  EXPECT_EQ(shown.GetNode()->GetPosition()->y, 0.0f);
  EXPECT_NE(create.GetNode(), shown.GetNode());
  // An onshow written in the layout must win over the automatic one, so its x of 9 has to survive.
  // The event without a node and the one without a name are both left out, which leaves two rows:
  // create and onshow.
  LoadText(Layout(R"(<component><name>c</name>
      <event><name>create</name><node><position><x>5</x></position></node></event>
      <event><name>onshow</name><node><position><x>9</x></position></node></event>
      <event><name>nonode</name></event>
      <event><node><mesh width="3" height="3"/></node></event></component>)"));
  EventData explicitShow;
  ASSERT_TRUE(Find("c")->GetEventData("onshow", explicitShow));
  EXPECT_EQ(explicitShow.GetNode()->GetPosition()->x, 9.0f);
  EXPECT_EQ(Find("c")->GetEventDataMap().size(), 2u);
}

TEST_F(LayoutReader, TheIncludeIsRenamedRecaptionedTaggedAndPlaced) {
  IntrusivePtr<GUIComponent> included = Find("included");
  EXPECT_EQ(included->GetParent(), screen->GetRoot().get());
  EXPECT_EQ(included->GetCaption(), u"Yes");
  // The tag is 2 to the power of 32, one more than an unsigned 32-bit value can hold, so it would
  // read as 0 if it were cut to 32 bits on the way.
  EXPECT_EQ(included->GetTag(), 4294967296LL);
  EXPECT_EQ(included->GetPosition().x, -390.0f);
  EXPECT_EQ(included->GetPosition().y, 250.0f);
  EXPECT_EQ(included->GetWidth(), 120);
  // The name given by the include replaces the component's own, so the old name must no longer
  // find anything.
  EXPECT_FALSE(Find("button"));
}

// A missing include costs only that child: the screen still loads, one line is logged and no empty
// placeholder is left under the root.
TEST_F(LayoutReader, AnUnreadableIncludeLogsAndIsNoChild) {
  LoadText(Layout(R"(<include file="/-gui/component/missing.xml" name="lost"/>)"));
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Logged("Unable to load GUIComponent from /-gui/component/missing.xml"), 1u);
  EXPECT_TRUE(screen->GetRoot()->GetChildren().empty());
}

TEST_F(LayoutReader, ScriptsReachTheScreenAndParametersTheMap) {
  // The click goes through the component, and the script text must arrive at the screen exactly
  // once.
  Find("okbutton")->FireClick(true);
  EXPECT_EQ(screen->scripts, (std::vector<std::string>{"say ok"}));
  EXPECT_EQ(Find("okbutton")->GetScript(kEventClick), "say ok");
  EXPECT_EQ(Find("okbutton")->GetScript(kEventNone), "");
  const auto& parameters = screen->GetRoot()->GetParameters();
  EXPECT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters.at("mode"), "test");
  EXPECT_EQ(parameters.at("level"), "3");
}

TEST_F(LayoutReader, TheAttributeOnlyComponent) {
  IntrusivePtr<GUIComponent> attrs = Find("attrs");
  EXPECT_EQ(attrs->GetType(), 2);
  EXPECT_EQ(attrs->GetTag(), 7);
  EXPECT_EQ(attrs->GetHotkey(), 1);
  EXPECT_EQ(attrs->GetCaption(), u"Cancel");
  EXPECT_EQ(attrs->GetWidth(), 90);
}

// A document without a root component fails as a whole, unlike a missing include: the load returns
// false and the screen does not count as loaded.
TEST_F(LayoutReader, WithoutRootTheLayoutIsOfIncorrectFormat) {
  LoadFile("/sample/gui/layout_noroot.xml");
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(screen->IsLoaded());
  EXPECT_EQ(Logged("/sample/gui/layout_noroot.xml: incorrect format"), 1u);
}

TEST_F(LayoutReader, HitAreasLayerAndTheNameAttribute) {
  // The two areas use both spellings of the corner tags, lefttop with rightbottom and topleft with
  // bottomright. The second leaves out the y of its first corner, which must read as 0.
  LoadText(R"(<screen name="attributed"><layer>4</layer>
      <hitarea><lefttop><x>-10</x><y>-20</y></lefttop><rightbottom><x>%0.5</x><y>1</y><vrel>1</vrel></rightbottom>
      </hitarea>
      <hitarea><topleft><x>1</x></topleft><bottomright><x>2</x><y>3</y></bottomright></hitarea>
      <rootcomponent><name>root</name></rootcomponent></screen>)");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(screen->GetName(), "attributed");
  EXPECT_EQ(screen->GetLayer(), 4);
  ASSERT_EQ(screen->GetHitAreas().size(), 2u);
  EXPECT_EQ(screen->GetHitAreas()[0].a, Vector2f(-10.0f, -20.0f));
  // The x of %0.5 becomes 400, half of a width of 800. The y of 1 is marked vrel, which adds 300
  // and gives 301.
  EXPECT_EQ(screen->GetHitAreas()[0].b, Vector2f(400.0f, 301.0f));
  EXPECT_EQ(screen->GetHitAreas()[1].a, Vector2f(1.0f, 0.0f));
  EXPECT_EQ(screen->GetHitAreas()[1].b, Vector2f(2.0f, 3.0f));
  // The far corner itself belongs to the area; one unit further right is outside.
  EXPECT_TRUE(screen->IsInsideHitArea(Vector2f(400.0f, 301.0f)));
  EXPECT_FALSE(screen->IsInsideHitArea(Vector2f(401.0f, 0.0f)));
}

TEST_F(LayoutReader, ChineseKoreanAndJapaneseDrawCaptionsAtScaleOne) {
  // Language 0 is the control case: there the scale of 2 from the layout is kept, while the other
  // three must force it to 1.
  for (int32_t language : {8, 9, 10, 0}) {
    SCOPED_TRACE(language);
    // Each round gets a fresh manager, so no state from the previous language carries over. The
    // language has to be chosen before the layout is loaded.
    Singleton<LocaleManager>::InstallForTest(std::make_unique<LocaleManager>());
    LocaleManager::Instance().SwitchLanguage(language);
    TextLocalizerRegistry::Set(std::make_shared<TableLocalizer>());
    LoadText(Layout("<component><name>c</name><captionscale>2</captionscale></component>"));
    EXPECT_EQ(Find("c")->GetCaptionStyle().scaleX, language == 0 ? 2.0f : 1.0f);
    EXPECT_EQ(screen->IsCJK(), language != 0);
  }
}

}  // namespace
}  // namespace qlx::test::layout_reader_test
