/*
 * Drives the scripted tutorial battle and the beginner hints beside the battle screen's controls.
 * Progress lives in the session, mainly in tutorialStep, and in BattleHintFlags, so a
 * BattleTutorial can be created for a single call. Script triggers, the first unit selection and
 * the first real weapon move the step on from 0 to 6, and closing a modal hint starts what comes
 * next. UpdateSteps gathers facts about the units and the session, lets DecideBeginnerHints
 * choose, and creates or expires the bubbles in the screen's slots. While the step is 2, it also
 * points the speech bubble at the next unit or at the zone to reach.
 */
#include "client/battle/BattleTutorial.h"

#include <array>
#include <vector>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleHintFlags.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BeginnerHintRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualUnit.h"
#include "client/items/HintScreen.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/ScriptBind.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"

namespace qlx {

namespace {

constexpr int32_t kTutorialStepsGameType = 0;
constexpr int32_t kTutorialExperienceStat = 0;
constexpr int32_t kCommonPoints = 0;
constexpr int32_t kAllPoints = 2;
constexpr const char* kHighlightFile = "/-object/status/highlight_button.xml";
// Rotations are in radians and start from a picture that points left: this one is 135 degrees, and
// the quarter turn of -1.5707964 points down.
constexpr float kApArrowRotation = 2.3561945f;
constexpr float kContainerArrowRotation = -1.5707964f;
// The arrow picture's tip lies at its left edge, half its 32 pixels from its centre; turned half a circle
// it points to the right.
constexpr float kArrowTipReach = 16.0f;
constexpr float kRightwardArrowRotation = 3.1415927f;
// The gap between the tip and the box it points into.
constexpr float kArrowTipGap = 2.0f;
constexpr float kDownwardArrowRotation = -1.5707964f;
// The top of the action-point icons above the window's bottom edge.
constexpr float kApIconsAboveBottom = 131.0f;
constexpr CellPoint kContainerViewCell{17, 18};
// HideBubble passes this cell with an empty text, so it also becomes the bubble cell that
// UpdateZoneBubble compares with.
constexpr CellPoint kNoBubbleCell{-1, -1};

// The table of the beginner hints, in the order of BeginnerHint.
struct BeginnerHintLook {
  const char16_t* text;
  int32_t placement;
  int32_t side;
  bool animate;
  const char* anchor;
};
// Rows are picked by hint index, so their order must follow the hints and the screen's slots. The
// last row has no text of its own: ApHintText chooses it from the action points when the bubble is
// made.
constexpr std::array<BeginnerHintLook, kBeginnerHintCount> kBeginnerHintLooks = {{
    {u"$hierarchy.gamehint.inventoryuse", 2, 0, true, "inventorybutton"},
    {u"$hierarchy.tutorial1.switchweapon", 1, -1, true, "swapweaponbutton"},
    {u"$hierarchy.tutorial1.finishturn", 0, 1, true, "endbutton"},
    {nullptr, 0, -1, true, "nextunitbutton"},
}};

// The two clocks are not interchangeable. The finish delay is counted in system time, which runs
// on while a modal hint holds the game clock; the packet hold is set in game time and must be
// compared with game time.
int64_t TutorialSystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }
int64_t TutorialGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

void PlayTutorialSound() { SoundPlayerRegistry::Get().play(BattleTutorial::kSound); }

// The middle of the component's box (view space).
Vector3f BoxMiddle(const GUIComponent& box) {
  const Vector3f world = box.GetWorldPosition();
  return Vector3f(world.x + static_cast<float>(box.GetCenterX()),
                  world.y + static_cast<float>(box.GetCenterY()), world.z);
}

// The arrow left of the component's box at half its height, pointing right at its left edge (view space).
Vector3f ArrowAtLeftEdge(const GUIComponent& box) {
  const Vector3f middle = BoxMiddle(box);
  const float left = middle.x - static_cast<float>(box.GetWidth()) / 2.0f;
  // The picture is placed by its centre, so the gap and the half width are both taken off. A box
  // with its middle at x 200 and a width of 100 has its left edge at 150, and the arrow's centre
  // goes to 132.
  return Vector3f(left - kArrowTipGap - kArrowTipReach, middle.y, -1.0f);
}

// The point a beginner hint marks on its control: the middle of the side its bubble stands on (placement
// 0 above, 1 below, 2 right, 3 left), so that the bubble and its tail keep off the control.
Vector3f HintPointOn(const GUIComponent& box, int32_t placement) {
  // View space has y growing downwards, so above means a smaller y. For a box 40 high with its
  // middle at y 50, placement 0 gives 30 and placement 1 gives 70. Another placement gives the
  // middle itself.
  Vector3f point = BoxMiddle(box);
  const float halfWidth = static_cast<float>(box.GetWidth()) / 2.0f;
  const float halfHeight = static_cast<float>(box.GetHeight()) / 2.0f;
  switch (placement) {
    case 0:
      point.y -= halfHeight;
      break;
    case 1:
      point.y += halfHeight;
      break;
    case 2:
      point.x += halfWidth;
      break;
    case 3:
      point.x -= halfWidth;
      break;
    default:
      break;
  }
  return point;
}

// An empty hand reads as the unarmed weapon, which is no real weapon either.
bool HoldsRealWeapon(const GameUnit& unit, int32_t slot) {
  const IntrusivePtr<Stuff> weapon = unit.GetWeapon(slot);
  return weapon && weapon->GetPrototypePtr() && weapon->prototypeId != BattleTutorial::kNoWeaponProto &&
         weapon->prototypeId != GameUnit::kUnarmedWeapon;
}

// Pushes a hint with its arrow (view space) and close action.
IntrusivePtr<HintScreen> PushTutorialHint(const char16_t* key, HintScreen::ClosedAction action) {
  auto hint = MakeIntrusive<HintScreen>(Localize(key));
  hint->onClosed = action;
  GUIManager::Instance().PushScreen(hint, 0, true);
  return hint;
}

}  // namespace

