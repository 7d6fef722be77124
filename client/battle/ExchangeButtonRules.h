#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameUnit;

inline constexpr int32_t kExchangeButtonSlots = 3;

// The turn player's units that get an exchange button beside the selected unit, in list order, at most
// three: not the selected unit, with a visual, on a neighbouring cell, not moved by the running route
// follower (walkingUnitId; 0 none, which also blocks when it is the selected unit), and not both
// containers empty. Nothing when the selected unit is walking.
std::vector<IntrusivePtr<GameUnit>> CollectExchangePartners(const GameUnit& selected,
                                                            const std::vector<IntrusivePtr<GameUnit>>& units,
                                                            int64_t walkingUnitId);

}  // namespace qlx
