/*
 * Runs a map view by turning cell positions and GlobalMapView's decisions into scene node changes.
 * The constructor hangs a clip node on the component, the movable map root below it, and the
 * picture, selector and marker below the root. MoveTo stores a route, and later Update calls walk
 * it, pull the view after the marker, start stars and refresh highlights. The face animation runs
 * apart from that in its own task, added by the constructor and removed by the destructor. The
 * time of the last star pass is shared by the views of the process.
 */
#include "client/social/globalmap/GlobalMapManager.h"

#include <algorithm>
#include <utility>

#include "client/net/GameClient.h"
#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/ServerTime.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

constexpr const char* kSelectorNode = "/-object/effect/gui/areaselector.xml";
constexpr const char* kHighlightNode = "/-object/map-area.xml";
constexpr const char16_t* kStarTexture = u"/texture/effect/star.png";
constexpr float kSelectorZ = 10.0f;
constexpr float kMarkerDepth = 100000.0f;
// A hundred pixels across weigh as much as one row down, so x mainly separates points of the same
// row. Screen point (200, 50) gets depth -100000 - 50 - 2 = -100052.
constexpr float kDepthPerPixelX = 0.01f;
constexpr float kFaceScale = 0.5f;
// The z values differ so that overlapping faces have a fixed order among themselves.
constexpr std::array<Vector3f, GlobalMapManager::kFaceCount> kFacePlaces = {
    Vector3f(-20.0f, 10.0f, -1.0f), Vector3f(0.0f, -10.0f, 0.0f), Vector3f(20.0f, 10.0f, -2.0f)};
constexpr float kStarSize = 64.0f;
constexpr int32_t kStarMaterial = 1;
constexpr float kStarScale = 1.5f;
constexpr uint32_t kStarColour = 0x22FFFFFFu;
constexpr int64_t kStarLifeMs = 2000;
// The bloom and turn times count from the star's creation, and both fall within its life of 2000
// ms.
constexpr int64_t kStarBloomMs = 800;
constexpr float kStarBloomScale = 0.5f;
constexpr uint32_t kStarBloomColour = 0xFFFFFFFFu;
constexpr int64_t kStarTurnMs = 1500;
constexpr float kStarTurn = 1.57f;
// A star stands on the upper half of its area's picture, above the area's name below the middle.
constexpr float kStarRise = 22.0f;
constexpr float kOutpostHighlightScale = 0.7f;

// The last star time of every map view in the process.
struct GlobalMapStarClock {
  // Holds a Now() value from whichever view made the last pass, so opening another view does not
  // restart the wait.
  int64_t lastStar = 0;
};

GlobalMapStarClock& StarClock() { return Singleton<GlobalMapStarClock>::Instance(); }

// The depth of the marker and the stars at a screen point: lower rows in front.
float MarkerDepthAt(const Vector2f& screen) { return -kMarkerDepth - screen.y - screen.x * kDepthPerPixelX; }

// The visible outfit layers of a unit.
UnitOutfit::LayerIds VisibleLayersOf(const Unit& unit) {
  // Starts as zeros, and BuildTeamMarker reads an id of 0 as a layer without an element.
  UnitOutfit::LayerIds layers{};
  for (size_t layer = 0; layer < layers.size(); ++layer)
    layers[layer] = unit.outfit.GetVisibleElement(static_cast<int32_t>(layer));
  return layers;
}

}  // namespace

GlobalMapManager::MapFaceUpdateTask::MapFaceUpdateTask() : Task("MapFaceUpdateTask") {}

void GlobalMapManager::MapFaceUpdateTask::Update() {
  for (const IntrusivePtr<UnitFaceComposer>& face : faces_) {
    if (face) face->Update(1);
  }
}

// Steps each face right after posing it instead of leaving the new pose to the task's next run.
void GlobalMapManager::MapFaceUpdateTask::SetTeamFace(int32_t direction, int32_t state) {
  for (const IntrusivePtr<UnitFaceComposer>& face : faces_) {
    if (!face) continue;
    face->SetPose(direction, state);
    face->Update(1);
  }
}

