#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr char kExchangeVariant[] = "exchange";
inline constexpr uint16_t kExchangeSettingId = 4;  // "test-battle": its chest is map item 1
inline constexpr int64_t kExchangeChestId = 1;
inline constexpr CellPoint kExchangeChestCell{7, 6};
inline constexpr int8_t kExchangeChestOpen = 2;  // the chest's state: open
inline constexpr int16_t kExchangeChestCapacity = 5;

// The variant "exchange": the default two players on the setting with the chest; right after the
// first turn (512) both units' places (511), the chest's state (511: open), then the chest opened (517) for
// the own unit (the first): the partner is the chest and its container holds three rifles (9101..9103 of
// prototype 50001, durability 150) in room for 5. The client's exchange (516) lands in the journal.
BattleScenario::Setup ExchangeVariant();

// The body of that 517.
Bytes ExchangeOpenBody(int64_t unitId);
// The 511 of the chest: kind 2 (a container), open, at its cell, map item 1.
Bytes ExchangeChestBody();

}  // namespace qlx::testpeer
