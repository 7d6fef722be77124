#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>

#include "client/social/globalmap/GlobalMapView.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/tasks/Task.h"
#include "engine/core/tasks/Timer.h"

namespace qlx {

class GUIComponent;
class SceneNode;
class UnitFaceComposer;

// The global map inside a lobby component: a clipped, draggable window onto the map picture, the team
// marker walking along a route, the area selector, the hovered area's hint and cursor, and the stars and
// highlights over the areas.
class GlobalMapManager : public Counted {
 public:
  static constexpr size_t kFaceCount = 3;
  static constexpr uint64_t kFaceIntervalMs = 20;

  // Keeps the three faces of the team marker animated.
  class MapFaceUpdateTask : public Task {
   public:
    MapFaceUpdateTask();
    // One animation step of each face present.
    void Update() override;
    // Turns each face present (direction 0 to 7; state 0 standing, 1 walking) and steps it once.
    void SetTeamFace(int32_t direction, int32_t state);
    void SetFace(size_t slot, IntrusivePtr<UnitFaceComposer> face);
    IntrusivePtr<UnitFaceComposer> GetFace(size_t slot) const;

   private:
    std::array<IntrusivePtr<UnitFaceComposer>, kFaceCount> faces_;
  };

  using NodeMap = std::map<int16_t, IntrusivePtr<SceneNode>>;

  // Builds the view on the component with the given size; the timer is the game timer unless given.
  GlobalMapManager(const IntrusivePtr<GUIComponent>& component, float width, float height,
                   IntrusivePtr<Timer> timer = {});
  ~GlobalMapManager() override;
  GlobalMapManager(const GlobalMapManager&) = delete;
  GlobalMapManager& operator=(const GlobalMapManager&) = delete;

  static Vector2f CellToScreen(const Vector2f& cell) { return GlobalMapView::CellToScreen(cell); }
  // The cell under a screen point (relative to the window centre).
  CellPoint ScreenToCell(const CellPoint& point) const;
  bool IsPointInView(const CellPoint& point) const;
  const Vector2f& GetViewCenter() const { return viewCenter_; }
  void SetViewCenter(const Vector2f& centre);
  void SetMapOffset(const Vector2f& offset);
  void SetMarkerPosition(const Vector2f& cell);
  void PlaceSelector(bool visible);
  // Starts a walk to the target; false when there is nothing to walk.
  bool MoveTo(const CellPoint& target);
  void SetHoverCell(const CellPoint& cell);
  // Follow, walk and effects; acts once 20 ms of the timer have passed since the last time it acted.
  void Update();
  // Rebuilds the three faces of the squad on the marker.
  void BuildTeamMarker();
  // Whether the view follows the marker; the lobby clears it while the player drags the map.
  void SetFollow(bool follow) { follow_ = follow; }
  bool IsFollowing() const { return follow_; }

  const Vector2f& GetMarkerPosition() const { return markerPosition_; }
  const std::deque<CellPoint>& GetRoute() const { return route_; }
  const CellPoint& GetHoverCell() const { return hoverCell_; }
  const GlobalMapView::Geometry& GetGeometry() const { return geometry_; }
  const NodeMap& GetLabels() const { return labels_; }
  const NodeMap& GetHighlights() const { return highlights_; }
  const IntrusivePtr<MapFaceUpdateTask>& GetFaceTask() const { return faceTask_; }
  const IntrusivePtr<SceneNode>& GetClipNode() const { return clipNode_; }
  const IntrusivePtr<SceneNode>& GetMapRoot() const { return mapRoot_; }
  const IntrusivePtr<SceneNode>& GetMarkerNode() const { return markerNode_; }
  const IntrusivePtr<SceneNode>& GetSelectorNode() const { return selectorNode_; }
  const IntrusivePtr<SceneNode>& GetFaceNode(size_t slot) const { return faceNodes_.at(slot); }
  int16_t GetBorder() const { return border_; }

  // The last star time that every map view shares; tests set it back to 0.
  static int64_t GetLastStarTime();
  static void ResetLastStarTimeForTest();

 private:
  int64_t Now() const;
  // Moves each label whose area lies in view across, so that its text is not cut at the view's edge.
  void KeepLabelsInView();
  void AddStars(int64_t now);
  void AddStar(const Vector2f& cell, int64_t now);
  void UpdateHighlights(int64_t now);

  bool follow_ = false;
  NodeMap labels_;
  NodeMap highlights_;
  IntrusivePtr<MapFaceUpdateTask> faceTask_;
  int64_t lastUpdate_ = 0;
  int64_t lastHighlight_ = 0;
  GlobalMapView::Geometry geometry_;
  std::deque<CellPoint> route_;
  Vector2f viewCenter_;
  Vector2f markerPosition_;
  CellPoint hoverCell_{0, 0};
  IntrusivePtr<GUIComponent> component_;
  IntrusivePtr<SceneNode> clipNode_;
  IntrusivePtr<SceneNode> mapRoot_;
  IntrusivePtr<SceneNode> markerNode_;
  IntrusivePtr<SceneNode> selectorNode_;
  std::array<IntrusivePtr<SceneNode>, kFaceCount> faceNodes_;
  IntrusivePtr<Timer> timer_;
  int16_t border_ = 0;
};

}  // namespace qlx
