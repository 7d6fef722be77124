/*
 * Hands the text to the locale manager's substitution, or returns an unchanged copy when Peek
 * finds no manager.
 */
#include "engine/gui/locale/LocaleTextLocalizer.h"

#include "engine/gui/locale/LocaleManager.h"

namespace qlx {

std::u16string LocaleTextLocalizer::Localize(std::u16string_view text) {
  const LocaleManager* manager = LocaleManager::Peek();
  return manager != nullptr ? manager->Substitute(text) : std::u16string(text);
}

}  // namespace qlx
