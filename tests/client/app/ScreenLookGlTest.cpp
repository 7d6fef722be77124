#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/app/LookFinding.h"
#include "client/app/ScreenLook.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::screen_look_gl_test {
namespace {

// A fixture screen on the real window (the display's size, 1280 × 1024 under the test display), filled by
// `prepare`, drawn for three frames with owners recorded; `test` gets the screen and the third frame as it is
// read back.
class ScreenLookGl : public testing::Test {
 protected:
  void WithScreen(const std::string& layout, const std::function<void(GUIScreen&)>& prepare,
                  const std::function<void(GUIScreen&, const CapturedFrame&)>& test) {
    WriteGraphConfig("1024", "768", "0");
    SceneGraph& graph = SceneGraph::Instance();
    ASSERT_TRUE(graph.IsEngineStarted());
    graph.GetEngine()->SetMaxFps(0);
    EXPECT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    EXPECT_TRUE(LocaleManager::Instance().SwitchLanguage(0));
    {
      auto screen = MakeIntrusive<GUIScreen>();
      EXPECT_TRUE(screen->Load(layout));
      screen->SetStarted(true);
      screen->GetRoot()->UpdateVisibility(true);
      if (prepare) prepare(*screen);
      QuadRenderer* renderer = QuadRenderer::Get();
      renderer->SetOwnerRecording(true);
      FrameRunner runner;
      int32_t frames = 0;
      runner.onFrame = [&](const CapturedFrame& frame) {
        if (++frames != 3) return;
        EXPECT_TRUE(renderer->HasFrameOwners());
        test(*screen, frame);
      };
      runner.Run(3);
      renderer->SetOwnerRecording(false);
    }
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  std::vector<LookFinding> Look(const std::string& layout,
                                const std::function<void(GUIScreen&)>& prepare = {}) {
    std::vector<LookFinding> findings;
    WithScreen(layout, prepare, [&](GUIScreen& screen, const CapturedFrame& frame) {
      findings = ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height, {&screen});
      frame.SavePng("screen_look_" + screen.GetName());
    });
    return findings;
  }
};

// The same screen; the test asks it what keeps it from being settled.
class ScreenLookSettledGl : public ScreenLookGl {
 protected:
  void WithScreen(const std::string& layout, const std::function<void(GUIScreen&)>& test) {
    ScreenLookGl::WithScreen(layout, {}, [&](GUIScreen& screen, const CapturedFrame&) { test(screen); });
  }
};

std::vector<std::string> Lines(const std::vector<LookFinding>& findings) {
  std::vector<std::string> lines;
  for (const LookFinding& finding : findings) lines.push_back(finding.Line());
  return lines;
}

TEST_F(ScreenLookGl, FindsOneOfEachKind) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/look.xml");
  std::vector<std::string> identities;
  for (const LookFinding& finding : findings) identities.push_back(finding.Identity());
  EXPECT_EQ(identities, (std::vector<std::string>{
                            "look/buried hidden",
                            "look/darkpanel/darkcaption contrast",
                            "look/first overlap with look/second",
                            "look/iconed key caption #{nosuchicon}",
                            "look/keyed key caption $some.key",
                            "look/offbutton outside",
                        }))
      << testing::PrintToString(Lines(findings));
  // The button of 120 × 40 at 600 above the window's middle; the green square under the grey panel; the
  // dark grey caption (0x38) on the darker panel (0x20).
  std::vector<std::string> figures;
  for (const LookFinding& finding : findings) figures.push_back(finding.kind + " " + finding.figures);
  EXPECT_EQ(figures,
            (std::vector<std::string>{"hidden under look/cover", "contrast 1.39 text #383838 ground #202020",
                                      "overlap 584,306,124,15", "key ", "key ", "outside 580,-108,120,40"}));
}

TEST_F(ScreenLookGl, FindsNothingOnACleanScreen) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Lines(Look("/-gui/test/lookclean.xml")), std::vector<std::string>());
}

// A grid's selected row lies on the light selection bar with a black copy of it one pixel off as its shadow.
// The copy is the row's shadow, no second text over it; one pixel wide it is no ground for the light words,
// which read against the bar: one finding, on the row's cell.
TEST_F(ScreenLookGl, TheCopyUnderASelectedGridRowIsItsThinShadowNoSecondText) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookgrid.xml", [](GUIScreen& screen) {
    const auto grid = DynamicPointerCast<GUIGrid>(screen.FindBaseObject("rows", nullptr));
    ASSERT_TRUE(grid);
    for (const std::u16string text : {u"1  Abc  4200", u"2  Own  3900", u"3  Xab  3100"}) {
      auto row = MakeIntrusive<SceneNode>();
      ASSERT_TRUE(BuildRichText(text, row, 0, 0xFFFFFF22u, -1, 0));
      row->SetPositionXYZ(-140.0f, -8.0f, -0.2f);
      auto item = MakeIntrusive<GUIGridItem>(row, u"", 0);
      item->SetHeight(24);
      grid->AddItem(item);
    }
    grid->Select(0);
  });
  EXPECT_EQ(
      Lines(findings),
      std::vector<std::string>{"lookgrid/panel/rows_root/rows_cliproot/rows_lineroot/rows_cell_0_0 contrast: "
                               "2.66 text #ffff22 ground #999999"});
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

TEST_F(ScreenLookSettledGl, AComponentWithAKeyframeAheadAnimatesUntilItIsPassed) {
  QLX_REQUIRE_DISPLAY();
  WithScreen("/-gui/test/lookclean.xml", [](GUIScreen& screen) {
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
    const IntrusivePtr<GUIComponent> title = screen.GetRoot()->FindComponent("title", true);
    ASSERT_TRUE(title);
    KeyframeNode& node = *title->GetNode();
    // A fade that ends far ahead of the frame: the look must not take this frame.
    auto fade = MakeIntrusive<Keyframe>(node.Now() + 1000000);
    fade->SetColor(0xFFFFFFFFu);
    node.AddKeyframe(fade);
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "lookclean/panel/title animates");
    node.ClearKeyframes();
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
  });
}

