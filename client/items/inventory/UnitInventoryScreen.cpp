/*
 * Shows one team unit's inventory and carries the player's edits between the widgets, the edit
 * model and the unit. SelectUnit reads the battle facts, binds the model and sets the handlers;
 * Rebuild then redraws slots, grid and captions from the model's working copy. SendInventory
 * writes the result to the unit and its container, and the destructor calls it after ending a
 * hold. Order matters: BuildPortraits fills alive_ and faces_ before the first SelectUnit, and a
 * unit's edits must be sent before the model is bound again. Press and hint state lives outside
 * the screen object, in UnitInventoryState.
 */
#include "client/items/inventory/UnitInventoryScreen.h"

#include <string>
#include <vector>

#include "client/gui/MusicSwitcher.h"
#include "client/items/ReleaseItemNode.h"
#include "client/items/UnitFacePicture.h"
#include "client/items/WeaponIcon.h"
#include "client/items/inventory/InventoryBattleFacts.h"
#include "client/items/inventory/InventoryEditFacts.h"
#include "client/items/inventory/UnitInventoryFileState.h"
#include "client/items/inventory/UnitInventoryScreenFacts.h"
#include "client/items/storage/StorageRules.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

constexpr float kInventoryCellWidth = 130.0f;
constexpr float kInventoryGridZ = -10.0f;  // the grid's depth inside its panel
constexpr float kInventoryCellHeight = 65.0f;
constexpr int32_t kInventoryCellIconFlags = 5;
constexpr int32_t kInventoryWeaponKind = 1;
constexpr int32_t kInventoryCloseLockMs = 500;
constexpr int32_t kInventoryExperienceStat = 0;
constexpr int32_t kInventoryTutorialGameType = 0;
constexpr uint32_t kInventoryMarkedColor = 0x88FFFFFF;
constexpr uint32_t kInventoryWhite = 0xFFFFFFFF;
constexpr char kInventorySwitchSound[] = "/sound/switchweapon.ogg";
constexpr char kInventoryGraveNode[] = "/-object/status/grave-portrait.xml";
// Both name tables are indexed by working slot, so their order must stay armour, first weapon,
// second weapon.
constexpr const char* kInventorySlotNames[3] = {"armorslot", "weaponslot1", "weaponslot2"};
constexpr const char* kInventoryFrameNames[3] = {"armorframe", "weaponframe1", "weaponframe2"};

std::string InventoryNumbered(const char* prefix, int32_t n) { return prefix + std::to_string(n); }

// Clears the handler state of one selection whatever way SelectUnit leaves.
class InventorySelectGuard {
 public:
  explicit InventorySelectGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~InventorySelectGuard() { flag_ = false; }
  InventorySelectGuard(const InventorySelectGuard&) = delete;
  InventorySelectGuard& operator=(const InventorySelectGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// model_ keeps a reference to the object behind facts_, so that object must be built first and
// live as long as the model. If the layout cannot be loaded, no unit is selected, and the
// destructor then skips the commit.
UnitInventoryScreen::UnitInventoryScreen(int32_t unitIndex, const std::string& layout)
    : facts_(std::make_unique<Facts>(*this)), model_(*facts_) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "UnitInventoryScreen::UnitInventoryScreen: cannot load " << layout;
    return;
  }
  // FindOpen looks the screen up by kName, so the name has to hold after Load too.
  SetName(kName);
  if (const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer()) playerLevel_ = player->level;
  SetHandler("nextunitbutton", kEventClick, &UnitInventoryScreen::OnNextUnitButton);
  SetHandler("closebutton", kEventClick, &CloseOwnerScreen);
  SetHandler("closebutton2", kEventClick, &CloseOwnerScreen);
  SetHandler("sortbutton", kEventClick, &UnitInventoryScreen::OnSortButton);
  // Must run before SelectUnit, which reads alive_ to enable the unit icons and redraws the face
  // through faces_.
  BuildPortraits();
  SetHandler("dropbutton", kEventMouseLeftReleased, &UnitInventoryScreen::OnDropButton);
  if (const IntrusivePtr<GUIComponent> drop = GetComponent("dropbutton")) drop->SetEnabled(false);
  if (const IntrusivePtr<GUIComponent> parent = GetComponent("inventory")) {
    grid_ =
        MakeIntrusive<GUIGrid>(*parent, kGridColumns, kGridRows, kInventoryCellWidth, kInventoryCellHeight);
    grid_->SetName("inventorygrid");
    // In front of the panel's opaque background.
    grid_->SetPosition(0.0f, 0.0f, kInventoryGridZ);
    grid_->SetScreen(this);
  }
  // Remembers whether the inventory key is down right now, so that ProcessInput can tell the press
  // that opened the screen from a later one.
  keyAtOpening_ = InputManager::Instance().IsKeyDown(kInventoryKey);
  SelectUnit(unitIndex);
}

