#include "client/app/LookKeys.h"

#include <set>
#include <string>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookText.h"
#include "client/app/LookView.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

bool IsBlank(const std::u16string& caption) {
  for (const char16_t c : StripMarkup(caption, kStripAll)) {
    if (c != u' ' && c != u'\n' && c != u'\t') return false;
  }
  return true;
}

}  // namespace

void LookKeys::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const IconManager* icons = IconManager::Peek();
  const LookText::IconCheck isIcon = [icons](const std::string& name) {
    return icons != nullptr && icons->FindIcon(name) != nullptr;
  };
  const LocaleManager* locale = LocaleManager::Peek();
  std::set<std::string> named;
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
        named.insert(key);
      }
    }
    // A key whose text is empty blanks a label that shows nothing else.
    if (IsBlank(entry.component->GetCaption())) {
      for (const std::string& key : locale->EmptyKeys(entry.component->GetCaptionSource())) {
        findings.push_back(view.Finding(c, "key", "empty caption " + key, ""));
        named.insert(key);
      }
    }
  }
  for (const std::string& key : view.Frame().missedKeys) {
    if (!named.contains(key)) findings.push_back(LookFinding{kLocaliser, "key", "missing " + key, ""});
  }
  // A text localised by code before it was set (a title set from a key whose text is empty) shows nothing.
  for (const std::string& key : view.Frame().blankedKeys) {
    if (!named.contains(key)) findings.push_back(LookFinding{kLocaliser, "key", "empty " + key, ""});
  }
}

}  // namespace qlx
