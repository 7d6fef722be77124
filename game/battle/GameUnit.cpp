/*
 * Holds one unit's state in battle: it reads the unit from a stream, keeps its action and hit
 * points, moves its picture, and builds its hint. Limits come from stats_, which Read computes
 * from the unit and its level, while the current values sit in state_. The picture is optional, so
 * changes go to the state first and to visual_ only when there is one. PlayLeaveEffects drops the
 * picture and shows a departure or a death, depending on the final hit points.
 */
#include "game/battle/GameUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/MakeColorTag.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/HintBarFill.h"
#include "game/battle/VisualUnitBase.h"
#include "game/model/GameContainer.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/StuffArmor.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

// Indices into the stats.
constexpr int32_t kMaxWeightStat = 0;
constexpr int32_t kHpStat = 2;
constexpr int32_t kCommonPointsStat = 4;
constexpr int32_t kMovePointsStat = 5;
// An index into perkEffects, not into the parameters.
constexpr size_t kWeaponSwitchModifier = 12;

// Indexed by the action kind that GetActionCost receives; valid kinds are 0 to 7.
constexpr std::array<uint16_t, 8> kActionCosts = {1, 1, 1, 1, 2, 2, 1, 0};
constexpr int32_t kWeaponSwitchKind = 6;
// Lies well below kDepartedBelow, so clamping to it cannot turn a departure into a death.
constexpr int16_t kHitPointFloor = -10000;
// A unit that leaves the battle carries hp below this; a killed one does not.
constexpr int16_t kDepartedBelow = -3000;

constexpr int32_t kSoulLayer = 6;
constexpr int32_t kGraveLayer = 4;
constexpr int64_t kDeathShowMs = 5000;
constexpr uint32_t kGraveShown = 0xFFFFFFFFu;
// Differs from kGraveShown in the alpha byte alone, so a fade changes opacity and not the tint.
constexpr uint32_t kFadedOut = 0x00FFFFFFu;
constexpr uint32_t kHintTextColor = 0xFFFFFFFFu;
constexpr uint32_t kEnemyStateColor = 0xFF888888u;
constexpr uint32_t kStateColor = 0xFFFF2200u;

std::u16string UnitText(std::u16string_view key) { return Localize(key); }

int64_t SystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// A percentage of a fraction, rounded half up: floor(v × 100 + 0.5).
int32_t Percent(float value) {
  const float scaled = value * 100.0f + 0.5f;
  // Casting a float outside the int32 range is undefined, and the negated form also catches NaN,
  // for which both comparisons are false. An ordinary 0.256 becomes 26.1 and ends as 26.
  if (!(scaled > -2.0e9f && scaled < 2.0e9f)) return 0;
  return static_cast<int32_t>(std::floor(scaled));
}

}  // namespace

GameUnit::GameUnit() { stats_.Clear(); }

GameUnit::~GameUnit() = default;

// The order is level, clan, battle state, team, unit. All of it goes into locals first, so a
// failure at any step leaves this object as it was, although the stream has already moved on.
bool GameUnit::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int16_t readLevel = 0;
  uint16_t readClan = 0;
  stream >> readLevel >> readClan;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "GameUnit::Read: truncated record";
    return false;
  }
  UnitBattleState readState;
  if (!ReadUnitBattleState(file, readState)) return false;
  int8_t readTeam = 0;
  stream >> readTeam;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "GameUnit::Read: truncated record";
    return false;
  }
  auto readUnit = MakeIntrusive<Unit>(0, 0);
  if (!readUnit->Read(file)) return false;
  level_ = readLevel;
  clanId_ = readClan;
  state_ = readState;
  team_ = readTeam;
  unit_ = std::move(readUnit);
  // Must follow the assignments above, because it uses the new unit's stats and the new level.
  ComputeUnitStats(*unit_->stats, stats_, level_);
  return true;
}

void GameUnit::SetContainer(IntrusivePtr<GameContainer> container) { container_ = std::move(container); }

void GameUnit::SetUnit(IntrusivePtr<Unit> unit) { unit_ = std::move(unit); }

