/*
 * Fills a caption style from an XML element, writing over the values the style already holds. The
 * size comes first, then the attributes of the key table, and wrapping last, because it depends on
 * the size. Small helpers turn attribute text into alignments, flags and colours.
 */
#include "engine/gui/style/CaptionStyle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"

namespace qlx {

namespace {

constexpr std::array<std::string_view, 5> kAlignNames = {"center", "left", "right", "top", "bottom"};

// A name of the table or its number; anything else is 0.
int32_t ParseAlign(const std::string& text) {
  // Both "right" and "2" give 2. The number must match as text, so "02" falls through to 0, the
  // same as "center".
  for (size_t index = 0; index < kAlignNames.size(); ++index) {
    if (kAlignNames[index] == text || std::to_string(index) == text) return static_cast<int32_t>(index);
  }
  return 0;
}

bool ParseWrap(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Case does not matter, so "Yes" and "TRUE" count as set; other text, such as "2" or an empty
  // value, is off.
  return text == "1" || text == "on" || text == "yes" || text == "true";
}

uint32_t Color(const std::string& text, uint32_t unknown) {
  return ColorManager::Instance().GetColor(text, unknown);
}

// Attributes read when present, in this order.
const XMLKeyTable<CaptionStyle>& CaptionKeys() {
  // An attribute-only key whose reader takes the attribute's text.
  const auto key = [](const char* name, void (*read)(CaptionStyle&, const std::string&)) {
    return XMLKeyTable<CaptionStyle>::Key{
        name, [read](CaptionStyle& s, const XMLKeyValue& v) { read(s, v.text); }, XMLKeyPlace::kAttribute};
  };
  // The order decides between keys that touch the same field: "horizontalalign" overrides "align"
  // when both are given, and "shadowtype" overrides the type that "shadowcolor" may have switched
  // on.
  static const XMLKeyTable<CaptionStyle> keys = {
      key("scale", [](CaptionStyle& s,
                      const std::string& v) { s.scaleX = s.scaleY = static_cast<float>(ToDouble(v)); }),
      key("font", [](CaptionStyle& s, const std::string& v) { s.fontSlot = ToInt(v); }),
      key("color", [](CaptionStyle& s, const std::string& v) { s.color = Color(v, 0xFFFFFFFFu); }),
      key("color1", [](CaptionStyle& s, const std::string& v) { s.colors[0] = Color(v, 0xFFFFFFFFu); }),
      key("color2", [](CaptionStyle& s, const std::string& v) { s.colors[1] = Color(v, 0xFFFFFFFFu); }),
      key("color3", [](CaptionStyle& s, const std::string& v) { s.colors[2] = Color(v, 0xFFFFFFFFu); }),
      key("color4", [](CaptionStyle& s, const std::string& v) { s.colors[3] = Color(v, 0xFFFFFFFFu); }),
      key("shadowcolor",
          [](CaptionStyle& s, const std::string& v) {
            s.shadowColor = Color(v, 0);
            // A colour with some alpha turns on a shadow that was off: 0x80000000 moves the type
            // from -1 to 0, while 0x00FFFFFF has no alpha and leaves it at -1. A type chosen
            // earlier is kept.
            if (s.shadowType == CaptionStyle::kNoShadow && s.shadowColor >= 0x01000000u) s.shadowType = 0;
          }),
      key("bgcolor", [](CaptionStyle& s, const std::string& v) { s.bgColor = ParseColorNumber(v); }),
      key("shadowtype", [](CaptionStyle& s, const std::string& v) { s.shadowType = ToInt(v); }),
      key("discoloration",
          [](CaptionStyle& s, const std::string& v) { s.discoloration = ParseColorNumber(v); }),
      key("align", [](CaptionStyle& s, const std::string& v) { s.horizontalAlign = ParseAlign(v); }),
      key("horizontalalign",
          [](CaptionStyle& s, const std::string& v) { s.horizontalAlign = ParseAlign(v); }),
      key("verticalalign", [](CaptionStyle& s, const std::string& v) { s.verticalAlign = ParseAlign(v); }),
  };
  return keys;
}

}  // namespace

void CaptionStyle::Parse(CaptionStyle& style, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  // Unlike the table's keys, both sizes are assigned even when the attributes are absent, so
  // earlier values do not survive.
  style.width = ParseSize(element->GetAttribute("w"), ReferenceSize::Width());
  style.height = ParseSize(element->GetAttribute("h"), ReferenceSize::Height());
  // A width alone is enough to ask for wrapping: width 200 with height 0 gets height 1000, which
  // passes the size test below.
  if (style.width > 10.0f && style.height < 5.0f) style.height = 1000.0f;
  CaptionKeys().Read(style, *element);
  if (style.width > 10.0f && style.height > 5.0f) {
    const std::optional<std::string_view> wrap = element->FindAttribute("wrap");
    // Without the attribute a large enough caption wraps; an attribute that is present but empty
    // turns wrapping off.
    style.wrap = !wrap || ParseWrap(std::string(*wrap));
  } else {
    style.wrap = false;
  }
}

}  // namespace qlx
