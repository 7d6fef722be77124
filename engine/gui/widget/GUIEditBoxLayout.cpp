/*
 * Turns an edit box's XML element into a Layout value. Layout::Read starts from a default Layout
 * and lets a key table fill it, where each entry pairs an element or attribute name with a small
 * function that converts the text and stores one field. Small helpers deal with input that cannot
 * be used as it stands, such as unknown colours, sizes that are not finite or a missing element.
 * Sizes, colours and the hint are resolved during the read, so the managers and the reference size
 * must be ready by then, and later changes to them do not reach a Layout already read.
 */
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

using EditLayout = GUIEditBox::Layout;
using EditValue = XMLKeyValue;
// Entries with this place accept the value as a child element or as an attribute; entries without
// it use the table's default place.
constexpr XMLKeyPlace kEditEither = XMLKeyPlace::kChildOrAttribute;

// Infinity and NaN become 0, so they cannot spread through later size arithmetic.
float FiniteEditSize(float size) { return std::isfinite(size) ? size : 0.0f; }

// A colour word; a word the colour manager does not know gives the fallback.
auto EditColourKey(uint32_t EditLayout::*member, uint32_t fallback) {
  // Captures the member pointer and the fallback by value, so one helper serves all the colour
  // keys. The fallback covers a key that is present with an unknown word: an unknown textcolor
  // gives 0xFFFFFFFF, an unknown bgcolor gives 0. A key that is absent never gets here and keeps
  // the Layout default.
  return [member, fallback](EditLayout& layout, const EditValue& v) {
    layout.*member = ColorManager::Instance().GetColor(v.text, fallback);
  };
}

// The first byte as a character; a byte above 0x7F gives 0xFF00 plus the byte.
char16_t EditMaskFrom(const std::string& text) {
  // An empty value gives 0, which the box treats as no masking.
  if (text.empty()) return 0;
  const auto byte = static_cast<unsigned char>(text.front());
  // Only one byte is looked at, so a multi-byte UTF-8 character is not decoded: "*" gives 0x2A,
  // while text starting with byte 0xC3 gives 0xFFC3. The largest result is 0xFFFF, which still
  // fits the type.
  return byte > 0x7F ? static_cast<char16_t>(0xFF00u + byte) : static_cast<char16_t>(byte);
}

