#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class FillGround;
class FixedCompound;
class GameScript;
class LevelBackground;
class Map;
class MapDynamicObject;
class RandomCompound;
class SeededRandom;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// One kind of battle map, read from a map setting file: its size, start cells, ground and the compounds
// the generator places.
class MapSetting : public Counted {
 public:
  // A map is 1..254 cells on each side (route points travel as one byte each).
  static constexpr int16_t kMinMapSize = 1;
  static constexpr int16_t kMaxMapSize = 254;

  // Reads the document of a setting file; null or a first element other than "mapsetting" logs "Invalid
  // map setting found" and leaves the defaults (id 0).
  explicit MapSetting(const XMLElement* document);
  ~MapSetting() override;

  // An id other than 0 and a size inside 1..254 on both sides.
  bool IsValid() const;

  // Option bits of the game parameters that admit random compounds of importance 1, and of 2 or more.
  static constexpr uint16_t kAdmitImportance1 = 0x0040;
  static constexpr uint16_t kAdmitImportance2 = 0x0080;

  // Generates the map of this setting from the seeded generator: background, fill grounds, fixed
  // compounds, road margins, random compounds. `out` receives one record per placed object whose
  // prototype type is not 0. The map's check value is the generator's final state.
  IntrusivePtr<Map> Generate(SeededRandom& random, std::vector<IntrusivePtr<MapDynamicObject>>& out,
                             uint16_t options) const;
  // True when a random compound attempt of this importance may go on: importance 0 always; others only
  // while no important compound was placed, 1 with its option bit, 2 or more with theirs; never below 0.
  static bool AdmitsImportance(int32_t importance, int32_t placedImportant, uint16_t options);

  // The script parsed from the "script" element, or null (no element, or an empty one).
  const IntrusivePtr<GameScript>& GetScript() const { return script_; }

  std::string stuffPreset;
  uint16_t id = 0;
  // "startpositionx" and "startpositiony".
  CellPoint startCell{-1, -1};
  // Every "startposition" with both components ≥ 0, in file order.
  std::vector<CellPoint> startCells;
  // Unchanging copies of the "script" and "soundsurround" elements, or null: the battle builds its
  // script and the battle view its ambient sound from them.
  IntrusivePtr<const XMLElement> scriptElement;
  IntrusivePtr<const XMLElement> soundSurroundElement;
  // Bird kinds, ascending.
  std::set<int32_t> enabledBirds;
  std::vector<IntrusivePtr<FixedCompound>> fixedCompounds;
  std::vector<IntrusivePtr<FillGround>> fillGrounds;
  std::vector<IntrusivePtr<RandomCompound>> randomCompounds;
  int16_t width = 50;
  int16_t height = 50;
  IntrusivePtr<LevelBackground> background;

 private:
  static const XMLKeyTable<MapSetting>& Keys();
  void ReadStartPosition(const IntrusivePtr<XMLElement>& element);
  void EnableBird(const std::string& name);
  void ReadFillGround(const XMLElement& element);
  void ReadRandomCompound(const XMLElement& element);
  void ReadFixedCompound(const XMLElement& element);
  void PlaceFixedCompounds(Map& map, SeededRandom& random,
                           std::vector<IntrusivePtr<MapDynamicObject>>& out) const;
  void PlaceRandomCompounds(Map& map, SeededRandom& random, std::vector<IntrusivePtr<MapDynamicObject>>& out,
                            uint16_t options) const;

  bool sizeValid_ = true;
  IntrusivePtr<GameScript> script_;
};

}  // namespace qlx
