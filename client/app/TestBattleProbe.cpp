/*
 * Answers a test script's questions about the running battle, finds where the pointer must go to
 * press a map or mini-map cell, and writes the battle's part of a dump. Read, PointOf and
 * WriteDump each start from RunningBattleSession, so a session whose battleRunning is off counts
 * as no battle. From there they go to the managers, the visual map and the battle screen; a part
 * that is absent gives a reason, a neutral value or a missing key. Shared helpers format cells and
 * text, so a property and the dump show a value alike. Nothing is kept between calls.
 */
#include "client/app/TestBattleProbe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/battle/UnitFaceManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/debug/JsonWriter.h"
#include "engine/gui/input/WindowToGui.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/TrapManager.h"

namespace qlx {

namespace {

// Window pixels around the ideal point that the search for a pointer position in the cell tries.
constexpr int32_t kBattleProbeSearch = 4;

TestValue BattleProbeBool(bool value) {
  TestValue out;
  out.kind = TestValue::Kind::Bool;
  out.boolean = value;
  return out;
}

TestValue BattleProbeInt(int64_t value) {
  TestValue out;
  out.kind = TestValue::Kind::Int;
  out.number = value;
  return out;
}

TestValue BattleProbeText(std::string text) {
  TestValue out;
  out.kind = TestValue::Kind::String;
  out.text = std::move(text);
  return out;
}

std::string BattleProbePlain(std::u16string_view text) { return WideToUtf8(StripMarkup(text, kStripAll)); }

// Map clicks would be dropped or act on an old route: the input lock of a sent action, the packet hold or a
// follower, or the selected unit's figure has not yet stood still after its walk (its route finder is
// rebuilt then).
bool BattleProbeBusy(const BattleSession& session) {
  if (session.IsInputLocked() || session.IsBusy()) return true;
  const IntrusivePtr<GameUnit> unit =
      session.unitManager ? session.unitManager->FindActiveUnit(session.selectedUnitId) : nullptr;
  // A visual of another type gives null here, and so does a missing manager or unit. Such a
  // selection never counts as busy; only a figure whose face has a non-zero state does.
  const auto* visual = unit ? dynamic_cast<const VisualUnit*>(unit->GetVisual().get()) : nullptr;
  return visual != nullptr && visual->GetFace() && visual->GetFace()->GetDirection().state != 0;
}

std::string BattleProbeCell(CellPoint cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

// Rounds each axis to a whole pixel so that a script can compare the text exactly: an offset of
// 12.6 and -2.5 reads "13,-3", since lround takes halves away from zero.
std::string BattleProbeViewOffset() {
  const Vector2f offset = BattleMapView::Instance().GetViewOffset();
  return std::to_string(std::lround(offset.x)) + "," + std::to_string(std::lround(offset.y));
}

const BattleSession* RunningBattleSession() {
  const BattleSession* session = BattleSession::Peek();
  return session != nullptr && session->battleRunning ? session : nullptr;
}

// Walks the map's item list and returns the first item with the id. Null stands for a missing map
// as well as for an unknown id, so the caller's reason is the same for both.
IntrusivePtr<MapItem> BattleProbeMapItem(const BattleSession& session, int64_t id) {
  if (!session.visualMap || !session.visualMap->GetMap()) return nullptr;
  for (const IntrusivePtr<MapItem>& item : session.visualMap->GetMap()->GetItems()) {
    if (item && item->GetId() == id) return item;
  }
  return nullptr;
}

std::string BattleProbeTurnLine(const GameScreen& screen) {
  const int32_t index = screen.turnLineIndex;
  // The index may be negative or past the lines, which reads as an empty text and not as an error.
  // The sign is tested before the cast, because -1 as size_t would be a huge number.
  if (index < 0 || static_cast<size_t>(index) >= screen.playerLines.size()) return std::string();
  return BattleProbePlain(screen.playerLines[static_cast<size_t>(index)]);
}

// The screen's hint; a hint shown as a laid-out node (waiting on the screen or already handed to the
// pointer, which leaves the screen's marker) reads as the text it was laid out from.
std::string BattleProbeHint(const BattleSession& session, const GameScreen& screen) {
  const std::u16string& text = screen.GetScreenHint();
  if (screen.GetScreenHintNode() || (text.size() == 1 && text[0] == GUIScreen::kNoScreenHint))
    return BattleProbePlain(session.cursorHintNodeText);
  return BattleProbePlain(text);
}

std::optional<TestValue> BattleProbeUnit(const BattleSession& session, const std::string& property,
                                         int64_t id, std::string& reason) {
  const IntrusivePtr<GameUnit> unit = session.unitManager ? session.unitManager->FindUnit(id) : nullptr;
  if (!unit) {
    reason = "no unit " + std::to_string(id);
    return std::nullopt;
  }
  if (property == "unit.cell") return BattleProbeText(BattleProbeCell(unit->GetCell()));
  if (property == "unit.hp") return BattleProbeInt(unit->GetState().hitPoints);
  if (property == "unit.move") return BattleProbeInt(unit->GetState().moveActionPoints);
  // The last unit property has no test of its own: whatever else starts with "unit." ends here and
  // reads the common action points. A new unit property needs its line above this one.
  return BattleProbeInt(unit->GetState().commonActionPoints);
}

std::optional<TestValue> BattleProbeScreen(const BattleSession& session, const std::string& property,
                                           std::optional<int64_t> id, std::string& reason) {
  const GameScreen* screen = session.gameScreen.get();
  if (screen == nullptr) {
    reason = "no battle screen";
    return std::nullopt;
  }
  if (property == "cursor") return BattleProbeInt(screen->GetAskedCursor());
  if (property == "hint") return BattleProbeText(BattleProbeHint(session, *screen));
  if (property == "rest_ms") return BattleProbeInt(screen->restTimeMs);
  if (property == "turn_line") return BattleProbeText(BattleProbeTurnLine(*screen));
  if (property == "messages") return BattleProbeInt(screen->messageCount);
  // player_line[i], line_markup[i]
  if (!id || *id >= static_cast<int64_t>(screen->playerLines.size())) {
    // Lines count from 0, so with three lines the indexes 0 to 2 are valid. A property without an
    // index is refused too and shows as -1. A name that no test in Read or above knows also
    // arrives here.
    reason = "no player line " + std::to_string(id.value_or(-1));
    return std::nullopt;
  }
  const std::u16string& line = screen->playerLines[static_cast<size_t>(*id)];
  // The raw line keeps its markup for scripts that check colours or tags; the other name gives the
  // same line with the markup stripped.
  if (property == "line_markup") return BattleProbeText(WideToUtf8(line));
  return BattleProbeText(BattleProbePlain(line));
}

// The candidate's GUI point after the round trip through window pixels, as the program reads the pointer.
Vector2f BattleProbeReadBack(Vector2i gui) {
  const Vector2i back = WindowToGui(GuiToWindow(gui));
  return Vector2f(static_cast<float>(back.x), static_cast<float>(back.y));
}

}  // namespace

std::optional<TestValue> TestBattleProbe::Read(const std::string& property, std::optional<int64_t> id,
                                               std::string& reason) {
  // The session is looked up once, and "running" is answered before the null check below. That
  // order lets a script read false without a battle, where the other properties give no value and
  // a reason.
  const BattleSession* session = RunningBattleSession();
  if (property == "running") return BattleProbeBool(session != nullptr);
  if (session == nullptr) {
    reason = "no battle runs";
    return std::nullopt;
  }
  // rfind with position 0 is a prefix test that looks at the start alone. Without an id the lookup
  // goes for unit 0, and the reason names that number if there is none.
  if (property.rfind("unit.", 0) == 0) return BattleProbeUnit(*session, property, id.value_or(0), reason);
  if (property == "units")
    return BattleProbeInt(session->unitManager ? static_cast<int64_t>(session->unitManager->GetUnits().size())
                                               : 0);
  if (property == "pets") {
    // Pets resting beside their owner with their face drawn, faded in to full colour.
    int64_t drawn = 0;
    if (session->petManager) {
      for (const IntrusivePtr<VisualPet>& pet : session->petManager->CollectPets()) {
        const IntrusivePtr<SceneNode>& face = pet->GetFaceNode();
        // The top byte of the colour is the opacity. Halfway through a fade a colour such as
        // 0x80FFFFFF gives 0x80, so the pet does not count yet; at 0xFF it does. A pet without a
        // root node counts as not opaque.
        const bool opaque = pet->GetRoot() && (pet->GetRoot()->GetVisualProperties()->color[0] >> 24) == 0xFF;
        // A face node without children has nothing to show yet, so its mere presence is not
        // enough. All four conditions must hold in the same call for the pet to be counted.
        if (pet->RestsBesideOwner() && face && !face->ChildSnapshot().empty() && opaque) ++drawn;
      }
    }
    return BattleProbeInt(drawn);
  }
  if (property == "check_value") {
    if (!session->visualMap || !session->visualMap->GetMap()) {
      reason = "no battle map";
      return std::nullopt;
    }
    return BattleProbeInt(session->visualMap->GetMap()->GetCheckValue());
  }
  if (property == "map_crc") return BattleProbeInt(session->mapCrc);
  // Both times come from the system timer's scale. The timer value is made signed before the
  // subtraction, so a start that lies ahead gives a negative number and does not wrap round: 15000
  // - 12000 is 3000, 12000 - 15000 is -3000.
  if (property == "since_start_ms")
    return BattleProbeInt(static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()) -
                          session->battleStartTime);
  if (property == "selected") return BattleProbeInt(session->selectedUnitId);
  if (property == "mode") return BattleProbeInt(session->actionMode);
  if (property == "proto") return BattleProbeInt(session->actionItemProto);
  if (property == "hover") return BattleProbeText(BattleProbeCell(session->hoverCell));
  if (property == "turn") return BattleProbeInt(session->turnPlayerId);
  if (property == "route_valid") return BattleProbeBool(session->routePreviewValid);
  if (property == "view_offset") return BattleProbeText(BattleProbeViewOffset());
  if (property == "busy") return BattleProbeBool(BattleProbeBusy(*session));
  if (property == "queue") return BattleProbeInt(static_cast<int64_t>(session->packetQueue.Size()));
  // Unlike a unit property, this one and "item.state" take the id as given, so the caller must
  // pass one with them.
  if (property == "trap.cell") {
    const IntrusivePtr<GameTrap> trap = session->trapManager ? session->trapManager->FindTrap(*id) : nullptr;
    if (!trap) {
      reason = "no trap " + std::to_string(*id);
      return std::nullopt;
    }
    return BattleProbeText(BattleProbeCell(trap->GetCell()));
  }
  if (property == "item.state") {
    const IntrusivePtr<MapItem> item = BattleProbeMapItem(*session, *id);
    if (!item) {
      reason = "no map item " + std::to_string(*id);
      return std::nullopt;
    }
    return BattleProbeInt(item->GetStateByte());
  }
  // Names not matched so far belong to the battle screen. The session can run without that screen,
  // so the helper checks for it and gives its own reason.
  return BattleProbeScreen(*session, property, id, reason);
}

std::optional<Vector2i> TestBattleProbe::PointOf(const GUIScreen& screen, const TestBattlePoint& point,
                                                 std::string& reason) {
  const BattleSession* session = RunningBattleSession();
  if (session == nullptr) {
    reason = "no battle runs";
    return std::nullopt;
  }
  // The point is worked out from the mini map's origin and the scroll box of this very screen, so
  // another screen is refused by name even while a battle runs.
  const auto* game = dynamic_cast<const GameScreen*>(&screen);
  if (game == nullptr) {
    reason = screen.GetName() + " is not the battle screen";
    return std::nullopt;
  }
  const CellPoint cell(static_cast<int16_t>(point.x), static_cast<int16_t>(point.y));
  const CellPoint size = session->GetMapSize();
  const bool minimap = point.kind == TestBattlePoint::Kind::Minimap;
  const std::string name = std::string(minimap ? "@minimap:" : "@cell:") + BattleProbeCell(cell);
  // The size is exclusive: on a 60 by 60 map the cells 0 to 59 pass and 60 is off the map. The
  // test comes before the geometry, which would otherwise give a point for a cell that does not
  // exist.
  if (cell.x >= size.x || cell.y >= size.y) {
    reason = name + " is off the " + BattleProbeCell(size) + " map";
    return std::nullopt;
  }
  const BattleMapView& view = BattleMapView::Instance();
  // A point taken while the view still scrolls lies over another cell by the time the pointer gets there.
  if (!minimap && view.IsScrolling()) {
    reason = "the map view is scrolling";
    return std::nullopt;
  }
  Vector2f ideal;
  if (minimap) {
    // The mini map's inverse, aimed at the cell's middle; the search below finds a point it reads back.
    const float w = size.x;
    const float h = size.y;
    // The steps are the offset from the map's centre, division by the scale and a turn into the
    // diamond. On a 60 by 60 map s is about 0.707. Cell 59,0 gives a = 29.5 / 0.707 = 41.7 and b =
    // -41.7, so the point lies at the origin's x and 83.4 above it. Cell 0,0 gives -41.7 twice and
    // lies 83.4 to the left.
    const float s = std::numbers::sqrt2_v<float> * std::max(w, h) / 120.0f;
    const float a = (static_cast<float>(cell.x) + 0.5f - w / 2.0f) / s;
    const float b = (static_cast<float>(cell.y) + 0.5f - h / 2.0f) / s;
    ideal = Vector2f(game->minimapOrigin.x + a + b, game->minimapOrigin.y + b - a);
  } else {
    const IntrusivePtr<SceneNode>& root = view.GetRoot();
    float scale = root ? root->GetScale()->x : 1.0f;
    // A zero or non-finite scale would put each cell on the same point or on none, so it is taken
    // as 1. With scale 0.5 and view offset 10,20, a cell at 200,100 lands at 110,70.
    if (scale == 0.0f || !std::isfinite(scale)) scale = 1.0f;
    ideal = view.CellToScreen(cell, false) * scale + view.GetViewOffset();
  }
  // Tests a candidate with the screen's own mapping from point to cell, not with the formula
  // above. The rounding between GUI points and window pixels can move a point over a cell's edge,
  // and this is where that shows.
  const auto reads = [&](Vector2i gui) {
    const Vector2f back = BattleProbeReadBack(gui);
    return minimap ? game->MinimapPointToCell(back) == cell : view.ScreenToCellPoint(back, true) == cell;
  };
  // The search runs over window pixels, since the pointer can rest on nothing finer. The ideal
  // point is rounded first and then becomes the middle of a 9 by 9 square of candidates.
  const Vector2i window = GuiToWindow(
      Vector2i(static_cast<int32_t>(std::lround(ideal.x)), static_cast<int32_t>(std::lround(ideal.y))));
  // The nearest window pixel whose GUI point lands in the cell.
  std::optional<Vector2i> best;
  int32_t bestDistance = 0;
  for (int32_t dy = -kBattleProbeSearch; dy <= kBattleProbeSearch; ++dy) {
    for (int32_t dx = -kBattleProbeSearch; dx <= kBattleProbeSearch; ++dx) {
      const Vector2i gui = WindowToGui(Vector2i(window.x + dx, window.y + dy));
      const int32_t distance = dx * dx + dy * dy;
      // Squared distances suffice for comparing. The cheap test comes first, so the mapping runs
      // just for candidates that could win. On a tie the earlier one stays: of offsets 0,-1 and
      // -1,0, both at distance 1, the first is tried sooner and wins.
      if ((!best || distance < bestDistance) && reads(gui)) {
        best = gui;
        bestDistance = distance;
      }
    }
  }
  if (!best) {
    reason = "no pointer position lands in " + name;
    return std::nullopt;
  }
  // A pointer resting outside the scroll box scrolls the map away from the cell.
  const float* box = game->scrollBox;
  // The box holds left, right, top and bottom in that order, and its edges still count as inside.
  // The chosen pixel is tested and not the ideal point, as the pointer goes to the former. The
  // mini map is exempt because its points need not lie in the box.
  if (!minimap && (best->x < box[0] || best->x > box[1] || best->y < box[2] || best->y > box[3])) {
    reason = name + " lies outside the view's scroll box";
    return std::nullopt;
  }
  // The result is a GUI point. The caller turns it back into a window pixel, which is the trip
  // that the search has already tried.
  return best;
}

void TestBattleProbe::WriteDump(JsonWriter& out) {
  const BattleSession* session = RunningBattleSession();
  if (session == nullptr) return;
  out.Key("battle").BeginObject();
  out.Key("running").Bool(true);
  out.Key("units").BeginArray();
  if (session->unitManager) {
    for (const IntrusivePtr<GameUnit>& unit : session->unitManager->GetUnits()) {
      // Empty entries are skipped, so this array can be shorter than the number the "units"
      // property gives.
      if (!unit) continue;
      out.BeginObject();
      out.Key("id").Int(unit->GetUnitId());
      out.Key("cell").Utf8(BattleProbeCell(unit->GetCell()));
      out.Key("hp").Int(unit->GetState().hitPoints);
      out.Key("move").Int(unit->GetState().moveActionPoints);
      out.Key("common").Int(unit->GetState().commonActionPoints);
      out.EndObject();
    }
  }
  out.EndArray();
  // Without a map the key is left out, while the arrays for units, traps and items are written
  // even when empty. A reader of the dump must allow for the missing key.
  if (session->visualMap && session->visualMap->GetMap())
    out.Key("check_value").Int(session->visualMap->GetMap()->GetCheckValue());
  out.Key("map_crc").Int(session->mapCrc);
  out.Key("selected").Int(session->selectedUnitId);
  out.Key("mode").Int(session->actionMode);
  out.Key("proto").Int(session->actionItemProto);
  out.Key("hover").Utf8(BattleProbeCell(session->hoverCell));
  out.Key("turn").Int(session->turnPlayerId);
  out.Key("route_valid").Bool(session->routePreviewValid);
  out.Key("view_offset").Utf8(BattleProbeViewOffset());
  out.Key("queue").Int(static_cast<int64_t>(session->packetQueue.Size()));
  out.Key("busy").Bool(BattleProbeBusy(*session));
  out.Key("traps").BeginArray();
  if (session->trapManager) {
    TrapManager::TrapList traps;
    session->trapManager->GetTraps(traps);
    for (const IntrusivePtr<GameTrap>& trap : traps) {
      if (!trap) continue;
      out.BeginObject().Key("id").Int(trap->GetId()).Key("cell").Utf8(BattleProbeCell(trap->GetCell()));
      out.EndObject();
    }
  }
  out.EndArray();
  out.Key("items").BeginArray();
  if (session->visualMap && session->visualMap->GetMap()) {
    for (const IntrusivePtr<MapItem>& item : session->visualMap->GetMap()->GetItems()) {
      // Items with id 0 are left out of the dump.
      if (!item || item->GetId() == 0) continue;
      out.BeginObject().Key("id").Int(item->GetId()).Key("state").Int(item->GetStateByte()).EndObject();
    }
  }
  out.EndArray();
  // The screen's keys come last and are missing as a group when the battle has no screen.
  if (const GameScreen* screen = session->gameScreen.get()) {
    out.Key("cursor").Int(screen->GetAskedCursor());
    out.Key("hint").Utf8(BattleProbeHint(*session, *screen));
    out.Key("rest_ms").Int(screen->restTimeMs);
    out.Key("turn_line").Utf8(BattleProbeTurnLine(*screen));
    out.Key("player_lines").BeginArray();
    for (const std::u16string& line : screen->playerLines) out.Utf8(BattleProbePlain(line));
    out.EndArray();
    out.Key("messages").Int(screen->messageCount);
  }
  out.EndObject();
}

}  // namespace qlx