// The later use of session_.script without a check, as in OnEquip, relies on this test having
// passed.
bool BattleTutorial::IsActive() const {
  return !session_.isSpectator && session_.script && session_.script->GetName() == kScriptName;
}

void BattleTutorial::ShowBubble(const GameScript& script, const char16_t* key, const std::string& bind) {
  BattleMapView::Instance().ShowSpeechBubble(script.GetBindCell(bind), Localize(key));
}

void BattleTutorial::HideBubble() { BattleMapView::Instance().ShowSpeechBubble(kNoBubbleCell, u""); }

// Takes a trigger name from the script and sets the step, the bubble or the modal hint that
// belongs to it. Names not listed here do nothing, and neither do other scripts or spectators.
void BattleTutorial::OnTrigger(const GameScript& script, const std::string& name) {
  if (script.GetName() != kScriptName || session_.isSpectator) return;
  if (name == "trigger_onstart") {
    const IntrusivePtr<HintScreen> hint =
        PushTutorialHint(u"$hierarchy.tutorial1.about_playerlist", &BattleSession::OnTutorialStartHintClosed);
    // The hint is about the player list: the arrow points into its box. A layout without the list shows
    // the hint without an arrow; the screen logs the miss.
    const IntrusivePtr<GUIList> list = session_.gameScreen ? session_.gameScreen->hud.playerList : nullptr;
    if (const IntrusivePtr<GUIComponent> box = list ? list->GetRoot() : nullptr)
      hint->ShowArrow(ArrowAtLeftEdge(*box), kRightwardArrowRotation);
    // Leaving step 0 is what unlocks unit selection, and OnUnitSelected waits for exactly step 1.
    session_.tutorialStep = 1;
  } else if (name == "trigger_all_units_in_zone1") {
    // Moving past step 2 also stops UpdateZoneBubble, which would otherwise replace the door's
    // bubble.
    session_.tutorialStep = 3;
    ShowBubble(script, u"$hierarchy.tutorial1.open_door1", "door1");
    PlayTutorialSound();
  } else if (name == "trigger_door1_opened") {
    ShowBubble(script, u"$hierarchy.tutorial1.locate_target1", "zone2");
    PlayTutorialSound();
  } else if (name == "trigger_unit1_in_zone2" || name == "trigger_unit2_in_zone2" ||
             name == "trigger_unit3_in_zone2") {
    ShowBubble(script, u"$hierarchy.tutorial1.attack1", "manikin1");
    PlayTutorialSound();
    session_.tutorialStep = 4;
  } else if (name == "trigger_manikin1_eliminated") {
    ShowBubble(script, u"$hierarchy.tutorial1.go_zone3", "zone3");
    PlayTutorialSound();
    // The step is set before UpdateSteps below, because the hint facts are read from the session
    // at that moment.
    session_.tutorialStep = 5;
    const IntrusivePtr<GameUnit> selected = session_.unitManager && session_.selectedUnitId != 0
                                                ? session_.unitManager->FindUnit(session_.selectedUnitId)
                                                : nullptr;
    UpdateSteps(selected);
  } else if (name == "trigger_unit1_in_zone3" || name == "trigger_unit2_in_zone3" ||
             name == "trigger_unit3_in_zone3") {
    BattleMapView& view = BattleMapView::Instance();
    // The cell's screen point is negated to bring the cell to the middle of the view, as when an
    // optic is used.
    view.CenterOnCell(view.CellToScreen(kContainerViewCell, false) * -1.0f, true);
    const IntrusivePtr<HintScreen> hint =
        PushTutorialHint(u"$hierarchy.tutorial1.container", &BattleSession::OnTutorialContainerHintClosed);
    hint->SetFormPosition(Vector3f(0.0f, 120.0f, 0.0f));
    hint->ShowArrow(Vector3f(0.0f, -120.0f, -1.0f), kContainerArrowRotation);
    // The map keeps moving while the modal hint holds the game clock.
    view.SetClock(Core::Instance().GetSystemTimer());
    HideBubble();
    PlayTutorialSound();
  } else if (name == "trigger_manikin2_eliminated") {
    // Only the time is noted here. CheckFinish shows the final hint once the delay has passed.
    session_.tutorialFinishTime = TutorialSystemNow();
    HideBubble();
    PlayTutorialSound();
  }
}