// A null face empties the slot, which the loops above skip. A slot past the end is ignored.
void GlobalMapManager::MapFaceUpdateTask::SetFace(size_t slot, IntrusivePtr<UnitFaceComposer> face) {
  if (slot < faces_.size()) faces_[slot] = std::move(face);
}

IntrusivePtr<UnitFaceComposer> GlobalMapManager::MapFaceUpdateTask::GetFace(size_t slot) const {
  return slot < faces_.size() ? faces_[slot] : nullptr;
}

GlobalMapManager::GlobalMapManager(const IntrusivePtr<GUIComponent>& component, float width, float height,
                                   IntrusivePtr<Timer> timer)
    : faceTask_(MakeIntrusive<MapFaceUpdateTask>()),
      component_(component),
      timer_(timer ? std::move(timer) : Core::Instance().GetGameTimer()) {
  // Elapsed time counts from construction, so the first Update does not see the timer's whole
  // running time as one step.
  lastUpdate_ = Now();
  int32_t pixelsWide = 0;
  int32_t pixelsHigh = 0;
  geometry_ = GlobalMapView::GeometryOf(width, height, &pixelsWide, &pixelsHigh);
  if (component_) {
    component_->SetWidth(pixelsWide);
    component_->SetHeight(pixelsHigh);
  }

  mapRoot_ = MakeIntrusive<SceneNode>();
  border_ = GlobalMapView::BorderOf(geometry_);
  // BuildMapNode receives labels_ to fill, so this has to come before the loop that gives each
  // label an empty highlight entry.
  if (const IntrusivePtr<SceneNode> picture = GlobalMapStorage::Instance().BuildMapNode(border_, labels_))
    mapRoot_->AddChild(picture);
  for (const auto& [id, label] : labels_) highlights_.emplace(id, nullptr);

  selectorNode_ = SceneRepository::Instance().CreateNode(kSelectorNode, 0);
  if (selectorNode_) {
    selectorNode_->SetPositionXYZ(0.0f, 0.0f, kSelectorZ);
    mapRoot_->AddChild(selectorNode_);
  }
  markerNode_ = MakeIntrusive<SceneNode>();
  mapRoot_->AddChild(markerNode_);

  // The clip region belongs to this parent and the map moves as its child, so dragging shifts the
  // picture while the window stays in place.
  clipNode_ = MakeIntrusive<SceneNode>();
  clipNode_->AddChild(mapRoot_);
  if (component_) {
    clipNode_->SetLayer(component_->GetLayer(), true);
    if (const IntrusivePtr<KeyframeNode>& node = component_->GetNode()) node->AddChild(clipNode_);
  } else {
    LogLine(LogLevel::Error) << "GlobalMapManager::GlobalMapManager: no map component";
  }
  clipNode_->SetClipRegion(-geometry_.halfViewWidth, -geometry_.halfViewHeight, geometry_.halfViewWidth,
                           geometry_.halfViewHeight);

  Core::Instance().GetTaskManager().AddTask(faceTask_, kFaceIntervalMs);
}

// The task manager was handed the face task in the constructor, so it must be taken out here or it
// could go on running after the view is gone. The map root, marker and selector hang below the
// clip node, which is why the expiry starts there.
GlobalMapManager::~GlobalMapManager() {
  Core::Instance().GetTaskManager().RemoveTask(faceTask_);
  if (clipNode_) clipNode_->Expire(true);
}

int64_t GlobalMapManager::Now() const { return timer_ ? static_cast<int64_t>(timer_->GetTime()) : 0; }

// Uses the root's world position and scale, so the result follows the current map offset and any
// scaling of the parents.
CellPoint GlobalMapManager::ScreenToCell(const CellPoint& point) const {
  const Vector3f& root = *mapRoot_->GetWorldPosition();
  return GlobalMapView::ScreenToCell(point, Vector2f(root.x, root.y), mapRoot_->GetWorldScale());
}

