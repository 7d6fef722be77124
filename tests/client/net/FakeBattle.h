#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"

namespace qlx::test {

// A battle port that runs while `running` is set and records the queued ids and every other call.
class FakeBattle : public BattlePort {
 public:
  bool IsRunning() override { return running; }
  void QueuePacket(const IntrusivePtr<DataGram>& message) override {
    queued.push_back(message->id);
    calls.push_back("QueuePacket(" + std::to_string(message->id) + ")");
  }
  void Update() override { ++updates; }
  void Reset() override { calls.emplace_back("Reset"); }
  void ClearPacketQueue() override { calls.emplace_back("ClearPacketQueue"); }
  void CloseOverlayScreens() override { calls.emplace_back("CloseOverlayScreens"); }
  int64_t GetGameId() override { return gameId; }

  // Registers a new fake and returns it.
  static std::shared_ptr<FakeBattle> Install(bool running = false) {
    auto battle = std::make_shared<FakeBattle>();
    battle->running = running;
    BattlePortRegistry::Set(battle);
    return battle;
  }

  bool running = false;
  std::vector<int16_t> queued;
  std::vector<std::string> calls;
  int32_t updates = 0;
  int64_t gameId = 0;
};

}  // namespace qlx::test
