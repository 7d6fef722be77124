/*
 * Applies a list of changed map objects to the battle, and draws a revealed square with its marked
 * cells. OnMapObjectsChanged handles the records one by one by kind, while MapObjectsPass collects
 * what has to happen once for the whole list; afterwards it renews cell marks, fog, passability
 * and routes from the updated objects. ShowMapMarks builds a timed picture under highlightNode,
 * which a resetting RebuildFog takes down again. Both methods set a hold on packetQueue from the
 * game clock.
 */
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleHintFlags.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleTextLayers.h"
#include "client/battle/CellClickRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualMark.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "client/gui/MusicSwitcher.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/BattleSide.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapDynamicObjectManager.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/TrapManager.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr int64_t kObjectsHoldMs = 290;
constexpr int64_t kObjectsRevealedAreaHoldMs = 1000;
constexpr int32_t kObjectsDoorKind = 1;
constexpr int32_t kObjectsContainerKind = 2;
constexpr int32_t kObjectsTrapKind = 3;
constexpr int32_t kObjectsUnitKind = 4;
constexpr int32_t kObjectsVisualItemKind = 5;
constexpr int32_t kObjectsHighlightLayer = 6;
constexpr int32_t kObjectsAreaLayer = 3;
constexpr int32_t kObjectsAreaMarkLayer = 4;
constexpr int32_t kObjectsMapMarkMode = 5;
constexpr uint32_t kObjectsAreaQuadColour = 0x552222FFu;

int64_t MapObjectsGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }
int64_t MapObjectsSystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

void PlayObjectSound(const char* path) { SoundPlayerRegistry::Get().play(path); }

IntrusivePtr<SceneNode> MapObjectsNode(const char* path) {
  // Gives null once the repository is gone, so callers test the node before use.
  if (Singleton<SceneRepository>::IsDestroyed()) return nullptr;
  return SceneRepository::Instance().CreateNode(path, 0);
}

// A missing matrix or a cell outside it counts as unseen.
bool IsObjectCellSeen(const IntrusivePtr<Matrix<int>>& seen, CellPoint cell) {
  return seen && seen->IsInsideCell(cell) && seen->AtCell(cell) > 0;
}

// The flags one map-objects list keeps over its records.
struct MapObjectsPass {
  // Leads to a rebuilt route finder if the selected unit is an own one.
  bool changed = false;
  // Something new came into sight: a walk in progress is dropped instead of being carried on.
  bool discovered = false;
  // Lets the pending walk take its next step after the list, unless there was a discovery.
  bool ownMoved = false;
  // Becomes the argument of RebuildFog, where true drops the optic zones and the highlight.
  bool seeing = false;
  // Set when an own unit's entry has centred the view; later records of the list then leave the
  // view alone.
  bool viewCentred = false;
  // The cell to highlight after the list. A negative x means none, and a later discovery replaces
  // an earlier one.
  CellPoint lookCell{-1, -1};
};

void CentreViewOnObject(CellPoint cell) {
  BattleMapView& view = BattleMapView::Instance();
  const Vector2f point = view.CellToScreen(cell, false);
  // The view takes the negated screen point, so a cell at (120,80) asks for (-120,-80).
  view.CenterOnCell(Vector2f(-point.x, -point.y), true);
}

IntrusivePtr<SceneNode> MakeObjectHintBubble(const std::u16string& key) {
  // The null result is an ordinary case; callers then show no bubble.
  if (MusicSwitcher::Peek() == nullptr) return nullptr;
  return MakeMapBubble(Localize(key), true);
}

}  // namespace