// Closing the screen is what commits the edit. The battle's state is read once at the top, and the
// same answer decides both the input lock and the return to the selected unit at the end.
UnitInventoryScreen::~UnitInventoryScreen() {
  BattlePort& battle = BattlePortRegistry::Get();
  // A battle that already ended gets nothing.
  const bool battleThere = battle.IsRunning() && battle.Units();
  if (battleThere) battle.LockInput(kInventoryCloseLockMs);
  // At exit the game client may be gone before the screen: nothing is committed then.
  if (IsLoaded() && unitIndex_ >= 0 && Singleton<GameClient>::Peek() != nullptr) {
    // The hold must end before the commit, so that an item still on the mouse is sent as a plain
    // backpack item. If it came from a slot, it ends up unequipped.
    model_.LetGo();
    ReleaseItemNode(dragIcon_);
    SendInventory();
  }
  // Repeated for the case where the commit block above was skipped and the icon is still there.
  ReleaseItemNode(dragIcon_);
  ReleaseItemNode(hintBubble_);
  if (!battleThere) return;
  const int64_t selected = battle.GetSelectedUnitId();
  if (selected == 0) return;
  const IntrusivePtr<GameUnitManager> units = battle.Units();
  // The battle's own selected unit becomes the current one again, or null when the unit can no
  // longer be found.
  battle.SetCurrentUnit(units ? units->FindUnit(selected) : nullptr);
  battle.SetActionMode(0, 0);
}

// Answers null when no screen has this name or it is of another type. The plain pointer holds no
// reference, so it must not be kept beyond the life of the screen.
UnitInventoryScreen* UnitInventoryScreen::FindOpen() {
  return dynamic_cast<UnitInventoryScreen*>(GUIManager::Instance().FindScreen(kName).get());
}

void UnitInventoryScreen::ResetStateForTest() { UnitInventoryState() = UnitInventoryFileState{}; }

UnitInventoryScreen* UnitInventoryScreen::ScreenOf(GUIScreen* screen) {
  return dynamic_cast<UnitInventoryScreen*>(screen);
}

