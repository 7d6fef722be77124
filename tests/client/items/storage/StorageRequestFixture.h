#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/requests/AccountRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/items/ItemTeam.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test {

inline constexpr int64_t kStorageOwnPlayerId = 5001;

// The storage after the rifle went into unit 0's first weapon slot: owner 77, capacity 8, one medikit
// (id 7, prototype 20001, count 1, durability 100).
inline constexpr char kStorageAfterHex[] =
    "4D 00 00 00 00 00 00 00 08 00 01 00 "
    "07 00 00 00 00 00 00 00 21 4E 01 00 64 00";
// Unit 0: slots 0, 1, 0; container 7001, capacity 12, the rifle (id 1, prototype 50001, count 1,
// durability 100, no upgrades, no modifications).
inline constexpr char kUnit0AfterHex[] =
    "00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "59 1B 00 00 00 00 00 00 0C 00 01 00 "
    "01 00 00 00 00 00 00 00 51 C3 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
// Units 1 and 2: empty slots and empty containers 7002 and 7003 of capacity 12.
inline constexpr char kUnit1Hex[] =
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "5A 1B 00 00 00 00 00 00 0C 00 00 00";
inline constexpr char kUnit2Hex[] =
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "5B 1B 00 00 00 00 00 00 0C 00 00 00";

// A client entered on the peer's game listener with the real screen port; three units with empty
// backpacks and a storage of a rifle and a medikit.
class StorageRequestFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    UnitStorageScreen::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    battle = FakeBattle::Install(false);
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    port = peer.AddListener("game");
    GameClient& client = GameClient::Instance();
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    client.SetState(GameClient::kEntered);
    SetItemTeam(kStorageOwnPlayerId, 0);
    auto storage = MakeIntrusive<GameContainer>(77, 8);
    storage->Add(WholeItem(1, 50001));
    storage->Add(WholeItem(7, 20001));
    client.SetStorage(storage);
    UserConfig::Instance().GetSettings().screenDescriptions[1] = true;
  }
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    GameClient::Instance().ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    GameSettings::Instance().gambleenabled = false;
    UnitStorageScreen::ResetStateForTest();
    PopupFixture::TearDown();
  }
  IntrusivePtr<UnitStorageScreen> OpenAndEquipTheRifle() {
    auto screen = MakeIntrusive<UnitStorageScreen>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    screen->ClickCell(1, 0);
    screen->ClickCell(3, 0);
    EXPECT_EQ(1, screen->GetModel().GetWorkingSlots()[1]);
    return screen;
  }

  // The 209 bodies up to the marker request, which fences what came before.
  std::vector<std::string> StorageBodies() {
    EXPECT_TRUE(SendEnterLocation(kStorageOwnPlayerId));
    for (int32_t i = 0; i < 600 && Bodies(103).empty(); ++i) {
      script->Idle();
      peer.WaitFor(103, 50);
    }
    EXPECT_FALSE(Bodies(103).empty());
    return Bodies(209);
  }
  std::vector<std::string> Bodies(uint16_t id) const {
    std::vector<std::string> bodies;
    for (const auto& entry : peer.Journal()) {
      if (entry.id == id) bodies.push_back(entry.bodyHex);
    }
    return bodies;
  }

  testpeer::PeerServer peer;
  uint16_t port = 0;
  std::shared_ptr<FakeBattle> battle;
  RecordingSoundPlayer sounds;
};

}  // namespace qlx::test