Vector3f EditPositionOf(const EditValue& v) {
  Vector3f position;
  // Without an element the position stays as Vector3f's default constructor leaves it.
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

const XMLKeyTable<EditLayout>& EditBoxKeys() {
  // Built once, on the first call, and shared by all later reads; the entries therefore keep no
  // state of their own and write only to the layout they are handed. Both spellings of a corner,
  // such as lefttop and topleft, fill the same field.
  static const XMLKeyTable<EditLayout> keys = {
      {"name", [](EditLayout& l, const EditValue& v) { l.name = v.text; }, kEditEither},
      {"width",
       [](EditLayout& l, const EditValue& v) {
         // The width is parsed against the reference width and the height below against the
         // reference height, so the two must not be swapped.
         l.width = FiniteEditSize(ParseSize(v.text, ReferenceSize::Width()));
       },
       kEditEither},
      {"height",
       [](EditLayout& l, const EditValue& v) {
         l.height = FiniteEditSize(ParseSize(v.text, ReferenceSize::Height()));
       },
       kEditEither},
      {"charset", [](EditLayout& l, const EditValue& v) { l.charset = WidenString(v.text); }, kEditEither},
      {"mode", [](EditLayout& l, const EditValue& v) { l.mode = ToInt(v.text); }, kEditEither},
      {"tag", [](EditLayout& l, const EditValue& v) { l.tag = ParseColorNumber(v.text); }, kEditEither},
      {"bgcolor", EditColourKey(&EditLayout::backgroundColour, 0), kEditEither},
      {"textcolor", EditColourKey(&EditLayout::textColour, 0xFFFFFFFFu), kEditEither},
      {"shadowcolor", EditColourKey(&EditLayout::shadowColour, 0), kEditEither},
      {"selcolor", EditColourKey(&EditLayout::selectionColour, 0x990000FFu), kEditEither},
      {"caretcolor", EditColourKey(&EditLayout::caretColour, 0xFFFFFFFFu), kEditEither},
      {"caretcolor2", EditColourKey(&EditLayout::secondCaretColour, 0xFF000000u), kEditEither},
      {"multiline", [](EditLayout& l, const EditValue& v) { l.multiline = StringToBool(v.text); },
       kEditEither},
      {"maskingchar", [](EditLayout& l, const EditValue& v) { l.maskingChar = EditMaskFrom(v.text); },
       kEditEither},
      {"lineheightfactor",
       [](EditLayout& l, const EditValue& v) {
         const double factor = ToDouble(v.text);
         // A factor outside 0.2 to 1000 is replaced by 1.3, not moved to the nearest limit: 1.5 is
         // kept, while 0.1 and 1001 both give 1.3. This keeps the factor above zero. The check is
         // made on the double, before it is narrowed to float.
         l.lineHeightFactor =
             std::isfinite(factor) && factor >= 0.2 && factor <= 1000.0 ? static_cast<float>(factor) : 1.3f;
       },
       kEditEither},
      {"text", [](EditLayout& l, const EditValue& v) { l.text = v.text; }},
      {"position", [](EditLayout& l, const EditValue& v) { l.centre = EditPositionOf(v); }},
      {"lefttop", [](EditLayout& l, const EditValue& v) { l.cornerA = EditPositionOf(v); }},
      {"topleft", [](EditLayout& l, const EditValue& v) { l.cornerA = EditPositionOf(v); }},
      {"rightbottom", [](EditLayout& l, const EditValue& v) { l.cornerB = EditPositionOf(v); }},
      {"bottomright", [](EditLayout& l, const EditValue& v) { l.cornerB = EditPositionOf(v); }},
      {"panel", [](EditLayout& l, const EditValue& v) { PanelRef::Parse(l.panel, v.element); }},
      {"hint", [](EditLayout& l, const EditValue& v) { l.hint = Localize(Utf8ToWide(v.text)); }},
      {"scrollbar_v", [](EditLayout& l, const EditValue& v) { l.verticalScrollBar = StringToBool(v.text); },
       kEditEither},
      {"scrollbar_h", [](EditLayout& l, const EditValue& v) { l.horizontalScrollBar = StringToBool(v.text); },
       kEditEither},
      {"font", [](EditLayout& l, const EditValue& v) { l.fontSlot = ToInt(v.text); }, kEditEither},
      {"enable", [](EditLayout& l, const EditValue& v) { l.enabled = StringToBool(v.text); }, kEditEither},
      {"visible", [](EditLayout& l, const EditValue& v) { l.visible = StringToBool(v.text); }, kEditEither},
      {"useinputhistory", [](EditLayout& l, const EditValue& v) { l.inputHistoryMode = ToInt(v.text); },
       kEditEither},
      {"maxtextlength", [](EditLayout& l, const EditValue& v) { l.maxTextLength = ToInt(v.text); },
       kEditEither},
      {"hasfocus", [](EditLayout& l, const EditValue& v) { l.hasFocus = StringToBool(v.text); }, kEditEither},
      {"enableformat", [](EditLayout& l, const EditValue& v) { l.format = StringToBool(v.text); },
       kEditEither},
      {"enableicons", [](EditLayout& l, const EditValue& v) { l.icons = StringToBool(v.text); }, kEditEither},
      {"enablelinks", [](EditLayout& l, const EditValue& v) { l.links = StringToBool(v.text); }, kEditEither},
      {"enablesubstitution", [](EditLayout& l, const EditValue& v) { l.substitution = StringToBool(v.text); },
       kEditEither},
  };
  return keys;
}

}  // namespace

GUIEditBox::Layout GUIEditBox::Layout::Read(const XMLElement& element) {
  // Fields whose keys are missing from the element keep the values set here by the default
  // constructor.
  EditLayout layout;
  EditBoxKeys().Read(layout, element);
  return layout;
}

}  // namespace qlx
