/*
 * Fills the battle screen's weapon slots and toolbar for one unit. CreateToolbar builds the hidden
 * buttons once; after that ShowUnit refreshes the slots and ends in RebuildToolbar, which asks the
 * toolbar rules for candidates and passes each to one of the Add methods. Those methods share
 * entryCount as the write position into three parallel arrays: the button, its icon holder and the
 * entry at one index belong together. The battle state is read from the BattleSession and
 * GameClient singletons at each call, so the display is only as fresh as the last ShowUnit or
 * RebuildToolbar.
 */
#include "client/battle/BattleHud.h"

#include <cmath>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/ToolbarRules.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/net/GameClient.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/FontTable.h"
#include "engine/scene/text/HintNode.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/ClanFeatures.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/TrapProto.h"

namespace qlx {

namespace {

constexpr const char* kToolbarNormalNode = "/-gui/component/btn-toolbar-create.xml";
constexpr const char* kToolbarDisabledNode = "/-gui/component/btn-toolbar-disable.xml";
constexpr const char* kToolbarHoverNode = "/-gui/component/btn-toolbar-mousein.xml";
// Button i sits at x = (i + 5) * 42, so button 0 is at 210 and button 19 at 1008; the width of 38
// leaves a gap of 4.
constexpr float kToolbarStep = 42.0f;
constexpr int32_t kToolbarFirstColumn = 5;
constexpr int32_t kToolbarButtonWidth = 38;
constexpr int32_t kToolbarButtonHeight = 66;
constexpr int32_t kSwitchCostKind = 6;
constexpr int32_t kHudHandSlot = 1;
constexpr int32_t kHudSecondSlot = 2;
constexpr uint16_t kOverloadProto = 57600;
// Length of one blink phase. The phase is chosen when ShowUnit runs, so the tint changes only if
// ShowUnit is called again.
constexpr int64_t kHudBlinkMs = 500;
constexpr uint32_t kOverloadTint = 0xFFFF0000u;
constexpr int32_t kSecondHintLayer = 8;
// In cells: a diagonal neighbour at about 1.41 is within reach, a unit two cells away in a
// straight line is not.
constexpr float kAllyReach = 1.6f;
constexpr uint32_t kHudLabelWhite = 0xFFFFFFFFu;
constexpr uint32_t kHudLabelShadow = 0xFF000000u;

// Pending clan bonuses with which ShowUnit counts a held weapon of kOverloadProto as overloaded.
bool IsConcentrationBonus(int32_t bonus) { return bonus == 7 || bonus == 12 || bonus == 16; }

int32_t HudPlayerLevel() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->level : 0;
}

IntrusivePtr<EventData> HudLook(const IntrusivePtr<SceneNode>& node) {
  return MakeIntrusive<EventData>(std::string(), DynamicPointerCast<KeyframeNode>(node));
}

// Empties the component's node but keeps the node, so new pictures can be hung on it straight
// away.
void ClearNodeOf(const IntrusivePtr<GUIComponent>& component) {
  if (component && component->GetNode()) component->GetNode()->RemoveAllChildren();
}

// The component's node adopts the picture at its layer.
void HangOn(const IntrusivePtr<GUIComponent>& component, const IntrusivePtr<SceneNode>& picture) {
  if (!component || !component->GetNode() || !picture) return;
  const IntrusivePtr<KeyframeNode>& node = component->GetNode();
  picture->SetLayer(node->GetLayer(), true);
  node->AddChild(picture);
}

// A label in font 0 with a black shadow at z, aligned on the anchor (horizontal 0 centre, 2 right).
void AddHudLabel(HierarchyNode& parent, const std::u16string& text, Vector2f anchor, int32_t horizontal,
                 float z) {
  auto label = MakeIntrusive<SceneNode>();
  BuildRichText(text, label, 0, kHudLabelWhite, 0, kHudLabelShadow);
  label->SetPosition(Vector3f(0.0f, 0.0f, z), true);
  label->SetAlignedPosition(anchor, horizontal, 0, false);
  parent.AddChild(label);
}

std::u16string CostLabel(int16_t cost) { return u"#{ap} " + WidenString(std::to_string(cost)); }

// Tells whether the clan button may appear. It is used for the toolbar input and again by
// AddClanBonusButton, which relies on it for a player that is not null.
bool HudClanButtonAllowed() {
  BattleSession& session = BattleSession::Instance();
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  // A clan id of 0 counts as no clan. The turn manager is tested here because the next statement
  // dereferences it.
  if (!session.clanFeaturesAllowed || session.isSpectator || !own || own->clanId == 0 || !session.turnManager)
    return false;
  const IntrusivePtr<PlayerItem> item = session.turnManager->FindPlayer(own->id);
  if (!item) return false;
  // Both kinds of feature go into one list; a single active feature of either kind is enough.
  std::vector<int16_t> active;
  item->clanFeatures.CollectActive(2, active);
  item->clanFeatures.CollectActive(1, active);
  return !active.empty();
}

// Takes a snapshot of the session for the toolbar rules. It is rebuilt at each call, so it must
// not be kept across a change of turn, position or traps.
ToolbarInput ToolbarInputFor(const GameUnit& unit) {
  BattleSession& session = BattleSession::Instance();
  GameClient& client = GameClient::Instance();
  ToolbarInput input;
  input.playerLevel = HudPlayerLevel();
  input.ownTurn = client.IsOwnPlayer(session.turnPlayerId);
  // Walking means that the session's pending action belongs to this very unit; another unit's
  // action does not count.
  input.unitWalking = session.pendingAction && session.pendingAction->GetUnitId() == unit.GetUnitId();
  if (session.trapManager) {
    const IntrusivePtr<GameTrap> trap = session.trapManager->FindTrapAt(unit.GetCell());
    const IntrusivePtr<Player>& own = client.GetPlayer();
    // Only a trap under the unit that belongs to the local player is reported; otherwise
    // ownTrapProto keeps its default.
    if (trap && own && trap->GetOwner() == own->id && trap->GetPrototype())
      input.ownTrapProto = trap->GetPrototype()->id;
  }
  if (session.unitManager) {
    GameUnitManager::UnitList live;
    session.unitManager->CollectLiveUnits(session.ownTeam, live);
    const CellPoint at = unit.GetCell();
    for (const IntrusivePtr<GameUnit>& other : live) {
      // The unit is in its own team's list at distance 0 and would otherwise count as its own near
      // ally.
      if (!other || other->GetUnitId() == unit.GetUnitId()) continue;
      const CellPoint c = other->GetCell();
      // An offset of (1, 1) gives 1.41 and counts as near; (2, 0) gives 2.0 and does not.
      if (std::hypot(float(c.x - at.x), float(c.y - at.y)) < kAllyReach) input.allyNear = true;
    }
  }
  input.clanButton = HudClanButtonAllowed();
  return input;
}

}  // namespace

