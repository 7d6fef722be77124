/*
 * Looks up a tag by position, giving null outside the list.
 */
#include "game/model/PlayerTagList.h"

namespace qlx {

IntrusivePtr<PlayerTag> PlayerTagList::At(int32_t n) const {
  if (n < 0 || static_cast<size_t>(n) >= items.size()) return nullptr;
  return items[static_cast<size_t>(n)];
}

}  // namespace qlx
