/*
 * Brings up the process-wide singletons a chat panel depends on, draws the panel for a few frames
 * in a real window and lets tests count pixels in the last one. A test calls ShowPanel first, then
 * files messages through Chat(), then calls RunFrames. At and Count read the frame RunFrames
 * stored, so they have nothing to look at before it. Because the client, the managers and the
 * graph are shared instances, TearDown detaches the widgets from the chat before it releases them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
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
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {

// The sample chat panel (data/-gui/test/chatpanel.xml) on the real scene graph, attached to the game
// client's chat for "Owner1" in area 12 with the location channel open; the last frame is read back
// before the swap.
class ChatPanelGlFixture : public testing::Test {
 protected:
  static constexpr int32_t kFrames = 4;

  // Starts the window and loads the panel; call through ASSERT_NO_FATAL_FAILURE.
  void ShowPanel() {
    // The fake clock and the graph configuration are put in place before the scene graph is asked
    // for, so the engine can start with both. At a frequency of 1000 one tick is a millisecond.
    std::shared_ptr<FakeClock> clock = InstallFakeClock();
    clock->SetFrequency(1000);
    clock->SetTicksStep(1);
    WriteGraphConfig("1024", "768", "0");
    log = AttachRecordingLog();
    SceneGraph& graph = SceneGraph::Instance();
    // A failed ASSERT leaves ShowPanel only, with the widget pointers below still null, so the
    // caller has to stop as well.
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
    // The pointer rests near the far corner of the reference size, away from the middle where the
    // log is drawn.
    input->mouse = Vector2f(ReferenceSize::Width() - 2.0f, ReferenceSize::Height() - 2.0f);
    MsgChannelData::ResetSerialForTest();

    screen = MakeIntrusive<TestScreen>();
    ASSERT_TRUE(screen->Load("/-gui/test/chatpanel.xml"));
    // The cast gives null when the object has another type as well as when there is none, so the
    // one check below covers both.
    tabs = DynamicPointerCast<GUITab>(screen->FindBaseObject("chattabs", nullptr));
    chatLog = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("chatlog", nullptr));
    chatInput = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("chatinput", nullptr));
    ASSERT_TRUE(tabs && chatLog && chatInput);
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Owner1");
    player->area = 12;
    client.SetPlayer(player);
    auto area = MakeIntrusive<LocationArea>();
    area->id = 12;
    area->title = u"Harbour";
    client.SetCurrentArea(area);
    MessageManager& chat = Chat();
    chat.SetOwnNick("Owner1");
    chat.AttachPanel(tabs, chatLog, chatInput);
    // Created once the nick and the widgets are set, so the channel has a strip to appear in. A
    // private line filed later adds a second tab beside it.
    chat.CreateChannel("", true, true);
  }

  MessageManager& Chat() { return GameClient::Instance().GetMessageManager(); }

  // Pushes the panel, runs the frames and keeps the last one, saved under the picture's name.
  void RunFrames(const char* picture) {
    GUIManager::Instance().PushScreen(screen, 0, true);
    frames = runner.Run(kFrames);
    // A short run stops here, before back() could be called on an empty vector.
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    frame = frames.back();
    frame.SavePng(picture);
  }

  // The pixel at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }

  // Pixels for which the test holds in the rectangle [x0, x1] × [y0, y1] around the window's middle.
  template <typename Test>
  int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Test test) const {
    // Both ends count: (-200, -120) to (200, 80) visits 401 × 201 = 80601 pixels, and a reversed
    // range gives 0. In a 1024 × 768 frame, scene point (0, -20) is pixel (512, 364). The
    // rectangle must lie within the frame.
    int32_t count = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) count += test(At(x, y)) ? 1 : 0;
    }
    return count;
  }

  void TearDown() override {
    // Peek may give null, so a test that stopped early does not create a client just to detach
    // from it.
    if (GameClient* client = Singleton<GameClient>::Peek())
      client->GetMessageManager().AttachPanel(nullptr, nullptr, nullptr);
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    tabs.reset();
    chatLog.reset();
    chatInput.reset();
    screen.reset();
    // Only a test that drew something runs one more frame, now with the screens popped and the
    // widget references dropped. The mouse task is added again first if it is no longer alive.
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
  IntrusivePtr<GUITab> tabs;
  IntrusivePtr<GUIEditBox> chatLog;
  IntrusivePtr<GUIEditBox> chatInput;
  FrameRunner runner;
  // Stays empty until RunFrames, which is how TearDown knows whether anything was drawn.
  std::vector<CapturedFrame> frames;
  CapturedFrame frame;
};

}  // namespace qlx::test
