/*
 * Computes the map view's numbers from plain arguments and keeps no state between calls, so the
 * caller holds the route, the positions and the times of the last passes. GeometryOf turns the
 * component size into the half sizes and cell counts that the border, hit test and centre clamp
 * need. Positions are in cells, and CellToScreen and ScreenToCell convert between them and pixels.
 * WalkStep moves the marker along the route and FollowStep draws the view centre after it, while
 * the remaining functions decide on cursor, stars and highlights from the player and the server
 * time.
 */
#include "client/social/globalmap/GlobalMapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/social/globalmap/GlobalMapTile.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "game/model/UnitDirection.h"

namespace qlx::GlobalMapView {

namespace {

constexpr float kInt16Min = static_cast<float>(std::numeric_limits<int16_t>::min());
constexpr float kInt16Max = static_cast<float>(std::numeric_limits<int16_t>::max());
constexpr float kFollowMinDistance = 0.5f;
constexpr float kFollowMaxDistance = 120.0f;
constexpr float kFollowRate = 1.5f;

// A float as int16, truncated; NaN gives 0 and the ends of the range hold what lies beyond.
int16_t ClampToInt16(float value) {
  // std::clamp lets NaN through, and converting that to an integer is undefined, so it is caught
  // first.
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::clamp(value, kInt16Min, kInt16Max));
}

// A component side in whole pixels: 0 to the 16-bit maximum.
int32_t ViewSide(float size) {
  // The negated comparison also sends NaN to 0.
  if (!(size > 0.0f)) return 0;
  return static_cast<int32_t>(std::min(size, kInt16Max));
}

// One axis of the view centre clamp.
float ClampAxis(float value, float viewCells, int16_t side) {
  // The margin is half the view plus half a cell. With 10 cells in view it is 5.5, so a side of 40
  // allows 5.5 to 34.5, while a side of 9 does not exceed 11 and gives a fixed 4.
  const float half = viewCells * 0.5f + 0.5f;
  if (static_cast<float>(side) > 2.0f * half) return std::clamp(value, half, static_cast<float>(side) - half);
  return static_cast<float>(side / 2);
}

bool IsOutpostOpen(const LocationArea& area, int64_t serverNow, int32_t seconds, bool inclusive) {
  if (!area.blockpost) return true;
  const int32_t s = area.blockpost->SecondsUntilStart(serverNow);
  // At exactly the limit the two callers differ: 3600 seconds before the start IsHighlighted
  // accepts the area, but HoverOf does not yet.
  return inclusive ? s <= seconds : s < seconds;
}

}  // namespace

Geometry GeometryOf(float width, float height, int32_t* pixelsWide, int32_t* pixelsHigh) {
  const int32_t w = ViewSide(width);
  const int32_t h = ViewSide(height);
  if (pixelsWide) *pixelsWide = w;
  if (pixelsHigh) *pixelsHigh = h;
  Geometry geometry;
  geometry.halfViewWidth = static_cast<float>(w) * 0.5f;
  geometry.halfViewHeight = static_cast<float>(h) * 0.5f;
  // A 900 x 440 component has halves of 450 and 220, which gives 10 view cells on both axes and a
  // border of 10 * 0.5 + 1 = 6.
  geometry.viewCellsX = geometry.halfViewWidth / kHalfTileWidth;
  geometry.viewCellsY = geometry.halfViewHeight / kHalfTileHeight;
  return geometry;
}

int16_t BorderOf(const Geometry& geometry) {
  return ClampToInt16(std::max(geometry.viewCellsX, geometry.viewCellsY) * 0.5f + 1.0f);
}

float LabelShiftInView(float centre, float halfWidth, float halfView) {
  if (!(std::fabs(centre) <= halfView) || !(halfWidth >= 0.0f)) return 0.0f;
  // Has to come before the end checks: from here on the label is narrower than the view, so at
  // most one end sticks out. With halfView 100, halfWidth 30 and centre 90, the right end at 120
  // gives a shift of -20.
  if (halfWidth >= halfView) return -centre;
  if (centre - halfWidth < -halfView) return -halfView - (centre - halfWidth);
  if (centre + halfWidth > halfView) return halfView - (centre + halfWidth);
  return 0.0f;
}

Vector2f CellToScreen(const Vector2f& cell) {
  // GlobalMapStorage::BuildMapNode places its nodes by the same formula and ScreenToCell inverts
  // it, so the three must change together.
  return Vector2f((cell.x + cell.y + 1.0f) * kHalfTileWidth, (cell.y - cell.x) * kHalfTileHeight);
}

CellPoint ScreenToCell(const CellPoint& point, const Vector2f& root, const Vector2f& scale) {
  const float sx = scale.x > 0.0f ? scale.x : 1.0f;
  const float sy = scale.y > 0.0f ? scale.y : 1.0f;
  const float u = (static_cast<float>(point.x) - root.x) / (static_cast<float>(kGlobalMapTileWidth) * sx);
  const float v = (static_cast<float>(point.y) - root.y) / (static_cast<float>(kGlobalMapTileHeight) * sy);
  // A cell's middle comes out half a cell above its index: point (270, 22) with the root at 0
  // gives u = 3 and v = 0.5, so 2.5 and 3.5, which truncate to cell (2, 3).
  float x = u - v;
  float y = u + v;
  // Truncation goes towards 0, so without this -0.5 would fall into cell 0; as -1.5 it gives -1.
  if (x < 0.0f) x -= 1.0f;
  if (y < 0.0f) y -= 1.0f;
  return CellPoint(ClampToInt16(x), ClampToInt16(y));
}