// A picture of no component over the whole window (the lobby's area ground) that fades in changes the ground
// of every text: the look waits for it.
TEST_F(ScreenLookSettledGl, ABackdropOfNoComponentThatFadesKeepsTheScreensUnsettled) {
  QLX_REQUIRE_DISPLAY();
  IntrusivePtr<SceneNode> backdrop;
  ScreenLookGl::WithScreen(
      "/-gui/test/lookclean.xml",
      [&backdrop](GUIScreen&) {
        backdrop = SceneRepository::Instance().CreateNode("/-object/area-bg/001.xml", 0);
        ASSERT_TRUE(backdrop);
        auto fade = MakeIntrusive<Keyframe>(backdrop->Now() + 1000000);
        fade->SetColor(0xFFFFFFFFu);
        backdrop->AddKeyframe(fade);
        NodeGraphRegistry::Get().Register(backdrop.get(), true, true);
      },
      [&backdrop](GUIScreen& screen, const CapturedFrame&) {
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "a backdrop animates");
        backdrop->ClearKeyframes();
        EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
      });
}

TEST_F(ScreenLookSettledGl, TheLookSeesThroughAnEditBoxsCaret) {
  QLX_REQUIRE_DISPLAY();
  GUIEditBox::Register();
  WithScreen("/-gui/test/lookcaret.xml", [](GUIScreen& screen) {
    const auto* box = dynamic_cast<const GUIEditBox*>(screen.FindBaseObject("input", nullptr).get());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GetCaretNode());
    // The caret blinks: it is no content of the screen, shown or not, and no reason to wait.
    const std::vector<const HierarchyNode*> roots = ScreenLook::SeeThroughRoots({&screen});
    EXPECT_NE(std::find(roots.begin(), roots.end(), box->GetCaretNode().get()), roots.end());
    box->GetCaretNode()->SetAlpha(255);
    EXPECT_EQ(ScreenLook::Unsettled({&screen}), "");
  });
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test

namespace qlx::test::screen_look_gl_test {
namespace {

// A popup (a modal screen) whose only words are its controls' says nothing: the look reports it on its root.
struct PopupCase {
  const char* name;
  bool modal;
  bool titled;
  std::vector<std::string> lines;
};

class ScreenLookPopupGl : public ScreenLookGl, public testing::WithParamInterface<PopupCase> {};

TEST_P(ScreenLookPopupGl, APopupWithControlsAndNoTextOfItsOwnIsEmpty) {
  QLX_REQUIRE_DISPLAY();
  const PopupCase& c = GetParam();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [&c](GUIScreen& screen) {
    if (c.modal) screen.SetInputMode(Screen::kInputModal);
    if (!c.titled) screen.GetRoot()->FindComponent("title", true)->SetCaptionText(u"");
  });
  EXPECT_EQ(Lines(findings), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, ScreenLookPopupGl,
    testing::Values(PopupCase{"ModalWithoutText", true, false, {"lookclean empty message: 1 control"}},
                    PopupCase{"ModalWithText", true, true, {}},
                    PopupCase{"NotModalWithoutText", false, false, {}}),
    [](const testing::TestParamInfo<PopupCase>& info) { return info.param.name; });

// A key that neither language holds leaves its caption or hint empty; the look names the key on the
// component.
TEST_F(ScreenLookGl, ACaptionOrHintLocalisedFromAMissingKeyNamesTheKey) {
  QLX_REQUIRE_DISPLAY();
  const std::vector<LookFinding> findings = Look("/-gui/test/lookclean.xml", [](GUIScreen& screen) {
    const auto component = [&screen](const char* name) {
      return screen.GetRoot()->FindComponent(name, true);
    };
    component("title")->SetHint(u"$hierarchy.Test.Look.NoSuchHint");
    component("okbutton")->SetCaption(u"$hierarchy.ok $hierarchy.Test.Look.NoSuchCaption");
    // A text shown as given replaces the one localised from a missing key.
    component("panel")->SetCaption(u"$hierarchy.Test.Look.Replaced");
    component("panel")->SetCaptionText(u"");
  });
  EXPECT_EQ(Lines(findings), (std::vector<std::string>{
                                 "lookclean/panel/okbutton key missing caption Test.Look.NoSuchCaption",
                                 "lookclean/panel/title key missing hint Test.Look.NoSuchHint",
                             }));
}

// A shadow one pixel off is narrower than the glyphs' two-pixel strokes: white words on a light grey bar read
// against the bar, and on a dark panel they stay readable.
TEST_F(ScreenLookGl, AShadowThinnerThanTheStrokesLeavesTheGlyphsToTheGround) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(
      Lines(Look("/-gui/test/lookshadow.xml")),
      (std::vector<std::string>{"lookshadow/lightbar/title contrast: 1.67 text #ffffff ground #c8c8c8"}));
}

// A sample picture with marks for tests in sight is a placeholder; under an opaque panel it shows nothing.
TEST_F(ScreenLookGl, ASamplePictureWithTestMarksInSightIsAPlaceholder) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Lines(Look("/-gui/test/lookplaceholder.xml")),
            (std::vector<std::string>{
                "lookplaceholder/buriedcorner hidden: under lookplaceholder/cover",
                "lookplaceholder/tabpicture placeholder /texture/gui/tab.png: 1024 px",
            }));
}

}  // namespace
}  // namespace qlx::test::screen_look_gl_test
