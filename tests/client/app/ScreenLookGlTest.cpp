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

// A grid's selected row lies on the light selection bar with a black copy of it one pixel off as its shadow:
// light words on the bar read against that shadow, and the copy is no second text over the row.
TEST_F(ScreenLookGl, ASelectedGridRowReadsAgainstTheShadowTheGridDrawsUnderIt) {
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
  EXPECT_EQ(Lines(findings), std::vector<std::string>());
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
