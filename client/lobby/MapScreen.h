#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class ClanTagBlock;
class GUIGrid;
class LocationArea;
class Player;

// One row of the map screen: its markup text and its area.
struct MapRow {
  std::u16string text;
  uint16_t areaId = 0;
  bool operator==(const MapRow&) const = default;
};

// The two lists of the map screen: the areas without an outpost by minimum level, the outposts by the
// seconds to their next battle at serverNow; ties by area id.
struct MapRows {
  std::vector<MapRow> areas;
  std::vector<MapRow> outposts;
};
MapRows BuildMapRows(const std::map<int16_t, IntrusivePtr<LocationArea>>& areas, int64_t serverNow,
                     int16_t ownClanId, const ClanTagBlock* tags);

// Whether a double click on the area moves the player: not the current area, the area admits him, and
// unless a moderator, the level range holds and an outpost's battle is less than an hour away.
bool MayEnterFromMapScreen(const LocationArea& area, const IntrusivePtr<Player>& player, int64_t serverNow);

// The popup of the lobby's map information: the areas and the outposts; a double click moves there.
class MapScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "MapScreen";
  static constexpr const char* kLayout = "/-gui/mapscreen.xml";
  static constexpr int64_t kRebuildMs = 60000;

  // The layout is the map screen's own unless a test names another.
  explicit MapScreen(const std::string& layout = kLayout);
  ~MapScreen() override;

  // Rebuilds both lists, keeping their selection and scroll offsets.
  void BuildList();
  // Rebuilds once a minute.
  void Update() override;

  const IntrusivePtr<GUIGrid>& GetAreaGrid() const { return areaGrid_; }
  const IntrusivePtr<GUIGrid>& GetOutpostGrid() const { return outpostGrid_; }

  static void OnMapListDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);

 private:
  IntrusivePtr<GUIGrid> MakeGrid(const std::string& holder, const std::string& name, int32_t rows,
                                 float cellHeight);

  IntrusivePtr<GUIGrid> areaGrid_;
  IntrusivePtr<GUIGrid> outpostGrid_;
  int64_t lastBuildTime_ = 0;
};

// The open map screen, or null.
IntrusivePtr<MapScreen> FindMapScreen();

}  // namespace qlx