bool GlobalMapManager::IsPointInView(const CellPoint& point) const {
  const Vector3f& clip = *clipNode_->GetWorldPosition();
  return GlobalMapView::IsPointInView(point, Vector2f(clip.x, clip.y), geometry_, clipNode_->GetWorldScale());
}

// The root moves by the negated screen position of the centre. If the clamped centre lies at (300,
// 120), the root goes to (-300, -120) and that cell lands in the middle of the window.
void GlobalMapManager::SetViewCenter(const Vector2f& centre) {
  const GlobalMapStorage& storage = GlobalMapStorage::Instance();
  viewCenter_ = GlobalMapView::ClampViewCenter(centre, geometry_, storage.GetWidth(), storage.GetHeight());
  const Vector2f screen = CellToScreen(viewCenter_);
  SetMapOffset(Vector2f(-screen.x, -screen.y));
}

// Label shifts depend on the horizontal offset, so they are worked out again after each move. A
// direct call leaves viewCenter_ unchanged; SetViewCenter updates both.
void GlobalMapManager::SetMapOffset(const Vector2f& offset) {
  mapRoot_->SetPositionXYZ(offset.x, offset.y, 0.0f);
  KeepLabelsInView();
}

void GlobalMapManager::KeepLabelsInView() {
  const float offsetX = mapRoot_->GetPosition()->x;
  for (const auto& [id, label] : labels_) {
    const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(id, false);
    if (!label || !area) continue;
    Vector2f min;
    Vector2f max;
    label->GetBounds(min, max, false, false);
    const Vector2f at =
        CellToScreen(Vector2f(static_cast<float>(area->position.x), static_cast<float>(area->position.y)));
    const float shift =
        GlobalMapView::LabelShiftInView(at.x + offsetX, (max.x - min.x) / 2.0f, geometry_.halfViewWidth);
    // The shift replaces x and is not added to it, so repeated calls do not pile up. Height and
    // depth are kept.
    const Vector3f position = *label->GetPosition();
    label->SetPositionXYZ(shift, position.y, position.z);
  }
}

// The depth is recomputed along with the position, because it depends on the screen row. The
// selector stays where it is until PlaceSelector is called.
void GlobalMapManager::SetMarkerPosition(const Vector2f& cell) {
  const GlobalMapStorage& storage = GlobalMapStorage::Instance();
  markerPosition_ = GlobalMapView::ClampMarker(cell, storage.GetWidth(), storage.GetHeight());
  const Vector2f screen = CellToScreen(markerPosition_);
  markerNode_->SetPositionXYZ(screen.x, screen.y, MarkerDepthAt(screen));
}

void GlobalMapManager::PlaceSelector(bool visible) {
  if (!selectorNode_) return;
  const Vector2f screen = CellToScreen(markerPosition_);
  // This equals the marker's depth plus 10, which puts the selector just behind the marker. At
  // (100, 50) it is 10 - (1 + 100050) = -100041, against -100051 for the marker.
  selectorNode_->SetPositionXYZ(screen.x, screen.y,
                                kSelectorZ - (screen.x * kDepthPerPixelX + (screen.y + kMarkerDepth)));
  selectorNode_->SetVisible(visible, true, true);
}

bool GlobalMapManager::MoveTo(const CellPoint& target) {
  // The cast drops the fraction, so a marker caught between cells at (12.7, 4.2) starts its new
  // route from (12, 4).
  const CellPoint start(static_cast<int16_t>(markerPosition_.x), static_cast<int16_t>(markerPosition_.y));
  if (start == target) return false;
  const std::vector<CellPoint> route = GlobalMapStorage::Instance().FindRoute(start, target);
  std::deque<CellPoint> walk(route.begin(), route.end());
  // The walk holds the cells still to be reached, so a leading start cell is dropped. Should
  // nothing remain, the method returns before touching route_, and a walk in progress goes on.
  if (!walk.empty() && walk.front() == start) walk.pop_front();
  if (walk.empty()) return false;
  route_ = std::move(walk);
  PlaceSelector(false);
  return true;
}

