/*
 * Fills a perk prototype from its XML element through one key table that all constructions share.
 * Part of the table is written out, and the rest is generated from the name tables for parameters,
 * skills and perk effects. The constructor first marks each requirement as unset, then lets the
 * table overwrite those the element names. Name and description are kept as localisation keys and
 * resolved when a getter is called.
 */
#include "game/model/PercProto.h"

#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

constexpr float kUnsetParameter = -1000.0f;
constexpr int16_t kUnsetSkill = -100;

// Empty text stays empty instead of becoming a bare prefix; "abc" becomes "$hierarchy.abc".
std::u16string HierarchyKey(const std::string& text) {
  return text.empty() ? std::u16string() : u"$hierarchy." + WidenString(text);
}

XMLKeyTable<PercProto> BuildPerkKeys() {
  using Value = XMLKeyValue;
  XMLKeyTable<PercProto> keys = {
      {"id", XMLField(&PercProto::id, StringToUShort)},
      {"implantant", [](PercProto& p, const Value& v) { p.implantant = ToInt(v.text) > 0; }},
      {"name", [](PercProto& p, const Value& v) { p.name = HierarchyKey(v.text); }},
      {"description", [](PercProto& p, const Value& v) { p.description = HierarchyKey(v.text); }},
      {"icon", [](PercProto& p, const Value& v) { p.icon = WidenString(v.text); }},
      {"category", XMLField(&PercProto::category, StringToUShort)},
      {"required_perc", [](PercProto& p, const Value& v) { p.requiredPerks.insert(StringToUShort(v.text)); }},
      {"required_level", XMLField(&PercProto::requiredLevel, StringToUShort)},
      {"unlockskill",
       [](PercProto& p, const Value& v) {
         // Stores the index of the matching skill name; an unknown name adds nothing.
         for (size_t i = 0; i < SkillNames.size(); ++i) {
           if (SkillNames[i] == v.text) p.unlockSkills.push_back(static_cast<int16_t>(i));
         }
       }},
  };
  // Each parameter name yields two keys, the plain one for the bonus and "required_" for the
  // minimum. The lambdas outlive the loop, so they must capture i by value.
  for (size_t i = 0; i < UnitParameterNames.size(); ++i) {
    const std::string name(UnitParameterNames[i]);
    keys.Add({name, [i](PercProto& p, const Value& v) {
                p.bonus.parameters[i] = static_cast<float>(ToDouble(v.text));
              }});
    keys.Add({"required_" + name, [i](PercProto& p, const Value& v) {
                p.requirements.parameters[i] = static_cast<float>(ToDouble(v.text));
              }});
  }
  for (size_t i = 0; i < SkillNames.size(); ++i) {
    const std::string name(SkillNames[i]);
    keys.Add({"skill_" + name, [i](PercProto& p, const Value& v) {
                p.bonus.skills[i] = static_cast<int16_t>(ToInt(v.text));
              }});
    keys.Add({"required_skill_" + name, [i](PercProto& p, const Value& v) {
                p.requirements.skills[i] = static_cast<int16_t>(StringToUShort(v.text));
              }});
  }
  // Effects have a bonus key only, with no "required_" counterpart.
  for (size_t i = 0; i < PerkEffectNames.size(); ++i) {
    keys.Add({"feature_" + std::string(PerkEffectNames[i]), [i](PercProto& p, const Value& v) {
                p.bonus.perkEffects[i] = static_cast<int8_t>(ToInt(v.text));
              }});
  }
  return keys;
}

const XMLKeyTable<PercProto>& PerkKeys() {
  static const XMLKeyTable<PercProto> keys = BuildPerkKeys();
  return keys;
}

}  // namespace

PercProto::PercProto(const XMLElement& element) {
  // Must precede the table read, or it would wipe parsed values. It also keeps a required value of
  // 0 distinct from one that was not given.
  requirements.parameters.fill(kUnsetParameter);
  requirements.skills.fill(kUnsetSkill);
  // The object still exists after this return, with id 0xFFFF and no requirements set.
  if (element.GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty Perk found";
    return;
  }
  PerkKeys().Read(*this, element);
}

std::u16string PercProto::GetName() const { return Localize(name); }

std::u16string PercProto::GetDescription() const { return Localize(description); }

std::u16string PercProto::GetIconMarkup(bool small) const {
  if (icon.empty()) return {};
  return u"#{" + icon + (small ? u"_s}" : u"}");
}

}  // namespace qlx
