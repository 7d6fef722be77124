#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/GuiFrames.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {

// An item screen on the real scene graph at 1024 × 768 with the sample styles, fonts and items: a player
// of level 12 with three units (7001..7003) of skills 50, each with an empty 12-place backpack, and an
// empty storage of 20 places. The pointer rests in the window's corner, away from every grid.
class ItemScreenGlFixture : public testing::Test {
 protected:
  static constexpr int64_t kPlayerId = 5001;

  void SetUp() override {
    QLX_REQUIRE_DISPLAY();
    clock = InstallFakeClock();
    clock->SetFrequency(1000);
    clock->SetTicksStep(1);
    WriteGraphConfig("1024", "768", "0");
    log = AttachRecordingLog();
    SceneGraph& graph = SceneGraph::Instance();
    ASSERT_TRUE(graph.IsEngineStarted());
    graph.GetEngine()->SetMaxFps(0);
    graph.GetEngine()->SetFocusHandlers([] {}, [] {});
    Core::Instance().SetActive(true);
    InputResumeTime::ResetForTest();
    ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    Font::Load(0, "/sample/font/block8x16.xml");
    Font::Load(1, "/sample/font/block8x16.xml");
    InstallFakeInput()->mouse = Vector2f(1020.0f, 764.0f);
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    screens = FakeScreens::Install(false);
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kPlayerId;
    player->level = 12;
    player->unitIds = {7001, 7002, 7003};
    client.SetPlayer(player);
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(7001 + i, kPlayerId);
      unit->stats->skills.fill(50);
      client.SetTeamUnit(i, unit);
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
    }
    client.SetStorage(MakeIntrusive<GameContainer>(77, 20));
  }

  void TearDown() override {
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    if (ran) RunGuiFrames(runner, 1, frame);
    GameClient::Instance().ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  static IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(proto);
    stuff->id = id;
    stuff->count = 1;
    stuff->durability = 100;
    return stuff;
  }

  void Draw(const char* picture) {
    ran = true;
    RunGuiFrames(runner, 3, frame);
    frame.SavePng(picture);
  }
  // Pixels of the box (scene coordinates from the window's middle, y down) near the colour.
  int32_t Count(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) const {
    int32_t count = 0;
    for (int32_t i = 0; i < w; ++i) {
      for (int32_t j = 0; j < h; ++j)
        count += IsNear(frame.At(frame.width / 2 + x + i, frame.height / 2 + y + j), rgb, 8) ? 1 : 0;
    }
    return count;
  }

  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeScreens> screens;
  FrameRunner runner;
  CapturedFrame frame;
  bool ran = false;
};

}  // namespace qlx::test