int64_t GameUnit::GetUnitId() const { return unit_ != nullptr ? unit_->unitId : 0; }

int64_t GameUnit::GetOwnerId() const { return unit_ != nullptr ? unit_->ownerId : 0; }

void GameUnit::DropVisual() { visual_.reset(); }

// Kinds 0 and 1 give the two pools, 2 what is left in both, and 3 what has been used. With maxima
// of 6 and 4 and 3 + 2 points left, kind 3 gives 10 - 5 = 5.
int8_t GameUnit::GetActionPoints(int32_t kind) const {
  const int32_t common = state_.commonActionPoints;
  const int32_t move = state_.moveActionPoints;
  switch (kind) {
    case 0:
      return state_.commonActionPoints;
    case 1:
      return state_.moveActionPoints;
    case 2:
      return static_cast<int8_t>(common + move);
    case 3: {
      // Unsigned: saturated stats wrap like the 8-bit result instead of overflowing.
      const uint32_t full = static_cast<uint32_t>(stats_.GetRounded(kCommonPointsStat)) +
                            static_cast<uint32_t>(stats_.GetRounded(kMovePointsStat));
      return static_cast<int8_t>(full - static_cast<uint32_t>(common + move));
    }
    default:
      return 0;
  }
}

uint16_t GameUnit::GetActionCost(int32_t kind) const {
  if (kind < 0 || static_cast<size_t>(kind) >= kActionCosts.size()) {
    LogLine(LogLevel::Warning) << "GameUnit::GetActionCost: invalid kind: " << kind;
    return 0;
  }
  int32_t cost = kActionCosts[static_cast<size_t>(kind)];
  if (kind == kWeaponSwitchKind) cost += stats_.perkEffects[kWeaponSwitchModifier];
  // A perk can push the cost below zero, and without the lower limit -1 would turn into 65535 in
  // the unsigned result.
  return static_cast<uint16_t>(std::max(cost, 0));
}

// With moveFirst the movement pool pays first and the common pool covers the rest: 5 points from 3
// movement and 4 common leave 0 and 2. Without it the movement pool is not touched. Whatever the
// pools cannot cover is dropped, so neither is driven below zero.
void GameUnit::SpendActionPoints(int16_t amount, bool moveFirst) {
  if (amount <= 0) return;
  int32_t left = amount;
  if (moveFirst) {
    // The lower bound 0 keeps a pool that is already negative from being topped up by the
    // subtraction.
    const int32_t taken = std::clamp<int32_t>(state_.moveActionPoints, 0, left);
    state_.moveActionPoints = static_cast<int8_t>(state_.moveActionPoints - taken);
    left -= taken;
  }
  const int32_t taken = std::clamp<int32_t>(state_.commonActionPoints, 0, left);
  state_.commonActionPoints = static_cast<int8_t>(state_.commonActionPoints - taken);
}

float GameUnit::GetHealthFraction() const {
  const float maximum = stats_.parameters[kHpStat];
  // Written as a negation so that NaN is refused along with zero and negative maxima.
  if (!(maximum > 0.0f)) return 0.0f;
  return std::clamp(static_cast<float>(state_.hitPoints) / maximum, 0.0f, 1.0f);
}

// Counts the thresholds that the health fraction does not exceed, giving 0 for full health up to 5
// for a fifth or less. At 50 of 100 the fraction 0.5 lies under 0.999, 0.8 and 0.6, so the stage
// is 3. Without a positive maximum the fraction stays 0 and the stage is 5.
int32_t GameUnit::GetDamageStage() const {
  const float maximum = stats_.parameters[kHpStat];
  float f = 0.0f;
  if (maximum > 0.0f) {
    const int32_t hp = std::min<int32_t>(state_.hitPoints, stats_.GetRounded(kHpStat));
    f = std::clamp(static_cast<float>(hp) / maximum, 0.0f, 1.0f);
  }
  int32_t stage = 0;
  for (const float threshold : {0.999f, 0.8f, 0.6f, 0.4f, 0.2f}) {
    if (f <= threshold) ++stage;
  }
  return stage;
}

