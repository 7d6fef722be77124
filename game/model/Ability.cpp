/*
 * Reads an ability prototype from XML and produces what the screens need from it: a localised name
 * and a picture. The kind is stored as an index into the name table, which later serves to build
 * the localisation key. The visual is loaded once as a template, and each request for a picture
 * clones it, so callers can alter theirs freely.
 */
#include "game/model/Ability.h"

#include "engine/core/text/FormatText.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

constexpr int32_t kValueFontSlot = 1;

const XMLKeyTable<Ability>& AbilityKeys() {
  using A = Ability;
  static const XMLKeyTable<A> keys = {
      {"id", XMLField(&A::id, StringToUShort)},
      {"forclan", XMLField(&A::forclan, ParseBool)},
      {"value", XMLField(&A::value, StringToUShort)},
      {"maxvalue", XMLField(&A::maxvalue, ToInt)},
      {"requiredlevel", XMLField(&A::requiredlevel, StringToUShort)},
      {"requiredclan", XMLField(&A::requiredclan, StringToUShort)},
      {"type", XMLField(&A::type, AbilityKindFromName)},
      {"visual",
       [](A& a, const XMLKeyValue& v) {
         if (v.element) a.visual = SceneRepository::Instance().LoadNode(v.element, nullptr, "");
       }},
  };
  return keys;
}

}  // namespace

// The position in the table is the stored kind, so reordering the names changes what existing
// numbers mean.
int32_t AbilityKindFromName(std::string_view name) {
  for (size_t i = 0; i < AbilityKindNames.size(); ++i) {
    if (AbilityKindNames[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

Ability::Ability(const XMLElement& element) { AbilityKeys().Read(*this, element); }

std::u16string Ability::GetNameText() const {
  // An unknown kind name is stored as -1, which would become a huge index after the cast below.
  if (type < 0 || type >= static_cast<int32_t>(AbilityKindNames.size())) return {};
  return Localize(u"$hierarchy.Ability." + WidenString(AbilityKindNames[static_cast<size_t>(type)]));
}

IntrusivePtr<SceneNode> Ability::CreateVisual(bool withValue) const {
  // Without a template an empty node stands in, so there is still a parent for the value line.
  IntrusivePtr<SceneNode> result =
      visual ? StaticPointerCast<SceneNode>(visual->CloneTree(true)) : MakeIntrusive<SceneNode>();
  // A value of 0 gets no line, so no "+0" is drawn.
  if (!withValue || value == 0 || !result) return result;
  auto line = MakeIntrusive<SceneNode>();
  // If the slot has no font, the line is still added below, just without text.
  if (IntrusivePtr<Font> font = Font::GetByIndex(kValueFontSlot)) {
    const std::u16string text = FormatText(u"+%u", {value});
    font->BuildTextLine(text, line, 0xFFFFFFFFu, 0, 0xFF000000u, true);
  }
  line->SetPositionXYZ(-50.0f, 20.0f, -1.0f);
  // The line goes onto the clone, so the prototype's visual stays free of it.
  result->AddChild(line);
  return result;
}

}  // namespace qlx