// Selection is blocked only in an active tutorial that has not had its start trigger yet; other
// battles are never blocked by this.
bool BattleTutorial::AllowsSelection() const { return !(IsActive() && session_.tutorialStep == 0); }

// Reacts to the first selection alone, as the step leaves 1 at once. A unit without a visual does
// not count and leaves the step waiting.
void BattleTutorial::OnUnitSelected(const GameUnit& unit) {
  if (!IsActive() || session_.tutorialStep != 1 || !unit.GetVisual()) return;
  session_.tutorialStep = 2;
  // The arrow's height is counted up from the bottom edge, which lies half the height below the
  // middle. At a reference height of 768 that is 384 - 131 - 2 - 16 = 235.
  const IntrusivePtr<HintScreen> hint =
      PushTutorialHint(u"$hierarchy.tutorial1.about_ap", &BattleSession::OnTutorialApHintClosed);
  // Above the first icons, pointing down at them: the inventory hint's line lies right under the icons.
  hint->ShowArrow(
      Vector3f(-152.0f, ReferenceSize::Height() / 2.0f - kApIconsAboveBottom - kArrowTipGap - kArrowTipReach,
               -1.0f),
      kDownwardArrowRotation);
  HideBubble();
}

void BattleTutorial::OnStartHintClosed() {
  if (session_.script) ShowBubble(*session_.script, u"$hierarchy.tutorial1.select", "unit2");
}

// The script's own action runs first. UpdateSteps then gets no unit, so the facts about a given
// unit stay at their defaults, but at step 2 the zone bubble is still set.
void BattleTutorial::OnApHintClosed() {
  if (!session_.script) return;
  session_.script->RunAction("action_unit_selected");
  UpdateSteps(nullptr);
}

// The finish is reported when the player closes the last hint, not when the final target falls.
void BattleTutorial::OnFinishHintClosed() { SendTutorialFinished(); }

void BattleTutorial::OnContainerHintClosed() {
  if (session_.script) BattleMapView::Instance().SetClock(Core::Instance().GetGameTimer());
}

void BattleTutorial::CheckFinish(int64_t systemNow) {
  // Zero means that no finish is pending. The delay has to be exceeded, not just reached.
  if (session_.tutorialFinishTime == 0 || systemNow - session_.tutorialFinishTime <= kFinishDelayMs) return;
  // Cleared before the hint is pushed, so later calls do not push it a second time.
  session_.tutorialFinishTime = 0;
  PushTutorialHint(u"$hierarchy.tutorial1.finish", &BattleSession::OnTutorialFinishHintClosed);
}