// Negative results are kept, not cut at zero: 30 with a delta of -50 gives -20. PlayLeaveEffects
// depends on this, since it tells a departure from a death by how far below zero the value lies.
void GameUnit::ChangeHitPoints(int16_t delta) {
  // Added as int32, because two int16 values can exceed their own range.
  const int32_t value = int32_t{state_.hitPoints} + delta;
  const int32_t capped =
      value < kHitPointFloor ? kHitPointFloor : std::min(value, stats_.GetRounded(kHpStat));
  // A cap above the int16 range (a huge stat) must not wrap the sum.
  state_.hitPoints = static_cast<int16_t>(std::clamp<int32_t>(capped, kHitPointFloor, INT16_MAX));
  if (visual_ == nullptr) return;
  visual_->SetHealth(GetHealthFraction());
  // Healing and a delta of 0 update the health display without the effect.
  if (delta < 0) visual_->PlayNodeEffect(0);
}

void GameUnit::CreateVisual() {
  if (visual_ != nullptr) return;
  const UnitOutfit outfit = unit_ != nullptr ? unit_->outfit : UnitOutfit();
  visual_ = BattleViewRegistry::Get().CreateVisualUnit(outfit, equipment_, flag_);
  if (visual_ == nullptr) return;
  visual_->MoveTo(cell_, -1);
  visual_->SetHealth(1.0f);
}

void GameUnit::MoveTo(CellPoint cell, int32_t direction) {
  const CellPoint old = cell_;
  // Stored before CreateVisual, which places the new picture at cell_.
  cell_ = cell;
  if (visual_ == nullptr) {
    CreateVisual();
  } else if (relation_ == 0 && cell != old && old.x >= 0 && !visual_->HasPendingPlacement()) {
    SpendActionPoints(static_cast<int16_t>(GetActionCost(0)), true);
  }
  if (visual_ != nullptr) visual_->MoveTo(cell, direction);
}

bool GameUnit::IsHurt() const { return state_.hitPoints < stats_.GetRounded(kHpStat); }

bool GameUnit::IsOverloaded() const {
  // A weight equal to the limit is still allowed, and a unit without a container is not
  // overloaded.
  return container_ != nullptr && container_->GetTotalWeight() > stats_.GetRounded(kMaxWeightStat);
}

IntrusivePtr<Stuff> GameUnit::GetArmor() const {
  if (container_ == nullptr || unit_ == nullptr) return nullptr;
  // Slot 0 holds the armour; GetWeapon uses slots 1 and 2 of the same array.
  return container_->FindById(unit_->slotStuffIds[0]);
}

// Null means a wrong slot or no container. An empty slot, or one whose item is not of weapon kind,
// gives a newly made unarmed weapon, so the result is not always an item of the container and
// should not be compared by pointer.
IntrusivePtr<Stuff> GameUnit::GetWeapon(int32_t slot) const {
  if ((slot != 1 && slot != 2) || container_ == nullptr) return nullptr;
  const int64_t id = unit_ != nullptr ? unit_->slotStuffIds[static_cast<size_t>(slot)] : 0;
  IntrusivePtr<Stuff> held = container_->FindById(id);
  if (held != nullptr && held->prototype != nullptr && held->prototype->GetKind() == 1) return held;
  auto unarmed = MakeIntrusive<StuffWeapon>();
  unarmed->SetPrototype(kUnarmedWeapon);
  return IntrusivePtr<Stuff>(unarmed.get());
}

