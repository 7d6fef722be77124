#include "game/model/StuffProto.h"

#include <algorithm>

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelHooks.h"
#include "game/model/ModelTables.h"

namespace qlx {

int16_t ElementToInt16(const std::string& text) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ToInt(text)) & 0xFFFFu));
}

namespace {

std::u16string Token(const std::string& text) {
  return text.empty() ? std::u16string{} : u"$hierarchy." + WidenString(text);
}

}  // namespace

StuffProto::StuffProto(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& name = child.name;
    const std::string& text = child.element->GetText();
    if (name == "id") {
      id = static_cast<uint16_t>(ElementToInt16(text));
    } else if (name == "weight") {
      weight = ElementToInt16(text);
    } else if (name == "count") {
      count = ElementToInt16(text);
    } else if (name == "level") {
      level = ElementToInt16(text);
    } else if (name == "skill") {
      skill = ElementToInt16(text);
    } else if (name == "ap") {
      ap = ElementToInt16(text);
    } else if (name == "attrition") {
      attrition = ElementToInt16(text);
    } else if (name == "faceid_male") {
      faceIdMale = ElementToInt16(text);
    } else if (name == "faceid_female") {
      faceIdFemale = ElementToInt16(text);
    } else if (name == "ispersonal") {
      isPersonal = ParseBool(text);
    } else if (name == "drawattachment") {
      drawAttachment = ParseBool(text);
    } else if (name == "special") {
      special = static_cast<uint8_t>(static_cast<uint32_t>(ToInt(text)) & 0xFFu);
    } else if (name == "isattachment") {
      isAttachment = true;
    } else if (name == "description") {
      description = Token(text);
    } else if (name == "pictogram") {
      pictogram = WidenString(text);
    } else if (name == "faceid") {
      const int16_t face = ElementToInt16(text);
      if (faceIdMale == 0) faceIdMale = face;
      if (faceIdFemale == 0) faceIdFemale = face;
    } else if (name == "visual") {
      visual = ModelHooks::Instance().LoadNode(*child.element);
    } else if (name == "sound") {
      sound = text;
    } else if (name == "silencedsound") {
      silencedSound = text;
    }
    for (size_t slot = 0; slot < WeaponUpgradeKindNames.size(); ++slot) {
      if (name == WeaponUpgradeKindNames[slot]) builtInUpgrades[slot] = ElementToInt16(text);
    }
  }
}

int16_t StuffProto::GetItemLevel() const {
  int32_t s = skill / 2;
  if (s > 10) s = s <= 20 ? 10 : s - 10;
  return static_cast<int16_t>(std::max<int32_t>(level, s));
}

void StuffProto::PlaySound(bool silenced) const {
  ModelHooks::Instance().PlaySound(silenced ? silencedSound : sound);
}

}  // namespace qlx
