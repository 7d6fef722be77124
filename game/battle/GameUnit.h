#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitStats.h"

namespace qlx {

class BaseFile;
class GameContainer;
class SceneNode;
class Stuff;
class Unit;
class VisualUnitBase;

// One unit of a battle: the server's state of it (hit points, action points, ailments), its team and
// relation to the signed-in player, its cell, effective stats, items and picture. The server decides
// every outcome; the unit only spends action points for the player's own moves as they are drawn.
class GameUnit : public Counted {
 public:
  // The hint of a unit: its text and the width of the hit-point bar's fill in pixels.
  struct Hint {
    std::u16string text;
    float fill = 0.0f;
  };

  static constexpr uint16_t kUnarmedWeapon = 58999;
  static constexpr float kHintBarWidth = 122.0f;
  // How long after its leave time a fallen unit still shows.
  static constexpr int64_t kFallenShowMs = 5000;

  // hp 0, pools 0, level 1, flag 1, relation 2 (enemy), off the map, stats cleared.
  GameUnit();
  ~GameUnit() override;

  // The battle unit record: level, clan id, the state record, team, then the unit record. Replaces the
  // unit and recomputes the stats at the level; changes nothing unless the whole record was read.
  bool Read(const IntrusivePtr<BaseFile>& file);

  // Kind 0 common points, 1 move points, 2 both, 3 the points spent of the full pools (8-bit); else 0.
  int8_t GetActionPoints(int32_t kind) const;
  // The cost of an action kind 0..7; a switch of weapons (6) adds the unit's modifier, never below 0.
  // Another kind costs 0 and is logged.
  uint16_t GetActionCost(int32_t kind) const;
  // Takes the amount from the move points first when asked, then from the common points; pools never
  // go below 0 and what they do not cover is dropped. A negative amount spends nothing.
  void SpendActionPoints(int16_t amount, bool moveFirst);
  // Adds the delta (floor -10000, cap the rounded "hp" stat) and updates the picture's health; a
  // negative delta flashes it.
  void ChangeHitPoints(int16_t delta);
  // hp over the "hp" stat, clamped to 0..1; 0 when the stat is not above 0.
  float GetHealthFraction() const;
  // 0 unhurt, then 1 to 5 as the health fraction falls to 0.999, 0.8, 0.6, 0.4 and 0.2.
  int32_t GetDamageStage() const;

  // Creates the picture once, on the current cell at full health.
  void CreateVisual();
  // Stores the cell and moves the picture (creating it first when there is none); a move of the
  // player's own unit between two map cells spends the cost of a step.
  void MoveTo(CellPoint cell, int32_t direction);
  CellPoint GetCell() const { return cell_; }

  bool IsHurt() const;
  // The items weigh more than the rounded "maxstuffweight".
  bool IsOverloaded() const;
  // The item in the armour slot, or null.
  IntrusivePtr<Stuff> GetArmor() const;
  // Slot 1 or 2: the weapon held there, else a fresh unarmed weapon; another slot or no container: null.
  IntrusivePtr<Stuff> GetWeapon(int32_t slot) const;

  // Runs once: stamps the leave time, drops the picture, plays the leave or death sound and, on a map
  // cell, shows the ghost and (for a death) the grave.
  void PlayLeaveEffects();
  // The hint text of the unit for the signed-in player.
  Hint BuildHintText(std::u16string_view extra, bool details) const;
  // The hint laid out as rich text with its hit-point bar.
  IntrusivePtr<SceneNode> BuildHint(std::u16string_view extra, bool details) const;

  UnitBattleState& GetState() { return state_; }
  const UnitBattleState& GetState() const { return state_; }
  UnitStats& GetStats() { return stats_; }
  const UnitStats& GetStats() const { return stats_; }
  int8_t GetTeam() const { return team_; }
  void SetTeam(int8_t team) { team_ = team; }
  const IntrusivePtr<GameContainer>& GetContainer() const { return container_; }
  void SetContainer(IntrusivePtr<GameContainer> container);
  const IntrusivePtr<Unit>& GetUnit() const { return unit_; }
  void SetUnit(IntrusivePtr<Unit> unit);
  // The unit's id; 0 without a unit record.
  int64_t GetUnitId() const;
  // The owning player's id; 0 without a unit record.
  int64_t GetOwnerId() const;
  int16_t GetLevel() const { return level_; }
  void SetLevel(int16_t level) { level_ = level; }
  uint16_t GetClanId() const { return clanId_; }
  void SetClanId(uint16_t clanId) { clanId_ = clanId; }
  UnitEquipmentSummary& GetEquipment() { return equipment_; }
  uint8_t GetFlag() const { return flag_; }
  void SetFlag(uint8_t flag) { flag_ = flag; }
  const IntrusivePtr<VisualUnitBase>& GetVisual() const { return visual_; }
  void DropVisual();
  // 0 own unit, 1 ally, 2 enemy.
  int32_t GetRelation() const { return relation_; }
  void SetRelation(int32_t relation) { relation_ = relation; }
  int16_t GetPlayerSlot() const { return playerSlot_; }
  void SetPlayerSlot(int16_t slot) { playerSlot_ = slot; }
  // System-timer ms of the leave effects; 0 while the unit is in play.
  int64_t GetLeaveTime() const { return leaveTime_; }
  bool IsInPlay() const { return leaveTime_ <= 0; }
  // True when the unit departed rather than died.
  bool HasLeft() const { return left_; }

 private:
  UnitBattleState state_;
  UnitStats stats_;
  int8_t team_ = 0;
  IntrusivePtr<GameContainer> container_;
  IntrusivePtr<Unit> unit_;
  int16_t level_ = 1;
  uint16_t clanId_ = 0;
  UnitEquipmentSummary equipment_;
  uint8_t flag_ = 1;
  IntrusivePtr<VisualUnitBase> visual_;
  int32_t relation_ = 2;
  int16_t playerSlot_ = 0;
  int64_t leaveTime_ = 0;
  bool left_ = false;
  CellPoint cell_{-1, -1};
};

}  // namespace qlx