bool IsPointInView(const CellPoint& point, const Vector2f& clipCentre, const Geometry& geometry,
                   const Vector2f& scale) {
  const float x = static_cast<float>(point.x);
  const float y = static_cast<float>(point.y);
  const float hw = geometry.halfViewWidth * (scale.x > 0.0f ? scale.x : 1.0f);
  const float hh = geometry.halfViewHeight * (scale.y > 0.0f ? scale.y : 1.0f);
  return x >= clipCentre.x - hw && x <= clipCentre.x + hw && y >= clipCentre.y - hh && y <= clipCentre.y + hh;
}

Vector2f ClampViewCenter(const Vector2f& centre, const Geometry& geometry, int16_t width, int16_t height) {
  const float x = std::isnan(centre.x) ? 0.0f : centre.x;
  const float y = std::isnan(centre.y) ? 0.0f : centre.y;
  return Vector2f(ClampAxis(x, geometry.viewCellsX, width), ClampAxis(y, geometry.viewCellsY, height));
}

Vector2f ClampMarker(const Vector2f& position, int16_t width, int16_t height) {
  const float x = std::isnan(position.x) ? 0.0f : position.x;
  const float y = std::isnan(position.y) ? 0.0f : position.y;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  return Vector2f(std::clamp(x, 0.0f, static_cast<float>(std::max<int16_t>(width, 0))),
                  std::clamp(y, 0.0f, static_cast<float>(std::max<int16_t>(height, 0))));
}

Vector2f FollowStep(const Vector2f& centre, const Vector2f& marker, float dt) {
  const Vector2f toMarker = marker - centre;
  const float d = toMarker.Length();
  if (!(d > kReachDistance)) return centre;
  // The speed grows with the distance: 10 cells away, a dt of 0.1 moves the centre by 1.5 cells.
  // The lower limit keeps the last stretch from slowing down without end, and the outer min
  // prevents overshooting the marker.
  const float step = std::min(d, std::clamp(d, kFollowMinDistance, kFollowMaxDistance) * kFollowRate * dt);
  return centre + toMarker * (step / d);
}

WalkResult WalkStep(std::deque<CellPoint>& route, const Vector2f& position, float dt) {
  WalkResult result;
  result.position = position;
  while (!route.empty()) {
    const CellPoint cell = route.front();
    const Vector2f target(static_cast<float>(cell.x), static_cast<float>(cell.y));
    const Vector2f toTarget = target - result.position;
    const float distance = toTarget.Length();
    // Reached cells are skipped until one is far enough away to walk to, so a call makes one move
    // at most. The position snaps to the target only on the last cell. A step that lands on that
    // cell reports moved, and arrived follows with the next call.
    if (distance < kReachDistance) {
      route.pop_front();
      if (route.empty()) {
        result.position = target;
        result.arrived = true;
        result.direction = kStandingDirection;
        result.state = kStateStanding;
      }
      continue;
    }
    const float step = std::min(distance, kWalkCellsPerSecond * dt);
    result.position = result.position + toTarget * (step / distance);
    result.moved = true;
    result.direction = DirectionOfVector(toTarget);
    result.state = kStateWalking;
    break;
  }
  return result;
}

HoverResult HoverOf(const IntrusivePtr<LocationArea>& area, const ViewerFacts& viewer, int64_t serverNow) {
  HoverResult result;
  result.area = area;
  if (!area) return result;
  // The area is returned for its hint even when it cannot be entered; these checks affect the
  // cursor alone.
  const bool other = static_cast<int16_t>(area->id) != viewer.currentArea;
  if (other && area->CanEnter(viewer.player) && IsOutpostOpen(*area, serverNow, kOutpostEnterSeconds, false))
    result.cursor = kCursorActive;
  return result;
}

std::vector<IntrusivePtr<LocationArea>> StarAreas(const std::map<int16_t, IntrusivePtr<LocationArea>>& areas,
                                                  const IntrusivePtr<Player>& player, int64_t serverNow) {
  std::vector<IntrusivePtr<LocationArea>> stars;
  if (!player || player->clanId == 0) return stars;
  for (const auto& [id, area] : areas) {
    if (!area || !area->blockpost || area->MinLevel() > player->level) continue;
    if (area->blockpost->SecondsUntilStart(serverNow) < kStarSeconds) stars.push_back(area);
  }
  return stars;
}

bool IsStarPassDue(int16_t clanId, int64_t now, int64_t lastStar) {
  return clanId != 0 && now - lastStar > kStarIntervalMs;
}

bool IsHighlightPassDue(int64_t now, int64_t lastHighlight) {
  // A last time of 0 stands for no pass so far.
  return lastHighlight == 0 || now - lastHighlight > kHighlightIntervalMs;
}

bool IsHighlighted(const LocationArea* area, const IntrusivePtr<Player>& player, int64_t serverNow) {
  if (!area || !player || !area->CanEnter(player)) return false;
  if (!IsOutpostOpen(*area, serverNow, kOutpostEnterSeconds, true)) return false;
  // Any one of the bits is enough. They lift the level range only, as CanEnter and the outpost
  // time have already been checked.
  if ((player->flags & kModeratorFlags) != 0) return true;
  return player->level >= area->MinLevel() && player->level <= static_cast<int16_t>(area->requiredLevelMax);
}

}  // namespace qlx::GlobalMapView
