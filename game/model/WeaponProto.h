#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 1: a weapon of one of the WeaponTypeNames types.
class WeaponProto : public StuffProto {
 public:
  // After the elements: a weapon with supply but no bullet_per_shot uses 1 per shot.
  explicit WeaponProto(const XMLElement& element);
  ~WeaponProto() override;

  int32_t GetKind() const override { return 1; }
  // The weapon type when it is 0..10, else -1.
  int32_t GetSkillIndex() const override;
  // "#{s_" + type name + "}"; empty without a known type.
  std::u16string GetIconMarkup() const override;

  // Index in WeaponTypeNames; -1 for none.
  int32_t weaponType = -1;
  int32_t faceAnimationClass = 0;
  std::array<float, 7> damageKinds{};  // by DamageKindNames
  bool ignoreShelter = false;
  IntrusivePtr<SceneNode> bulletNode;
  float angle = 0.0f;
  float splashRadius = 0.0f;
  float dispersion = 0.0f;
  float accuracy1 = 1.0f;   // at the minimum distance
  float accuracy2 = 1.0f;   // at the maximum distance
  uint16_t damage1Min = 1;  // short range
  uint16_t damage1Max = 1;
  uint16_t damage2Min = 1;  // long range
  uint16_t damage2Max = 1;
  float distanceMin = 0.0f;
  float distanceMax = 8.0f;
  uint16_t bulletPerShot = 0;
  std::vector<int32_t> supply;  // accepted ammunition prototype ids, in file order
};

}  // namespace qlx