// Hint and cursor are worked out when the cell changes, not on each call. As hoverCell_ begins at
// (0, 0), a first call with that cell does nothing.
void GlobalMapManager::SetHoverCell(const CellPoint& cell) {
  if (cell == hoverCell_) return;
  hoverCell_ = cell;
  const GameClient& client = GameClient::Instance();
  GlobalMapView::ViewerFacts viewer;
  viewer.player = client.GetPlayer();
  // The client's current area takes precedence, and the area stored in the player is the fallback.
  if (const IntrusivePtr<LocationArea>& current = client.GetCurrentArea()) {
    viewer.currentArea = static_cast<int16_t>(current->id);
  } else if (viewer.player) {
    viewer.currentArea = viewer.player->area;
  }
  const GlobalMapView::HoverResult hover =
      GlobalMapView::HoverOf(LocationManager::Instance().FindByPosition(cell.x, cell.y), viewer, ServerNow());
  if (!component_) return;
  component_->SetHintText(hover.area ? hover.area->BuildMapHint(viewer.player) : std::u16string());
  component_->SetCursor(hover.cursor);
}

void GlobalMapManager::Update() {
  const int64_t now = Now();
  const int64_t elapsed = now - lastUpdate_;
  // Returns without touching lastUpdate_, so short intervals add up. With a 20 ms minimum, calls
  // 12 ms apart act on every second one with dt = 0.024.
  if (elapsed < GlobalMapView::kMinUpdateMs) return;
  lastUpdate_ = now;
  const float dt = static_cast<float>(elapsed) / 1000.0f;

  // Follows the marker position left by the previous step, since the walk comes afterwards.
  if (follow_) {
    const Vector2f centre = GlobalMapView::FollowStep(viewCenter_, markerPosition_, dt);
    if (centre != viewCenter_) SetViewCenter(centre);
  }

  const GlobalMapView::WalkResult walk = GlobalMapView::WalkStep(route_, markerPosition_, dt);
  if (walk.moved || walk.arrived) SetMarkerPosition(walk.position);
  // Walking switches following back on, so a view the player dragged away returns to the team once
  // it moves.
  if (walk.moved) follow_ = true;
  // The selector was hidden by MoveTo and comes back on the step that reports arrival without
  // movement.
  if (walk.arrived && !walk.moved) PlaceSelector(true);
  if (walk.moved || walk.arrived) faceTask_->SetTeamFace(walk.direction, walk.state);

  AddStars(now);
  UpdateHighlights(now);
}

// Each call expires the old face nodes and builds new ones, so it can be repeated when the squad
// changes. A slot without a face still gets a node, which GetFaceNode returns.
void GlobalMapManager::BuildTeamMarker() {
  const GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const uint8_t faceKind = player && (player->flags & 0x8000) != 0 ? 1 : 0;
  for (size_t slot = 0; slot < kFaceCount; ++slot) {
    if (faceNodes_[slot]) faceNodes_[slot]->Expire(true);
    auto node = MakeIntrusive<SceneNode>();
    faceNodes_[slot] = node;
    node->SetPosition(kFacePlaces[slot], true);
    node->SetUniformScale(kFaceScale);

    IntrusivePtr<UnitFaceComposer> face;
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(static_cast<int32_t>(slot));
    // A missing unit yields all-zero layers and fails the test below, which is why the code inside
    // uses unit without a null check.
    const UnitOutfit::LayerIds layers = unit ? VisibleLayersOf(*unit) : UnitOutfit::LayerIds{};
    // A unit without any outfit element has no face to draw.
    if (std::any_of(layers.begin(), layers.end(), [](uint16_t id) { return id != 0; })) {
      face = UnitFaceComposerRegistry::Get().Create(layers, faceKind);
      if (face) {
        face->SetOutputNode(node);
        UnitEquipmentSummary summary;
        CollectUnitStuff(summary, unit->slotStuffIds, client.GetUnitContainer(static_cast<int32_t>(slot)));
        face->SetFace(summary);
        face->Update(1);
      }
    }
    // Also runs with a null face, so a composer from an earlier build does not stay in the task.
    faceTask_->SetFace(slot, face);
    markerNode_->AddChild(node);
    node->SetLayer(markerNode_->GetLayer(), true);
  }
}