BattleHud::BattleHud() = default;

BattleHud::~BattleHud() = default;

void BattleHud::CreateToolbar(const IntrusivePtr<GUIComponent>& bar, GUIComponent::Handler click,
                              GUIComponent::Handler hover) {
  toolbar = bar;
  // A null bar is stored all the same, which makes ShowUnit skip the bar, but no buttons are
  // built.
  if (!bar) return;
  SceneRepository& repository = SceneRepository::Instance();
  // The three looks are created once and shared by all the buttons, so changing one of these nodes
  // would affect the whole bar.
  const IntrusivePtr<SceneNode> normal = repository.CreateNode(kToolbarNormalNode, 0);
  const IntrusivePtr<SceneNode> disabled = repository.CreateNode(kToolbarDisabledNode, 0);
  const IntrusivePtr<SceneNode> hovered = repository.CreateNode(kToolbarHoverNode, 0);
  for (int32_t i = 0; i < kToolbarSize; ++i) {
    auto button = MakeIntrusive<GUIComponent>(bar.get(), DynamicPointerCast<KeyframeNode>(normal),
                                              kComponentTypeButton);
    button->SetName("toolbarbutton" + std::to_string(i));
    button->SetEventData(kEventOnEnable, HudLook(normal));
    button->SetEventData(kEventOnDisable, HudLook(disabled));
    button->SetEventData(kEventMouseIn, HudLook(hovered));
    button->SetEventData(kEventMouseOut, HudLook(normal));
    button->SetPosition(static_cast<float>(i + kToolbarFirstColumn) * kToolbarStep, 5.0f, -0.5f);
    button->SetWidth(kToolbarButtonWidth);
    button->SetHeight(kToolbarButtonHeight);
    // The tag is the button's index, the same index that GetToolbarEntry takes.
    button->SetTag(i);
    // Buttons stay hidden until an Add method fills them.
    button->SetVisible(false);
    button->SetForceHint(true);
    button->SetHandler(kEventClick, click);
    button->SetHandler(kEventMouseMove, hover);
    buttons[static_cast<size_t>(i)] = button;
    // The icon gets a child component of its own, so the Add methods can clear and replace it
    // without touching the button's look.
    iconHolders[static_cast<size_t>(i)] = MakeIntrusive<GUIComponent>(button.get(), nullptr, 0);
  }
}

