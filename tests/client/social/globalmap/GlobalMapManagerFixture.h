#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientModelHooks.h"
#include "client/net/GameClient.h"
#include "client/social/globalmap/GlobalMapManager.h"
#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/engine/scene/graph/GraphFixture.h"
#include "tests/game/model/RecordingFaceComposer.h"

namespace qlx::test {

class MapRecordingFaceFactory : public UnitFaceComposerFactory {
 public:
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t faceKind) override {
    const size_t slot = created++;
    calls.push_back("create layer0 " + std::to_string(layers[0]) + " kind " + std::to_string(faceKind));
    faces.push_back(MakeIntrusive<RecordingFaceComposer>(calls, slot));
    return faces.back();
  }

  std::vector<std::string> calls;
  std::vector<IntrusivePtr<RecordingFaceComposer>> faces;
  size_t created = 0;
};

// The sample locations and global map (16 × 12), a signed-in player of level 25 in clan 45 standing in
// area 1, the server's clock at 09:52:00 (outpost 5 starts at 10:00), a recording face factory and a
// 600 × 300 "arearoot" component on a test screen, over the headless graph.
class GlobalMapManagerFixture : public GraphFixture {
 protected:
  static constexpr int64_t kFileTimePerSecond = 10'000'000;
  static constexpr int64_t kSomeDay = 152'000LL * 86'400 * kFileTimePerSecond;

  static int64_t AtTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds) {
    return kSomeDay + (hours * 3600LL + minutes * 60LL + seconds) * kFileTimePerSecond;
  }

  void SetUp() override {
    GraphFixture::SetUp();
    ModelHooksRegistry::Set(std::make_shared<ClientModelHooks>());
    LocationManager::ResetForTest("data/preset/locations.xml");
    ASSERT_EQ(GlobalMapStorage::Instance().GetWidth(), 16);
    player = MakeIntrusive<Player>(0, "tester01", true);
    player->level = 25;
    player->clanId = 45;
    player->area = 1;
    GameClient::Instance().SetPlayer(player);
    faces = std::make_shared<MapRecordingFaceFactory>();
    UnitFaceComposerRegistry::Set(faces);
    SetServerTime(9, 52, 0);
    GlobalMapManager::ResetLastStarTimeForTest();
    screen = MakeIntrusive<TestScreen>();
    ASSERT_TRUE(screen->LoadText(
        "<screen><name>t</name><rootcomponent><name>root</name>"
        "<event><name>create</name><node><mesh width=\"10\" height=\"10\"/></node></event>"
        "<component><name>arearoot</name><type>panel</type>"
        "<event><name>create</name><node><position><x>0</x><y>0</y><z>-1</z></position></node></event>"
        "</component></rootcomponent></screen>"));
    area = screen->GetRoot()->FindComponent("arearoot", true);
    ASSERT_TRUE(area && area->GetNode());
  }

  void TearDown() override {
    area.reset();
    screen.reset();
    UnitFaceComposerRegistry::Set(nullptr);
    GraphFixture::TearDown();
  }

  void SetServerTime(int32_t hours, int32_t minutes, int32_t seconds) {
    fakeClock->SetFileTime(static_cast<uint64_t>(AtTimeOfDay(hours, minutes, seconds)), 0);
  }

  // A manager on the area root, running on the fixture's clock.
  IntrusivePtr<GlobalMapManager> MakeMap(float width = 600.0f, float height = 300.0f) {
    return MakeIntrusive<GlobalMapManager>(area, width, height, clock);
  }
  // As the lobby opens it: marker and view on area 1 (3, 4), the team marker and the selector shown.
  IntrusivePtr<GlobalMapManager> OpenMap() {
    IntrusivePtr<GlobalMapManager> map = MakeMap();
    map->SetMarkerPosition(Vector2f(3, 4));
    map->SetViewCenter(Vector2f(3, 4));
    map->BuildTeamMarker();
    map->PlaceSelector(true);
    return map;
  }
  // Squad units with outfits whose first layer is 11, 12 and 13; the slots from count on stay empty.
  static void GiveSquad(int32_t count = 3) {
    for (int32_t i = 0; i < 3; ++i) GameClient::Instance().SetTeamUnit(i, nullptr);
    for (int32_t i = 0; i < count; ++i) {
      auto unit = MakeIntrusive<Unit>(100 + i, 1);
      unit->outfit.permanentElements[0] = static_cast<uint16_t>(11 + i);
      GameClient::Instance().SetTeamUnit(i, unit);
    }
  }
  // Moves the clock on by ms and runs the map's update.
  void Step(GlobalMapManager& map, int64_t ms) {
    Advance(ms);
    map.Update();
  }

  // The map root's living children that are stars (64 × 64 quads).
  static std::vector<IntrusivePtr<SceneNode>> Stars(const GlobalMapManager& map) {
    std::vector<IntrusivePtr<SceneNode>> stars;
    for (const auto& child : map.GetMapRoot()->ChildSnapshot()) {
      auto node = StaticPointerCast<SceneNode>(child);
      if (node->GetVisualProperties()->width == 64.0f && node->IsAlive()) stars.push_back(node);
    }
    return stars;
  }

  IntrusivePtr<Player> player;
  std::shared_ptr<MapRecordingFaceFactory> faces;
  IntrusivePtr<TestScreen> screen;
  IntrusivePtr<GUIComponent> area;
};

}  // namespace qlx::test
