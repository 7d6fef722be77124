/*
 * Reads one ambient sound item from XML through a table that pairs each tag name with a function
 * storing its text in the item. Read looks up every child in that table, so supporting another tag
 * takes one more row and a larger array size.
 */
#include "client/battle/SoundSurroundItem.h"

#include <array>
#include <string_view>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

struct SoundSurroundItemField {
  std::string_view name;
  void (*read)(SoundSurroundItem& item, std::string_view text);
};

constexpr std::array<SoundSurroundItemField, 2> kSoundSurroundItemFields = {{
    {"sound", [](SoundSurroundItem& item, std::string_view text) { item.sound = std::string(text); }},
    {"period", [](SoundSurroundItem& item, std::string_view text) { item.period = ToInt(text); }},
}};

}  // namespace

SoundSurroundItem SoundSurroundItem::Read(const XMLElement* element) {
  // Starts from the defaults, so an item without a period tag keeps 5000 ms.
  SoundSurroundItem item;
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty SoundSurround found";
    return item;
  }
  for (const XMLElement::Child& child : element->GetChildren()) {
    bool known = false;
    for (const SoundSurroundItemField& field : kSoundSurroundItemFields) {
      if (field.name != child.name) continue;
      // A child without an element is read as empty text. If a tag is repeated, the last one wins.
      field.read(item, child.element ? child.element->GetText() : std::string_view());
      known = true;
      break;
    }
    if (!known) LogLine(LogLevel::Warning) << "Invalid Script Tag: " << child.name;
  }
  return item;
}

}  // namespace qlx