bool BattleSession::OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>& objects) {
  const int64_t gameNow = MapObjectsGameNow();
  // Taking the later time never shortens a hold. At 4900 a hold until 5000 becomes 5190, while one
  // until 6000 stays.
  packetQueue.SetHoldUntil(std::max(packetQueue.GetHoldUntil(), gameNow + kObjectsHoldMs));
  if (mapObjectManager) mapObjectManager->Apply(objects, nullptr, nullptr);
  Map* map = visualMap ? visualMap->GetMap().get() : nullptr;
  BattleMapView& view = BattleMapView::Instance();
  BattleHintFlags& hints = BattleHintFlags::Instance();
  const BattleSide side = GetBattleSide();
  // False for every cell when there is no map, so a true answer also proves that map can be used.
  const auto onMap = [map](CellPoint cell) { return map != nullptr && map->IsValidCell(cell); };
  MapObjectsPass pass;

  for (const IntrusivePtr<MapDynamicObject>& record : objects) {
    if (!record) continue;
    const MapDynamicObject& object = *record;
    // A negative state removes the object. Apart from traps that leave through the continue below,
    // the record still goes on to the switch.
    if (object.state < 0) {
      if (mapObjectManager) mapObjectManager->RemoveObject(object.id);
      // Traps are kept by trapManager, so the map is not searched for them.
      if (object.kind != kObjectsTrapKind && map != nullptr) {
        if (const IntrusivePtr<MapItem> item = map->FindItem(object.id)) {
          map->RemoveItem(item);
        } else {
          LogLine(LogLevel::Warning) << "MapItem not found. ID: " << object.id << ", type: " << object.kind;
        }
      }
      pass.changed = true;
      if (object.kind == kObjectsUnitKind && unitManager) {
        const IntrusivePtr<GameUnit> unit = unitManager->FindUnit(object.id);
        // The loss of a unit that is not an enemy resets the views in the fog rebuild.
        if (unit && unit->GetRelation() != 2) pass.seeing = true;
      }
      if (object.kind == kObjectsTrapKind && trapManager) {
        const IntrusivePtr<GameTrap> trap = trapManager->FindTrap(object.id);
        // The trap is marked as triggered before RemoveTrap below takes it out of the manager, and
        // only if its cell is in sight.
        if (trap && object.state == -2 && IsObjectCellSeen(visibilityMatrix, trap->GetCell()))
          trap->SetTriggered(true);
        // State -1 keeps the trap in the manager, and the switch below then moves it to (-1,-1).
        // Other negative states remove it, which leaves nothing for the switch to do.
        if (object.state != -1) {
          trapManager->RemoveTrap(object.id);
          continue;
        }
      }
    }
    switch (object.kind) {
      case kObjectsUnitKind: {
        const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindActiveUnit(object.id) : nullptr;
        if (!unit) break;
        // Read before MoveTo, because the tests for staying, entering the map and first sight all
        // compare the old cell with the new one.
        const CellPoint oldCell = unit->GetCell();
        auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get());
        const bool teleported = visual != nullptr && visual->IsTeleportPending();
        unit->MoveTo(object.cell, object.direction);
        if (petManager) petManager->ScatterFromCell(object.cell);
        ShowDangerousZoneHint(unit, false);
        const bool stayed = oldCell == object.cell;
        const bool own = unit->GetRelation() == 0;
        if (own) {
          pass.ownMoved = true;
          // A record that leaves an own unit where it was ends its pending action, and routes are
          // worked out afresh.
          if (stayed) {
            ClearPendingAction();
            RebuildRouteFinder();
          }
          // An own unit that enters from off the map draws the view to it, once per list.
          if (!onMap(oldCell) && !pass.viewCentred) {
            CentreViewOnObject(object.cell);
            pass.viewCentred = true;
          }
          if (unit->GetUnitId() == selectedUnitId) {
            if (teleported) SelectUnit(selectedUnitId, true);
            if (gameScreen) gameScreen->SetCurrentUnit(unit);
          }
        }
        ShowRoutePreview(0);
        if (object.team == ownTeam && !stayed) pass.seeing = true;
        // First sight of a unit of another team: its old cell was off the map and the new one is
        // on it. Team 0 never counts as a discovery.
        if (object.team != 0 && object.team != ownTeam && !onMap(oldCell) && onMap(object.cell)) {
          pass.changed = true;
          pass.discovered = true;
          pass.lookCell = object.cell;
          PlayObjectSound("/sound/lookedenemy.ogg");
          if (hints.enemyHintEnabled && visual != nullptr && !visual->GetHintBubble()) {
            if (const IntrusivePtr<SceneNode> bubble =
                    MakeObjectHintBubble(u"$hierarchy.gamehint.enemyunit")) {
              visual->ShowHintBubble(bubble);
              // The bubble is also kept in the session's list, apart from the unit that shows it.
              enemyMarkerNodes.push_back(bubble);
            }
          }
        }
        // The view follows a unit that is not own only if its cell is off screen.
        if (!own && onMap(object.cell) && !view.IsCellOnScreen(object.cell) && !pass.viewCentred) {
          CentreViewOnObject(object.cell);
        }
        break;
      }
      case kObjectsTrapKind: {
        const IntrusivePtr<GameTrap> trap = trapManager ? trapManager->FindTrap(object.id) : nullptr;
        if (!trap) break;
        const CellPoint oldCell = trap->GetCell();
        // A removed trap is parked off the map, and an x below zero is also how the test below
        // knows a trap that had not been seen.
        trap->SetCell(object.state < 0 ? CellPoint(-1, -1) : object.cell, side);
        const bool enemy = trap->GetTeam() != 0 && trap->GetTeam() != ownTeam;
        if (enemy && oldCell.x < 0 && object.cell.x >= 0 && object.state >= 0) {
          pass.changed = true;
          pass.discovered = true;
          pass.lookCell = object.cell;
          PlayObjectSound("/sound/lookedenemy.ogg");
        }
        break;
      }
      case kObjectsContainerKind: {
        if (map == nullptr) break;
        map->SetDirty();
        const IntrusivePtr<MapItem> item =
            onMap(object.cell) ? map->GetItemAt(object.cell, kObjectsContainerKind, false) : nullptr;
        if (item) {
          // State byte 0 marks a container not met before, so this has to be tested before
          // SetState below overwrites it.
          if (item->GetStateByte() == 0) {
            // Bags, and all containers in game type 0, do not count as a discovery, though the
            // sound and the highlight still come.
            const bool counts = !item->IsBag() && gameParams.gameType != 0;
            pass.discovered = counts;
            pass.changed = counts;
            pass.lookCell = object.cell;
            PlayObjectSound("/sound/lookedcontainer.ogg");
            if (hints.containerHintEnabled && object.state == 1) {
              if (const IntrusivePtr<SceneNode> bubble =
                      MakeObjectHintBubble(u"$hierarchy.gamehint.container")) {
                view.PlaceOnCell(object.cell, bubble, 0, kMapTextLayer);
                // As high as over a unit, clear of the units that stand by the container.
                const Vector3f at = *bubble->GetPosition();
                bubble->SetPosition(Vector3f(at.x, at.y - kMapBubbleLift, at.z), true);
                containerMarkerNodes.push_back(bubble);
              }
            }
          } else if (IsObjectCellSeen(visibilityMatrix, object.cell)) {
            // The container was known already, so its change is heard only if the cell is in
            // sight.
            PlayObjectSound("/sound/open_inventory.ogg");
          }
          item->SetState(object.state, 0);
          item->SetId(object.id);
        } else if (object.state >= 0 && onMap(object.cell) && !map->FindItem(object.id)) {
          // No container on the cell and no item with this id on the map: the record stands for a
          // new bag, which is created here.
          const IntrusivePtr<MapObjectProto> bagProto = MapDataRepository::Instance().FindObjectProto("bag");
          if (!bagProto) break;
          auto bag = MakeIntrusive<MapItem>(object.cell, bagProto);
          bag->SetId(object.id);
          bag->SetState(object.state, 0);
          int64_t delay = 0;
          if (unitManager) {
            if (const IntrusivePtr<GameUnit> fallen = unitManager->FindRecentlyFallenUnitAt(object.cell)) {
              // If a unit fell on this cell a short while ago, the bag waits according to its
              // leave time. That time is compared with the system clock, unlike the holds, which
              // use the game clock.
              delay = BagDropDelay(fallen->GetLeaveTime(), !fallen->HasLeft(), MapObjectsSystemNow());
            }
          }
          map->AddItem(bag, static_cast<int32_t>(delay));
        }
        break;
      }
      case kObjectsVisualItemKind: {
        if (map == nullptr) break;
        map->SetDirty();
        const IntrusivePtr<MapItem> item =
            onMap(object.cell) ? map->GetItemAt(object.cell, kObjectsVisualItemKind, false) : nullptr;
        if (!item) break;
        // As with containers, the byte must be read before SetState; game type 0 again keeps the
        // find from counting as a discovery.
        if (item->GetStateByte() == 0) {
          const bool counts = gameParams.gameType != 0;
          pass.discovered = counts;
          pass.changed = counts;
          pass.lookCell = object.cell;
          PlayObjectSound("/sound/lookedcontainer.ogg");
        }
        item->SetState(object.state, 0);
        item->SetHitPoints(object.value);
        item->SetId(object.id);
        break;
      }
      case kObjectsDoorKind: {
        if (map == nullptr) break;
        map->SetDirty();
        const IntrusivePtr<MapItem> door =
            onMap(object.cell) ? map->GetItemAt(object.cell, kObjectsDoorKind, false) : nullptr;
        if (!door) {
          LogLine(LogLevel::Warning) << "MapDynObj: Unknown Gate ID: " << object.id;
          break;
        }
        pass.changed = true;
        if (petManager) petManager->ScatterFromCell(door->GetCell());
        door->SetState(object.state, 0);
        door->SetId(object.id);
        // The door sound is left out right after an optic was used, and for doors out of sight.
        // The flag is cleared at the end of the list, so it mutes one list only.
        if (!opticJustUsed && IsObjectCellSeen(visibilityMatrix, door->GetCell())) {
          PlayObjectSound(object.state != 0 ? "/sound/group_door_open.xml" : "/sound/group_door_close.xml");
        }
        break;
      }
      default:
        break;
    }
  }

  if (map != nullptr) {
    if (unitManager) {
      GameUnitManager::UnitList live;
      unitManager->CollectLiveUnits(0, live);
      // Marks are set after the loop, when units stand on their new cells.
      for (const IntrusivePtr<GameUnit>& unit : live) {
        if (unit->GetTeam() != ownTeam && map->IsValidCell(unit->GetCell()))
          map->AddCellMark(unit->GetCell(), 0.0f, 0);
      }
    }
    if (hints.containerHintEnabled) {
      for (const IntrusivePtr<MapItem>& item : map->FindItemsOfType(kObjectsContainerKind)) {
        // Only containers whose state byte is 1 are marked, and only while container hints are on.
        if (item->GetStateByte() == 1) map->AddCellMark(item->GetCell(), 0.0f, 0);
      }
    }
    if (markManager) {
      for (const auto& [owner, mark] : markManager->GetMarks()) {
        if (!mark) continue;
        // A hidden mark is passed with the cell (-1,-1) instead of being skipped.
        const CellPoint cell = mark->IsShown() ? mark->GetCell() : CellPoint(-1, -1);
        // The colour index is folded into the value: index 3 gives -1003, well apart from the 0
        // used for units and containers.
        map->AddCellMark(cell, -1000.0f - static_cast<float>(mark->GetColorIndex()), 0);
      }
    }
  }
  if (visualMap) visualMap->UpdateOccluders();
  // The fog and the passability are made from the map after the loop, so that they take in moved
  // units, changed doors and new bags.
  RebuildFog(pass.seeing);
  if (map != nullptr) passabilityMatrix = map->MakePassabilityMatrix(0);
  if (pass.ownMoved && !pass.discovered && pendingAction) {
    // The local pointer keeps the follower alive through Update even if pendingAction is cleared
    // meanwhile.
    const IntrusivePtr<UnitWayPointManager> follower = pendingAction;
    follower->Update();
  }
  const IntrusivePtr<GameUnit> selected = unitManager ? unitManager->FindUnit(selectedUnitId) : nullptr;
  if (selected && selected->GetRelation() == 0) {
    // A discovery halts the walk, so the player can choose again with the new object in view.
    if (pass.discovered && pendingAction) {
      ClearPendingAction();
      if (gameScreen) gameScreen->SetCurrentUnit(selected);
    }
    if (pass.changed) RebuildRouteFinder();
  }
  if (pass.lookCell.x >= 0) {
    if (const IntrusivePtr<SceneNode> highlight = MapObjectsNode("/-object/effect/highlight.xml")) {
      view.PlaceOnCell(pass.lookCell, highlight, 0, kObjectsHighlightLayer);
    }
  }
  opticJustUsed = false;
  // Any mode but map marking is left after a list of changes, and the item in hand goes with it.
  if (actionMode != kObjectsMapMarkMode) SetActionMode(0, 0);
  // The script waits for the first list that arrives with a map, since it needs both the units and
  // the map.
  if (script && !script->IsInitialized() && map != nullptr) script->Init(unitManager, visualMap->GetMap());
  return true;
}

