#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class DataGram;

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

  // The id of the running game.
  virtual int64_t GetGameId() = 0;
};

// The port without a battle: none runs and nothing is queued.
class NullBattlePort : public BattlePort {
 public:
  bool IsRunning() override { return false; }
  void QueuePacket(const IntrusivePtr<DataGram>&) override {}
  void Update() override {}
  void Reset() override {}
  void ClearPacketQueue() override {}
  void CloseOverlayScreens() override {}
  int64_t GetGameId() override { return 0; }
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
