/*
 * Fills a FixedCompound from an XML element through a key table that is built on first use and
 * then shared by later reads. Plain values land directly in the fields, while compound names are
 * looked up in MapDataRepository as they are read, so the named compounds have to be registered
 * there before a FixedCompound is constructed.
 */
#include "game/battle/FixedCompound.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapDataRepository.h"

namespace qlx {

namespace {

const XMLKeyTable<FixedCompound>& FixedCompoundKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<FixedCompound> keys = {
      {"chance", XMLField(&FixedCompound::chance, ToDouble)},
      {"dispersion", XMLField(&FixedCompound::dispersion, StringToUShort)},
      {"x", [](FixedCompound& c, V v) { c.cell.x = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"y", [](FixedCompound& c, V v) { c.cell.y = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"groundcompound",
       [](FixedCompound& c, V v) {
         c.groundCompounds.push_back(MapDataRepository::Instance().FindGroundCompound(v.text));
       }},
      {"compound", [](FixedCompound& c,
                      V v) { c.compounds.push_back(MapDataRepository::Instance().FindCompound(v.text)); }},
  };
  return keys;
}

}  // namespace

FixedCompound::FixedCompound(const XMLElement& element) { FixedCompoundKeys().Read(*this, element); }

FixedCompound::~FixedCompound() = default;

}  // namespace qlx
