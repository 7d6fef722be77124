#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ClanTagBlock;
class XMLElement;

// What the game model asks of the game client's state. The game client implements it and registers it
// at start-up; tests register fakes.
class ModelHooks {
 public:
  virtual ~ModelHooks() = default;

  // True when the item is among the player's own items offered on the market.
  virtual bool IsOnMarket(int64_t stuffId) = 0;

  // The queries below answer their defaults until the client registers its own.
  // Server time minus local time, in 100 ns units.
  virtual int64_t ServerTimeOffset() { return 0; }
  // The shared name cache of all clans, or null.
  virtual IntrusivePtr<ClanTagBlock> ClanTags();
  // The signed-in player's flag bits.
  virtual uint32_t PlayerFlags() { return 0; }
  // Hands over a "globalmap" element of the locations file; without a global map it is skipped.
  virtual void LoadGlobalMap(const IntrusivePtr<XMLElement>& /*element*/) {}
  // (width, height) of a map setting; (0, 0) for an unknown id.
  virtual std::pair<uint16_t, uint16_t> MapSettingSize(uint16_t /*settingId*/) { return {0, 0}; }
  // A message text (a key and its arguments separated by "|") expanded into localised text; unchanged
  // by default.
  virtual std::u16string ExpandMessageText(const std::u16string& text) { return text; }
  // True when the item is in the battle's marked set.
  virtual bool IsMarkedInBattle(int64_t /*stuffId*/) { return false; }
  // The signed-in player's clan id; 0 for none.
  virtual int16_t PlayerClanId() { return 0; }
  // True when the clan is in the signed-in player's set of enemy clans.
  virtual bool IsEnemyClan(int16_t) { return false; }
};

// The hooks without a game client: nothing is on the market.
class NullModelHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t) override { return false; }
};

// The registered hooks: the null hooks until some are set. Reset with the singletons.
class ModelHooksRegistry {
 public:
  // Registers the hooks; null goes back to the null hooks.
  static void Set(std::shared_ptr<ModelHooks> hooks);
  // The registered hooks, or the null hooks; never creates the registry, so it is safe at exit.
  static ModelHooks& Get();
  // Back to the null hooks (tests).
  static void ResetForTest();

 private:
  std::shared_ptr<ModelHooks> hooks_;
};

}  // namespace qlx
