#include "client/app/LookKeys.h"

#include <string>
#include <utility>

#include "client/app/LookText.h"
#include "client/app/LookView.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"

namespace qlx {

void LookKeys::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const IconManager* icons = IconManager::Peek();
  const LookText::IconCheck isIcon = [icons](const std::string& name) {
    return icons != nullptr && icons->FindIcon(name) != nullptr;
  };
  const LocaleManager* locale = LocaleManager::Peek();
  for (size_t i = 0; i < parts.Components().size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    const LookParts::Component& entry = parts.Components()[i];
    if (parts.IsFree(c) || !view.IsShown(c)) continue;
    for (const auto& [field, text] : entry.texts) {
      for (const std::string& key : LookText::FindKeys(text, isIcon))
        findings.push_back(view.Finding(c, "key", field + " " + key, ""));
    }
    if (locale == nullptr) continue;
    // A key neither language holds leaves its text empty: the component knows the text it came from.
    const std::pair<const char*, const std::u16string*> sources[] = {
        {"caption", &entry.component->GetCaptionSource()}, {"hint", &entry.component->GetHintSource()}};
    for (const auto& [field, source] : sources) {
      if (source->empty()) continue;
      for (const std::string& key : locale->MissingKeys(*source)) {
        findings.push_back(view.Finding(c, "key", "missing " + std::string(field) + " " + key, ""));
      }
    }
  }
}

}  // namespace qlx
