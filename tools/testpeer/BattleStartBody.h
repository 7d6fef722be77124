#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/testpeer/FrameBuilder.h"

namespace qlx {
class UnitOutfit;
}  // namespace qlx

namespace qlx::testpeer {

struct Roster;

// Puts the green short hair the first team wears in the battle on a sample-dressed outfit.
void DressFirstTeamHair(UnitOutfit& outfit);

// The body of the battle start (505) for game 7001: the game's parameters (the first player's nick as the
// title, the flags as its options), no clans, one entry per player with the full turn time, the units at
// level 1, no hot items, the checksum of the map generated from the setting with the seed and the flags,
// and no elapsed time. None for seed 0 (it would not be reproducible) and for an unknown setting.
std::optional<Bytes> BattleStartBody(const Roster& roster, uint16_t settingId, int32_t seed, uint16_t flags);

// What a battle start may carry besides the roster's defaults.
struct StartBodyExtras {
  std::string title;             // empty: the first player's nick
  int64_t elapsedMs = 0;         // the time the battle has run already
  uint32_t checkValueDelta = 0;  // added to the map's checksum (a client must refuse the map)
};

// The same with the extras applied.
std::optional<Bytes> BattleStartBody(const Roster& roster, uint16_t settingId, int32_t seed, uint16_t flags,
                                     const StartBodyExtras& extras);

}  // namespace qlx::testpeer
