/*
 * Searches the lobby headers linearly by id, skipping null entries in the list.
 */
#include "game/model/GameParamsHeaderList.h"

namespace qlx {

IntrusivePtr<GameParamsHeader> GameParamsHeaderList::Find(int64_t id) const {
  for (const auto& header : headers) {
    if (header && header->id == id) return header;
  }
  return nullptr;
}

}  // namespace qlx
