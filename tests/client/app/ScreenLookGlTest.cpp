#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/LookFinding.h"
#include "client/app/ScreenLook.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::screen_look_gl_test {
namespace {

// A fixture screen on the real window (the display's size, 1280 × 1024 under the test display); the third
// frame is examined.
class ScreenLookGl : public testing::Test {
 protected:
  std::vector<LookFinding> Look(const std::string& layout) {
    WriteGraphConfig("1024", "768", "0");
    SceneGraph& graph = SceneGraph::Instance();
    EXPECT_TRUE(graph.IsEngineStarted());
    if (!graph.IsEngineStarted()) return {};
    graph.GetEngine()->SetMaxFps(0);
    EXPECT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    EXPECT_TRUE(LocaleManager::Instance().SwitchLanguage(0));
    std::vector<LookFinding> findings;
    {
      auto screen = MakeIntrusive<GUIScreen>();
      EXPECT_TRUE(screen->Load(layout));
      screen->SetStarted(true);
      screen->GetRoot()->UpdateVisibility(true);
      QuadRenderer* renderer = QuadRenderer::Get();
      renderer->SetOwnerRecording(true);
      FrameRunner runner;
      int32_t frames = 0;
      runner.onFrame = [&](const CapturedFrame& frame) {
        if (++frames != 3) return;
        EXPECT_TRUE(renderer->HasFrameOwners());
        findings = ScreenLook::LookAtFrame(frame.pixels.data(), frame.width, frame.height, {screen.get()});
        frame.SavePng("screen_look_" + screen->GetName());
      };
      runner.Run(3);
      renderer->SetOwnerRecording(false);
    }
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
    return findings;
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

}  // namespace
}  // namespace qlx::test::screen_look_gl_test