// Runs once, from the constructor, and fills the per-unit alive_, faces_ and node arrays along
// with the icon handlers. It draws from the units' stored slots and containers, because the model
// is not bound yet.
void UnitInventoryScreen::BuildPortraits() {
  GameClient& client = GameClient::Instance();
  BattlePort& battle = BattlePortRegistry::Get();
  const bool running = battle.IsRunning();
  const IntrusivePtr<GameUnitManager> units = running ? battle.Units() : nullptr;
  for (int32_t i = 0; i < 3; ++i) {
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(i);
    // Outside a battle units is null, so gameUnit is null as well and the hit points passed on are
    // 0. InventoryPortraitOf looks at neither in that case.
    const IntrusivePtr<GameUnit> gameUnit = units && unit ? units->FindUnit(unit->unitId) : nullptr;
    const InventoryPortrait portrait =
        InventoryPortraitOf(static_cast<bool>(unit), running, static_cast<bool>(gameUnit),
                            gameUnit ? gameUnit->GetState().hitPoints : 0);
    // Outside a battle each slot counts as alive, even one without a unit; SelectUnit refuses such
    // a slot by itself. In a battle a unit with 0 hit points gets a grave and counts as not alive,
    // so its icon stays disabled.
    alive_[static_cast<size_t>(i)] = !running || portrait == InventoryPortrait::kFace;
    // The slot's name below its portrait.
    if (const IntrusivePtr<GUIComponent> label = GetComponent(InventoryNumbered("name", i + 1)))
      label->SetCaptionText(portrait == InventoryPortrait::kEmpty || !unit
                                ? Localize(u"$hierarchy.Screen.Inventory.emptyslot")
                                : StripAllMarkup(WidenString(unit->name)));
    const IntrusivePtr<GUIComponent> icon = GetComponent(InventoryNumbered("icon", i + 1));
    if (!icon) continue;
    icon->SetHandler(kEventClick, &UnitInventoryScreen::OnUnitIconClick);
    icon->SetHandler(kEventMouseIn, &UnitInventoryScreen::ShowMoveError);
    icon->SetHandler(kEventMouseOut, &UnitInventoryScreen::OnUnitIconLeave);
    // An empty slot keeps its caption and handlers but gets no hint and no picture.
    if (!unit || portrait == InventoryPortrait::kEmpty) continue;
    std::u16string hint;
    unit->BuildHint(hint, playerLevel_, true);
    icon->SetHintText(hint);
    IntrusivePtr<SceneNode>& node = faceNodes_[static_cast<size_t>(i)];
    if (portrait == InventoryPortrait::kFace) {
      IntrusivePtr<UnitFaceComposer>& face = faces_[static_cast<size_t>(i)];
      face = MakeUnitFacePicture(unit->outfit.GetVisibleLayers());
      if (face) {
        UnitEquipmentSummary summary;
        CollectUnitStuff(summary, unit->slotStuffIds, client.GetUnitContainer(i));
        node = ShowUnitFacePicture(*face, summary, icon->GetNode());
      }
      continue;
    }
    if (!icon->GetNode()) continue;
    // A fallen unit: its grave inside the portrait instead of its face.
    node = SceneRepository::Instance().CreateNode(kInventoryGraveNode, 0);
    if (!node) continue;
    icon->GetNode()->AddChild(node);
    // One layer above the icon, so that the grave is drawn over the portrait's own node.
    node->SetLayer(icon->GetNode()->GetLayer() + 1, true);
  }
}

// Called on each selection. When the new unit may only be viewed, null handlers replace those of
// the previous unit, so the widgets cannot start an edit.
void UnitInventoryScreen::BindHandlers() {
  const GUIComponent::Handler pressed = editable_ ? &UnitInventoryScreen::OnSlotPressed : nullptr;
  const GUIComponent::Handler released = editable_ ? &UnitInventoryScreen::OnSlotReleased : nullptr;
  const GUIComponent::Handler right = editable_ ? &UnitInventoryScreen::OnSlotRightClick : nullptr;
  for (int32_t slot = 0; slot < 3; ++slot) {
    if (const IntrusivePtr<GUIComponent> component = GetComponent(kInventorySlotNames[slot])) {
      component->SetEnabled(editable_);
      component->SetHandler(kEventMouseLeftPressed, pressed);
      component->SetHandler(kEventMouseLeftReleased, released);
      component->SetHandler(kEventRightClick, right);
    }
    if (const IntrusivePtr<GUIComponent> frame = GetComponent(kInventoryFrameNames[slot]))
      frame->SetEnabled(editable_);
  }
  if (!grid_) return;
  grid_->SetEnabled(editable_);
  grid_->SetHandler(kEventMouseLeftPressed, editable_ ? &UnitInventoryScreen::OnGridPressed : nullptr);
  grid_->SetHandler(kEventMouseLeftReleased, editable_ ? &UnitInventoryScreen::OnGridReleased : nullptr);
  grid_->SetHandler(kEventRightClick, editable_ ? &UnitInventoryScreen::OnGridRightClick : nullptr);
}

