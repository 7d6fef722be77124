#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitEquipmentSummary.h"

namespace qlx {

class BaseFile;
class Player;
class Stuff;
class Unit;

// Another player's card as command 107 sends it; the player card keeps a copy.
class PlayerCardData : public Counted {
 public:
  static constexpr uint8_t kOffline = 4;

  // Out of line: the members' types are complete only there.
  PlayerCardData();
  PlayerCardData(const PlayerCardData&);
  PlayerCardData& operator=(const PlayerCardData&);
  ~PlayerCardData() override;

  // The player, three units each with its equipment summary, uint8 location status, wstring combat name,
  // uint8 attack status, then the player's away flags and country bytes. False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  IntrusivePtr<Player> player;
  std::array<IntrusivePtr<Unit>, 3> units;
  std::array<UnitEquipmentSummary, 3> unitSummaries{};
  uint8_t locationStatus = kOffline;
  std::u16string combatName;
  int32_t attackStatus = 0;
  IntrusivePtr<Stuff> attackItem;  // never on the wire
};

}  // namespace qlx
