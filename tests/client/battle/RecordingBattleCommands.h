/*
 * Stands in for the real battle commands: an override turns its arguments into one line of text
 * and Record appends it to the list, so a test can compare both the calls and their order. No
 * command has an effect, and those that return a bool report false, so the calling code takes its
 * refused path. A test reads the list through Take, which also clears it for the next step.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/battle/BattleCommands.h"

namespace qlx::test {

// Records each battle command with its arguments, in order ("OnCellHover(3,4,1)"); answers the map size
// it is given and false elsewhere.
class RecordingBattleCommands : public BattleCommands {
 public:
  bool OnCellHover(CellPoint cell, bool force) override {
    return Record("OnCellHover(" + Cell(cell) + "," + Flag(force) + ")");
  }
  void OnCellAction(CellPoint cell, bool leftClick, bool fromRoute) override {
    Record("OnCellAction(" + Cell(cell) + "," + Flag(leftClick) + "," + Flag(fromRoute) + ")");
  }
  void UpdateCursorHint() override { Record("UpdateCursorHint()"); }
  bool SelectNextUnit(bool includeSpent, bool stay) override {
    return Record("SelectNextUnit(" + Flag(includeSpent) + "," + Flag(stay) + ")");
  }
  bool SelectUnit(int64_t unitId, bool centre) override {
    return Record("SelectUnit(" + std::to_string(unitId) + "," + Flag(centre) + ")");
  }
  bool EnterThrowMode() override { return Record("EnterThrowMode()"); }
  void OnFlagAction() override { Record("OnFlagAction()"); }
  void OpenUnitInventory(int64_t unitId) override {
    Record("OpenUnitInventory(" + std::to_string(unitId) + ")");
  }
  bool SwitchWeapon() override { return Record("SwitchWeapon()"); }
  // Left out of the list, since it is a query; a test changes mapSize to get another answer.
  CellPoint GetMapSize() override { return mapSize; }
  bool UseToolbarItem(uint16_t protoId, bool alternate) override {
    return Record("UseToolbarItem(" + std::to_string(protoId) + "," + Flag(alternate) + ")");
  }
  bool UseBonus(int32_t kind) override { return Record("UseBonus(" + std::to_string(kind) + ")"); }
  void SetActionMode(int32_t mode, uint16_t itemProtoId) override {
    Record("SetActionMode(" + std::to_string(mode) + "," + std::to_string(itemProtoId) + ")");
  }
  // The position loses its fraction, towards zero: (12.9, 40.2) is recorded as 12,40.
  void ShowApCost(Vector2f position, int32_t mode, int32_t cost, bool showRemaining) override {
    Record("ShowApCost(" + std::to_string(static_cast<int32_t>(position.x)) + "," +
           std::to_string(static_cast<int32_t>(position.y)) + "," + std::to_string(mode) + "," +
           std::to_string(cost) + "," + Flag(showRemaining) + ")");
  }

  // The calls since the last Take, emptied.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  // Only the calls that start with the prefix, emptied.
  std::vector<std::string> Take(const std::string& prefix) {
    std::vector<std::string> kept;
    // Take() has already emptied the list, so calls that don't match are lost too, not left for a
    // later Take.
    for (const std::string& call : Take()) {
      // A match at position 0 is required. "Select" keeps both SelectNextUnit and SelectUnit,
      // "SelectUnit(" just the latter, and an empty prefix keeps every call.
      if (call.rfind(prefix, 0) == 0) kept.push_back(call);
    }
    return kept;
  }

  CellPoint mapSize{40, 20};
  std::vector<std::string> calls;

 private:
  bool Record(std::string call) {
    calls.push_back(std::move(call));
    return false;
  }
  static std::string Cell(CellPoint cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }
  static std::string Flag(bool on) { return on ? "1" : "0"; }
};

}  // namespace qlx::test
