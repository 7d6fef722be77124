#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/UnitStats.h"

namespace qlx {

class TrapProto;
class VisualTrapBase;
struct BattleSide;

// A trap the signed-in side knows of: its planting team and player, prototype, cell and picture.
class GameTrap : public Counted {
 public:
  // An unknown prototype id, or one of another kind, leaves the prototype null (logged).
  GameTrap(uint16_t prototypeId, int64_t trapId, CellPoint cell, int16_t team);
  // A triggered sensor on the map leaves its splash on the cell.
  ~GameTrap() override;

  CellPoint GetCell() const { return cell_; }
  // Stores the cell, creates the picture when there is none, then moves the picture there.
  void SetCell(CellPoint cell, const BattleSide& side);
  // Creates the picture once, in the side's colour for the trap, and moves it to the cell.
  void CreateVisual(const BattleSide& side);
  // The colour the side sees the trap in (ARGB).
  uint32_t ColorFor(const BattleSide& side) const;
  // The title (an enemy's trap unless the side shares its team or watches), then the trap item's hint at
  // the side's level; empty without a prototype.
  std::u16string BuildHint(const BattleSide& side) const;

  int64_t GetId() const { return id_; }
  int16_t GetTeam() const { return team_; }
  int64_t GetOwner() const { return owner_; }
  void SetOwner(int64_t playerId) { owner_ = playerId; }
  bool IsTriggered() const { return triggered_; }
  void SetTriggered(bool triggered) { triggered_ = triggered; }
  // True when the prototype has a trap weapon (a sensor has none).
  bool IsArmed() const;
  const IntrusivePtr<TrapProto>& GetPrototype() const { return prototype_; }
  const IntrusivePtr<VisualTrapBase>& GetVisual() const { return visual_; }
  // Skill value 10 keeps the last value of the trap-placed command; nothing else reads the stats.
  UnitStats& GetStats() { return stats_; }

 private:
  IntrusivePtr<VisualTrapBase> visual_;
  int16_t team_;
  UnitStats stats_;
  int64_t id_;
  int64_t owner_ = 0;
  IntrusivePtr<TrapProto> prototype_;
  bool triggered_ = false;
  CellPoint cell_;
};

}  // namespace qlx
