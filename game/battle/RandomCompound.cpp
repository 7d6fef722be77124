/*
 * Reads a random compound entry through a key table; each name is looked up in the repository
 * during reading, and the other keys replace the field defaults.
 */
#include "game/battle/RandomCompound.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDataText.h"

namespace qlx {

namespace {

const XMLKeyTable<RandomCompound>& RandomCompoundKeys() {
  using V = const XMLKeyValue&;
  // Each name appends a candidate, so repeating one raises its share: A, A, B gives A two of the
  // three slots that PlaceRandomCompounds picks from.
  static const XMLKeyTable<RandomCompound> keys = {
      {"name", [](RandomCompound& c,
                  V v) { c.compounds.push_back(MapDataRepository::Instance().FindCompound(v.text)); }},
      {"chance", XMLField(&RandomCompound::chance, ToDouble)},
      {"maxcount",
       [](RandomCompound& c, V v) { c.maxcount = TextToCount(v.text, "RandomCompound::RandomCompound"); }},
      {"importantlevel", XMLField(&RandomCompound::importance, ToInt)},
  };
  return keys;
}

}  // namespace

RandomCompound::RandomCompound(const XMLElement& element) { RandomCompoundKeys().Read(*this, element); }

RandomCompound::~RandomCompound() = default;

}  // namespace qlx
