/*
 * Keeps the fonts in a vector indexed by slot; gaps and slots outside it read as null.
 */
#include "engine/scene/text/FontTable.h"

#include "engine/scene/text/Font.h"

namespace qlx {

void FontTable::Set(int32_t slot, const IntrusivePtr<Font>& font) {
  if (slot < 0) return;
  const size_t index = static_cast<size_t>(slot);
  // Slot 5 in an empty table makes six entries, the first five null.
  if (fonts_.size() <= index) fonts_.resize(index + 1);
  fonts_[index] = font;
}

IntrusivePtr<Font> FontTable::Get(int32_t slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= fonts_.size()) return nullptr;
  return fonts_[static_cast<size_t>(slot)];
}

}  // namespace qlx
