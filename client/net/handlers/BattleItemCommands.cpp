/*
 * Applies the server's commands about units, their items and the map. Most handlers read the body
 * into locals, check it and make one call to the BattlePort, whose answer they return.
 * HandleContainerOpened and InventoryUpdate do more: they match unit ids with the own team in
 * GameClient, update the battle unit and drive the exchange and inventory screens through the
 * ScreenPort. InventoryUpdate also applies without a battle, since the own team's data outside the
 * battle changes with it.
 */
#include "client/net/handlers/BattleItemCommands.h"

#include <array>
#include <string>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/BattleBody.h"
#include "client/net/handlers/HandlerEnd.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/MapDynamicObject.h"
#include "game/model/GameContainer.h"
#include "game/model/ShotRecord.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"

namespace qlx {

namespace {

// The names by which the GUI manager finds the screens. A name that doesn't match causes no error;
// the two tests below just answer false.
constexpr char kChangeStuffScreen[] = "ChangeStuffScreen";
constexpr char kGameScreen[] = "GameScreen";
constexpr char kUnitInventoryScreen[] = "UnitInventoryScreen";
// The action whose cost HandleContainerOpened charges to the unit that opens a container.
constexpr int32_t kOpenContainerAction = 3;
constexpr int32_t kContainerWaitMs = 1000;

// True also for a screen lying under others. Without a GUI manager no screen counts as open.
bool IsScreenOpen(const char* name) {
  const GUIManager* screens = GUIManager::Peek();
  return screens != nullptr && screens->FindScreen(name) != nullptr;
}

// Narrower than IsScreenOpen: a screen covered by another one is open but not on top.
bool IsTopScreen(const char* name) {
  const GUIManager* screens = GUIManager::Peek();
  const IntrusivePtr<Screen> top = screens != nullptr ? screens->GetTopScreen() : nullptr;
  return top && top->GetName() == name;
}

// Null both without a unit manager and when it finds no such active unit, so one test covers both.
IntrusivePtr<GameUnit> FindBattleUnit(int64_t unitId) {
  const IntrusivePtr<GameUnitManager> units = BattlePortRegistry::Get().Units();
  return units ? units->FindActiveUnit(unitId) : nullptr;
}

// Reads up to count cells; a negative count reads none and the count sizes nothing.
void ReadCells(MemoryFile& body, int16_t count, std::vector<CellPoint>& cells) {
  for (int32_t i = 0; i < count && !body.HasReadError(); ++i) {
    CellPoint cell{-1, -1};
    body >> cell;
    // A half-read cell is dropped, so the list can be shorter than count; the caller must check
    // the read error before using it.
    if (!body.HasReadError()) cells.push_back(cell);
  }
}

}  // namespace

void RegisterBattleItemCommands(CommandHandlers& table) {
  table.Register(506, &HandleUnitOutfit);
  table.Register(507, &HandleUnitActionPoints);
  table.Register(508, &HandleUnitDamage);
  table.Register(510, &HandleShot);
  table.Register(511, &HandleMapObjects);
  table.Register(517, &HandleContainerOpened);
  table.Register(518, &InventoryUpdate);
  table.Register(519, &HandleWeaponSwitched);
  table.Register(521, &HandleOpticView);
  table.Register(522, &HandleItemUsed);
  table.Register(523, &HandleMapHighlights);
  table.Register(524, &HandleTrapPlaced);
}

bool HandleUnitOutfit(const IntrusivePtr<DataGram>& message) {
  MemoryFile* body = BattleBodyOf(message, "HandleUnitOutfit");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  UnitEquipmentSummary summary;
  *body >> unitId;
  if (!body->HasReadError()) ReadUnitEquipmentSummary(IntrusivePtr<BaseFile>(body), summary);
  // The cut check comes before the battle check, so a short body is logged even when no battle
  // runs.
  if (IsBattleBodyCut(*body, "HandleUnitOutfit") || !IsBattleRunning() || !CheckHandlerEnd(*message))
    return false;
  return BattlePortRegistry::Get().ApplyUnitRecord(unitId, summary);
}

bool HandleUnitActionPoints(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleUnitActionPoints");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  int8_t movePoints = 0;
  int8_t commonPoints = 0;
  int8_t state = 0;
  *body >> unitId >> movePoints >> commonPoints >> state;
  if (IsBattleBodyCut(*body, "HandleUnitActionPoints") || !CheckHandlerEnd(*message)) return false;
  // The points and the state arrive as signed bytes, so each lies between -128 and 127.
  return BattlePortRegistry::Get().SetUnitActionState(unitId, movePoints, commonPoints, state);
}

bool HandleUnitDamage(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleUnitDamage");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  UnitBattleState state;
  uint32_t value = 0;
  int8_t a = 0;
  int8_t b = 0;
  *body >> unitId;
  if (!body->HasReadError()) ReadUnitBattleState(IntrusivePtr<BaseFile>(body), state);
  *body >> value >> a >> b;
  // One check covers the id, the state record and the three values after it; if one of them failed
  // to read, the port hears nothing.
  if (IsBattleBodyCut(*body, "HandleUnitDamage") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().OnUnitEffects(unitId, state, value, a, b);
}

bool HandleShot(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleShot");
  if (body == nullptr) return false;
  ShotRecord shot;
  ReadShotRecord(*body, shot);
  if (IsBattleBodyCut(*body, "HandleShot") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().OnShot(shot);
}

bool HandleMapObjects(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleMapObjects");
  if (body == nullptr) return false;
  int16_t count = 0;
  *body >> count;
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  for (int32_t i = 0; i < count && !body->HasReadError(); ++i) {
    // The constructor values are placeholders that Read is to replace.
    auto object = MakeIntrusive<MapDynamicObject>(0, int8_t{0}, CellPoint{-1, -1}, int64_t{0});
    // A refused record ends the loop. The objects before it go on only if the cut check and the
    // end check below pass too.
    if (!object->Read(*body)) break;
    objects.push_back(std::move(object));
  }
  if (IsBattleBodyCut(*body, "HandleMapObjects") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().OnMapObjectsChanged(objects);
}

bool HandleContainerOpened(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleContainerOpened");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  int64_t ownerId = 0;
  auto container = MakeIntrusive<GameContainer>();
  *body >> unitId >> ownerId;
  container->Read(IntrusivePtr<BaseFile>(body));
  if (IsBattleBodyCut(*body, "HandleContainerOpened") || !CheckHandlerEnd(*message)) return false;
  const GameClient& client = GameClient::Instance();
  // Index of the opening unit in the own team; a negative one means the unit is not ours, and the
  // command is dropped.
  const int32_t a = client.FindTeamUnit(unitId);
  if (a < 0) return false;
  // -1: the container is no own unit's (a chest).
  const int32_t b = client.FindTeamUnit(ownerId);
  const IntrusivePtr<GameUnit> unit = FindBattleUnit(unitId);
  // A unit that is missing from the battle or has no hit points left pays nothing and gets no
  // screen.
  if (!unit || unit->GetState().hitPoints <= 0) return false;
  // Charged only after all the checks that can refuse the command, so a refused one costs no
  // points.
  unit->SpendActionPoints(static_cast<int16_t>(unit->GetActionCost(kOpenContainerAction)), false);
  BattlePort& battle = BattlePortRegistry::Get();
  ScreenPort& screens = ScreenPortRegistry::Get();
  // An exchange screen that is already open is not pushed a second time; it only gets the new
  // container below.
  if (!IsScreenOpen(kChangeStuffScreen)) {
    // Clears what lies over the game screen, so that the exchange screen doesn't open on top of
    // another overlay.
    if (!IsTopScreen(kGameScreen)) battle.CloseOverlayScreens();
    screens.PushChangeStuffScreen();
    battle.UpdateTutorialSteps(unit);
  }
  // Comes after the push, because the screen must exist to be bound. Own unit 2 at a chest gives a
  // = 2 and b = -1; exchanging with own unit 0 gives b = 0.
  screens.BindChangeStuffScreen(a, b, container);
  battle.WaitForServer(kContainerWaitMs);
  return true;
}

bool InventoryUpdate(const IntrusivePtr<DataGram>& message) {
  MemoryFile* body = BattleBodyOf(message, "InventoryUpdate");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  *body >> unitId;
  if (IsBattleBodyCut(*body, "InventoryUpdate")) return false;
  GameClient& client = GameClient::Instance();
  const int32_t index = client.FindTeamUnit(unitId);
  // Stops before the slots and the container are read: without an own unit there is nowhere to put
  // them.
  if (index < 0) {
    LogLine(LogLevel::Warning) << "InventoryUpdate: unknown own unit ID: " << unitId;
    return false;
  }
  std::array<int64_t, 3> slots{};
  auto container = MakeIntrusive<GameContainer>();
  const IntrusivePtr<BaseFile> stream(body);
  // The container follows the three slot ids in the body, so it is read only if they came through.
  if (ReadInt64Triple(stream, slots)) container->Read(stream);
  if (IsBattleBodyCut(*body, "InventoryUpdate")) return false;
  // Slots and container change together, and only after both have read whole; a cut body leaves
  // the unit's old equipment in place.
  if (const IntrusivePtr<Unit> own = client.GetTeamUnit(index)) own->slotStuffIds = slots;
  client.SetUnitContainer(index, container);
  if (!CheckHandlerEnd(*message)) return false;
  BattlePort& battle = BattlePortRegistry::Get();
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (battle.IsRunning()) {
    const IntrusivePtr<GameUnit> unit = FindBattleUnit(unitId);
    if (!unit) return false;
    // The battle unit is given the same container object as the own team's record above.
    unit->SetContainer(container);
    battle.OnTutorialEquip(unit);
    // Only the selected unit is on display, so for another unit the current unit, the inventory
    // screen and the action mode stay as they are.
    if (battle.GetSelectedUnitId() == unitId) {
      battle.SetCurrentUnit(unit);
      screens.RefreshInventoryScreen();
      battle.SetActionMode(0, 0);
    }
  }
  // An open inventory screen is refreshed and an open exchange screen is left standing; only when
  // neither is open are the overlays closed.
  if (IsScreenOpen(kUnitInventoryScreen)) {
    screens.SelectInventoryUnit();
  } else if (!IsScreenOpen(kChangeStuffScreen)) {
    battle.CloseOverlayScreens();
  }
  return true;
}

bool HandleWeaponSwitched(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleWeaponSwitched");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  *body >> unitId;
  if (IsBattleBodyCut(*body, "HandleWeaponSwitched") || !CheckHandlerEnd(*message)) return false;
  // The body names just the unit; working out what the switch means for its weapons is left to the
  // port.
  return BattlePortRegistry::Get().OnWeaponSwitched(unitId);
}

bool HandleOpticView(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleOpticView");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  uint16_t opticProtoId = 0;
  CellPoint cell{-1, -1};
  *body >> unitId >> opticProtoId >> cell;
  if (IsBattleBodyCut(*body, "HandleOpticView") || !CheckHandlerEnd(*message)) return false;
  // The port takes the cell before the optic, while the body carries the optic first.
  return BattlePortRegistry::Get().OnOpticUsed(unitId, cell, opticProtoId);
}

bool HandleItemUsed(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleItemUsed");
  if (body == nullptr) return false;
  int64_t unitId = 0;
  int64_t itemId = 0;
  *body >> unitId >> itemId;
  if (IsBattleBodyCut(*body, "HandleItemUsed") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().OnUnitStuffChanged(unitId, itemId);
}

bool HandleMapHighlights(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleMapHighlights");
  if (body == nullptr) return false;
  int8_t group = 0;
  int8_t kind = 0;
  *body >> group >> kind;
  if (IsBattleBodyCut(*body, "HandleMapHighlights")) return false;
  // Only a revealed area (1, 5) is understood; the rest of any other pair is left unread.
  if (group != 1 || kind != 5) return true;
  int64_t playerId = 0;
  CellPoint origin{-1, -1};
  int16_t size = 0;
  int16_t count = 0;
  *body >> playerId >> origin >> size >> count;
  std::vector<CellPoint> cells;
  ReadCells(*body, count, cells);
  // If count is 3 but the body ends within the second cell, one cell has been collected and this
  // check drops the whole command.
  if (IsBattleBodyCut(*body, "HandleMapHighlights") || !CheckHandlerEnd(*message)) return false;
  return BattlePortRegistry::Get().ShowMapMarks(playerId, origin, size, cells);
}

bool HandleTrapPlaced(const IntrusivePtr<DataGram>& message) {
  if (!IsBattleRunning()) return false;
  MemoryFile* body = BattleBodyOf(message, "HandleTrapPlaced");
  if (body == nullptr) return false;
  int64_t playerId = 0;
  int16_t team = 0;
  uint16_t trapProtoId = 0;
  int64_t trapId = 0;
  int16_t value = 0;
  *body >> playerId >> team >> trapProtoId >> trapId >> value;
  if (IsBattleBodyCut(*body, "HandleTrapPlaced") || !CheckHandlerEnd(*message)) return false;
  // Passed on in the order of the body; the two prototype and trap ids differ in width, so
  // swapping them would cut the 64-bit one.
  return BattlePortRegistry::Get().OnTrapPlaced(playerId, team, trapProtoId, trapId, value);
}

}  // namespace qlx