// Refreshes the panels for a living unit with relation 0. For any other unit, or null, it hides
// the bar and returns early; the weapon slots and the toolbar entries then keep their former
// content.
void BattleHud::ShowUnit(const IntrusivePtr<GameUnit>& unit) {
  BattleSession& session = BattleSession::Instance();
  if (toolbar) {
    if (GUIScreen* screen = toolbar->GetScreen()) screen->SetScreenHint(u"", 0);
  }
  const int64_t t = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  const bool shown = unit && unit->GetState().hitPoints >= 1 && unit->GetRelation() == 0;
  if (toolbar) toolbar->SetVisible(shown);
  // Runs before the early return, so the tutorial is also updated when the unit is null or not
  // shown.
  session.UpdateTutorialSteps(unit);
  if (!shown) return;

  if (swapWeaponButton) {
    std::u16string hint = Localize(u"$hierarchy.Screen.Game.changeHint");
    const uint16_t cost = unit->GetActionCost(kSwitchCostKind);
    // The cost is added only while it is still to be paid: a cost of 2 appends " (2 AP #{ap})",
    // and a cost of 0 or a switch already paid appends nothing.
    if (cost != 0 && !session.weaponSwitchPaid) hint += FormatText(u" (%d AP #{ap})", {int32_t(cost)}, 1000);
    swapWeaponButton->SetHintText(hint);
  }
  if (endTurnButton) endTurnButton->SetVisible(GameClient::Instance().IsOwnPlayer(session.turnPlayerId));

  // Pictures are added as children, so without this clearing each call would stack new ones on
  // those of the last call. It also empties the slots when the unit holds no weapon there.
  for (const IntrusivePtr<GUIComponent>* slot :
       {&weaponSlot1, &weaponSlot2, &weaponSlot2Hint, &secondWeaponIcon})
    ClearNodeOf(*slot);
  if (weaponSlot1) weaponSlot1->SetHintText(u"");

  const int32_t level = HudPlayerLevel();
  const GameContainer* container = unit->GetContainer().get();
  const UnitStats* stats = &unit->GetStats();
  // Reset first, so that an empty hand does not keep the flag of the weapon shown before.
  weaponOverloaded = false;
  if (const IntrusivePtr<Stuff> weapon = HeldWeapon(*unit, kHudHandSlot)) {
    weaponOverloaded =
        weapon->prototypeId == kOverloadProto && IsConcentrationBonus(session.pendingClanBonus);
    std::u16string hint = BuildStuffHint(*weapon, stats, &unit->GetState(), level, container, false, false);
    if (weaponOverloaded) hint += Localize(u"\n$hierarchy.hint.weapon_overloaded");
    // The item's name lines are keys of our own data: the whole hint goes through the localiser.
    if (weaponSlot1) weaponSlot1->SetHint(hint);
    if (const IntrusivePtr<SceneNode> picture = BattleSession::BuildWeaponIcon(weapon, container, stats)) {
      picture->SetPosition(Vector3f(0.0f, 0.0f, -0.1f), true);
      // Tinted in every odd half second: t = 1200 gives 2 and stays plain, t = 1700 gives 3 and is
      // tinted.
      if (weaponOverloaded && (t / kHudBlinkMs) % 2 == 1) picture->SetColorRecursive(kOverloadTint, true);
      HangOn(weaponSlot1, picture);
    }
  }
  if (const IntrusivePtr<Stuff> second = HeldWeapon(*unit, kHudSecondSlot)) {
    if (const IntrusivePtr<SceneNode> picture = BattleSession::BuildWeaponIcon(second, container, stats)) {
      picture->SetPosition(Vector3f(0.0f, 0.0f, -0.1f), true);
      HangOn(weaponSlot2, picture);
    }
    Vector2f size;
    // Laid out here, not by a component: the name keys go through the localiser first.
    const std::u16string text =
        Localize(BuildStuffHint(*second, stats, &unit->GetState(), level, container, false, false));
    if (const IntrusivePtr<SceneNode> hint = CreateHintNode(text, size, 0);
        hint && weaponSlot2Hint && weaponSlot2Hint->GetNode()) {
      // Shifted by its own height, which CreateHintNode writes into size: a hint 60 high is placed
      // at y = -60.
      hint->SetPosition(Vector3f(0.0f, -size.y, -1.0f), true);
      // Attached by hand and not through HangOn, which would put the hint on the slot's own layer.
      hint->SetLayer(kSecondHintLayer, true);
      weaponSlot2Hint->GetNode()->AddChild(hint);
    }
    HangOn(secondWeaponIcon, second->CreateIconNode(stats, level, 0));
  }
  RebuildToolbar(unit);
}

