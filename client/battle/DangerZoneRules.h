#pragma once

#include <cstdint>

namespace qlx {

// The zone state under a unit: 0 on checkpoint ground, 1 for an own unit in the dangerous border band,
// -1 otherwise (and for a cell off the map, which has no ground to read).
int32_t DangerZoneState(bool onMap, int32_t groundKind, bool inBand, bool ownUnit);

// The damage share of the border band in percent: 50, less 5 % of it per level of the bleeding clan
// feature when clan features count, never below 0.
int32_t DangerPercent(bool clanFeaturesAllowed, int32_t bleedingLevel);

}  // namespace qlx
