#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/files/MemoryFile.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapItem.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test {

// Keeps each game request as "<id>: <body hex>" the moment the client hands it on.
class MovesRequestRecorder : public OutgoingObserver {
 public:
  void OnSend(Server server, const DataGram& message) override {
    if (server != Server::kGame) return;
    auto& writable = const_cast<DataGram&>(message);
    const uint8_t* bytes = writable.Body().GetData();
    std::string text = std::to_string(message.id) + ":";
    for (int32_t i = 0; i < message.BodySize(); ++i) {
      char hex[4];
      std::snprintf(hex, sizeof(hex), " %02X", bytes[i]);
      text += hex;
    }
    requests.push_back(text);
  }
  std::vector<std::string> requests;
};

// A drawn battle whose game client is connected to a loopback peer, so requests leave for real; every
// request is recorded as it is sent. Fast movement is off unless a test turns it on.
class MovesFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    log = AttachRecordingLog();
    peer = std::make_unique<testpeer::PeerServer>();
    const uint16_t port = peer->AddListener("game");
    ASSERT_NE(port, 0);
    ASSERT_TRUE(GameClient::Instance().Connect("127.0.0.1", port));
    ASSERT_TRUE(peer->WaitForConnection("game", kSignInPumpLimitMs).has_value());
    recorder = std::make_shared<MovesRequestRecorder>();
    OutgoingObserver::Set(recorder);
    UserConfig::Instance().GetSettings().fastUnitMovement = false;
  }

  void TearDown() override {
    OutgoingObserver::Set(nullptr);
    GameClient::Instance().Disconnect();
    BattleFixture::TearDown();
    peer.reset();
  }

  // Puts a map object of the sample prototype on the drawn map and rebuilds the passability matrix.
  static IntrusivePtr<MapItem> Place(const char* prototype, CellPoint cell, int64_t id, int32_t state = 0) {
    BattleSession& session = Session();
    const IntrusivePtr<Map>& map = session.visualMap->GetMap();
    auto item = MakeIntrusive<MapItem>(cell, MapDataRepository::Instance().FindObjectProto(prototype));
    item->SetId(id);
    map->AddItem(item, 0);
    if (state != 0) item->SetState(state, 0);
    session.passabilityMatrix = map->MakePassabilityMatrix(1);
    return item;
  }

  // The distance wave from the origin over the current passability, every obstacle blocked.
  static void BuildRouteFinder(CellPoint origin) {
    auto blocked = MakeIntrusive<Matrix<int>>(*Session().passabilityMatrix);
    for (int32_t y = 0; y < blocked->GetHeight(); ++y) {
      for (int32_t x = 0; x < blocked->GetWidth(); ++x) {
        if (blocked->At(x, y) != 0) blocked->At(x, y) = RouteManager::kBlocked;
      }
    }
    Session().routeFinder = MakeIntrusive<RouteManager>(blocked, origin);
  }

  std::vector<std::string>& Requests() { return recorder->requests; }

  std::shared_ptr<RecordingLogTarget> log;
  std::unique_ptr<testpeer::PeerServer> peer;
  std::shared_ptr<MovesRequestRecorder> recorder;
};

}  // namespace qlx::test