void GameUnit::PlayLeaveEffects() {
  // The stamp doubles as a guard, so repeated calls neither replay the effects nor move the time.
  if (leaveTime_ > 0) return;
  // A stamp of 0 would read as "in play"; the first millisecond of the timer counts as 1.
  leaveTime_ = std::max<int64_t>(SystemNow(), 1);
  // The comparison is strict: -3001 counts as leaving, -3000 as killed.
  left_ = state_.hitPoints < kDepartedBelow;
  visual_.reset();
  BattleViewPort& port = BattleViewRegistry::Get();
  port.PlaySound(left_ ? "/sound/leave.ogg" : "/sound/arfa.ogg");
  // The sound has been played by now; the rest needs a cell on the map, a view and a live scene
  // repository.
  if (cell_.x < 0 || cell_.y < 0) return;
  if (!BattleViewRegistry::HasView() || Singleton<SceneRepository>::IsDestroyed()) return;
  const UnitOutfit outfit = unit_ != nullptr ? unit_->outfit : UnitOutfit();
  SceneRepository& repository = SceneRepository::Instance();
  if (left_) {
    IntrusivePtr<SceneNode> ghost = port.BuildGhostFace(outfit, flag_, std::nullopt);
    IntrusivePtr<SceneNode> effect = repository.CreateNode("/-object/effect/soulfly-leave.xml", 0);
    if (effect == nullptr) return;
    if (ghost != nullptr) effect->AddChild(ghost);
    // Keyframes are timed on the node's own clock, so the times below are offsets from now.
    const int64_t now = effect->Now();
    auto grown = MakeIntrusive<Keyframe>(now + 700);
    grown->SetUniformScale(1.0f);
    effect->AddKeyframe(grown);
    auto gone = MakeIntrusive<Keyframe>(now + 800);
    gone->SetColor(kFadedOut);
    gone->SetUniformScale(2.0f);
    effect->AddKeyframe(gone);
    // Ends together with the last keyframe: scale 1 is reached at 700 ms, then by 800 ms the node
    // doubles in size and becomes transparent.
    effect->SetLifetime(800);
    effect->SetVelocity(Vector3f(0.0f, -100.0f, 0.0f));
    port.PlaceOnCell(effect, cell_, kSoulLayer);
    return;
  }
  IntrusivePtr<SceneNode> ghost =
      port.BuildGhostFace(outfit, flag_, std::vector<int32_t>{14, 15, 16, 17, 18, 19});
  IntrusivePtr<SceneNode> effect = repository.CreateNode("/-object/effect/soulfly.xml", 0);
  // A missing soul effect does not end the method here, because the grave is created independently
  // of it.
  if (effect != nullptr) {
    effect->SetLifetime(kDeathShowMs);
    if (ghost != nullptr) effect->AddChild(ghost);
    port.PlaceOnCell(effect, cell_, kSoulLayer);
  }
  IntrusivePtr<SceneNode> grave = repository.CreateNode("/-object/grave.xml", 0);
  if (grave == nullptr) return;
  const Vector2f screen = port.CellToScreen(cell_);
  // Only x and y follow the cell; the depth stays as the scene file set it.
  grave->SetPositionXYZ(screen.x, screen.y, grave->GetPosition()->z);
  grave->SetLayer(kGraveLayer, true);
  grave->SetLifetime(kDeathShowMs);
  const int64_t now = grave->Now();
  auto shown = MakeIntrusive<Keyframe>(now);
  shown->SetColor(kGraveShown);
  grave->AddKeyframe(shown);
  // The fade spans the grave's whole lifetime, so it is fully transparent just as it expires.
  auto faded = MakeIntrusive<Keyframe>(now + kDeathShowMs);
  faded->SetColor(kFadedOut);
  grave->AddKeyframe(faded);
  port.AddToRoot(grave);
}

