#pragma once

#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Map;
class MapDynamicObject;
class MapItem;

// Adds each item to the map without fade, in order, and appends a dynamic object record (the prototype
// type, the item's cell and state, id 0) for each item whose prototype type is not 0.
void AddItemsToMap(Map& map, const std::vector<IntrusivePtr<MapItem>>& items,
                   std::vector<IntrusivePtr<MapDynamicObject>>& out);

}  // namespace qlx