// Makes one unit the shown one; selecting the same unit again serves as a refresh. The steps build
// on each other: the facts give editable_, the model is bound before the handlers are set, and the
// stats and weight limit are ready before Rebuild uses them. On false the previously shown unit
// stays, though cursor and hint may already be cleared.
bool UnitInventoryScreen::SelectUnit(int32_t index) {
  // battle.SelectUnit below can lead back into this method. The inner call is turned away here, so
  // it cannot bind the model halfway through the outer one.
  if (selecting_) return false;
  if (index < 0 || index > 2) {
    LogLine(LogLevel::Warning) << "UnitInventoryScreen::SelectUnit: refused unit " << index;
    return false;
  }
  if (!IsLoaded()) return false;
  SetCursor(0);
  SetScreenHint(std::u16string(), 0);
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Unit> unit = client.GetTeamUnit(index);
  const IntrusivePtr<GameContainer> container = client.GetUnitContainer(index);
  if (!unit || !container) {
    LogLine(LogLevel::Error) << "Inventory: invalid unit or unitcontainer";
    return false;
  }
  // Set only after the checks above and cleared on each way out, so a refused selection never
  // leaves the flag set.
  const InventorySelectGuard guard(selecting_);
  BattlePort& battle = BattlePortRegistry::Get();
  // Rebuild reuses this snapshot for the status text, so a change in the battle shows only after
  // the facts are read again.
  unitFacts_ = ReadInventoryUnitFacts(battle, unit->unitId, unit->ownerId, battle.GetExchangeUnitId());
  editable_ = Editable(unitFacts_);
  // Shows the battle's action-point hint for the unit; the battle may refresh this screen meanwhile.
  if (unitFacts_.battleRunning && unitFacts_.battleUnitExists && unitFacts_.hitPoints >= 1)
    battle.SelectUnit(unit->unitId, false);
  // Silent while no unit has been shown yet and when the same unit is selected again.
  if (unitIndex_ >= 0 && unitIndex_ != index) SoundPlayerRegistry::Get().play(kInventorySwitchSound);
  unitIndex_ = index;
  const IntrusivePtr<GUIComponent> current = GetComponent(InventoryNumbered("icon", index + 1));
  for (int32_t i = 0; i < 3; ++i) {
    // The icon of the shown unit is disabled because it is already selected, those of fallen units
    // because they cannot be opened.
    if (const IntrusivePtr<GUIComponent> icon = GetComponent(InventoryNumbered("icon", i + 1)))
      icon->SetEnabled(i != index && alive_[static_cast<size_t>(i)]);
  }
  if (const IntrusivePtr<GUIComponent> selector = GetComponent("unitselector"); selector && current)
    selector->SetPositionV(current->GetPosition() + Vector3f(0.0f, 0.0f, 2.0f));
  // Binding replaces the working copy and the drop container. This method does not send the
  // previous unit's edits, so a caller that wants to keep them must call SendInventory first.
  const StorageEditResult bound = model_.Bind(unit, container);
  for (const std::string& sound : bound.sounds) SoundPlayerRegistry::Get().play(sound);
  stats_ = UnitStats{};
  // In a battle the stats come from the battle's unit, outside it they are computed from the
  // stored unit. If neither source is there, stats_ stays as freshly constructed. Item icons,
  // hints and requirement checks use the same stats_.
  if (unitFacts_.battleRunning) {
    const IntrusivePtr<GameUnitManager> units = battle.Units();
    if (const IntrusivePtr<GameUnit> gameUnit = units ? units->FindUnit(unit->unitId) : nullptr)
      stats_.Add(gameUnit->GetStats());
  } else if (unit->stats) {
    ComputeUnitStats(*unit->stats, stats_, playerLevel_);
  }
  weightLimit_ = stats_.GetRounded(0);
  for (const char* name : {"sortbutton", "invframe"}) {
    if (const IntrusivePtr<GUIComponent> component = GetComponent(name)) component->SetEnabled(editable_);
  }
  SetHandler("packammo", kEventClick, &UnitInventoryScreen::OnPackAmmoButton);
  BindHandlers();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const bool beginner = player && player->statistics[kInventoryExperienceStat] == 0;
  // The hint needs an editable unit as well as a beginner or the tutorial game type. It is set
  // again on each selection, so it does not carry over from another unit.
  UnitInventoryState().tutorialHint =
      editable_ && (beginner || battle.GetGameType() == kInventoryTutorialGameType);
  // Two cases need this: Bind ended the hold, so the screen must learn that nothing is held, or
  // the item is still held but is now an object of the new working copy.
  if (bound.heldChanged || model_.GetHeld()) SetHeldItem(model_.GetHeld());
  Rebuild();
  return true;
}

