#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Map;
class MapDynamicObject;
class MapSetting;

// The canonical text of a generated map:
//   setting <id> seed <u32> options 0x<hex4>
//   <W> <H>
//   <H rows of W ground digits, row 0 first>
//   item <index> <prototype name> <x> <y> <state>   (the map's items in order)
//   dyn <kind> <x> <y> <state>                      (the generator's records in order)
//   check <u32>
//   draws <counter>
std::string FormatMapDump(uint16_t settingId, uint32_t seed, uint16_t options, const Map& map,
                          const std::vector<IntrusivePtr<MapDynamicObject>>& objects, uint32_t draws);

// Generates the setting's map from a fresh generator seeded with `seed` and answers its dump.
std::string DumpGeneratedMap(const MapSetting& setting, uint32_t seed, uint16_t options);

}  // namespace qlx
