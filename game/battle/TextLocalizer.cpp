/*
 * Sends model texts through one replaceable function held in a singleton.
 */
#include "game/battle/TextLocalizer.h"

#include <utility>

#include "engine/core/Singleton.h"

namespace qlx {

void TextLocalizer::Set(Function function) {
  Singleton<TextLocalizer>::Instance().function_ = std::move(function);
}

std::u16string TextLocalizer::Localize(std::u16string_view text) {
  // Null is handled here, so a lookup before the first Set simply returns the text.
  TextLocalizer* localizer = Singleton<TextLocalizer>::Peek();
  if (localizer == nullptr || !localizer->function_) return std::u16string(text);
  return localizer->function_(text);
}

}  // namespace qlx