// Refreshes the status icons in any battle; the part below belongs to the tutorial and runs once,
// when a real weapon is first in either hand.
void BattleTutorial::OnEquip(const IntrusivePtr<GameUnit>& unit) {
  if (!unit) return;
  if (auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get()))
    visual->SetStatusIcons(unit->GetState(), unit->IsOverloaded());
  // The flag is kept outside this object, which does not outlive the call and could not remember
  // that the hint was shown.
  BattleHintFlags& flags = BattleHintFlags::Instance();
  if (!IsActive() || flags.equipHintShown) return;
  if (!HoldsRealWeapon(*unit, 1) && !HoldsRealWeapon(*unit, 2)) return;
  flags.equipHintShown = true;
  const IntrusivePtr<HintScreen> hint = PushTutorialHint(u"$hierarchy.tutorial1.about_equip", nullptr);
  hint->ShowArrow(Vector3f(-230.0f, 205.0f, -1.0f), kApArrowRotation);
  ShowBubble(*session_.script, u"$hierarchy.tutorial1.attack2", "manikin2");
  PlayTutorialSound();
  session_.tutorialStep = 6;
}

// A missing script or an unknown bind counts as outside, so callers need no check of their own.
bool BattleTutorial::IsInsideBind(const std::string& bind, CellPoint cell) const {
  if (!session_.script) return false;
  const IntrusivePtr<ScriptBind> found = session_.script->FindBind(bind);
  return found && found->ContainsCell(cell);
}

// Players with a non-zero statistic 0 get the hints only in game type 0. Players without it, or
// with no player record yet, get them in any game type.
void BattleTutorial::UpdateSteps(const IntrusivePtr<GameUnit>& unit) {
  if (!session_.gameScreen || session_.isSpectator) return;
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  const bool experienced = own && own->statistics[kTutorialExperienceStat] != 0;
  if (experienced && session_.gameParams.gameType != kTutorialStepsGameType) return;
  UpdateHintSlots(unit);
  if (session_.tutorialStep == 2) UpdateZoneBubble();
}

