/*
 * Reads colour sets from XML and resolves colour words, first as numbers and then as names in the
 * selected set. Load must have filled the sets before names resolve, and it selects the first one
 * itself.
 */
#include "engine/scene/registry/ColorManager.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/NodeReader.h"
#include "engine/scene/registry/ColorNumber.h"

namespace qlx {

ColorManager::ColorManager() { LogLine(LogLevel::Info) << "ColorManager::ColorManager"; }

ColorManager::~ColorManager() { LogLine(LogLevel::Info) << "ColorManager::~ColorManager"; }

bool ColorManager::Load(const std::string& file) {
  IntrusivePtr<XMLElement> root = NodeReaderRegistry::Get().GetXML(file, true);
  if (!root) return false;
  // The pointer refers into the map, so it is dropped before the sets it could point at are
  // destroyed.
  selected_ = nullptr;
  sets_.clear();
  for (const auto& child : root->GetChildren()) {
    if (child.name != "colorset") continue;
    ColorSet set;
    for (const auto& alias : child.element->GetChildren()) {
      if (alias.name != "alias") continue;
      set.Set(alias.element->GetAttribute("name"), ParseColorNumber(alias.element->GetAttribute("color")));
    }
    sets_[child.element->GetAttribute("name")] = std::move(set);
  }
  // std::map orders by unsigned byte comparison (std::string's char_traits compare as unsigned char).
  if (!sets_.empty()) SelectColorSet(sets_.begin()->first);
  return true;
}

bool ColorManager::SelectColorSet(const std::string& name) {
  auto found = sets_.find(name);
  selected_ = found == sets_.end() ? nullptr : &found->second;
  return selected_ != nullptr;
}

uint32_t ColorManager::GetColor(const std::string& word, uint32_t defaultColor) const {
  if (word.empty()) return defaultColor;
  // Handled apart so that "0" can mean colour 0, since a zero from the decimal reading below means
  // "not a number". A word like "red" reads as 0 there and goes on to the name lookup.
  if (word.front() == '0') return ParseColorNumber(word);
  const uint32_t decimal = ParseColorDecimal(word);
  if (decimal != 0) return decimal;
  if (selected_ == nullptr) return defaultColor;
  return selected_->Find(word).value_or(defaultColor);
}

}  // namespace qlx