std::optional<int64_t> UnitInventoryScreen::FindSuggestedWeapon() const {
  const IntrusivePtr<GameContainer>& working = model_.GetWorking();
  if (!working) return std::nullopt;
  const std::array<int64_t, 3>& slots = model_.GetWorkingSlots();
  // If the id in the first weapon slot finds no item, SuggestWeapon is given id 0 and treats the
  // slot as empty.
  const IntrusivePtr<Stuff> first = working->FindById(slots[1]);
  std::vector<WeaponCandidate> weapons;
  for (const IntrusivePtr<Stuff>& item : working->GetItems()) {
    if (!item || !item->prototype || item->prototype->GetKind() != kInventoryWeaponKind) continue;
    weapons.push_back(
        {item->id, item->GetWeaponType(), item->MeetsRequirements(&stats_, playerLevel_, false)});
  }
  return SuggestWeapon(first ? slots[1] : 0, first ? first->prototypeId : uint16_t{0}, slots[2], weapons);
}

// With an icon, the bubble becomes its child and shares its life. With null, it stands alone at
// the first weapon slot and is kept in hintBubble_, which Rebuild and the destructor release.
void UnitInventoryScreen::ShowHintBubble(const IntrusivePtr<SceneNode>& icon) {
  MusicSwitcher& bubbles = MusicSwitcher::Instance();
  if (!icon) {
    // The suggested weapon is on the mouse: the bubble points at the first weapon slot.
    ReleaseItemNode(hintBubble_);
    const IntrusivePtr<GUIComponent> slot = GetComponent("weaponslot1");
    hintBubble_ = bubbles.MakeTextBubble(Localize(u"$hierarchy.gamehint.inventoryplace"), 0, 0, true);
    if (!hintBubble_) return;
    hintBubble_->SetLayer(GetLayer() + 1, true);
    if (slot) hintBubble_->SetPosition(slot->GetWorldPosition(), true);
    // This bubble has no parent icon to bring it into the scene, so it is registered with the node
    // graph directly.
    NodeGraphRegistry::Get().Register(hintBubble_.get(), true, true);
    return;
  }
  if (IntrusivePtr<SceneNode> take =
          bubbles.MakeTextBubble(Localize(u"$hierarchy.gamehint.inventorytake"), 0, 0, true)) {
    take->SetLayer(GetLayer() + 1, true);
    take->SetPosition(Vector3f(0.0f, 0.0f, -1000.0f), true);
    icon->AddChild(take);
  }
}

// Weapons take their icon from the working container and the unit's stats; flags has an effect
// only for other items.
IntrusivePtr<SceneNode> UnitInventoryScreen::BuildItemIcon(const IntrusivePtr<Stuff>& item,
                                                           int32_t flags) const {
  if (item->prototype && item->prototype->GetKind() == kInventoryWeaponKind)
    return BuildWeaponIcon(item, model_.GetWorking().get(), &stats_);
  return item->CreateIconNode(&stats_, playerLevel_, flags);
}

