#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "game/battle/GameUnitManager.h"

namespace qlx::test {

// A battle port that runs while `running` is set, keeps the battle values it is given and records the
// queued ids and every call that acts ("LockInput(1500)", "CloseOverlayScreens", ...).
class FakeBattle : public BattlePort {
 public:
  bool IsRunning() override { return running; }
  void QueuePacket(const IntrusivePtr<DataGram>& message) override {
    queued.push_back(message->id);
    Record("QueuePacket(" + std::to_string(message->id) + ")");
  }
  void Update() override { ++updates; }
  void Reset() override { Record("Reset"); }
  void ClearPacketQueue() override { Record("ClearPacketQueue"); }
  void CloseOverlayScreens() override { Record("CloseOverlayScreens"); }
  int64_t GetStartTime() override { return startTime; }
  void LockInput(int32_t ms) override { Record("LockInput(" + std::to_string(ms) + ")"); }
  void WaitForServer(int32_t ms) override { Record("WaitForServer(" + std::to_string(ms) + ")"); }
  uint8_t GetWeaponSwitchFlag() override { return weaponSwitchFlag; }
  void SetWeaponSwitchFlag(uint8_t flag) override { weaponSwitchFlag = flag; }
  uint16_t GetWeaponValue() override { return weaponValue; }
  int64_t GetTurnOwner() override { return turnOwner; }
  void SetTurnOwner(int64_t playerId) override { turnOwner = playerId; }
  bool GetOverlayFlag() override { return overlayFlag; }
  void SetOverlayFlag(bool on) override { overlayFlag = on; }
  int32_t GetMapMarkCount() override { return mapMarkCount; }
  void SetMapMarkCount(int32_t count) override { mapMarkCount = count; }
  int32_t GetActionMode() override { return actionMode; }
  int64_t GetGameId() override { return gameId; }
  uint16_t GetGameFlags() override { return gameFlags; }
  IntrusivePtr<GameUnitManager> Units() override { return units; }

  // Game-start handler.
  void SetStartData(const IntrusivePtr<MemoryFile>& body) override {
    startData = body;
    Record(std::string("SetStartData(") + (body ? std::to_string(body->GetSize()) : "null") + ")");
  }

  // Battle handlers.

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
  int64_t startTime = 0;
  uint8_t weaponSwitchFlag = 0;
  uint16_t weaponValue = 0;
  int64_t turnOwner = 0;
  bool overlayFlag = false;
  int32_t mapMarkCount = 0;
  int32_t actionMode = 0;
  int64_t gameId = 0;
  uint16_t gameFlags = 0;
  IntrusivePtr<GameUnitManager> units;
  // Game-start handler.
  IntrusivePtr<MemoryFile> startData;

  // Battle handlers.

  // When set, every recorded call is appended here too (to interleave with another fake's calls).
  std::vector<std::string>* echo = nullptr;

 private:
  void Record(std::string call) {
    if (echo != nullptr) echo->push_back(call);
    calls.push_back(std::move(call));
  }
};

}  // namespace qlx::test
