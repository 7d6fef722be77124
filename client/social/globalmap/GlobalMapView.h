#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class LocationArea;
class Player;

// The global map view's arithmetic over plain values; `GlobalMapManager` applies the results to its nodes
// and component.
namespace GlobalMapView {

inline constexpr float kHalfTileWidth = 45.0f;
inline constexpr float kHalfTileHeight = 22.0f;
// Below this distance in cells a point counts as reached.
inline constexpr float kReachDistance = 0.1f;
inline constexpr float kWalkCellsPerSecond = 5.0f;
inline constexpr int32_t kStandingDirection = 7;
inline constexpr int32_t kStateStanding = 0;
inline constexpr int32_t kStateWalking = 1;
inline constexpr int32_t kCursorNormal = 0;
inline constexpr int32_t kCursorActive = 1;
// Outposts open for entering this many seconds before their start.
inline constexpr int32_t kOutpostEnterSeconds = 3600;
inline constexpr int32_t kStarSeconds = 600;
inline constexpr int64_t kStarIntervalMs = 1500;
inline constexpr int64_t kHighlightIntervalMs = 60000;
inline constexpr int64_t kMinUpdateMs = 20;
// The player's flag bits of a moderator.
inline constexpr uint16_t kModeratorFlags = 0x08 | 0x40 | 0x80;

// Sizes of the view: half the component in pixels, and the view in cells.
struct Geometry {
  float halfViewWidth = 0.0f;
  float halfViewHeight = 0.0f;
  float viewCellsX = 0.0f;
  float viewCellsY = 0.0f;
};

// The geometry of a width × height component; sizes beyond the 16-bit range are clamped and
// negative or non-finite ones give 0. `pixels` gets the component's whole size.
Geometry GeometryOf(float width, float height, int32_t* pixelsWide = nullptr, int32_t* pixelsHigh = nullptr);
// (int16)(max(view cells) · 0.5 + 1): the sea around the picture.
int16_t BorderOf(const Geometry& geometry);

// How far across a label from centre - halfWidth to centre + halfWidth moves to lie whole within ±halfView:
// 0 when it already does or when its middle lies beyond the view (its area scrolled away); a label wider
// than the view is centred in it.
float LabelShiftInView(float centre, float halfWidth, float halfView);

// A cell's middle in map-root coordinates.
Vector2f CellToScreen(const Vector2f& cell);
// The cell under a screen point with the map root drawn at root, at the root's drawing scale (1 when the
// screen is drawn at its reference size); out-of-range values are clamped to the 16-bit range.
CellPoint ScreenToCell(const CellPoint& point, const Vector2f& root, const Vector2f& scale = Vector2f(1, 1));
// True when the point lies within the clip centre ± the half view (at the drawing scale), bounds included.
bool IsPointInView(const CellPoint& point, const Vector2f& clipCentre, const Geometry& geometry,
                   const Vector2f& scale = Vector2f(1, 1));

// The view centre kept inside a width × height map; a map not wider than the view keeps width / 2.
Vector2f ClampViewCenter(const Vector2f& centre, const Geometry& geometry, int16_t width, int16_t height);
// The marker kept between 0 and width / height, both included.
Vector2f ClampMarker(const Vector2f& position, int16_t width, int16_t height);

// The view centre after one follow step of dt seconds towards the marker.
Vector2f FollowStep(const Vector2f& centre, const Vector2f& marker, float dt);

// One walk step along the route.
struct WalkResult {
  Vector2f position;
  bool moved = false;    // the marker moved towards a cell (faces walk, the view follows)
  bool arrived = false;  // the route's last cell was reached (faces stand, the selector shows)
  int32_t direction = kStandingDirection;
  int32_t state = kStateStanding;
};
// Takes reached cells off the route's front; an empty route gives neither moved nor arrived.
WalkResult WalkStep(std::deque<CellPoint>& route, const Vector2f& position, float dt);

// The facts of the signed-in player that the map's choices read.
struct ViewerFacts {
  IntrusivePtr<Player> player;
  int16_t currentArea = 0;
};

// What hovering a cell shows: the area whose hint to show (null: the empty hint) and the cursor.
struct HoverResult {
  IntrusivePtr<LocationArea> area;
  int32_t cursor = kCursorNormal;
};
// The area on the cell and the cursor: active only for another area that may be entered now.
HoverResult HoverOf(const IntrusivePtr<LocationArea>& area, const ViewerFacts& viewer, int64_t serverNow);

// The areas that get a star: with an outpost starting within the star time, minimum level reached,
// for a player in a clan; ascending id.
std::vector<IntrusivePtr<LocationArea>> StarAreas(const std::map<int16_t, IntrusivePtr<LocationArea>>& areas,
                                                  const IntrusivePtr<Player>& player, int64_t serverNow);
// True when a star pass is due at now.
bool IsStarPassDue(int16_t clanId, int64_t now, int64_t lastStar);
// True when a highlight pass is due at now (always before the first one).
bool IsHighlightPassDue(int64_t now, int64_t lastHighlight);
// Whether the area gets a highlight: enterable, an outpost within the hour, and the level in range
// unless the player is a moderator.
bool IsHighlighted(const LocationArea* area, const IntrusivePtr<Player>& player, int64_t serverNow);

}  // namespace GlobalMapView

}  // namespace qlx
