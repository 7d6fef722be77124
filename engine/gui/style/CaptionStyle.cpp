#include "engine/gui/style/CaptionStyle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"

namespace qlx {

namespace {

constexpr std::array<std::string_view, 5> kAlignNames = {"center", "left", "right", "top", "bottom"};

// A name of the table or its number; anything else is 0.
int32_t ParseAlign(const std::string& text) {
  for (size_t index = 0; index < kAlignNames.size(); ++index) {
    if (kAlignNames[index] == text || std::to_string(index) == text) return static_cast<int32_t>(index);
  }
  return 0;
}

bool ParseWrap(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text == "1" || text == "on" || text == "yes" || text == "true";
}

uint32_t Color(const std::string& text, uint32_t unknown) {
  return ColorManager::Instance().GetColor(text, unknown);
}

using ReadCaptionKey = void (*)(CaptionStyle&, const std::string&);

struct CaptionKey {
  std::string_view name;
  ReadCaptionKey read;
};

// Keys read when present, in this order.
constexpr CaptionKey kCaptionKeys[] = {
    {"scale",
     [](CaptionStyle& s, const std::string& v) { s.scaleX = s.scaleY = static_cast<float>(ToDouble(v)); }},
    {"font", [](CaptionStyle& s, const std::string& v) { s.fontSlot = ToInt(v); }},
    {"color", [](CaptionStyle& s, const std::string& v) { s.color = Color(v, 0xFFFFFFFFu); }},
    {"color1", [](CaptionStyle& s, const std::string& v) { s.colors[0] = Color(v, 0xFFFFFFFFu); }},
    {"color2", [](CaptionStyle& s, const std::string& v) { s.colors[1] = Color(v, 0xFFFFFFFFu); }},
    {"color3", [](CaptionStyle& s, const std::string& v) { s.colors[2] = Color(v, 0xFFFFFFFFu); }},
    {"color4", [](CaptionStyle& s, const std::string& v) { s.colors[3] = Color(v, 0xFFFFFFFFu); }},
    {"shadowcolor",
     [](CaptionStyle& s, const std::string& v) {
       s.shadowColor = Color(v, 0);
       if (s.shadowType == CaptionStyle::kNoShadow && s.shadowColor >= 0x01000000u) s.shadowType = 0;
     }},
    {"bgcolor", [](CaptionStyle& s, const std::string& v) { s.bgColor = ParseColorNumber(v); }},
    {"shadowtype", [](CaptionStyle& s, const std::string& v) { s.shadowType = ToInt(v); }},
    {"discoloration", [](CaptionStyle& s, const std::string& v) { s.discoloration = ParseColorNumber(v); }},
    {"align", [](CaptionStyle& s, const std::string& v) { s.horizontalAlign = ParseAlign(v); }},
    {"horizontalalign", [](CaptionStyle& s, const std::string& v) { s.horizontalAlign = ParseAlign(v); }},
    {"verticalalign", [](CaptionStyle& s, const std::string& v) { s.verticalAlign = ParseAlign(v); }},
};

}  // namespace

void CaptionStyle::Parse(CaptionStyle& style, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  auto find = [&element](std::string_view name) { return element->FindAttribute(std::string(name)); };
  style.width = ParseSize(element->GetAttribute("w"), ReferenceSize::Width());
  style.height = ParseSize(element->GetAttribute("h"), ReferenceSize::Height());
  if (style.width > 10.0f && style.height < 5.0f) style.height = 1000.0f;
  for (const CaptionKey& key : kCaptionKeys) {
    if (const std::string* value = find(key.name)) key.read(style, *value);
  }
  if (style.width > 10.0f && style.height > 5.0f) {
    const std::string* wrap = find("wrap");
    style.wrap = wrap == nullptr || ParseWrap(*wrap);
  } else {
    style.wrap = false;
  }
}

}  // namespace qlx
