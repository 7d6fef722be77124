#pragma once

#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::testpeer {

// The lobby of a level-12 player whose account record is followed by a player data (105) of its own: a
// storage of capacity 20 with eight items (a rifle 9201, its ammunition in two partial stacks 9202 and
// 9203, its silencer 9204, armour 9205, a medikit 9206, a modified rifle 9207 and a medikit 9208), unit
// 0 carrying a pistol 9101, unit 1 nothing, unit 2 twelve medikits (9301 to 9312); every backpack holds
// 12, no slot is filled, every skill is 50. Then the own market listings (126) offer the medikit 9208.
// The arrangement the client sends (209) lands in the journal and gets no answer.
class StorageScenario : public LobbyScenario {
 public:
  static constexpr int64_t kRifle = 9201;
  static constexpr int64_t kMarketMedikit = 9208;
  static constexpr int64_t kPistol = 9101;
  static constexpr int16_t kStorageCapacity = 20;
  static constexpr int16_t kBackpackCapacity = 12;

  explicit StorageScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~StorageScenario() override;

  // Needs the item prototypes.
  static Bytes StoragePlayerDataBody();
  static Bytes StorageListingsBody();
};

}  // namespace qlx::testpeer
