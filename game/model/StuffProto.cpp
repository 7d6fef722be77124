/*
 * Fills an item prototype from an XML element through a table that maps child names to setters.
 * The table is built on first use and then shared by later prototypes, so the constructor only
 * applies it over the member defaults. The item level and the choice of sound are derived from the
 * loaded fields on each call.
 */
#include "game/model/StuffProto.h"

#include <algorithm>

#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// Empty text stays empty instead of becoming a bare prefix; "a.b" becomes "$hierarchy.a.b".
std::u16string Token(const std::string& text) {
  return text.empty() ? std::u16string{} : u"$hierarchy." + WidenString(text);
}

const XMLKeyTable<StuffProto>& StuffProtoKeys() {
  static const XMLKeyTable<StuffProto> keys = [] {
    using V = const XMLKeyValue&;
    XMLKeyTable<StuffProto> table = {
        {"id", XMLField(&StuffProto::id, StringToUShort)},
        {"weight", XMLField(&StuffProto::weight, StringToUShort)},
        {"count", XMLField(&StuffProto::count, StringToUShort)},
        {"level", XMLField(&StuffProto::level, StringToUShort)},
        {"skill", XMLField(&StuffProto::skill, StringToUShort)},
        {"ap", XMLField(&StuffProto::ap, StringToUShort)},
        {"attrition", XMLField(&StuffProto::attrition, StringToUShort)},
        {"faceid_male", XMLField(&StuffProto::faceIdMale, StringToUShort)},
        {"faceid_female", XMLField(&StuffProto::faceIdFemale, StringToUShort)},
        {"ispersonal", XMLField(&StuffProto::isPersonal, ParseBool)},
        {"drawattachment", XMLField(&StuffProto::drawAttachment, ParseBool)},
        {"special", XMLField(&StuffProto::special, ToInt)},
        {"isattachment", [](StuffProto& p, V) { p.isAttachment = true; }},
        {"description", [](StuffProto& p, V v) { p.description = Token(v.text); }},
        {"pictogram", [](StuffProto& p, V v) { p.pictogram = WidenString(v.text); }},
        {"faceid",
         [](StuffProto& p, V v) {
           // The shared face id fills only a field that is still 0, so a male or female id read
           // earlier is kept.
           const auto face = static_cast<int16_t>(StringToUShort(v.text));
           if (p.faceIdMale == 0) p.faceIdMale = face;
           if (p.faceIdFemale == 0) p.faceIdFemale = face;
         }},
        {"visual",
         [](StuffProto& p, V v) {
           // Without a nested element the visual stays null.
           if (v.element) p.visual = SceneRepository::Instance().LoadNode(v.element, nullptr, "");
         }},
        {"sound", XMLField(&StuffProto::sound)},
        {"silencedsound", XMLField(&StuffProto::silencedSound)},
    };
    for (size_t slot = 0; slot < WeaponUpgradeKindNames.size(); ++slot) {
      // The slot is captured by value because the setter outlives the loop. It indexes
      // builtInUpgrades directly, so the name table must not grow past that array's five entries.
      table.Add({std::string(WeaponUpgradeKindNames[slot]), [slot](StuffProto& p, V v) {
                   p.builtInUpgrades[slot] = static_cast<int16_t>(StringToUShort(v.text));
                 }});
    }
    return table;
  }();
  return keys;
}

}  // namespace

StuffProto::StuffProto(const XMLElement& element) { StuffProtoKeys().Read(*this, element); }

int16_t StuffProto::GetItemLevel() const {
  // Half the skill counts fully up to 10, stays at 10 up to 20, and is reduced by 10 above that.
  // Skill 30 gives 15 and then 10; skill 50 gives 25 and then 15. The level wins if it is larger.
  int32_t s = skill / 2;
  if (s > 10) s = s <= 20 ? 10 : s - 10;
  return static_cast<int16_t>(std::max<int32_t>(level, s));
}

void StuffProto::PlaySound(bool silenced) const {
  SoundPlayerRegistry::Get().play(silenced ? silencedSound : sound);
}

}  // namespace qlx