// Clears and redraws the view from the model's working copy, so it can follow whichever action
// asked for it. One pass over the items fills both the grid and the equipment slots, and the held
// item is left out of both.
void UnitInventoryScreen::Rebuild() {
  const IntrusivePtr<GameContainer>& working = model_.GetWorking();
  if (!IsLoaded() || unitIndex_ < 0 || !working) return;
  // The scroll position is read before Clear and set again once the new items are in, so the list
  // does not jump after each edit.
  const float offset = grid_ ? static_cast<float>(grid_->GetScrollOffset()) : 0.0f;
  if (grid_) grid_->Clear();
  cellItems_.clear();
  for (int32_t slot = 0; slot < 3; ++slot) SetSlotItem(slot, nullptr);
  ReleaseItemNode(hintBubble_);
  std::optional<int64_t> suggested;
  if (UnitInventoryState().tutorialHint) suggested = FindSuggestedWeapon();
  if (grid_) grid_->BeginUpdate();
  for (const IntrusivePtr<Stuff>& item : working->GetItems()) {
    if (!item) continue;
    // Compared by pointer, which works because held_ is an object of this same working copy. If
    // the held item is the suggested weapon, the bubble moves from the item to the slot where it
    // belongs.
    if (item == model_.GetHeld()) {
      if (suggested == item->id) ShowHintBubble(nullptr);
      continue;
    }
    int32_t marker = -1;
    for (int32_t slot = 0; slot < 3; ++slot) {
      if (model_.GetWorkingSlots()[static_cast<size_t>(slot)] != item->id) continue;
      // The marker is set only if the slot could show the item. Otherwise the working slot is
      // emptied, so the model does not keep an item equipped that the player cannot see there.
      if (SetSlotItem(slot, item)) {
        marker = slot;
        break;
      }
      model_.ClearWorkingSlot(slot);
    }
    IntrusivePtr<SceneNode> icon = BuildItemIcon(item, kInventoryCellIconFlags);
    if (icon && suggested == item->id) ShowHintBubble(icon);
    // An equipped item stays in the grid too, tinted and with an overlay for its slot.
    if (icon && marker >= 0) {
      icon->SetColorRecursive(kInventoryMarkedColor, true);
      if (IntrusivePtr<SceneNode> overlay =
              SceneRepository::Instance().CreateNode(std::string(SlotOverlayNode(marker)), 0))
        icon->AddChild(overlay);
    }
    const std::u16string hint =
        BuildStuffHint(*item, &stats_, nullptr, playerLevel_, working.get(), true, false);
    if (grid_) grid_->AddItem(MakeIntrusive<GUIGridItem>(icon, hint, item->id));
    // Grows together with the grid, one entry for each added grid item and in the same order.
    // Items skipped above must stay out of both, or a cell would lead to the wrong item.
    cellItems_.push_back(item);
  }
  if (grid_) {
    grid_->SetScrollOffset(offset);
    grid_->EndUpdate();
  }
  // The held item still belongs to the working container, so weight and count do not drop while it
  // is on the mouse.
  const int32_t weight = working->GetTotalWeight();
  const bool overloaded = IsOverloaded(weight, weightLimit_);
  if (const IntrusivePtr<GUIComponent> status = GetComponent("status"))
    status->SetCaptionText(Localize(InventoryStatusText(unitFacts_, editable_, overloaded)));
  if (const IntrusivePtr<GUIComponent> value = GetComponent("weightvalue")) {
    value->SetCaptionColor(kInventoryWhite, true);
    value->SetCaptionText(StorageWeightCaption(weight, weightLimit_, weightLimit_ != 0));
    // The highlight event and the hint change only when the overload state flips, not on each
    // redraw. With 90 then 95 over the limit the event runs once.
    if (overloaded != overloadedShown_) {
      value->RunEvent(overloaded ? "highlight" : "unhighlight");
      value->SetHintText(overloaded ? Localize(u"$hierarchy.hint.overweighthint") : std::u16string());
    }
  }
  if (const IntrusivePtr<GUIComponent> count = GetComponent("countvalue")) {
    const int32_t items = working->GetCount();
    count->SetCaptionText(StorageCountCaption(items, working->capacity));
    // The warning colour starts at exactly the capacity: 20 items of 20 already show it.
    count->SetCaptionColor(items >= working->capacity ? kStorageFullCountColor : kInventoryWhite, true);
  }
  // Stored last, because the comparison above needs the state shown by the previous redraw.
  overloadedShown_ = overloaded;
  RefreshFace();
}