// Works in three stages: collect the facts, let the rules decide which hints are wanted, then
// bring the slots in line. Without a unit, the facts about its weapons and points keep their
// defaults.
void BattleTutorial::UpdateHintSlots(const IntrusivePtr<GameUnit>& unit) {
  BeginnerHintFacts facts;
  facts.unitGiven = unit != nullptr;
  if (unit) {
    facts.real1 = HoldsRealWeapon(*unit, 1);
    facts.real2 = HoldsRealWeapon(*unit, 2);
    facts.stock = unit->GetContainer() && unit->GetContainer()->HasWeapon();
    facts.ap = unit->GetActionPoints(kAllPoints);
    facts.act = unit->GetActionPoints(kCommonPoints);
    const IntrusivePtr<Stuff> weapon = unit->GetWeapon(1);
    // An empty slot cannot shoot. The price is the weapon's use cost with this unit's stats
    // applied.
    facts.canShoot = weapon && facts.act >= weapon->GetUseCost(&unit->GetStats());
    facts.inManikinZone = IsInsideBind("manikin1zone", unit->GetCell());
  }
  const GUIManager* gui = GUIManager::Peek();
  const IntrusivePtr<Screen> top = gui != nullptr ? gui->GetTopScreen() : nullptr;
  facts.onTop = top && top->GetName() == "GameScreen";
  // Busy covers an action still pending and a packet hold still running, such as the 200 ms set
  // after a hit.
  facts.busy = session_.pendingAction != nullptr || session_.packetQueue.GetHoldUntil() > TutorialGameNow();
  facts.weaponSwitchPaid = session_.weaponSwitchPaid;
  facts.tutorialStep = session_.tutorialStep;
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  if (own && session_.unitManager) {
    GameUnitManager::UnitList units;
    session_.unitManager->CollectPlayerUnits(own->id, units);
    for (const IntrusivePtr<GameUnit>& mine : units) {
      // Dead units are left out, so points they still have do not make it look as if something
      // could be done.
      if (!mine || mine->GetState().hitPoints <= 0) continue;
      const int32_t points = mine->GetActionPoints(kAllPoints);
      if (points > 0) facts.anyHasAp = true;
      const IntrusivePtr<Stuff> weapon = mine->GetWeapon(1);
      const IntrusivePtr<StuffProto> proto = weapon ? weapon->GetPrototypePtr() : nullptr;
      // This check compares with the prototype's ap value, whereas canShoot above uses the cost
      // after the unit's stats.
      if (proto && mine->GetActionPoints(kCommonPoints) >= proto->ap) facts.anyCanAim = true;
    }
  }

  const std::array<bool, kBeginnerHintCount> wanted = DecideBeginnerHints(facts);
  GameScreen& screen = *session_.gameScreen;
  for (int32_t i = 0; i < kBeginnerHintCount; ++i) {
    IntrusivePtr<SceneNode>& slot = screen.beginnerHints[static_cast<size_t>(i)];
    // A slot holds its bubble's node or null, and that alone tells whether the hint is on screen.
    const HintSlotChange change = ChangeHintSlot(slot != nullptr, wanted[static_cast<size_t>(i)]);
    if (change == HintSlotChange::kExpire) {
      slot->Expire(true);
      // The emptied slot lets the same hint be created again when it is next wanted.
      slot = nullptr;
      continue;
    }
    // A bubble that stays is not rebuilt, so it keeps the text it was made with even if the action
    // points change meanwhile.
    if (change != HintSlotChange::kCreate) continue;
    const BeginnerHintLook& look = kBeginnerHintLooks[static_cast<size_t>(i)];
    // A layout without the anchor skips the hint; the screen logs the miss.
    const IntrusivePtr<GUIComponent> anchor = screen.GetComponent(look.anchor);
    // The slot stays empty here, so the next update tries again.
    if (!anchor) continue;
    const char16_t* text = look.text != nullptr ? look.text : ApHintText(facts.ap);
    IntrusivePtr<SceneNode> bubble = MakeMarkBubble(Localize(text), look.placement, look.side, look.animate);
    // The highlight hangs on the holder, at the edge the tail points at, off the control's caption: it stays
    // there while the bubble keeps inside the window.
    if (IntrusivePtr<SceneNode> highlight = SceneRepository::Instance().CreateNode(kHighlightFile, 0)) {
      highlight->SetPosition(Vector3f(0.0f, 0.0f, -1.0f), true);
      bubble->AddChild(highlight);
    }
    bubble->SetPosition(HintPointOn(*anchor, look.placement), true);
    screen.PlaceOverControls(*bubble);
    NodeGraphRegistry::Get().Register(bubble.get(), true, true);
    // The slot's reference is what a later update uses to expire this bubble.
    slot = bubble;
  }
}

void BattleTutorial::UpdateZoneBubble() {
  if (!session_.script || !session_.unitManager) return;
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  if (!own) return;
  GameUnitManager::UnitList units;
  session_.unitManager->CollectPlayerUnits(own->id, units);
  std::array<ZoneUnitFacts, 3> slots{};
  // Looks at three units at most. With two units the third entry keeps exists at false; a null
  // unit does the same for its place.
  for (size_t i = 0; i < slots.size() && i < units.size(); ++i) {
    const IntrusivePtr<GameUnit>& unit = units[i];
    if (!unit) continue;
    slots[i].exists = true;
    slots[i].hasPoints = unit->GetActionPoints(kAllPoints) > 0;
    slots[i].inZone1 = IsInsideBind("zone1", unit->GetCell());
    slots[i].selected = unit->GetUnitId() == session_.selectedUnitId;
  }
  // An empty name means that no unit has to be selected, so the bubble asks to go to zone 1.
  // Otherwise the name is the bind of the unit to select, and the bubble moves there.
  const std::string target = Step2BubbleTarget(slots);
  const char16_t* key = target.empty() ? u"$hierarchy.tutorial1.go_zone1" : u"$hierarchy.tutorial1.select";
  const CellPoint cell = session_.script->GetBindCell(target.empty() ? std::string("zone1") : target);
  BattleMapView& view = BattleMapView::Instance();
  // A bubble already on that cell is left alone, so repeated updates do not show it anew.
  if (view.GetBubbleCell() == cell) return;
  view.ShowSpeechBubble(cell, Localize(key));
}

}  // namespace qlx
