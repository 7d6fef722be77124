#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/app/TestScript.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GUIScreen;
class JsonWriter;

// What the test driver reads of the running battle: the "@battle" properties, the GUI points of map and
// mini-map cells, and the battle's part of a dump.
class TestBattleProbe {
 public:
  // The property (as the script's table names it, the id or index apart); none, with the reason, when
  // there is no battle or no such unit, trap, item or line. "running" is false without a battle.
  static std::optional<TestValue> Read(const std::string& property, std::optional<int64_t> id,
                                       std::string& reason);
  // The GUI point a press on the cell reaches on the screen (the battle screen): the cell's anchor through
  // the map view, or its place on the mini map; a point the pointer mapping brings back into the cell. None,
  // with the reason, without a battle, off the map, when no pointer position lands in the cell, and for a
  // map cell while the map view scrolls or when its point lies outside the screen's scroll box (a pointer
  // there would scroll the map).
  static std::optional<Vector2i> PointOf(const GUIScreen& screen, const TestBattlePoint& point,
                                         std::string& reason);
  // The "battle" object of a dump; nothing while no battle runs.
  static void WriteDump(JsonWriter& out);
};

}  // namespace qlx
