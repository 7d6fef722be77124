/*
 * Chooses the cursor and hint line for aiming a bonus or an item, and whether a cost label shows.
 * The three Decide functions share one order: no unit gives the neutral prompt, a failed condition
 * the refusal, and what is left the go-ahead.
 */
#include "client/battle/CursorHintRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qlx {

namespace {

constexpr float kHintBonusReachBase = 1.5f;
constexpr int32_t kHintTeleportMinCost = 6;
constexpr float kHintNeighbourReach = 1.6f;
constexpr int32_t kHintIdleCursor = 0;
constexpr int32_t kHintDoCursor = 1;
constexpr int32_t kHintCannotCursor = 21;
constexpr int32_t kHintHealCursor = 18;
// Rows carry these pointers and compare them by address, not by text, so rows for the same hint
// must use the same constant.
constexpr const char16_t* kHintPickUnit = u"$hierarchy.ClanFeatures.usemsg2";
constexpr const char16_t* kHintOutOfReach = u"$hierarchy.ClanFeatures.usemsg3";
constexpr const char16_t* kHintUseBonus = u"$hierarchy.ClanFeatures.usemsg4";

}  // namespace

float TeleportHintReach(int32_t level, int32_t commonPoints) {
  // Level 2 with 3 points gives min(3.5, 3) = 3 cells.
  return std::min(static_cast<float>(level) + kHintBonusReachBase, static_cast<float>(commonPoints));
}

int32_t TeleportHintCost(float distance) {
  // A distance that is no number, or beyond any map, costs the least.
  const float whole = std::isfinite(distance) && distance < 1.0e6f ? std::trunc(distance) : 0.0f;
  // 7.9 cells cost 7 and 3.2 cost 6. The guard above matters because casting NaN or a huge float
  // to int32_t is undefined.
  return std::max(static_cast<int32_t>(whole), kHintTeleportMinCost);
}

AimHintRow DecideTeleportHint(int32_t level, float distance, int32_t commonPoints,
                              const AimHintTarget& target) {
  // Must come first: an absent target has own false and would otherwise show the refusal.
  if (!target.present) return {kHintIdleCursor, kHintPickUnit};
  // Reach and cost are separate tests: with 5 points a unit 2 cells away is in reach, yet the
  // least cost of 6 refuses it.
  if (distance > TeleportHintReach(level, commonPoints) || !target.own || target.isActor ||
      TeleportHintCost(distance) > commonPoints)
    return {kHintCannotCursor, kHintOutOfReach};
  return {kHintDoCursor, kHintUseBonus};
}

AimHintRow DecideVampirismHint(float distance, const AimHintTarget& target, bool eitherHurt) {
  if (!target.present) return {kHintIdleCursor, kHintPickUnit};
  if (distance > kHintNeighbourReach || !target.own || target.isActor || !eitherHurt)
    return {kHintCannotCursor, kHintOutOfReach};
  return {kHintDoCursor, kHintUseBonus};
}

AimHintRow DecideMedikitHint(float distance, const AimHintTarget& target) {
  if (!target.present) return {kHintIdleCursor, u"$hierarchy.hint.usemedikithint"};
  // Tests enemy rather than own, so allied units and the actor itself can be healed.
  if (distance > kHintNeighbourReach || target.enemy)
    return {kHintCannotCursor, u"$hierarchy.hint.usemedikiterror"};
  return {kHintHealCursor, u"$hierarchy.hint.usemedikit"};
}

int32_t WeaponAimCursor(int32_t actionMode) {
  if (actionMode == 3) return 16;
  if (actionMode == 2) return 17;
  return 15;
}

bool CostLabelShown(bool ownActor, int32_t cost, CellPoint labelCell, CellPoint actorCell) {
  // Below 2 on both axes takes in the diagonals and the actor's own cell.
  return ownActor && cost != 0 && std::abs(labelCell.x - actorCell.x) < 2 &&
         std::abs(labelCell.y - actorCell.y) < 2;
}

}  // namespace qlx
