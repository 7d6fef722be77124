/*
 * Plays a shot reported to the client and books its cost when the shooter is the player's own.
 * OnShot stores the record, rebuilds the fired weapon, collects facts about the actor and the
 * cells, and lets PlanShot decide which effects to run. PayOwnShot comes before that plan and can
 * stop the shot. A grenade or rocket flight replaces the planned hold, and that one time then
 * delays the flash, the texts and the packet queue. ShowBlockedShotLine stands apart and draws the
 * red line to the cell that stops a shot.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BirdManager.h"
#include "client/battle/BuildEffectTextNode.h"
#include "client/battle/ExplosiveFlightRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/ShotRules.h"
#include "client/battle/UnitFaceManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/ModelTables.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "game/model/UnitDirection.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

constexpr int32_t kShotsWeaponKind = 1;
constexpr int32_t kShotsOwnRelation = 0;
constexpr int32_t kShotsActiveSlot = 1;
constexpr int32_t kShotsSwordSlot = 3;
constexpr int32_t kShotsLauncherSlot = 2;
constexpr int32_t kShotsGrenadeType = 6;
constexpr int32_t kShotsRocketType = 7;
constexpr size_t kShotsThrowBonus = 7;
constexpr size_t kShotsBlindKind = 4;
constexpr float kShotsBlindingLimit = 0.01f;
constexpr size_t kShotsFirstWeaponId = 1;
constexpr size_t kShotsSecondWeaponId = 2;
constexpr int32_t kShotsActionPose = 2;

constexpr int32_t kShotsOutOfAmmoDelay = 300;
constexpr int32_t kShotsLineStartMs = 100;
constexpr int32_t kShotsLineStepMs = 20;
constexpr int32_t kShotsLineLayer = 6;
constexpr int32_t kShotsWeaponLayer = 4;
constexpr int64_t kShotsParticleLifeMs = 500;
constexpr float kShotsMuzzleLift = 40.0f;
constexpr float kShotsCloudReach = 40.0f;
constexpr int32_t kShotsSplashLayer = 6;
constexpr int64_t kShotsShakeMs = 300;
constexpr int64_t kShotsShakePeriod = 10;
constexpr int32_t kShotsFlashLayer = 20;
constexpr int64_t kShotsFlashRiseMs = 100;
constexpr int64_t kShotsFlashFadeMs = 800;
constexpr uint32_t kShotsFlashClear = 0x00FFFFFFu;
constexpr uint32_t kShotsFlashWhite = 0xFFFFFFFFu;
constexpr const char16_t* kShotsOrange = u"#{!0xFFFF2200!0xFFFF2200!0xFFFFFF00!0xFFFFFF00}";
constexpr const char* kShotsRocketBullet = "/-object/effect/shot/rocketlauncher-bullet.xml";
constexpr const char* kShotsRocketSmoke = "/-object/effect/shot/grenade-cloud.xml";
constexpr const char* kShotsSplash = "/-object/effect/splash.xml";
constexpr const char* kShotsMineSplash = "/-object/effect/splash-trap.xml";
constexpr float kShotsFlightDepth = -10.0f;
constexpr float kShotsFlightKeyDepth = -10000.0f;
constexpr int32_t kShotsFlightLayer = 4;
constexpr float kShotsBlockLineThickness = 4.0f;
constexpr uint32_t kShotsBlockLineColour = 0xFFFF0000u;
constexpr float kShotsBlockLineDepth = -10000.0f;
constexpr float kShotsBlockMarkDepth = -10001.0f;
constexpr int32_t kShotsBlockLayer = 3;

int64_t ShotsGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

IntrusivePtr<SceneNode> ShotsNodeFile(const std::string& path) {
  if (path.empty() || Singleton<SceneRepository>::IsDestroyed()) return nullptr;
  return SceneRepository::Instance().CreateNode(path, 0);
}

void ShotsPlay(const std::string& path) {
  if (!path.empty()) SoundPlayerRegistry::Get().play(path);
}

// Without a visibility matrix, or for a cell outside it, the cell counts as unseen.
bool ShotsCellSeen(const IntrusivePtr<Matrix<int>>& seen, CellPoint cell) {
  return seen && seen->IsInsideCell(cell) && seen->AtCell(cell) != 0;
}

// Pops a localised text over a cell after the delay. The markup stands before the text so that it
// colours it, and an empty status path leaves out the picture.
void ShowShotStatus(CellPoint cell, const std::u16string& markup, const std::u16string& key,
                    const std::string& statusNode, int32_t delay) {
  const IntrusivePtr<SceneNode> node =
      BuildEffectTextNode(u"", markup + Localize(key), u"", ShotsNodeFile(statusNode));
  BattleMapView::Instance().ShowPoppingCellEffect(cell, node, delay);
}

// The effect name of a weapon type; empty outside the table.
std::string ShotEffectName(int32_t type) { return std::string(WeaponTypeName(type)); }

// The weapon particles and the cloud at the shooter's cell, turned along the shot.
void ShowShooterEffects(CellPoint unitCell, CellPoint to, int32_t type, bool cloud) {
  BattleMapView& view = BattleMapView::Instance();
  const IntrusivePtr<SceneNode>& root = view.GetRoot();
  const std::string name = ShotEffectName(type);
  // The name is part of the file paths below, so a type without a name has no files to load.
  if (!root || name.empty()) return;
  const Vector2f s = view.CellToScreen(unitCell, false);
  const Vector2f t = view.CellToScreen(to, false);
  // The quarter turn is added because the pictures point up the screen at angle 0. A shot straight
  // to the right has atan2 0, so the angle is a quarter turn, and the cloud offset below becomes
  // (40, 0) instead of (0, -40).
  const float angle = std::atan2(t.y - s.y, t.x - s.x) + std::numbers::pi_v<float> / 2.0f;

  if (const IntrusivePtr<SceneNode> particle =
          ShotsNodeFile("/-object/effect/shot/" + name + "-particle.xml")) {
    auto holder = MakeIntrusive<SceneNode>();
    holder->SetTimer(Core::Instance().GetGameTimer(), true, true);
    holder->AddChild(particle);
    // The holder carries the rotation and the 500 ms lifetime, so the loaded particle node stays
    // as its file made it and goes away with its parent.
    holder->SetRotation(angle, true);
    holder->SetLifetime(kShotsParticleLifeMs);
    holder->SetLayer(kShotsWeaponLayer, true);
    holder->SetPosition(Vector3f(s.x, s.y - kShotsMuzzleLift, -s.y - 50.0f), true);
    root->AddChild(holder);
    particle->SetStartDelay(0, false);
  }
  if (!cloud) return;
  if (const IntrusivePtr<SceneNode> smoke = ShotsNodeFile("/-object/effect/shot/" + name + "-cloud.xml")) {
    // (0, -40) turned by the shot angle.
    const float dx = kShotsCloudReach * std::sin(angle);
    const float dy = -kShotsCloudReach * std::cos(angle);
    smoke->SetLayer(kShotsWeaponLayer, true);
    smoke->SetPosition(Vector3f(s.x + dx, s.y - kShotsMuzzleLift + dy, -s.y - 45.0f), true);
    root->AddChild(smoke);
    smoke->SetStartDelay(0, false);
  }
}

// The white screen after a blinding shot.
void ShowBlindingFlash(int64_t hold) {
  auto flash = MakeIntrusive<SceneNode>();
  flash->SetTimer(Core::Instance().GetGameTimer(), true, true);
  VisualProperties looks(ReferenceSize::Width(), ReferenceSize::Height(), ReferenceSize::Width(),
                         ReferenceSize::Height());
  looks.SetColor(kShotsFlashClear);
  flash->SetVisualProperties(looks);
  flash->SetLayer(kShotsFlashLayer, true);
  // Read after SetTimer, so that the keyframes and the node count on the same clock.
  const int64_t now = flash->Now();
  // With a hold of 1000 the screen stays clear until 1000 ms, is white at 1100 and clear again at
  // 1800, when the lifetime ends too. The fade time is counted from the end of the hold, not from
  // the white frame.
  flash->SetLifetime(hold + kShotsFlashFadeMs);
  if (hold != 0) {
    // Pins the colour to clear until the hold is over. Without this frame the rise to white would
    // be spread over the whole hold instead of 100 ms.
    auto start = MakeIntrusive<Keyframe>(now + hold);
    start->SetColor(kShotsFlashClear);
    flash->AddKeyframe(start);
  }
  auto white = MakeIntrusive<Keyframe>(now + hold + kShotsFlashRiseMs);
  white->SetColor(kShotsFlashWhite);
  flash->AddKeyframe(white);
  auto gone = MakeIntrusive<Keyframe>(now + hold + kShotsFlashFadeMs);
  gone->SetColor(kShotsFlashClear);
  flash->AddKeyframe(gone);
  // Registered with the node graph and not hung under the map root, so moving or shaking the map
  // does not move the white screen.
  NodeGraphRegistry::Get().Register(flash.get(), true, true);
}

// The times are on the root's own clock. With fromNow 600 the noise runs from 600 to 900 ms from
// now, which lets a shake wait for a projectile to land.
void ShakeMapRoot(int64_t fromNow, float amplitude) {
  const IntrusivePtr<SceneNode>& root = BattleMapView::Instance().GetRoot();
  if (!root) return;
  const int64_t start = root->Now() + fromNow;
  root->SetNoise(true, start, start + kShotsShakeMs, kShotsShakePeriod, Vector3f(amplitude, amplitude, 0.0f),
                 Vector2f());
}

}  // namespace

// Returns false when the record names no weapon or when an own shot cannot be booked; no effects
// are played then. In other cases the effects are started and the packet queue is held.
bool BattleSession::OnShot(const ShotRecord& record) {
  // Stored before anything else, because PayOwnShot reads the ammunition item from lastShot and
  // not from an argument.
  lastShot = record;
  if (record.weaponProtoId == 0) return false;

  // The weapon is rebuilt from the record with its modifications, so the shot can be played
  // without finding the shooter's real item. It is a temporary; wear goes to the real item in
  // PayOwnShot.
  auto weapon = MakeIntrusive<StuffWeapon>();
  weapon->SetPrototype(record.weaponProtoId);
  weapon->modifications = record.modifications;
  const WeaponProto* proto = ProtoAs<WeaponProto>(weapon->GetPrototypePtr(), kShotsWeaponKind);
  // A prototype that is no weapon is logged but not refused. The shot goes on with type -1 and
  // without payment.
  if (proto == nullptr) {
    LogLine(LogLevel::Warning) << "BattleSession::OnShot: prototype " << record.weaponProtoId
                               << " is no weapon";
  }
  const int32_t type = proto != nullptr ? weapon->GetWeaponType() : -1;
  const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindUnit(record.actorId) : nullptr;
  // The actor id may name a unit or a trap. Traps are searched just when no unit has the id, so at
  // most one of the two is set.
  const IntrusivePtr<GameTrap> trap = !unit && trapManager ? trapManager->FindTrap(record.actorId) : nullptr;
  const CellPoint actorCell = unit ? unit->GetCell() : trap ? trap->GetCell() : CellPoint(-1, -1);
  const Map* map = visualMap && visualMap->GetMap() ? visualMap->GetMap().get() : nullptr;
  GameClient& client = GameClient::Instance();

  ShotFacts facts;
  facts.flags = record.flags;
  facts.killer = record.killer;
  facts.weaponType = type;
  facts.actorIsUnit = unit != nullptr;
  facts.actorIsTrap = trap != nullptr;
  facts.actorVisual = unit && dynamic_cast<VisualUnit*>(unit->GetVisual().get()) != nullptr;
  facts.fromVisible = ShotsCellSeen(visibilityMatrix, record.from);
  facts.toVisible = ShotsCellSeen(visibilityMatrix, record.to);
  facts.ownTurn = client.IsOwnPlayer(turnPlayerId);
  facts.cellsOnMap = map != nullptr && map->IsValidCell(record.from) && map->IsValidCell(record.to);
  facts.blinding = proto != nullptr && proto->damageKinds[kShotsBlindKind] > kShotsBlindingLimit;

  // Paid before the plan is made, so a shot that cannot be booked shows no effects. Shots of other
  // units are not charged here.
  if (unit && proto != nullptr && unit->GetRelation() == kShotsOwnRelation && !PayOwnShot(*unit, weapon))
    return false;

  // The branches below follow the plan and use the unit, its visual, the trap and the prototype
  // without testing them again. PlanShot must therefore set shooterEffects, trapMessage and
  // explosiveFlight just when the matching facts hold.
  const ShotPlan plan = PlanShot(facts);
  BattleMapView& view = BattleMapView::Instance();
  if (plan.lineOfFire && visualMap) {
    const std::vector<CellPoint> line = visualMap->GetMap()->TraceLine(record.from, record.to, 0);
    int32_t delay = kShotsLineStartMs;
    for (const CellPoint cell : line) {
      if (const IntrusivePtr<SceneNode> particle = visualMap->CreateParticleAt(cell))
        view.PlaceOnCell(cell, particle, delay, kShotsLineLayer);
      // The delay grows even for a cell without a particle, so gaps do not speed up the line. The
      // cells start at 100, 120, 140 ms and so on.
      delay += kShotsLineStepMs;
    }
  }
  if (plan.shooterEffects) {
    auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get());
    const CellPoint cell = unit->GetCell();
    // The facing comes from the offset between the unit's present cell and the target, so the
    // figure turns along the shot before the effects are shown.
    visual->SetDirection(FacePose{DirectionOfCellOffset(static_cast<int16_t>(record.to.x - cell.x),
                                                        static_cast<int16_t>(record.to.y - cell.y)),
                                  kShotsActionPose});
    ShowShooterEffects(cell, record.to, type, plan.weaponCloud);
  }
  if (plan.trapMessage) {
    auto text = MakeIntrusive<SceneNode>();
    BuildRichText(Localize(u"$hierarchy.Message.Trap"), text, 1, 0xFFFFFFFFu, 0, 0xFF000000u);
    view.ShowPoppingCellEffect(trap->GetCell(), text, 0);
  }
  if (plan.centreOnTarget) {
    const Vector2f point = view.CellToScreen(record.to, false);
    view.CenterOnCell(Vector2f(-point.x, -point.y), true);
  }
  if (plan.weaponSound) weapon->GetPrototypePtr()->PlaySound((record.flags & kShotMiss) != 0);

  // Holds the time until impact. For an explosive flight the planned value is replaced by the
  // flight time, so this must be settled before the flash and the messages use it.
  int64_t hold = plan.holdMs;
  if (plan.explosiveFlight) hold = AnimateExplosiveShot(record.from, record.to, *proto);
  if (plan.mineSplash) {
    view.PlaceOnCell(record.to, ShotsNodeFile(kShotsMineSplash), 0, kShotsSplashLayer);
    // A mine goes off at once, so its splash and shake have no delay, unlike those at the end of a
    // flight.
    ShakeMapRoot(0, 5.0f);
  }
  if (plan.flash) ShowBlindingFlash(hold);

  for (const ShotMessage& message : plan.messages) {
    const CellPoint cell = message.cell == ShotMessageCell::kTarget ? record.to : actorCell;
    // In both branches the text waits for the hold while the sound is played straight away.
    if (message.cell == ShotMessageCell::kTarget) {
      ShowShotStatus(cell, message.markup, message.key, message.statusNode, static_cast<int32_t>(hold));
      ShotsPlay(message.sound);
    } else {
      ShotsPlay(message.sound);
      ShowShotStatus(cell, message.markup, message.key, message.statusNode, static_cast<int32_t>(hold));
    }
    if (message.clanBonus) {
      pendingClanBonus = -1;
      // Selecting the same unit again refreshes the screen, centres the map on it and puts the
      // action mode back to 0.
      if (facts.ownTurn) SelectUnit(selectedUnitId, true);
    }
  }
  if (birdManager) {
    if (plan.scareFrom) birdManager->Scare(record.from, 3);
    if (plan.scareTo) birdManager->Scare(record.to, 5);
  }
  // Packets wait until the shot has been seen. At game time 5000 with a flight of 700 ms the queue
  // is held until 5700; OnCellHover keeps its previews back for the same time.
  packetQueue.SetHoldUntil(ShotsGameNow() + hold);
  return true;
}

// Books an own shot: action points, ammunition and wear, then the screens and the mode. Returns
// false, with nothing spent, when no item can be found that fired.
bool BattleSession::PayOwnShot(GameUnit& unit, const IntrusivePtr<Stuff>& weapon) {
  const IntrusivePtr<GameContainer>& container = unit.GetContainer();
  IntrusivePtr<Stuff> inHand = unit.GetWeapon(kShotsActiveSlot);
  bool fromUpgrade = false;
  if (inHand && inHand->prototypeId != weapon->prototypeId) {
    // The fired weapon may be an upgrade of the one in hand. If weapon 40 is held with 55 in its
    // launcher slot and the record says 55, the points are those of 55, while the wear below still
    // goes to 40.
    fromUpgrade = inHand->GetUpgradeSlot(kShotsSwordSlot) == weapon->prototypeId ||
                  inHand->GetUpgradeSlot(kShotsLauncherSlot) == weapon->prototypeId;
    // With the throw bonus a grenade can be thrown without being in hand, so the item charged is
    // looked up in the container by its prototype.
    if (weapon->GetWeaponType() == kShotsGrenadeType && unit.GetStats().perkEffects[kShotsThrowBonus] != 0)
      inHand = container ? container->FindByProtoId(weapon->prototypeId) : nullptr;
  }
  if (!inHand) return false;
  // An upgrade is charged at its own cost without the unit's stats; an item charged directly uses
  // them.
  const int16_t cost = fromUpgrade ? weapon->GetUseCost(nullptr) : inHand->GetUseCost(&unit.GetStats());
  unit.SpendActionPoints(cost, false);

  // The order of the tests matters: the ammunition is used up first, and then the container is
  // searched for more. The message appears when that shot took the last. An ammunition id of 0
  // uses none.
  if (container && lastShot.ammoItemId != 0 &&
      ConsumeShotAmmo(*container, lastShot.ammoItemId, weapon->GetAmmoPerShot()) &&
      !container->FindAmmoFor(weapon)) {
    ShowShotStatus(unit.GetCell(), kShotsOrange, u"$hierarchy.Message.OutOfAmmo",
                   "/-object/status/eff_out_of_ammo.xml", kShotsOutOfAmmoDelay);
  }
  if (inHand->HasDurability()) {
    inHand->Wear(1);
    if (inHand->IsSpent()) {
      // The local pointer keeps the item alive after its removal, so its id can still be compared
      // with the slots below.
      if (container) container->RemoveById(inHand->id);
      if (const IntrusivePtr<Unit>& record = unit.GetUnit()) {
        // A worn-out first weapon is replaced by the second. With 70 and 81 in the two slots and
        // 70 spent, the slots become 81 and 0.
        if (record->slotStuffIds[kShotsFirstWeaponId] == inHand->id) {
          record->slotStuffIds[kShotsFirstWeaponId] = record->slotStuffIds[kShotsSecondWeaponId];
          record->slotStuffIds[kShotsSecondWeaponId] = 0;
        }
      }
    }
  }
  // The screens show the selected unit, so a shot by another own unit needs no refresh.
  if (unit.GetUnitId() == selectedUnitId) {
    if (gameScreen) gameScreen->SetCurrentUnit(IntrusivePtr<GameUnit>(&unit));
    ScreenPortRegistry::Get().RefreshInventoryScreen();
  }
  // Comes after the slots have changed, so that the mode reset takes its item from the weapon now
  // in hand.
  SetActionMode(0, 0);
  ClearEnemyMarkerNodes();
  return true;
}

// Sends a projectile from cell to cell and sets its splash and shake for the landing. Returns the
// flight time, which OnShot uses as the hold.
int32_t BattleSession::AnimateExplosiveShot(CellPoint from, CellPoint to, const WeaponProto& proto) {
  BattleMapView& view = BattleMapView::Instance();
  const bool grenade = proto.weaponType == kShotsGrenadeType;
  // A bare weapon of the prototype, without modifications or unit stats, supplies the minimum
  // distance for the flight plan.
  StuffWeapon plain;
  plain.SetPrototype(proto.id);
  const float dx = static_cast<float>(to.x - from.x);
  const float dy = static_cast<float>(to.y - from.y);
  // The end points are in screen points, but the distance is in cells, as is the weapon's minimum
  // distance.
  const ExplosiveFlightPlan plan =
      PlanExplosiveFlight(view.CellToScreen(from, false), view.CellToScreen(to, false),
                          std::sqrt(dx * dx + dy * dy), grenade, plain.GetDistanceMin(nullptr));
  const IntrusivePtr<SceneNode>& root = view.GetRoot();
  // Without a root nothing can be drawn, but the time is still returned, so the messages and the
  // packet queue keep their timing.
  if (!root) return plan.flightMs;

  // The bullet node belongs to the prototype, which other shots use too, so a copy is flown.
  // Without one the rocket picture is used.
  IntrusivePtr<SceneNode> projectile = proto.bulletNode
                                           ? StaticPointerCast<SceneNode>(proto.bulletNode->CloneTree(true))
                                           : ShotsNodeFile(kShotsRocketBullet);
  // An empty node stands in when no picture loads, so the code below needs no further null tests.
  if (!projectile) projectile = MakeIntrusive<SceneNode>();
  if (proto.weaponType == kShotsRocketType) {
    if (const IntrusivePtr<SceneNode> smoke = ShotsNodeFile(kShotsRocketSmoke)) projectile->AddChild(smoke);
  }
  projectile->SetTimer(Core::Instance().GetGameTimer(), true, true);
  projectile->SetLifetime(plan.flightMs);
  projectile->SetLayer(kShotsFlightLayer, true);
  // Placed on the first key at once; the plan must therefore hold at least one key.
  projectile->SetPosition(Vector3f(plan.keys[0].position.x, plan.keys[0].position.y, kShotsFlightDepth),
                          true);
  // Read after SetTimer, since the key times must be on the projectile's game clock and not on the
  // one it had before.
  const int64_t now = projectile->Now();
  for (const ExplosiveFlightKey& key : plan.keys) {
    auto frame = MakeIntrusive<Keyframe>(now + key.delayMs);
    frame->SetPosition(Vector3f(key.position.x, key.position.y, kShotsFlightKeyDepth));
    projectile->AddKeyframe(frame);
  }
  root->AddChild(projectile);
  // The splash and the shake start at flightMs, the moment the projectile's lifetime ends, so it
  // gives way to the explosion.
  view.PlaceOnCell(to, ShotsNodeFile(kShotsSplash), plan.flightMs, kShotsSplashLayer);
  ShakeMapRoot(plan.flightMs, 6.0f);
  return plan.flightMs;
}

// Draws a line from the shooter's cell to the cell that stops the shot and marks that cell. A
// negative from.x just removes the last line.
void BattleSession::ShowBlockedShotLine(CellPoint from, CellPoint hit) {
  if (routeNode2) {
    routeNode2->Expire(true);
    routeNode2 = nullptr;
  }
  BattleMapView& view = BattleMapView::Instance();
  if (from.x < 0 || !view.GetRoot()) return;
  const Vector2f a = view.CellToScreen(from, false);
  const Vector2f b = view.CellToScreen(hit, false);
  const Vector2f v(b.x - a.x, b.y - a.y);
  auto group = MakeIntrusive<SceneNode>();
  auto line = MakeIntrusive<SceneNode>();
  // The sprite is made as wide as the line is long: from (100, 100) to (130, 140) the vector is
  // (30, 40) and the width 50.
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  VisualProperties looks(length, kShotsBlockLineThickness, length, kShotsBlockLineThickness);
  looks.anchorx = 0.0f;
  // Half the thickness, so the line turns about the middle of its near end and stays centred on
  // the path.
  looks.anchory = kShotsBlockLineThickness / 2.0f;
  looks.SetColor(kShotsBlockLineColour);
  line->SetVisualProperties(looks);
  line->SetTextureByName(u"/texture/gui/screen/dot2.png");
  // The sprite runs from its pivot along +x: turned by v's angle, its far end lies on B.
  line->SetRotation(std::atan2(v.y, v.x), true);
  line->SetPosition(Vector3f(a.x, a.y, kShotsBlockLineDepth), true);
  group->AddChild(line);
  if (const IntrusivePtr<SceneNode> mark = ShotsNodeFile("/-object/damagedcell.xml")) {
    mark->SetPosition(Vector3f(b.x, b.y, kShotsBlockMarkDepth), true);
    group->AddChild(mark);
  }
  group->SetLayer(kShotsBlockLayer, true);
  view.GetRoot()->AddChild(group);
  // Kept so that the next call can expire the line and its mark together.
  routeNode2 = group;
}

}  // namespace qlx
