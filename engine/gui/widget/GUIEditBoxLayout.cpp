#include "engine/gui/widget/GUIEditBoxLayout.h"

#include <cmath>

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

using Layout = GUIEditBox::Layout;
using Value = XMLKeyValue;
constexpr XMLKeyPlace kEither = XMLKeyPlace::kChildOrAttribute;

float FiniteSize(float size) { return std::isfinite(size) ? size : 0.0f; }

// A colour word; a word the colour manager does not know gives the fallback.
auto ColourKey(uint32_t Layout::*member, uint32_t fallback) {
  return [member, fallback](Layout& layout, const Value& v) {
    layout.*member = ColorManager::Instance().GetColor(v.text, fallback);
  };
}

// The first byte as a character; a byte above 0x7F gives 0xFF00 plus the byte.
char16_t MaskFrom(const std::string& text) {
  if (text.empty()) return 0;
  const auto byte = static_cast<unsigned char>(text.front());
  return byte > 0x7F ? static_cast<char16_t>(0xFF00u + byte) : static_cast<char16_t>(byte);
}

Vector3f PositionOf(const Value& v) {
  Vector3f position;
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

const XMLKeyTable<Layout>& Keys() {
  static const XMLKeyTable<Layout> keys = {
      {"name", [](Layout& l, const Value& v) { l.name = v.text; }, kEither},
      {"width",
       [](Layout& l, const Value& v) { l.width = FiniteSize(ParseSize(v.text, ReferenceSize::Width())); },
       kEither},
      {"height",
       [](Layout& l, const Value& v) { l.height = FiniteSize(ParseSize(v.text, ReferenceSize::Height())); },
       kEither},
      {"charset", [](Layout& l, const Value& v) { l.charset = WidenString(v.text); }, kEither},
      {"mode", [](Layout& l, const Value& v) { l.mode = ToInt(v.text); }, kEither},
      {"tag", [](Layout& l, const Value& v) { l.tag = ParseColorNumber(v.text); }, kEither},
      {"bgcolor", ColourKey(&Layout::backgroundColour, 0), kEither},
      {"textcolor", ColourKey(&Layout::textColour, 0xFFFFFFFFu), kEither},
      {"shadowcolor", ColourKey(&Layout::shadowColour, 0), kEither},
      {"selcolor", ColourKey(&Layout::selectionColour, 0x990000FFu), kEither},
      {"caretcolor", ColourKey(&Layout::caretColour, 0xFFFFFFFFu), kEither},
      {"caretcolor2", ColourKey(&Layout::secondCaretColour, 0xFF000000u), kEither},
      {"multiline", [](Layout& l, const Value& v) { l.multiline = StringToBool(v.text); }, kEither},
      {"maskingchar", [](Layout& l, const Value& v) { l.maskingChar = MaskFrom(v.text); }, kEither},
      {"lineheightfactor",
       [](Layout& l, const Value& v) {
         const double factor = ToDouble(v.text);
         l.lineHeightFactor =
             std::isfinite(factor) && factor >= 0.2 && factor <= 1000.0 ? static_cast<float>(factor) : 1.3f;
       },
       kEither},
      {"text", [](Layout& l, const Value& v) { l.text = v.text; }},
      {"position", [](Layout& l, const Value& v) { l.centre = PositionOf(v); }},
      {"lefttop", [](Layout& l, const Value& v) { l.cornerA = PositionOf(v); }},
      {"topleft", [](Layout& l, const Value& v) { l.cornerA = PositionOf(v); }},
      {"rightbottom", [](Layout& l, const Value& v) { l.cornerB = PositionOf(v); }},
      {"bottomright", [](Layout& l, const Value& v) { l.cornerB = PositionOf(v); }},
      {"panel", [](Layout& l, const Value& v) { PanelRef::Parse(l.panel, v.element); }},
      {"hint", [](Layout& l, const Value& v) { l.hint = Localize(Utf8ToWide(v.text)); }},
      {"scrollbar_v", [](Layout& l, const Value& v) { l.verticalScrollBar = StringToBool(v.text); }, kEither},
      {"scrollbar_h", [](Layout& l, const Value& v) { l.horizontalScrollBar = StringToBool(v.text); },
       kEither},
      {"font", [](Layout& l, const Value& v) { l.fontSlot = ToInt(v.text); }, kEither},
      {"enable", [](Layout& l, const Value& v) { l.enabled = StringToBool(v.text); }, kEither},
      {"visible", [](Layout& l, const Value& v) { l.visible = StringToBool(v.text); }, kEither},
      {"useinputhistory", [](Layout& l, const Value& v) { l.inputHistoryMode = ToInt(v.text); }, kEither},
      {"maxtextlength", [](Layout& l, const Value& v) { l.maxTextLength = ToInt(v.text); }, kEither},
      {"hasfocus", [](Layout& l, const Value& v) { l.hasFocus = StringToBool(v.text); }, kEither},
      {"enableformat", [](Layout& l, const Value& v) { l.format = StringToBool(v.text); }, kEither},
      {"enableicons", [](Layout& l, const Value& v) { l.icons = StringToBool(v.text); }, kEither},
      {"enablelinks", [](Layout& l, const Value& v) { l.links = StringToBool(v.text); }, kEither},
      {"enablesubstitution", [](Layout& l, const Value& v) { l.substitution = StringToBool(v.text); },
       kEither},
  };
  return keys;
}

}  // namespace

GUIEditBox::Layout GUIEditBox::Layout::Read(const XMLElement& element) {
  Layout layout;
  Keys().Read(layout, element);
  return layout;
}

}  // namespace qlx
