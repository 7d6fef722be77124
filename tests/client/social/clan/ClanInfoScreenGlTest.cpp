#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/engine/gui/GuiFrames.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::clan_info_screen_gl_test {
namespace {

constexpr uint32_t kBackground = 0x202830;

// The clan screen on the real scene graph: its background, the member rows' ink in the list on the left
// and the dotted line above the first offline member.
class ClanInfoScreenGl : public testing::Test {
 protected:
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }
  // Pixels of the rectangle (scene coordinates) that pass the test.
  template <typename Test>
  int32_t Count(int32_t x, int32_t y, int32_t w, int32_t h, Test test) const {
    int32_t count = 0;
    for (int32_t i = 0; i < w; ++i) {
      for (int32_t j = 0; j < h; ++j) count += test(At(x + i, y + j)) ? 1 : 0;
    }
    return count;
  }
  static IntrusivePtr<PlayerTagBlock> Members(int32_t online, int32_t offline) {
    auto block = MakeIntrusive<PlayerTagBlock>();
    for (int32_t i = 0; i < online + offline; ++i) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = "member" + std::to_string(i);
      tag->clanId = 45;
      tag->level = 10;
      tag->locationState = i < online ? PlayerTag::kStateLocation : PlayerTag::kStateOffline;
      block->tags.items.push_back(tag);
    }
    return block;
  }

  FrameRunner runner;
  CapturedFrame frame;
};

TEST_F(ClanInfoScreenGl, TheMemberRowsAndTheOfflineSeparatorDraw) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> clock = InstallFakeClock();
  clock->SetFrequency(1000);
  clock->SetTicksStep(1);
  WriteGraphConfig("1024", "768", "0");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  graph.GetEngine()->SetFocusHandlers([] {}, [] {});
  Core::Instance().SetActive(true);
  InputResumeTime::ResetForTest();
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  Font::Load(0, "/sample/font/block8x16.xml");
  Font::Load(1, "/sample/font/block8x16.xml");
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{{u"ok", u"OK"}});
  auto input = InstallFakeInput();
  input->mouse = Vector2f(1000.0f, 740.0f);
  ClanInfoScreen::ResetStateForTest();
  {
    GUIManager& manager = GUIManager::Instance();
    auto screen = MakeIntrusive<ClanInfoScreen>();
    ASSERT_TRUE(screen->IsLoaded());
    manager.PushScreen(screen, 0, true);
    screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), Members(3, 0),
                        MakeIntrusive<ClanDiplomacyTagBlock>());
    RunGuiFrames(runner, 3, frame);
    frame.SavePng("clan_rows_online");
    EXPECT_TRUE(IsNear(At(480, -360), kBackground)) << At(480, -360);
    const auto white = [](const Rgb& c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    const auto grey = [](const Rgb& c) { return c.r > 90 && c.r < 225 && c.r == c.g && c.g == c.b; };
    // The member list: 160 px rows from the top of "clanmates" on the left.
    const int32_t onlineInk = Count(-512, -384, 300, 500, white);
    const int32_t onlineGrey = Count(-512, -384, 300, 500, grey);
    EXPECT_GT(onlineInk, 100);

    screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), Members(2, 1),
                        MakeIntrusive<ClanDiplomacyTagBlock>());
    RunGuiFrames(runner, 3, frame);
    frame.SavePng("clan_rows_offline");
    // The rows still draw; the dotted line above the offline row adds grey.
    EXPECT_GT(Count(-512, -384, 300, 500, white), 100);
    EXPECT_GT(Count(-512, -384, 300, 500, grey), onlineGrey + 20);
    manager.PopAllScreens();
    RunGuiFrames(runner, 1, frame);
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::clan_info_screen_gl_test