// Hides the buttons of the last rebuild, then adds one button per candidate in the order the rules
// return them, up to kToolbarSize.
void BattleHud::RebuildToolbar(const IntrusivePtr<GameUnit>& unit) {
  // Has to run before entryCount is cleared, since the old count tells which buttons are visible.
  for (int32_t i = 0; i < entryCount && i < kToolbarSize; ++i) {
    if (const IntrusivePtr<GUIComponent>& button = buttons[static_cast<size_t>(i)]) button->SetVisible(false);
  }
  entryCount = 0;
  if (!unit) return;
  const ToolbarInput input = ToolbarInputFor(*unit);
  for (const ToolbarCandidate& c : CollectToolbarCandidates(unit.get(), input)) {
    switch (c.entry.kind) {
      case ToolbarEntry::kKamikaze:
        AddActionButton(unit, ToolbarEntry::kKamikaze, 0, nullptr);
        break;
      case ToolbarEntry::kTrapPickUp: {
        // An empty parent node holds the item picture and the status mark side by side, so the
        // half scale is set on the picture and not on the mark. Either one may be missing.
        auto icon = MakeIntrusive<SceneNode>();
        if (c.item) {
          if (const IntrusivePtr<SceneNode> picture =
                  c.item->CreateIconNode(&unit->GetStats(), input.playerLevel, 0)) {
            picture->SetScale(Vector2f(0.5f, 0.5f), true);
            picture->SetPosition(Vector3f(0.0f, 0.0f, 0.0f), true);
            icon->AddChild(picture);
          }
        }
        if (const IntrusivePtr<SceneNode> mark = SceneRepository::Instance().CreateNode(c.statusNode, 0)) {
          mark->SetColorRecursive(c.statusColour, true);
          mark->SetPosition(Vector3f(0.0f, -5.0f, -1.0f), true);
          icon->AddChild(mark);
        }
        AddActionButton(unit, ToolbarEntry::kTrapPickUp, c.cost, icon);
        break;
      }
      case ToolbarEntry::kClanBonus:
        AddClanBonusButton();
        break;
      // Every kind without a case of its own is treated as an item; AddItemButton ignores a
      // candidate whose item is null.
      default:
        AddItemButton(unit, c.item, c.count, c.module);
        break;
    }
  }
}

// Fills the next free button with an action that has no item hint. The rules supply the entry, the
// cost and the enabled state, while the hint and the picture depend on the kind.
void BattleHud::AddActionButton(const IntrusivePtr<GameUnit>& unit, int32_t kind, int16_t cost,
                                const IntrusivePtr<SceneNode>& icon) {
  if (entryCount >= kToolbarSize || !unit) return;
  const ToolbarCandidate c = MakeActionCandidate(*unit, ToolbarInputFor(*unit), kind, cost);
  std::u16string hint;
  IntrusivePtr<SceneNode> picture = icon;
  if (kind == ToolbarEntry::kKamikaze) {
    hint = Localize(u"$hierarchy.hint.kamikaze_suicide");
    // This kind ignores the icon argument and takes its picture from the candidate's status node.
    picture = SceneRepository::Instance().CreateNode(c.statusNode, 0);
  } else if (kind == ToolbarEntry::kTrapPickUp) {
    hint = Localize(u"$hierarchy.hint.trapdisarm");
  }
  if (c.cost != 0) hint += FormatText(Localize(u"$hierarchy.hint.aprequire"), {int32_t(c.cost)}, 1000);
  const auto i = static_cast<size_t>(entryCount);
  const IntrusivePtr<GUIComponent>& button = buttons[i];
  // Entry and count are written even when the button is null, so the indexes stay in step with the
  // candidates.
  entries[i] = c.entry;
  if (button) {
    // The slot may have held the clan button before, which is the one that sets a caption.
    button->SetCaptionText(u"");
    button->SetEnabled(c.enabled);
    button->SetHotkey(ToolbarHotkey(entryCount));
  }
  const IntrusivePtr<GUIComponent>& holder = iconHolders[i];
  ClearNodeOf(holder);
  if (picture && holder && holder->GetNode()) {
    picture->SetPosition(Vector3f(0.0f, -10.0f, -0.1f), true);
    holder->GetNode()->AddChild(picture);
    // The cost label is drawn only along with a picture; the hint names the cost in either case.
    if (c.cost != 0) AddHudLabel(*holder->GetNode(), CostLabel(c.cost), Vector2f(0.0f, 9.0f), 0, -10.0f);
  }
  if (holder) holder->ApplyLayer();
  if (button) {
    button->SetHintText(hint);
    button->SetVisible(true);
  }
  ++entryCount;
}

