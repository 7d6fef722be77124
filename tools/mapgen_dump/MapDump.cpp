/*
 * Turns a generated map into plain text that can be compared between runs. DumpGeneratedMap seeds
 * a local random generator, lets the setting generate the map and its dynamic objects, and passes
 * both with the final draw counter to FormatMapDump. A change to the layout or order of the text
 * alters the golden dumps too.
 */
#include "tools/mapgen_dump/MapDump.h"

#include <cstdio>

#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"

namespace qlx {

namespace {

std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof(text), "%04X", static_cast<unsigned>(value));
  return text;
}

// One ground kind as one character; anything outside 0..9 would break the columns.
char GroundDigit(int32_t kind) { return kind >= 0 && kind <= 9 ? static_cast<char>('0' + kind) : '?'; }

}  // namespace

// Writes the objects in the order given, without sorting, so a changed generation order shows up
// as a difference.
std::string FormatMapDump(uint16_t settingId, uint32_t seed, uint16_t options, const Map& map,
                          const std::vector<IntrusivePtr<MapDynamicObject>>& objects, uint32_t draws) {
  std::string text = "setting " + std::to_string(settingId) + " seed " + std::to_string(seed) +
                     " options 0x" + Hex4(options) + "\n";
  text += std::to_string(map.GetWidth()) + " " + std::to_string(map.GetHeight()) + "\n";
  const Matrix<int>& ground = map.GetGround();
  for (int32_t y = 0; y < map.GetHeight(); ++y) {
    // The inner loop runs over x, so one text line is one map row.
    for (int32_t x = 0; x < map.GetWidth(); ++x) text += GroundDigit(ground.At(x, y));
    text += "\n";
  }
  size_t index = 0;
  for (const auto& item : map.GetItems()) {
    // The dash keeps the number of columns equal for an item without a prototype, whose name
    // cannot be asked for.
    const std::string name = item->HasPrototype() ? item->GetPrototype()->GetName() : "-";
    text += "item " + std::to_string(index++) + " " + name + " " + std::to_string(item->GetCell().x) + " " +
            std::to_string(item->GetCell().y) + " " + std::to_string(item->GetStateByte()) + "\n";
  }
  for (const auto& object : objects) {
    text += "dyn " + std::to_string(object->kind) + " " + std::to_string(object->cell.x) + " " +
            std::to_string(object->cell.y) + " " + std::to_string(object->state) + "\n";
  }
  text += "check " + std::to_string(map.GetCheckValue()) + "\n";
  text += "draws " + std::to_string(draws) + "\n";
  return text;
}

std::string DumpGeneratedMap(const MapSetting& setting, uint32_t seed, uint16_t options) {
  SeededRandom random;
  random.Seed(seed);
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  const IntrusivePtr<Map> map = setting.Generate(random, objects, options);
  // The counter is read after Generate has returned, so it covers the draws of the whole map.
  return FormatMapDump(setting.id, seed, options, *map, objects, random.GetCounter());
}

}  // namespace qlx
