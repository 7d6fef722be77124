/*
 * Checks how panel and compound elements turn into scene nodes from styles registered by name. One
 * fixture registers a ten-part panel style, the other a compound with two states, and their tests
 * pass small XML elements to the repository and look at the position, size, colours and children
 * that come back. Calls that go straight to the parse functions show the null answer, while those
 * through Load show how the surrounding node skips a bad child and what is logged. Values written
 * with a percent sign are fractions of the reference size of 800 × 600 in panel elements, and of
 * the requested size inside a compound's states.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "tests/engine/scene/panel/PanelStyles.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

class ParsePanel : public NodeFileFixture {
 protected:
  // A style whose corners are 16 × 16 pivoted in the middle, with every other part 4 × 4.
  static IntrusivePtr<GUIPanel> TestPanel(const std::string& name) {
    std::string xml = "<panel name=\"" + name + "\">";
    for (const char* corner : {"corner_lt", "corner_rt", "corner_lb", "corner_rb"}) {
      xml += std::string("<") + corner + "><mesh width=\"16\" height=\"16\"/></" + corner + ">";
    }
    // These six parts and the four corners make the ten children that a complete panel is expected
    // to have below.
    for (const char* part : {"side_l", "side_r", "side_t", "side_b", "center_t", "center"}) {
      xml += std::string("<") + part + "><mesh width=\"4\" height=\"4\"/></" + part + ">";
    }
    return MakeIntrusive<GUIPanel>(Parse(xml + "</panel>"));
  }
  void SetUp() override {
    NodeFileFixture::SetUp();
    Repository().RegisterPanel(TestPanel("frame"));
  }
  // Calls the panel parser directly, so an unknown style shows up as null; through Load it would
  // merely be a missing child.
  static IntrusivePtr<SceneNode> Panel(const std::string& xml) { return Repository().ParsePanel(Parse(xml)); }
  // The panel's width and height from its corners (16 × 16 pivoted in the middle, none mirrored).
  static Vector2f Size(const IntrusivePtr<SceneNode>& panel) {
    // The bounds start inverted so that the first corner replaces both. Without any corner the
    // result would be about −2e9 on each axis, which can't match an expected size.
    Vector2f min(1e9f, 1e9f), max(-1e9f, -1e9f);
    for (const auto& child : panel->ChildSnapshot()) {
      const SceneNode* piece = AsScene(child);
      // Corners are told apart by their z of −1. Their positions are their pivots, which lie on
      // the corner points of the panel, so max − min is the panel size itself: 100 × 50, without
      // the 16 of the corner meshes.
      if (piece->GetPosition()->z != -1.0f) continue;
      min = Vector2f(std::min(min.x, piece->GetPosition()->x), std::min(min.y, piece->GetPosition()->y));
      max = Vector2f(std::max(max.x, piece->GetPosition()->x), std::max(max.y, piece->GetPosition()->y));
    }
    return max - min;
  }
  // The background is the piece at z 0. Null means that the panel was built without one, which the
  // zero bgcolor case relies on.
  static const SceneNode* Centre(const IntrusivePtr<SceneNode>& panel) {
    for (const auto& child : panel->ChildSnapshot()) {
      if (AsScene(child)->GetPosition()->z == 0.0f) return AsScene(child);
    }
    return nullptr;
  }
};

TEST_F(ParsePanel, CornersPlaceAndSizeThePanel) {
  struct Case {
    const char* what;
    std::string children;
    Vector3f position;
    Vector2f size;
  };
  // Positions are centres. From the top-left, 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45; from the
  // bottom-right, 110 − 50 = 60 and 70 − 25 = 45. With both corners the size is their distance, 40
  // × 30, instead of the attributes, and z is the mean of 0 and 2. A position element replaces
  // only the parts it names, so x 5 and z 7 remain. A corner replaces all three: without a z of
  // its own it gives 0, not the attribute's 7.
  const Case cases[] = {
      {"top-left only", "<topleft><x>10</x><y>20</y></topleft>", {60, 45, 0}, {100, 50}},
      {"lefttop spelling", "<lefttop><x>10</x><y>20</y><z>3</z></lefttop>", {60, 45, 3}, {100, 50}},
      {"bottom-right only", "<bottomright><x>110</x><y>70</y></bottomright>", {60, 45, 0}, {100, 50}},
      {"rightbottom spelling", "<rightbottom><x>110</x><y>70</y></rightbottom>", {60, 45, 0}, {100, 50}},
      {"both",
       "<topleft><x>0</x><y>0</y></topleft><bottomright><x>40</x><y>30</y><z>2</z></bottomright>",
       {20, 15, 1},
       {40, 30}},
      {"neither", "", {5, 6, 7}, {100, 50}},
      {"a position", "<position><y>-8</y></position>", {5, -8, 7}, {100, 50}},
      {"a position, then a corner",
       "<position><y>-8</y></position><topleft><x>10</x><y>20</y></topleft>",
       {60, 45, 0},
       {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets the same attributes, so a result that differs from 5, 6, 7 or 100 × 50 comes
    // from the child elements.
    auto panel = Panel("<panel name=\"frame\" width=\"100\" height=\"50\" x=\"5\" y=\"6\" z=\"7\">" +
                       c.children + "</panel>");
    ASSERT_TRUE(panel);
    EXPECT_EQ(*panel->GetPosition(), c.position);
    EXPECT_EQ(Size(panel), c.size);
  }
}

TEST_F(ParsePanel, SizesAndPlacesReadAgainstTheReferenceSize) {
  // Horizontal values scale with 800 and vertical ones with 600: 0.5 × 800 = 400, 0.25 × 600 = 150
  // and 0.1 × 800 = 80. The plain −20 is taken as it is.
  auto panel = Panel("<panel name=\"frame\" width=\"%0.5\" height=\"%0.25\" x=\"%0.1\" y=\"-20\"/>");
  ASSERT_TRUE(panel);
  EXPECT_EQ(Size(panel), Vector2f(400, 150));
  EXPECT_EQ(*panel->GetPosition(), Vector3f(80, -20, 0));
}

TEST_F(ParsePanel, ColoursHiddenPartsAndBackgroundOffsets) {
  auto plain = Panel("<panel name=\"frame\" width=\"100\" height=\"50\"/>");
  ASSERT_TRUE(plain && Centre(plain));
  EXPECT_EQ(Centre(plain)->GetVisualProperties()->color[0], 0xFFFFFFFFu) << "both colours default to white";
  EXPECT_EQ(plain->ChildSnapshot().size(), 10u);

  auto coloured = Panel(
      "<panel name=\"frame\" width=\"100\" height=\"50\" bgcolor=\"0x80102030\" framecolor=\"4278190335\">"
      "<hidepart>side_t</hidepart><hidepart>corner_lt</hidepart><hidepart>nothing</hidepart>"
      "<bg_offset_lt><x>-2</x><y>-4</y></bg_offset_lt><bg_offset_rb><x>6</x><hrel>0.01</hrel></bg_offset_rb>"
      "</panel>");
  ASSERT_TRUE(coloured && Centre(coloured));
  // Ten parts less side_t and corner_lt; the third name matches no part and changes nothing.
  EXPECT_EQ(coloured->ChildSnapshot().size(), 8u);
  const SceneNode& centre = *Centre(coloured);
  EXPECT_EQ(centre.GetVisualProperties()->color[0], 0x80102030u);
  EXPECT_EQ(*centre.GetPosition(), Vector3f(6, 2, 0)) << "dw = 6 + 4 + 2, dh = 0 + 4";
  // 100 of the panel plus the dw of 12. The position above is half of each growth: 12 / 2 = 6 and
  // 4 / 2 = 2.
  EXPECT_EQ(centre.GetVisualProperties()->boundwidth, 112.0f);
  for (const auto& child : coloured->ChildSnapshot()) {
    if (AsScene(child) == &centre) continue;
    // The decimal framecolor 4278190335 is this same value, so both notations are read. It colours
    // each piece but the background.
    EXPECT_EQ(AsScene(child)->GetVisualProperties()->color[0], 0xFF0000FFu);
  }

  // A background colour of 0 leaves the piece out altogether instead of adding an invisible one.
  auto bare = Panel("<panel name=\"frame\" width=\"100\" height=\"50\" bgcolor=\"0\"/>");
  EXPECT_FALSE(Centre(bare));
}

TEST_F(ParsePanel, AnUnknownPanelIsNullWithAWarning) {
  // Style names are compared with case, so "Frame" doesn't find the registered "frame".
  EXPECT_FALSE(Panel("<panel name=\"Frame\" width=\"100\" height=\"50\"/>"));
  EXPECT_TRUE(log->HasLine("SceneRepository::ParsePanel: invalid panel: Frame"));
  log->lines.clear();
  auto node =
      Load("<node><panel name=\"missing\"/><panel name=\"frame\" width=\"20\" height=\"20\"/></node>");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->ChildSnapshot().size(), 1u) << "the unknown panel adds nothing";
  EXPECT_EQ(log->CountLines("SceneRepository::ParsePanel: invalid panel: missing"), 1u);
}

TEST_F(ParsePanel, RegistryReplacesFindsAndClears) {
  // Both carry the name that SetUp has already registered, so each registration below replaces the
  // one before it.
  auto first = TestPanel("frame");
  auto second = TestPanel("frame");
  Repository().RegisterPanel(first);
  Repository().RegisterPanel(second);
  EXPECT_EQ(Repository().FindPanel("frame"), second);
  EXPECT_FALSE(Repository().FindPanel("FRAME"));
  // The compound takes the same name as the panel on purpose: the two kinds are looked up
  // separately, yet one call clears both.
  auto compound = MakeIntrusive<NodeCompound>(Parse("<nodecompound name=\"frame\"/>"));
  Repository().RegisterCompound(compound);
  EXPECT_EQ(Repository().FindCompound("frame"), compound);
  Repository().ClearPanelsAndCompounds();
  EXPECT_FALSE(Repository().FindPanel("frame"));
  EXPECT_FALSE(Repository().FindCompound("frame"));
}

TEST_F(ParsePanel, TheSampleNodeFileUsesTheSampleStyles) {
  EXPECT_EQ(RegisterStyles("/-gui/panels.xml"), 5);
  auto node = Repository().CreateNode("/sample/nodes/panel.xml", 0);
  ASSERT_TRUE(node);
  ASSERT_EQ(node->ChildSnapshot().size(), 1u);
  // The reference stays valid after the snapshot is gone because the node still holds the child.
  const SceneNode& panel = *AsScene(node->ChildSnapshot()[0]);
  EXPECT_EQ(*panel.GetPosition(), Vector3f(0, 0, 0));
  EXPECT_EQ(panel.ChildSnapshot().size(), 9u) << "four corners, four sides and the background";
  auto box = Repository().FindPanel("box");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetDefaultHeight(), 40.0f);
  EXPECT_EQ(box->GetLineOverlapping(), 1.0f);
  EXPECT_TRUE(box->GetPart(GUIPanel::kCenterT));
  EXPECT_FALSE(box->GetPart(GUIPanel::kCenterB));
}

class ParseCompound : public NodeFileFixture {
 protected:
  void SetUp() override {
    NodeFileFixture::SetUp();
    // In a state, %1 stands for the whole requested size and %0.5 for half of it, so the width
    // tells which state was built: 120 gives 120 for normal and 60 for hover.
    Repository().RegisterCompound(MakeIntrusive<NodeCompound>(
        Parse("<nodecompound name=\"button\" min_width=\"32\"><state name=\"normal\"><mesh width=\"%1\" "
              "height=\"%1\"/></state><state name=\"hover\"><mesh width=\"%0.5\" height=\"%1\"/></state>"
              "</nodecompound>")));
    // Tests below compare the complete log, so lines written during set-up must not be in it.
    log->lines.clear();
  }
  static IntrusivePtr<SceneNode> Compound(const std::string& xml) {
    return Repository().ParseCompound(Parse(xml));
  }
};

TEST_F(ParseCompound, BuildsTheStatePlacedAsTheElementSays) {
  struct Case {
    const char* what;
    std::string xml;
    Vector3f position;
    float width, height;
    uint32_t color;
  };
  // Without a state attribute the width is 120 × 0.5 = 60, so hover is chosen although normal is
  // written first in the style. In the last case the corners span 20 × 10; min_width raises the
  // width to 32, the height has no minimum and stays 10, and the centre remains that of the
  // corners, 10 and 5.
  const Case cases[] = {
      {"attributes",
       "<compound name=\"button\" state=\"normal\" width=\"120\" height=\"32\" x=\"4\" y=\"5\" z=\"6\"/>",
       {4, 5, 6},
       120,
       32,
       0xFFFFFFFFu},
      {"the first state",
       "<compound name=\"button\" width=\"120\" height=\"32\"/>",
       {0, 0, 0},
       60,
       32,
       0xFFFFFFFFu},
      {"top-left",
       "<compound name=\"button\" state=\"normal\" width=\"100\" height=\"50\" color=\"0xFF00FF00\">"
       "<topleft><x>10</x><y>20</y></topleft></compound>",
       {60, 45, 0},
       100,
       50,
       0xFF00FF00u},
      {"bottom-right",
       "<compound name=\"button\" state=\"normal\" width=\"100\" height=\"50\">"
       "<bottomright><x>110</x><y>70</y></bottomright></compound>",
       {60, 45, 0},
       100,
       50,
       0xFFFFFFFFu},
      {"both corners, under the minimum",
       "<compound name=\"button\" state=\"normal\"><topleft><x>0</x><y>0</y>"
       "</topleft><bottomright><x>20</x><y>10</y></bottomright></compound>",
       {10, 5, 0},
       32,
       10,
       0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto node = Compound(c.xml);
    ASSERT_TRUE(node);
    EXPECT_EQ(*node->GetPosition(), c.position);
    EXPECT_EQ(node->GetVisualProperties()->width, c.width);
    EXPECT_EQ(node->GetVisualProperties()->height, c.height);
    EXPECT_EQ(node->GetVisualProperties()->color[0], c.color);
  }
}

TEST_F(ParseCompound, AnUnknownCompoundLogsOnlyTheNodeWarning) {
  // For an unknown name the compound parser itself logs nothing; the single line comes from the
  // enclosing node, which still loads, without the child.
  auto node = Load("<node><compound name=\"missing\" state=\"normal\"/></node>");
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->ChildSnapshot().empty());
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"SceneRepository::LoadNode: Invalid compound found"});
}

TEST_F(ParseCompound, AnUnknownStateLogsTheCompoundWarning) {
  EXPECT_FALSE(Compound("<compound name=\"button\" state=\"pressed\" width=\"10\" height=\"10\"/>"));
  EXPECT_EQ(log->Texts(), std::vector<std::string>{
                              "SceneRepository::ParseCompound: invalid compound: button, state: pressed"});
  log->lines.clear();
  // State names are compared with case as well. Through Load the parser's line comes first, then
  // the node's, and the comparison depends on that order.
  auto node = Load("<node><compound name=\"button\" state=\"Normal\"/></node>");
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->ChildSnapshot().empty());
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{
                              "SceneRepository::ParseCompound: invalid compound: button, state: Normal",
                              "SceneRepository::LoadNode: Invalid compound found"}));
}

TEST_F(ParseCompound, TheSampleNodeFileUsesTheSampleStyles) {
  EXPECT_EQ(RegisterStyles("/-gui/panels.xml"), 5);
  auto node = Repository().CreateNode("/sample/nodes/button.xml", 0);
  ASSERT_TRUE(node);
  ASSERT_EQ(node->ChildSnapshot().size(), 1u);
  const VisualProperties& looks = *AsScene(node->ChildSnapshot()[0])->GetVisualProperties();
  EXPECT_EQ(looks.textureoffsety, 8.0f) << "the hover row";
  EXPECT_EQ(looks.boundwidth, 120.0f);
  EXPECT_EQ(looks.boundheight, 32.0f);
  // The reference size is still the one that the percentages in the panel tests are worked out
  // from.
  EXPECT_EQ(ReferenceSize::Get(), Vector2f(800, 600));
}

}  // namespace
}  // namespace qlx::test