// The lines come in a fixed order: header, equipment, states, hit points, bar. The text and the
// bar's fill are returned separately, because BuildHint adds the fill to the finished node.
GameUnit::Hint GameUnit::BuildHintText(std::u16string_view extra, bool details) const {
  const bool enemy = relation_ == 2;
  const std::u16string label = relation_ == 2   ? UnitText(u"$hierarchy.hint.unit_enemy")
                               : relation_ == 1 ? UnitText(u"$hierarchy.hint.unit_friendly")
                                                : u"";
  const int32_t marker = visual_ != nullptr ? visual_->GetMarkerColor() : -1;
  const std::u16string visualText = visual_ != nullptr ? visual_->GetText() : std::u16string();
  // The name is another player's text set inside our own markup: none of its codes, and no opener that a
  // later brace of ours could close, reaches the hint.
  const std::u16string name = unit_ != nullptr ? StripAllMarkup(WidenString(unit_->name)) : std::u16string();
  Hint hint;
  hint.text =
      FormatText(UnitText(u"$hierarchy.hint.unithintheader"), {marker, visualText, name, label, extra});

  // An enemy's equipment shows only with details; without them the bare hands are not worth a line.
  if (!enemy || details) {
    const auto addItemLine = [&hint](std::u16string_view key, const Stuff& item) {
      const std::u16string name = MakeColorTag(item.GetDisplayName(false), item.GetNameColor());
      hint.text += u"\n" + Localize(FormatText(UnitText(key), {name}));
    };
    // Without details only the first weapon is considered; with them each slot is listed, bare
    // hands included.
    const size_t weapons = details ? equipment_.weapons.size() : 1;
    for (size_t i = 0; i < weapons; ++i) {
      const UnitEquipmentSummary::Weapon& entry = equipment_.weapons[i];
      if (entry.protoId == 0 || (!details && entry.protoId == kUnarmedWeapon)) continue;
      // A temporary item supplies the display name and colour, since the summary holds just the
      // prototype id and modifications.
      StuffWeapon weapon;
      weapon.SetPrototype(entry.protoId);
      weapon.modifications = entry.modifications;
      addItemLine(u"$hierarchy.hint.unithintweapon", weapon);
    }
    if (equipment_.armorProtoId != 0) {
      StuffArmor armor;
      armor.SetPrototype(equipment_.armorProtoId);
      armor.modifications = equipment_.armorModifications;
      addItemLine(u"$hierarchy.hint.unithintarmor", armor);
    }
  }

  const uint32_t stateColor = enemy ? kEnemyStateColor : kStateColor;
  const auto addState = [&hint, stateColor](const std::u16string& line) {
    hint.text += u"\n" + MakeColorTag(line, stateColor);
  };
  // The rounded value decides whether there is a line: 0.004 rounds to 0 and is left out, while
  // 0.006 shows as 1.
  if (const int32_t shock = Percent(state_.shock); shock != 0) {
    addState(FormatText(UnitText(u"$hierarchy.hint.unitstateshock"), {shock}));
  }
  if (const int32_t blind = Percent(state_.blind); blind != 0) {
    addState(FormatText(UnitText(u"$hierarchy.hint.unitstateblind"), {blind}));
  }
  if (state_.poison != 0) addState(FormatText(UnitText(u"$hierarchy.hint.unitstatepoison"), {state_.poison}));
  if (IsOverloaded()) addState(UnitText(u"$hierarchy.hint.unitstateoverload"));

  const float maximum = stats_.parameters[kHpStat];
  if (maximum > 0.0f) {
    const int32_t hp = std::min<int32_t>(state_.hitPoints, stats_.GetRounded(kHpStat));
    // Becomes a width instead of a fraction: 50 of 200 hit points fill a quarter of kHintBarWidth,
    // and negative hit points fill nothing.
    hint.fill = std::clamp(static_cast<float>(hp) / maximum, 0.0f, 1.0f) * kHintBarWidth;
  }
  // For an enemy seen without details the exact numbers are withheld, and the text names the
  // damage stage from 0 to 5 instead.
  if (enemy && !details) {
    const std::u16string stage =
        UnitText(u"$hierarchy.hint.damagestage" + WidenString(std::to_string(GetDamageStage())));
    hint.text += u"\n" + FormatText(UnitText(u"$hierarchy.hint.unithinthp_stage"), {stage});
  } else {
    hint.text += u"\n" + FormatText(UnitText(u"$hierarchy.hint.unithinthp"),
                                    {state_.hitPoints, stats_.GetRounded(kHpStat)});
  }
  hint.text += u"\n#[*0]#{hpbar}";
  return hint;
}

IntrusivePtr<SceneNode> GameUnit::BuildHint(std::u16string_view extra, bool details) const {
  const Hint hint = BuildHintText(extra, details);
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(hint.text, node, 0, kHintTextColor, -1, 0xFF000000u);
  // Comes after BuildRichText, as the fill is added to the node that call has populated.
  AddHintBarFill(*node, hint.fill);
  return node;
}

}  // namespace qlx
