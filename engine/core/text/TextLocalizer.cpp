/*
 * Holds the current localizer in a singleton registry: Set replaces it, Get answers it or a
 * fallback, and the free Localize sends its text through Get.
 */
#include "engine/core/text/TextLocalizer.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void TextLocalizerRegistry::Set(std::shared_ptr<TextLocalizer> localizer) {
  Singleton<TextLocalizerRegistry>::Instance().localizer_ = std::move(localizer);
}

TextLocalizer& TextLocalizerRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullTextLocalizer* const nullLocalizer = new NullTextLocalizer();
  TextLocalizerRegistry* registry = Singleton<TextLocalizerRegistry>::Peek();
  if (registry == nullptr || registry->localizer_ == nullptr) return *nullLocalizer;
  // The reference shares no ownership: a later Set may destroy the object, so use it at once.
  return *registry->localizer_;
}

std::u16string Localize(std::u16string_view text, uint32_t) {
  return TextLocalizerRegistry::Get().Localize(text);
}

}  // namespace qlx
