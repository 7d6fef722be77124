#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/EditPosition.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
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
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::chat_links_gl_test {
namespace {

// The box of a link chunk of the log in the frame's pixels.
struct LinkBox {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// The sample chat panel on the real scene graph with an own line holding a nick, an ip and a www link;
// the last frame is read back before the swap and saved as the chat links picture.
class ChatLinksGl : public testing::Test {
 protected:
  static constexpr int32_t kFrames = 4;

  // The pixel at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }

  // Where the log shows the link chunk with the token: the extent of the window points the log maps to it.
  std::optional<LinkBox> FindLink(const GUIEditBox& log, const std::u16string& token) const {
    std::optional<LinkBox> box;
    // The log: 400 × 200 around (0, −20) from the middle.
    for (int32_t y = -118; y < 78; ++y) {
      for (int32_t x = -198; x < 198; ++x) {
        EditPosition position;
        if (!log.PointToPosition(x, y, position)) continue;
        const GUIEditBox::Line* line = log.GetLine(position.line);
        if (line == nullptr || position.column >= line->GetChunkCount()) continue;
        const GUIEditBox::Chunk& chunk = *line->GetChunk(position.column);
        if (chunk.GetKind() != GUIEditBox::Chunk::kLink || chunk.GetToken() != token) continue;
        if (!box) box = LinkBox{x, x, y, y};
        box->left = std::min(box->left, x);
        box->right = std::max(box->right, x);
        box->top = std::min(box->top, y);
        box->bottom = std::max(box->bottom, y);
      }
    }
    return box;
  }

  // The rows from the box's top to two rows below it whose pixels from its left to one before its right
  // are all near the colour.
  std::vector<int32_t> FullRows(const LinkBox& box, uint32_t rgb) const {
    std::vector<int32_t> rows;
    for (int32_t y = box.top; y <= box.bottom + 2; ++y) {
      bool full = true;
      for (int32_t x = box.left; x < box.right && full; ++x) full = IsNear(At(x, y), rgb);
      if (full) rows.push_back(y);
    }
    return rows;
  }
  // Pixels brighter than the log's background in the rectangle.
  int32_t CountInk(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    int32_t count = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) {
        const Rgb c = At(x, y);
        count += c.r + c.g + c.b > 100 ? 1 : 0;
      }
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

TEST_F(ChatLinksGl, Renders) {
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
  chat.FileMessage(MakeIntrusive<MSGData>(
      "Owner1", "", u"#{:nick|Other1|x} #{:ip|10.0.0.1} #{:www|http://e.invalid|the site}", 0));
  GUIManager::Instance().PushScreen(screen, 0, true);
  frames = runner.Run(kFrames);
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
  frame = frames.back();
  frame.SavePng("chat_links");

  // Each link's underline is one full row under its text: cyan for the www link; for the nick and ip
  // links their text colour at alpha 0x88 over the log's 0xFF101018, which for the own header colour
  // 0xFFFFFF22 is (143, 143, 29) and for the own body colour 0xFFDDDD00 is (125, 125, 11).
  struct Probe {
    const char16_t* token;
    uint32_t underline;
  };
  const Probe probes[] = {
      {u":nick|Owner1", 0x8F8F1D},
      {u":nick|Other1|x", 0x7D7D0B},
      {u":ip|10.0.0.1", 0x7D7D0B},
      {u":www|http://e.invalid|the site", 0x00FFFF},
  };
  std::optional<int32_t> underlineRow;
  for (const Probe& probe : probes) {
    SCOPED_TRACE(WideToUtf8(probe.token));
    const std::optional<LinkBox> box = FindLink(*chatLog, probe.token);
    ASSERT_TRUE(box);
    ASSERT_GT(box->right - box->left, 20);
    const std::vector<int32_t> rows = FullRows(*box, probe.underline);
    ASSERT_EQ(rows.size(), 1u) << At(box->left + 2, box->top + 16);
    if (!underlineRow) underlineRow = rows.front();
    EXPECT_EQ(rows.front(), *underlineRow);
    // Nothing of the text lies under its underline.
    EXPECT_EQ(CountInk(box->left, rows.front() + 1, box->right, box->bottom + 2), 0);
  }
  // The www text is cyan too, whatever the line's colour.
  const std::optional<LinkBox> www = FindLink(*chatLog, u":www|http://e.invalid|the site");
  ASSERT_TRUE(www);
  int32_t cyan = 0;
  for (int32_t y = www->top; y < *underlineRow; ++y) {
    for (int32_t x = www->left; x <= www->right; ++x) cyan += IsNear(At(x, y), 0x00FFFF) ? 1 : 0;
  }
  EXPECT_GT(cyan, 20);
}

}  // namespace
}  // namespace qlx::test::chat_links_gl_test