// Fills the next free button with an item, its count and its cost. The final entry and the count
// are written last.
void BattleHud::AddItemButton(const IntrusivePtr<GameUnit>& unit, const IntrusivePtr<Stuff>& item,
                              int32_t count, bool module) {
  if (entryCount >= kToolbarSize || !unit || !item) return;
  const ToolbarInput input = ToolbarInputFor(*unit);
  const ToolbarCandidate c = MakeItemCandidate(*unit, input, item, count, module);
  const auto i = static_cast<size_t>(entryCount);
  entries[i] = ToolbarEntry{};
  const IntrusivePtr<GUIComponent>& holder = iconHolders[i];
  ClearNodeOf(holder);
  IntrusivePtr<SceneNode> picture;
  // Three cases: the item's picture at half size with an optional status mark as its child, the
  // status mark alone, or no picture and therefore no labels.
  if (c.itemPicture) {
    picture = item->CreateIconNode(&unit->GetStats(), input.playerLevel, 0);
    if (picture) picture->SetScale(Vector2f(0.5f, 0.5f), true);
    if (picture && !c.statusNode.empty()) {
      if (const IntrusivePtr<SceneNode> mark = SceneRepository::Instance().CreateNode(c.statusNode, 0))
        picture->AddChild(mark);
    }
  } else if (!c.statusNode.empty()) {
    picture = SceneRepository::Instance().CreateNode(c.statusNode, 0);
  }
  if (picture && holder && holder->GetNode()) {
    picture->SetPosition(Vector3f(0.0f, -10.0f, -0.1f), true);
    holder->GetNode()->AddChild(picture);
    // A single item shows no number; a count of 3 puts "3" right-aligned at (16, -9).
    if (c.count > 1)
      AddHudLabel(*holder->GetNode(), WidenString(std::to_string(c.count)), Vector2f(16.0f, -9.0f), 2,
                  -10.1f);
    if (c.cost != 0) AddHudLabel(*holder->GetNode(), CostLabel(c.cost), Vector2f(0.0f, 9.0f), 0, -10.0f);
  }
  if (holder) holder->ApplyLayer();
  const IntrusivePtr<GUIComponent>& button = buttons[i];
  if (button) {
    button->SetCaptionText(u"");
    button->SetEnabled(c.enabled);
    button->SetVisible(true);
    button->SetHotkey(ToolbarHotkey(entryCount));
    // The stuff hint still contains name keys, so it goes through SetHint as for the first weapon
    // slot; the other buttons pass text that is already localised to SetHintText.
    button->SetHint(BuildStuffHint(*item, &unit->GetStats(), &unit->GetState(), input.playerLevel,
                                   unit->GetContainer().get(), false, false));
  }
  entries[i] = c.entry;
  ++entryCount;
}

void BattleHud::AddClanBonusButton() {
  if (entryCount >= kToolbarSize || !HudClanButtonAllowed()) return;
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  // Only ownTurn is filled in; the other fields keep their defaults when the clan rule is asked.
  ToolbarInput input;
  input.ownTurn = GameClient::Instance().IsOwnPlayer(BattleSession::Instance().turnPlayerId);
  const ToolbarCandidate c = MakeClanCandidate(input);
  const auto i = static_cast<size_t>(entryCount);
  // This button shows a caption and no picture, so an icon left by an earlier item has to go.
  ClearNodeOf(iconHolders[i]);
  if (const IntrusivePtr<GUIComponent>& button = buttons[i]) {
    button->SetEnabled(c.enabled);
    button->SetHotkey(ToolbarHotkey(entryCount));
    // For clan id 12 the caption becomes "#{shield}#{^7}#{clan12}".
    button->SetCaptionText(u"#{shield}#{^7}#{clan" + WidenString(std::to_string(own->clanId)) + u"}");
    button->SetVisible(true);
    button->SetHintText(Localize(u"$hierarchy.ClanFeatures.clanbonus"));
  }
  entries[i] = c.entry;
  ++entryCount;
}

// Checks against entryCount and not just the array size, because slots past the count can still
// hold entries of an earlier unit.
ToolbarEntry BattleHud::GetToolbarEntry(int32_t index) const {
  if (index < 0 || index >= entryCount || index >= kToolbarSize) return ToolbarEntry{};
  return entries[static_cast<size_t>(index)];
}

}  // namespace qlx
