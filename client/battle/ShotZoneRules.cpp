/*
 * Chooses the range pictures for an aimed weapon and computes their scales, corners and
 * transparency. PlanShotZones picks the pictures, and the other functions supply the geometry and
 * alphas for them. The cone functions share a corner order with the apex at index 2, so a change
 * to that order must be made in both.
 */
#include "client/battle/ShotZoneRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qlx {

namespace {

constexpr float kShotConeMinAngle = 0.1f;
constexpr float kShotInnerRingMin = 2.0f;

}  // namespace

ShotZonePlan PlanShotZones(float distance, float minDistance, float maxDistance, bool explosive, float angle,
                           bool showRange) {
  ShotZonePlan plan;
  const bool outOfRange = distance < minDistance || distance > maxDistance;
  // Rings replace the cone: a spreading weapon in range shows its cone only while showRange is
  // off. Explosive weapons ignore showRange but still get rings when out of range.
  const bool rings = outOfRange || (!explosive && showRange);
  if (rings) {
    plan.outerRing = true;
    plan.innerRing = minDistance >= kShotInnerRingMin;
  }
  plan.splashCircle = explosive;
  plan.cone = !explosive && !rings && angle > kShotConeMinAngle;
  return plan;
}

Vector2f ShotZoneRingScale(float radius) {
  // A radius of 1 gives a scale of about (84.9, 42.4).
  const float k = std::numbers::sqrt2_v<float> * radius;
  return Vector2f(60.0f * k, 30.0f * k);
}

Vector2f ShotZoneConeScale(float range) {
  // This divides by the root where the ring multiplies, so for equal input the cone scale is half
  // the ring scale.
  const float k = range / std::numbers::sqrt2_v<float>;
  return Vector2f(60.0f * k, 30.0f * k);
}

std::array<Vector2f, 4> BuildShotConeCorners(Vector2f aim, float angle) {
  std::array<Vector2f, 4> corners{};
  if (aim.IsZero() || !std::isfinite(aim.x) || !std::isfinite(aim.y)) return corners;
  Vector2f direction = aim;
  direction.Rotate(-std::numbers::pi_v<float> / 4.0f);
  direction.Normalize();
  // An angle that isn't finite collapses the cone to a line, with both side corners on the
  // direction.
  const float half = std::isfinite(angle) ? angle / 2.0f : 0.0f;
  Vector2f left = direction;
  left.Rotate(half);
  Vector2f right = direction;
  right.Rotate(-half);
  corners[0] = direction;
  corners[1] = left;
  corners[2] = Vector2f(0.0f, 0.0f);
  corners[3] = right;
  return corners;
}

std::array<float, 4> ScaleShotConeAlphas(const std::array<float, 4>& alphas, float nearDamage,
                                         float farDamage) {
  const float top = std::max(nearDamage, farDamage);
  // The negated comparison also catches NaN. farDamage needs its own test because std::max(near,
  // NaN) returns near.
  if (!(top > 0.0f) || !std::isfinite(top) || !std::isfinite(nearDamage) || !std::isfinite(farDamage))
    return alphas;
  std::array<float, 4> scaled = alphas;
  // Damage of 10 near and 5 far keeps the apex alpha and halves the other three; negative damage
  // gives 0.
  for (size_t i = 0; i < scaled.size(); ++i)
    scaled[i] *= std::max(0.0f, (i == 2 ? nearDamage : farDamage) / top);
  return scaled;
}

}  // namespace qlx