int64_t GlobalMapManager::GetLastStarTime() { return StarClock().lastStar; }

void GlobalMapManager::ResetLastStarTimeForTest() { StarClock().lastStar = 0; }

void GlobalMapManager::AddStars(int64_t now) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!player) return;
  GlobalMapStarClock& clock = StarClock();
  if (!GlobalMapView::IsStarPassDue(player->clanId, now, clock.lastStar)) return;
  // Recorded before the areas are looked up, so a pass that finds none still starts the wait
  // again. The wait runs on the view's timer, while the areas are judged by server time.
  clock.lastStar = now;
  const int64_t serverNow = ServerNow();
  for (const IntrusivePtr<LocationArea>& area :
       GlobalMapView::StarAreas(LocationManager::Instance().GetAreas(), player, serverNow)) {
    AddStar(Vector2f(static_cast<float>(area->position.x), static_cast<float>(area->position.y)), now);
  }
}

void GlobalMapManager::AddStar(const Vector2f& cell, int64_t now) {
  auto star = MakeIntrusive<SceneNode>();
  // The keyframe times below are absolute values derived from this timer, so the star must run on
  // the same one. With now = 10000 they fall at 10800 and 11500.
  star->SetTimer(timer_, true, true);
  star->SetVisualProperties(VisualProperties(kStarSize, kStarSize, -1.0f, -1.0f));
  star->SetMaterial(kStarMaterial, false);
  star->SetTextureByName(kStarTexture);
  star->SetUniformScale(kStarScale);
  star->SetColor(kStarColour);
  star->SetLifetime(kStarLifeMs);
  auto bloom = MakeIntrusive<Keyframe>(now + kStarBloomMs);
  bloom->SetUniformScale(kStarBloomScale);
  bloom->SetColor(kStarBloomColour);
  star->AddKeyframe(bloom);
  auto turn = MakeIntrusive<Keyframe>(now + kStarTurnMs);
  turn->SetRotation(kStarTurn);
  star->AddKeyframe(turn);
  star->SetLayer(mapRoot_->GetLayer(), false);
  const Vector2f screen = CellToScreen(cell);
  // The picture is raised by 22 but the depth comes from the unraised point, so the star sorts by
  // its area's row. At screen y 100 it is drawn at 78.
  star->SetPositionXYZ(screen.x, screen.y - kStarRise, MarkerDepthAt(screen));
  mapRoot_->AddChild(star);
}

void GlobalMapManager::UpdateHighlights(int64_t now) {
  if (!GlobalMapView::IsHighlightPassDue(now, lastHighlight_)) return;
  lastHighlight_ = now;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const int64_t serverNow = ServerNow();
  for (const auto& [id, label] : labels_) {
    // A reference into the map, so the assignments below update the stored entry.
    IntrusivePtr<SceneNode>& highlight = highlights_[id];
    if (highlight) highlight->Expire(true);
    // Cleared before the checks, so an area that no longer qualifies, or whose node cannot be
    // created, is left with a null entry instead of an expired node.
    highlight = nullptr;
    const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(id, false);
    if (!label || !GlobalMapView::IsHighlighted(area.get(), player, serverNow)) continue;
    IntrusivePtr<SceneNode> node = SceneRepository::Instance().CreateNode(kHighlightNode, 0);
    if (!node) continue;
    if (area->IsOutpost()) node->SetUniformScale(kOutpostHighlightScale);
    // On the area's node: the label may be moved across to stay whole in view.
    auto* areaNode = dynamic_cast<SceneNode*>(label->GetParentNode());
    (areaNode != nullptr ? *areaNode : *label).AddChild(node);
    node->SetLayer(label->GetLayer(), true);
    highlight = node;
  }
}

}  // namespace qlx
