/*
 * Reports clickable components that have no hint and whose caption consists of icons alone. Find
 * filters the components by what the view measured, then lets IconsOnly take the caption apart
 * using the icon manager's names. An empty list from IconsOnly means that there is nothing to
 * report, whether the caption shows text, is blank or holds no known icon.
 */
#include "client/app/LookUnnamed.h"

#include "client/app/LookView.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"

namespace qlx {

namespace {

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0';
}

}  // namespace

std::vector<std::string> LookUnnamed::IconsOnly(std::u16string_view caption, const IconCheck& isIcon) {
  std::vector<std::string> icons;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (IsWhiteSpace(caption[i])) continue;
    // A code: "#{" or "#[", content and its closing bracket; any other character shows.
    if (caption[i] != u'#' || i + 1 >= caption.size() || (caption[i + 1] != u'{' && caption[i + 1] != u'['))
      return {};
    const size_t close = caption.find(caption[i + 1] == u'{' ? u'}' : u']', i + 2);
    // An unclosed code counts as plain characters that show, so the caption is not icons only.
    if (close == std::u16string_view::npos) return {};
    const std::u16string_view content = caption.substr(i + 2, close - i - 2);
    // Other codes and unknown icon names are passed over without disqualifying the caption: "#{a}
    // #{b}" gives only "#{a}" when isIcon refuses b.
    if (caption[i + 1] == u'{' && !content.empty() && isIcon && isIcon(WideToUtf8(content)))
      icons.push_back(WideToUtf8(caption.substr(i, close - i + 1)));
    i = close;
  }
  return icons;
}

void LookUnnamed::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  // With no manager every name is refused, so IconsOnly comes back empty and the search finds
  // nothing.
  const IconManager* manager = IconManager::Peek();
  const IconCheck isIcon = [manager](const std::string& name) {
    return manager != nullptr && manager->FindIcon(name) != nullptr;
  };
  for (size_t i = 0; i < parts.Components().size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    const LookParts::Component& entry = parts.Components()[i];
    // IsFree is tested first because the later tests read the component itself. A control that
    // owns no pixel is left out even when its screen is shown.
    if (parts.IsFree(c) || !entry.clickable || !view.IsShown(c) || view.Measure(c).owned == 0 ||
        !entry.component->GetHint().empty())
      continue;
    const std::vector<std::string> icons = IconsOnly(entry.component->GetCaption(), isIcon);
    if (icons.empty()) continue;
    std::string detail = "caption";
    for (const std::string& icon : icons) detail += " " + icon;
    findings.push_back(view.Finding(c, "unnamed", detail, ""));
  }
}

}  // namespace qlx
