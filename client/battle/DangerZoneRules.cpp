/*
 * Works out a unit's border zone state and the damage share there, from plain values alone.
 */
#include "client/battle/DangerZoneRules.h"

#include <algorithm>
#include <cmath>

namespace qlx {

namespace {

constexpr int32_t kCheckpointGroundKind = 6;
constexpr double kBaseDanger = 0.5;
constexpr double kBleedingStep = 0.05;

}  // namespace

int32_t DangerZoneState(bool onMap, int32_t groundKind, bool inBand, bool ownUnit) {
  if (!onMap) return -1;
  // Checked before the band, so checkpoint ground inside it still gives 0.
  if (groundKind == kCheckpointGroundKind) return 0;
  return inBand && ownUnit ? 1 : -1;
}

int32_t DangerPercent(bool clanFeaturesAllowed, int32_t bleedingLevel) {
  double danger = kBaseDanger;
  if (clanFeaturesAllowed && bleedingLevel > 0) danger = (1.0 - bleedingLevel * kBleedingStep) * kBaseDanger;
  // Level 2 gives 0.9 * 0.5, so 45 percent; from level 20 on the share is 0.
  danger = std::clamp(danger, 0.0, kBaseDanger);
  return static_cast<int32_t>(std::lround(danger * 100.0));
}

}  // namespace qlx