// Dresses the portrait from the working slots, so it shows equipment changes before they are
// committed. Units without a living portrait are left alone.
void UnitInventoryScreen::RefreshFace() {
  if (unitIndex_ < 0 || !alive_[static_cast<size_t>(unitIndex_)]) return;
  const IntrusivePtr<UnitFaceComposer>& face = faces_[static_cast<size_t>(unitIndex_)];
  if (face) DressUnitFace(*face, model_.GetWorkingSlots(), model_.GetWorking());
}

// Writes the working copy back to the unit and its container, and in a battle also sends it. True
// means that something had changed; a view-only unit, missing data or an unchanged inventory gives
// false and sends nothing.
bool UnitInventoryScreen::SendInventory() {
  if (!editable_ || unitIndex_ < 0) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Unit> unit = client.GetTeamUnit(unitIndex_);
  const IntrusivePtr<GameContainer> container = client.GetUnitContainer(unitIndex_);
  const IntrusivePtr<GameContainer>& working = model_.GetWorking();
  if (!unit || !container || !working) return false;
  // CommitSlots compares the working copy with the container, so it must run before the container
  // is cleared. It also corrects the working slots that are sent below.
  if (!model_.CommitSlots(container)) return false;
  container->Clear();
  // The container receives the working copy's own items, not further copies of them.
  for (const IntrusivePtr<Stuff>& item : working->GetItems()) container->Add(item);
  // Outside a battle the change stays in the client's data here. In a battle the dropped items go
  // along in their own container.
  if (BattlePortRegistry::Get().IsRunning() && model_.GetDrop())
    SendInventoryChange(unit->unitId, model_.GetWorkingSlots(), *working, *model_.GetDrop());
  return true;
}

// Runs the base input first, then handles what is tracked from frame to frame: the dragged icon,
// the right button and the inventory key. Nothing more is done once closing has begun.
void UnitInventoryScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (closing_ || !IsLoaded()) return;
  UnitInventoryFileState& state = UnitInventoryState();
  const PointerSample& sample = Sample();
  const bool moved = sample.mouseX != mouseX_ || sample.mouseY != mouseY_;
  mouseX_ = sample.mouseX;
  mouseY_ = sample.mouseY;
  if (dragIcon_ && moved)
    dragIcon_->SetPosition(Vector3f(static_cast<float>(mouseX_), static_cast<float>(mouseY_), 0.0f), true);
  // Acts on the release of the right button: it was down in the last frame and is up now. The
  // stored state is updated just after the test, since updating it first would hide the change.
  if (state.rightLastFrame && !sample.right && model_.GetHeld()) CancelHold();
  state.rightLastFrame = sample.right;
  // The key that opened the screen only arms the toggle once it changes; a later press closes.
  const bool keyDown = InputManager::Instance().IsKeyDown(kInventoryKey);
  // If the key was down at opening, its release arms the toggle and the next press closes the
  // screen. If it was up at opening, a press arms the toggle in one frame and closes in the next
  // frame that still sees the key down.
  if (!keyArmed_) {
    keyArmed_ = keyDown != keyAtOpening_;
  } else if (keyDown) {
    // Set before Close, so that a further ProcessInput call returns early and does not close the
    // screen twice.
    closing_ = true;
    Close(nullptr);
  }
}

}  // namespace qlx
