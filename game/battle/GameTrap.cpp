/*
 * Ties a trap's prototype to its picture on the battlefield, chooses the colour and title by who
 * is looking, and plays a closing effect when a triggered sensor goes away. The picture is made on
 * demand through BattleViewRegistry and only for a known prototype. Its colour is settled at that
 * moment, so the side passed to the first SetCell or CreateVisual decides it.
 */
#include "game/battle/GameTrap.h"

#include <optional>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/TeamColors.h"
#include "game/model/PlayerItem.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StuffHint.h"
#include "game/model/StuffTrap.h"
#include "game/model/TrapProto.h"

namespace qlx {

namespace {

constexpr uint32_t kOwnTrapColor = 0xFFFFFF00u;
constexpr uint32_t kEnemyTrapColor = 0xFFFF0000u;
constexpr int32_t kSplashLayer = 6;
constexpr const char* kSplashFile = "/-object/effect/splash-sensor.xml";

}  // namespace

GameTrap::GameTrap(uint16_t prototypeId, int64_t trapId, CellPoint cell, int16_t team)
    : team_(team), id_(trapId), cell_(cell) {
  IntrusivePtr<StuffProto> found = PrototypeRepository::Instance().FindStuff(prototypeId);
  // The kind is tested before the cast, so stuff of another kind ends in the same warning as an
  // unknown id.
  if (found != nullptr && found->GetKind() == 3) prototype_ = DynamicPointerCast<TrapProto>(found);
  if (prototype_ == nullptr)
    LogLine(LogLevel::Warning) << "GameTrap::GameTrap: unknown trap prototype: " << prototypeId;
}

GameTrap::~GameTrap() {
  // The effect needs a cell on the map, a prototype without a weapon, and a trigger that went off.
  // The last two tests cover shutdown, when a trap can outlive the view or the scene repository
  // that would make the node.
  const bool splash = cell_.x >= 0 && cell_.y >= 0 && prototype_ != nullptr &&
                      prototype_->weapon == nullptr && triggered_ && BattleViewRegistry::HasView() &&
                      !Singleton<SceneRepository>::IsDestroyed();
  if (splash) {
    IntrusivePtr<SceneNode> effect = SceneRepository::Instance().CreateNode(kSplashFile, 0);
    if (effect != nullptr) BattleViewRegistry::Get().PlaceOnCell(effect, cell_, kSplashLayer);
  }
  prototype_.reset();
  visual_.reset();
}

bool GameTrap::IsArmed() const { return prototype_ != nullptr && prototype_->weapon != nullptr; }

void GameTrap::SetCell(CellPoint cell, const BattleSide& side) {
  // Stored first because CreateVisual places the new picture at cell_.
  cell_ = cell;
  if (visual_ == nullptr) CreateVisual(side);
  if (visual_ != nullptr) visual_->SetCell(cell_);
}

// Players see just two colours, own team and other team. A spectator gets the trap's team colour
// or, when singlePlayerTeams is set, the colour of the owning player; if that lookup finds
// nothing, the two-colour choice stands.
uint32_t GameTrap::ColorFor(const BattleSide& side) const {
  const uint32_t color = team_ == side.team ? kOwnTrapColor : kEnemyTrapColor;
  if (!side.spectator) return color;
  std::optional<uint32_t> chosen;
  if (!side.singlePlayerTeams) {
    chosen = TeamColors::Find(team_);
  } else if (side.turns != nullptr) {
    const IntrusivePtr<PlayerItem> owner = side.turns->FindPlayer(owner_);
    if (owner != nullptr) chosen = TeamColors::Find(owner->colour);
  }
  return chosen.value_or(color);
}

void GameTrap::CreateVisual(const BattleSide& side) {
  if (visual_ != nullptr || prototype_ == nullptr) return;
  visual_ = BattleViewRegistry::Get().CreateVisualTrap(prototype_->placedVisual, ColorFor(side));
  if (visual_ != nullptr) visual_->SetCell(cell_);
}

std::u16string GameTrap::BuildHint(const BattleSide& side) const {
  if (prototype_ == nullptr) return {};
  // A spectator belongs to no side, so the friendly title is used for traps of both teams.
  const bool enemy = team_ != side.team && !side.spectator;
  // A temporary item carries the prototype id, which lets the trap reuse the hint builder for
  // stuff.
  StuffTrap item;
  item.SetPrototype(prototype_->id);
  const std::u16string title =
      Localize(enemy ? u"$hierarchy.hint.object_enemy" : u"$hierarchy.hint.object_friendly");
  return title + u"\n" + BuildStuffHint(item, nullptr, nullptr, side.level, nullptr, false, false);
}

}  // namespace qlx
