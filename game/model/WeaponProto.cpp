/*
 * Fills a weapon prototype from its XML element and derives the skill index and icon markup from
 * its type. The base class reads the element first, then the key table here reads the weapon's own
 * fields from the same element. The table is built once and shared; its damage keys come from
 * DamageKindNames, so a name added there becomes a readable key.
 */
#include "game/model/WeaponProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/FigureNumbers.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// Index in WeaponTypeNames; -1 for an unknown name.
int32_t WeaponType(const std::string& text) {
  // Stays -1 when no name matches exactly, case included. GetSkillIndex and GetIconMarkup treat
  // that as no skill and no icon.
  int32_t found = -1;
  for (size_t type = 0; type < WeaponTypeNames.size(); ++type) {
    if (text == WeaponTypeNames[type]) found = static_cast<int32_t>(type);
  }
  return found;
}

const XMLKeyTable<WeaponProto>& WeaponProtoKeys() {
  // Made by a lambda because the damage keys have to be added in a loop after the fixed ones. The
  // supply handler appends, so a repeated key collects several values, while ignoreshelter is set
  // whatever its text.
  static const XMLKeyTable<WeaponProto> keys = [] {
    using V = const XMLKeyValue&;
    XMLKeyTable<WeaponProto> table = {
        {"weapontype", [](WeaponProto& p, V v) { p.weaponType = WeaponType(v.text); }},
        {"faceanimationclass", XMLField(&WeaponProto::faceAnimationClass, ToInt)},
        {"ignoreshelter", [](WeaponProto& p, V) { p.ignoreShelter = true; }},
        {"bulletnode",
         [](WeaponProto& p, V v) {
           if (v.element) p.bulletNode = SceneRepository::Instance().LoadNode(v.element, nullptr, "");
         }},
        {"angle", XMLField(&WeaponProto::angle, ParseDataFloat)},
        {"splashradius", XMLField(&WeaponProto::splashRadius, ParseDataFloat)},
        {"dispersion", XMLField(&WeaponProto::dispersion, ParseDataFloat)},
        {"accuracy1", XMLField(&WeaponProto::accuracy1, ParseDataFloat)},
        {"accuracy2", XMLField(&WeaponProto::accuracy2, ParseDataFloat)},
        {"damage1_min", XMLField(&WeaponProto::damage1Min, StringToUShort)},
        {"damage1_max", XMLField(&WeaponProto::damage1Max, StringToUShort)},
        {"damage2_min", XMLField(&WeaponProto::damage2Min, StringToUShort)},
        {"damage2_max", XMLField(&WeaponProto::damage2Max, StringToUShort)},
        {"distance_min", XMLField(&WeaponProto::distanceMin, ParseDataFloat)},
        {"distance_max", XMLField(&WeaponProto::distanceMax, ParseDataFloat)},
        {"bullet_per_shot", XMLField(&WeaponProto::bulletPerShot, StringToUShort)},
        {"supply", [](WeaponProto& p, V v) { p.supply.push_back(ToInt(v.text)); }},
    };
    for (size_t kind = 0; kind < DamageKindNames.size(); ++kind) {
      // The index is captured by value because the handlers outlive the loop and each must keep
      // its own slot.
      table.Add({std::string(DamageKindNames[kind]),
                 [kind](WeaponProto& p, V v) { p.damageKinds[kind] = ParseDataFloat(v.text); }});
    }
    return table;
  }();
  return keys;
}

}  // namespace

WeaponProto::WeaponProto(const XMLElement& element) : StuffProto(element) {
  WeaponProtoKeys().Read(*this, element);
  // Needs the whole element read first. A weapon with a supply but no bullet count, or a count of
  // 0, uses 1 per shot; one without a supply keeps 0.
  if (bulletPerShot == 0 && !supply.empty()) bulletPerShot = 1;
}

WeaponProto::~WeaponProto() = default;

int32_t WeaponProto::GetSkillIndex() const {
  // The type is checked against the name table again, so callers can index by the result once they
  // have ruled out -1.
  return weaponType >= 0 && weaponType < static_cast<int32_t>(WeaponTypeNames.size()) ? weaponType : -1;
}

std::u16string WeaponProto::GetIconMarkup() const {
  const int32_t type = GetSkillIndex();
  if (type < 0) return {};
  // The same markup form that UnitStats::BuildText puts in front of a skill's line.
  return u"#{s_" + WidenString(WeaponTypeName(type)) + u"}";
}

}  // namespace qlx