bool BattleSession::ShowMapMarks(int64_t playerId, CellPoint origin, int16_t size,
                                 const std::vector<CellPoint>& cells) {
  // The old picture goes first, so a call with a size below 1 still clears it before returning
  // false.
  if (highlightNode) {
    highlightNode->Expire(true);
    highlightNode = nullptr;
  }
  if (size < 1) return false;
  // A size from the server never draws more than the map holds.
  const CellPoint mapSize = GetMapSize();
  // The limit is the longer side of the map and at least 1: on a map of 40 by 30 cells a size of
  // 100 is drawn as 40.
  const int16_t largest = std::max<int16_t>(1, std::max(mapSize.x, mapSize.y));
  const int32_t side = std::min<int32_t>(size, largest);
  PlayObjectSound("/sound/bonus3.ogg");
  const int64_t now = MapObjectsGameNow();
  BattleMapView& view = BattleMapView::Instance();

  highlightNode = MakeIntrusive<SceneNode>();
  // The picture runs on the game timer because the key times below are counted from the game
  // clock.
  highlightNode->SetTimer(Core::Instance().GetGameTimer(), true, true);
  const CellPoint extent(static_cast<int16_t>(side), static_cast<int16_t>(side));
  if (const IntrusivePtr<SceneNode> quad = ShowAreaRect(origin, extent, kObjectsAreaQuadColour)) {
    quad->SetColor(0x002222FFu);
    // Times are milliseconds from now: the quad reaches its full colour at 300, keeps it until
    // 1500 and arrives at the last colour at 2000.
    const std::pair<int64_t, uint32_t> keys[] = {
        {300, 0x882222FFu}, {1500, 0x882222FFu}, {2000, 0x222222FFu}};
    for (const auto& [at, colour] : keys) {
      auto key = MakeIntrusive<Keyframe>(now + at);
      key->SetColor(colour);
      quad->AddKeyframe(key);
    }
    highlightNode->AddChild(quad);
  }
  // Lines at half-cell steps across the square, in both directions; the corners raised 30 pixels.
  const int32_t lines = 2 * side + 1;
  SceneRepository& repository = SceneRepository::Instance();
  for (int32_t direction = 0; direction < 2; ++direction) {
    for (int32_t i = 0; i < lines; ++i) {
      // For a side of 3 there are 7 lines in each direction, at 0, 0.5 and so on up to 3.0, so
      // both edges get a line.
      const float along = static_cast<float>(i) * 0.5f;
      const float x0 = static_cast<float>(origin.x) + (direction == 0 ? along : 0.0f);
      const float y0 = static_cast<float>(origin.y) + (direction == 0 ? 0.0f : along);
      const float x1 = direction == 0 ? x0 : x0 + static_cast<float>(side);
      const float y1 = direction == 0 ? y0 + static_cast<float>(side) : y0;
      // CellToScreen takes whole cells, so the screen steps of one cell along x and y are measured
      // from three cells. toMap scales them, which puts (0.5,0) midway between cells (0,0) and
      // (1,0).
      const Vector2f a = view.CellToScreen(CellPoint(0, 0), false);
      const Vector2f ax = view.CellToScreen(CellPoint(1, 0), false);
      const Vector2f ay = view.CellToScreen(CellPoint(0, 1), false);
      const auto toMap = [&](float cx, float cy) {
        return Vector3f(a.x + (ax.x - a.x) * cx + (ay.x - a.x) * cy,
                        a.y + (ax.y - a.y) * cx + (ay.y - a.y) * cy - 30.0f, -10.0f);
      };
      IntrusivePtr<SceneNode> line = repository.CreateLine(toMap(x0, y0), toMap(x1, y1), 0xFFFF0000u);
      if (!line) continue;
      line->SetColor(0x00FF0000u);
      // Lines appear one by one from the far end: with 7 lines, the one at i = 6 is due at once
      // and the one at i = 0 after 600 ms.
      auto show = MakeIntrusive<Keyframe>(now + static_cast<int64_t>(lines - 1 - i) * 100);
      show->SetColor(0xFFFF0000u);
      line->AddKeyframe(show);
      // Every line gets the same two seconds between its two keys, so the lines fade in the order
      // they appeared.
      auto fade = MakeIntrusive<Keyframe>(now + static_cast<int64_t>(lines - 1 - i) * 100 + 2000);
      fade->SetColor(0x22FF0000u);
      line->AddKeyframe(fade);
      highlightNode->AddChild(line);
    }
  }
  highlightNode->SetLayer(kObjectsAreaLayer, true);

  // An unknown player, or no turn manager, counts as not being on the own side.
  const bool ownSide = turnManager && [&] {
    const IntrusivePtr<PlayerItem> player = turnManager->FindPlayer(playerId);
    return player && player->team == ownTeam;
  }();
  Map* map = visualMap ? visualMap->GetMap().get() : nullptr;
  // The marked cells are shown only to the side that made the call and to spectators; others see
  // just the square and its lines.
  if (visibilityMatrix && (ownSide || isSpectator)) {
    // A cell listed again adds nothing.
    std::set<std::pair<int16_t, int16_t>> marked;
    for (const CellPoint cell : cells) {
      // Cells already in sight need no mark, and cells outside the matrix are passed over.
      if (!visibilityMatrix->IsInsideCell(cell) || visibilityMatrix->AtCell(cell) > 0) continue;
      if (!marked.emplace(cell.x, cell.y).second) continue;
      if (map != nullptr) map->AddCellMark(cell, 0.0f, 0);
      const Vector2f spot = view.CellToScreen(cell, false);
      const std::pair<const char*, int32_t> nodes[] = {
          {"/-object/status/mapmark-unit.xml", kObjectsAreaMarkLayer},
          {"/-object/status/highlight_area.xml", kObjectsAreaLayer}};
      for (const auto& [path, layer] : nodes) {
        const IntrusivePtr<SceneNode> node = MapObjectsNode(path);
        if (!node) continue;
        node->SetPositionXYZ(spot.x, spot.y, -spot.y);
        node->SetLayer(layer, true);
        highlightNode->AddChild(node);
      }
    }
  }
  // The node joins the scene after its children and layer are set.
  if (const IntrusivePtr<SceneNode>& root = view.GetRoot()) root->AddChild(highlightNode);
  CentreViewOnObject(origin);
  if (areaNode) {
    areaNode->Expire(true);
    areaNode = nullptr;
  }
  // Counted from the time read at the start, like the keys above, so hold and picture share one
  // origin.
  packetQueue.SetHoldUntil(now + kObjectsRevealedAreaHoldMs);
  return true;
}

}  // namespace qlx
