#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

class XMLElement;

// What all items of one sort share, read once from a "stuff" element and never changed.
class StuffProto : public Counted {
 public:
  // Sets the defaults, then reads the common child elements.
  explicit StuffProto(const XMLElement& element);
  ~StuffProto() override = default;

  virtual int32_t GetKind() const = 0;
  // Index in SkillNames; -1 when no skill is required.
  virtual int32_t GetSkillIndex() const { return -1; }
  virtual std::u16string GetIconMarkup() const { return {}; }

  // The larger of the level and a value derived from the skill; used for gamble prices.
  int16_t GetItemLevel() const;
  // Plays "silencedsound" when silenced, otherwise "sound".
  void PlaySound(bool silenced) const;

  std::string sound;
  std::string silencedSound;
  IntrusivePtr<SceneNode> visual;  // the node built from "visual" by the scene repository
  int16_t faceIdMale = 0;
  int16_t faceIdFemale = 0;
  std::u16string pictogram;
  std::u16string description;
  uint16_t id = 0;
  int16_t level = 0;
  int16_t skill = 0;
  int16_t count = 1;
  std::array<int16_t, 5> builtInUpgrades{};  // by WeaponUpgradeKindNames slot
  bool isPersonal = false;
  uint8_t special = 0;
  bool drawAttachment = true;
  int16_t attrition = 0;
  int16_t weight = 1;
  bool isAttachment = false;
  int16_t ap = 0;
};

}  // namespace qlx
