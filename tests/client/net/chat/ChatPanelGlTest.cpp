#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::chat_panel_gl_test {
namespace {

// The private body colour and the system line's red, as drawn.
bool IsPrivateInk(const Rgb& c) { return c.r < 80 && c.g > 200 && c.b > 200; }
bool IsRedInk(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

// The sample chat panel on the real scene graph, attached to the game client's chat; the last frame is
// read back before the swap and saved as the chat panel picture.
class ChatPanelGl : public testing::Test {
 protected:
  static constexpr int32_t kFrames = 4;

  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }
  // Pixels for which the test holds in the rectangle [x0, x1] × [y0, y1] around the window's middle.
  template <typename Test>
  int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Test test) const {
    int32_t count = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) count += test(At(x, y)) ? 1 : 0;
    }
    return count;
  }

  void TearDown() override {
    if (GameClient* client = Singleton<GameClient>::Peek())
      client->GetMessageManager().AttachPanel(nullptr, nullptr, nullptr);
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    screen.reset();
    if (!frames.empty()) {
      GUIManager& manager = GUIManager::Instance();
      if (!manager.GetGameMouse()->IsAlive())
        Core::Instance().GetTaskManager().AddTask(manager.GetGameMouse(), 0);
      runner.Run(1);
    }
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  std::shared_ptr<RecordingLogTarget> log;
  IntrusivePtr<TestScreen> screen;
  FrameRunner runner;
  std::vector<CapturedFrame> frames;
  CapturedFrame frame;
};

TEST_F(ChatPanelGl, Renders) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> clock = InstallFakeClock();
  clock->SetFrequency(1000);
  clock->SetTicksStep(1);
  WriteGraphConfig("1024", "768", "0");
  log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(20);
  graph.GetEngine()->SetFocusHandlers([] {}, [] {});
  Core::Instance().SetActive(true);
  InputResumeTime::ResetForTest();
  UseSampleLanguage();
  Font::Load(0, "/sample/font/block8x16.xml");
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
  ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  std::shared_ptr<FakeInput> input = InstallFakeInput();
  input->mouse = Vector2f(ReferenceSize::Width() - 2.0f, ReferenceSize::Height() - 2.0f);
  MsgChannelData::ResetSerialForTest();

  screen = MakeIntrusive<TestScreen>();
  ASSERT_TRUE(screen->Load("/-gui/test/chatpanel.xml"));
  const auto tabs = DynamicPointerCast<GUITab>(screen->FindBaseObject("chattabs", nullptr));
  const auto chatLog = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("chatlog", nullptr));
  const auto chatInput = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("chatinput", nullptr));
  ASSERT_TRUE(tabs && chatLog && chatInput);
  GameClient& client = GameClient::Instance();
  auto player = MakeIntrusive<Player>(0, "Owner1");
  player->area = 12;
  client.SetPlayer(player);
  auto area = MakeIntrusive<LocationArea>();
  area->id = 12;
  area->title = u"Harbour";
  client.SetCurrentArea(area);
  MessageManager& chat = client.GetMessageManager();
  chat.SetOwnNick("Owner1");
  chat.AttachPanel(tabs, chatLog, chatInput);
  chat.CreateChannel("", true, true);
  // Lines with a time carry no channel label, so the private line keeps its own colour.
  const auto time = static_cast<int64_t>(MakeFileTime(2024, 5, 1, 12, 30, 5));
  chat.FileMessage(MakeIntrusive<MSGData>("Other1", "", u"hello from the harbour", time));
  chat.FileMessage(MakeIntrusive<MSGData>("nick1", "Owner1", u"a word in private", time));
  ASSERT_EQ(tabs->GetItemCount(), 2);
  tabs->Select(1);
  chat.FileMessage(MakeIntrusive<MSGData>("", "$sc", u"#{!0xFFFF0000}a red notice", time));
  GUIManager::Instance().PushScreen(screen, 0, true);
  frames = runner.Run(kFrames);
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
  frame = frames.back();
  frame.SavePng("chat_panel");

  // The log (400 × 200 around (0, -20)) shows the private line and the red notice.
  EXPECT_GT(Count(-200, -120, 200, 80, IsPrivateInk), 40);
  EXPECT_GT(Count(-200, -120, 200, 80, IsRedInk), 40);
  // Two tabs along the strip: each has its frame drawn where its title sits.
  const int32_t stripY = static_cast<int32_t>(tabs->GetRoot()->GetWorldPosition().y);
  for (int32_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const auto title = tabs->GetSlot(index)->FindComponent("tabtitle", false);
    ASSERT_TRUE(title->IsVisible());
    const int32_t x = static_cast<int32_t>(title->GetWorldPosition().x);
    EXPECT_GT(Count(x, stripY - 6, x + 12, stripY + 6, [](const Rgb& c) { return c.r + c.g + c.b > 90; }), 20)
        << At(x, stripY);
  }
  EXPECT_EQ(tabs->GetItem(1)->GetNormalCaption(), u"nick1");
}

}  // namespace
}  // namespace qlx::test::chat_panel_gl_test
