/*
 * Feeds items to the map and appends records to out, which is not cleared first.
 */
#include "game/battle/AddItemsToMap.h"

#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"

namespace qlx {

void AddItemsToMap(Map& map, const std::vector<IntrusivePtr<MapItem>>& items,
                   std::vector<IntrusivePtr<MapDynamicObject>>& out) {
  for (const auto& item : items) {
    // Comes before the checks, so an item without a prototype also reaches the map and only gets
    // no record.
    map.AddItem(item, 0);
    if (item == nullptr || !item->HasPrototype() || item->GetType() == 0) continue;
    out.push_back(MakeIntrusive<MapDynamicObject>(item->GetType(), static_cast<int8_t>(item->GetStateByte()),
                                                  item->GetCell(), 0));
  }
}

}  // namespace qlx
