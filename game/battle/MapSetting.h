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
class LevelBackground;
class RandomCompound;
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
  bool sizeValid_ = true;
};

}  // namespace qlx
