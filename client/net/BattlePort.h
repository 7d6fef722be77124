#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class DataGram;
class GameUnitManager;
class MemoryFile;

// What the game client asks of the running battle (the client's battle session). The battle client
// registers the real one at start-up; tests register fakes.
class BattlePort {
 public:
  virtual ~BattlePort() = default;

  // Whether a battle is under way.
  virtual bool IsRunning() = 0;
  // Appends a battle command to the battle's packet queue.
  virtual void QueuePacket(const IntrusivePtr<DataGram>& message) = 0;
  // The battle's per-frame work.
  virtual void Update() = 0;
  // Ends the battle and releases its screens and objects.
  virtual void Reset() = 0;
  virtual void ClearPacketQueue() = 0;
  // Closes the popups and sub-screens shown over the battle or the lobby.
  virtual void CloseOverlayScreens() = 0;

  // The battle's start on the system timer (ms).
  virtual int64_t GetStartTime() = 0;
  // Cell clicks are ignored until now + ms.
  virtual void LockInput(int32_t ms) = 0;
  // The battle waits for an answer until now + ms.
  virtual void WaitForServer(int32_t ms) = 0;
  // Set only while the player's last action was a weapon switch.
  virtual uint8_t GetWeaponSwitchFlag() = 0;
  virtual void SetWeaponSwitchFlag(uint8_t flag) = 0;
  // The value recorded at the last confirmed weapon switch (0 before one).
  virtual uint16_t GetWeaponValue() = 0;
  // The player whose turn it is, 0 for none.
  virtual int64_t GetTurnOwner() = 0;
  virtual void SetTurnOwner(int64_t playerId) = 0;
  // While set, the end of the own turn closes the overlay screens.
  virtual bool GetOverlayFlag() = 0;
  virtual void SetOverlayFlag(bool on) = 0;
  // Map marks requested during this battle.
  virtual int32_t GetMapMarkCount() = 0;
  virtual void SetMapMarkCount(int32_t count) = 0;
  // The selected action mode of the cell actions.
  virtual int32_t GetActionMode() = 0;
  // The id of the running game.
  virtual int64_t GetGameId() = 0;
  // The option bits of the running game's parameters.
  virtual uint16_t GetGameFlags() = 0;
  // The battle's units; null while there are none.
  virtual IntrusivePtr<GameUnitManager> Units() = 0;

  // Asked by the game-start handler.
  // Keeps the battle start body (null: none) until the battle is built from it.
  virtual void SetStartData(const IntrusivePtr<MemoryFile>& body) = 0;

  // Asked by the battle handlers.
};

// The port without a battle: none runs, nothing is queued or kept, every value is 0.
class NullBattlePort : public BattlePort {
 public:
  bool IsRunning() override { return false; }
  void QueuePacket(const IntrusivePtr<DataGram>&) override {}
  void Update() override {}
  void Reset() override {}
  void ClearPacketQueue() override {}
  void CloseOverlayScreens() override {}
  int64_t GetStartTime() override { return 0; }
  void LockInput(int32_t) override {}
  void WaitForServer(int32_t) override {}
  uint8_t GetWeaponSwitchFlag() override { return 0; }
  void SetWeaponSwitchFlag(uint8_t) override {}
  uint16_t GetWeaponValue() override { return 0; }
  int64_t GetTurnOwner() override { return 0; }
  void SetTurnOwner(int64_t) override {}
  bool GetOverlayFlag() override { return false; }
  void SetOverlayFlag(bool) override {}
  int32_t GetMapMarkCount() override { return 0; }
  void SetMapMarkCount(int32_t) override {}
  int32_t GetActionMode() override { return 0; }
  int64_t GetGameId() override { return 0; }
  uint16_t GetGameFlags() override { return 0; }
  IntrusivePtr<GameUnitManager> Units() override;

  // Game-start handler.
  void SetStartData(const IntrusivePtr<MemoryFile>&) override {}

  // Battle handlers.
};

// The registered port: the null port until one is set. Reset with the singletons.
class BattlePortRegistry {
 public:
  // Registers the port; null goes back to the null port.
  static void Set(std::shared_ptr<BattlePort> port);
  // The registered port, or the null port; never creates the registry, so it is safe at exit.
  static BattlePort& Get();

 private:
  std::shared_ptr<BattlePort> port_;
};

}  // namespace qlx
