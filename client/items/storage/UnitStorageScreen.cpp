/*
 * Runs the storage screen: it draws the selected unit's inventory, the account storage, the unit
 * slots and the art slot, and passes pointer actions on to the edit model. The model changes the
 * containers and answers with a result, which Apply turns into sounds, popups, a new filter or
 * unit, or a rebuild. A rebuild empties the slots first and fills them again while it walks the
 * containers. Page, filter and art item live in the shared file state and outlast the screen. A
 * unit must be selected before anything can be drawn, and the destructor returns the held item and
 * sends what changed.
 */
#include "client/items/storage/UnitStorageScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/items/HintScreen.h"
#include "client/items/ReleaseItemNode.h"
#include "client/items/UnitFacePicture.h"
#include "client/items/WeaponIcon.h"
#include "client/items/storage/GambleRules.h"
#include "client/items/storage/PresetPurchaseRules.h"
#include "client/items/storage/StorageEditFacts.h"
#include "client/items/storage/StorageEditResult.h"
#include "client/items/storage/StorageRules.h"
#include "client/items/storage/UnitStorageFileState.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/PrizeNotifyQueue.h"
#include "client/net/ScreenPort.h"
#include "client/net/requests/AccountRequests.h"
#include "client/settings/EquipFavourites.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/AbilityStorage.h"
#include "game/model/ClanData.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/ShopCart.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

// The inventory has exactly this many columns; for the storage it is the minimum.
constexpr int32_t kStorageColumns = 2;
constexpr float kStorageCellWidth = 130.0f;
constexpr float kStorageGridZ = -10.0f;  // the grid's depth inside its panel
constexpr float kStorageCellHeight = 65.0f;
// The window's width the unit column, the inventory and the kind buttons keep beside the storage grid.
constexpr float kStorageSideBand = 764.0f;
constexpr int32_t kStorageCellIconFlags = 1;
// The clan feature "b_nobility": 2 % off the gamble per level.
constexpr size_t kStorageNobilityFeature = 18;
constexpr int32_t kStorageDragIconFlags = 0;
// Alpha 0x88, about 53 %, for the icon of an item that carries an overlay.
constexpr uint32_t kStorageMarkedColor = 0x88FFFFFF;
// The held item's cell: the slots' "highlight" and "ondisable" colours, see-through.
constexpr uint32_t kStorageDropFitsColor = 0x9933CC55;
constexpr uint32_t kStorageDropRefusedColor = 0x99CC3333;
constexpr uint32_t kStorageDeadFaceColor = 0x55FFFFFF;
constexpr uint32_t kStorageWhite = 0xFFFFFFFF;
constexpr uint16_t kStorageMaleFlag = 0x8000;
constexpr int32_t kStoragePopupFont = 1;
constexpr int32_t kStorageHelpFlag = 1;  // "screen_description_storage"
// The index into the player's abilities whose value is the number of presets owned.
constexpr int32_t kStorageEquipMemoKind = 0;
constexpr int32_t kStorageScreenWeaponKind = 1;
constexpr char kStorageSwitchSound[] = "/sound/switchweapon.ogg";
// These arrays are indexed by the unit slot 0..2, in the same order as the model's working slots;
// reordering one means reordering all of them.
constexpr const char* kStorageSlotNames[3] = {"armorslot", "weaponslot1", "weaponslot2"};
constexpr const char* kStorageFrameNames[3] = {"armorframe", "weaponframe1", "weaponframe2"};
constexpr const char* kStoragePlaceholderNames[3] = {"armorsloticon", "weaponslot1icon", "weaponslot2icon"};
constexpr const char16_t* kStorageSlotHints[3] = {u"$hierarchy.Screen.Inventory.slothint_armor",
                                                  u"$hierarchy.Screen.Inventory.slothint_weapon",
                                                  u"$hierarchy.Screen.Inventory.slothint_weapon"};

// Builds a component name: "icon" and 1 give "icon1". Most names count from 1, so callers add 1 to
// their index; the "kindbtn" names count from 0.
std::string StorageNumbered(const char* prefix, int32_t n) { return prefix + std::to_string(n); }

// The panel's width and its background's, about its centre.
void WidenStoragePanel(GUIComponent& panel, float width) {
  panel.SetWidth(static_cast<int32_t>(width));
  KeyframeNode* node = panel.GetNode().get();
  if (!node || !node->GetVisualProperties()) return;
  VisualProperties looks = *node->GetVisualProperties();
  // Width, bound width and anchor have to change together: five columns of 130 give a width of 650
  // and an anchor of 325. The other looks are kept by starting from a copy.
  looks.width = width;
  looks.boundwidth = width;
  looks.anchorx = width * 0.5f;
  node->SetVisualProperties(looks);
}

}  // namespace

// The outside facts of the edit, read from the game client, the battle and the screen's stats.
class UnitStorageScreen::Facts : public StorageEditFacts {
 public:
  // Only stores the reference. The screen is still under construction at this point, so none of
  // its members may be read here.
  explicit Facts(const UnitStorageScreen& screen) : screen_(screen) {}
  bool IsOnMarket(int64_t itemId) const override { return GameClient::Instance().IsOnMarket(itemId); }
  bool MeetsRequirements(const Stuff& item) const override {
    // The stats are read at the time of the call, so the answer follows the unit that SelectUnit
    // chose last.
    return item.MeetsRequirements(&screen_.stats_, screen_.playerLevel_, false);
  }
  bool IsBattleRunning() const override { return BattlePortRegistry::Get().IsRunning(); }
  bool IsModerator() const override {
    const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
    return player && (player->flags & kPlayerFlagModerator) != 0;
  }
  int32_t StorageFilter() const override { return UnitStorageState().filter; }
  IntrusivePtr<GameContainer> UnitContainer(int32_t unit) const override {
    return GameClient::Instance().GetUnitContainer(unit);
  }

 private:
  const UnitStorageScreen& screen_;
};

// Loads the layout, wires the handlers, builds the portraits and grids, then selects the unit and
// restores filter and page. When loading fails it returns early, and the later entry points test
// IsLoaded for that case. The class must declare facts_ before model_, because model_ is built
// from *facts_.
UnitStorageScreen::UnitStorageScreen(int32_t unitIndex, const std::string& layout)
    : facts_(std::make_unique<Facts>(*this)), model_(*facts_, UnitStorageState().artItemId) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::UnitStorageScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (player) playerLevel_ = player->level;
  RegisterHandlers();
  // The ability value is a count: with 2 presets, buttons 1 and 2 show and button 3 is hidden.
  const int32_t presets = player ? player->abilities.GetValue(kStorageEquipMemoKind) : 0;
  for (int32_t n = 1; n <= 3; ++n) {
    if (const IntrusivePtr<GUIComponent> button = GetComponent(StorageNumbered("presetloadbtn", n)))
      button->SetVisible(n <= presets);
  }
  // The title names the buttons: without one it stays away.
  if (const IntrusivePtr<GUIComponent> title = GetComponent("presettitle")) title->SetVisible(presets > 0);
  SecondPageFacts page;
  page.gambleEnabled = GameSettings::Instance().gambleenabled;
  page.playerFlags = player ? player->flags : 0;
  page.accountFlags = client.GetAccount().flags;
  page.playerLevel = playerLevel_;
  page.lobbyOnStack = GUIManager::Instance().FindScreen("LocationScreen") != nullptr;
  secondPage_ = qlx::IsSecondPageAllowed(page);
  if (const IntrusivePtr<GUIComponent> second = GetComponent("pagebutton2")) second->SetVisible(secondPage_);
  if (const IntrusivePtr<GUIComponent> recharge = GetComponent("rechargebutton"))
    recharge->SetEnabled((client.GetAccount().flags & kAccountFlagPaid) != 0);
  BuildSlotMachine();
  BuildFaces();
  for (int32_t kind = 0; kind < 2; ++kind) {
    const IntrusivePtr<GUIComponent> parent = GetComponent(kind == 0 ? "inventory" : "storage");
    if (!parent) continue;
    // As many rows as the panel, sized by the layout from the window, holds; the storage widens into the
    // room a wide window leaves.
    const int32_t rows =
        std::max(1, static_cast<int32_t>(static_cast<float>(parent->GetHeight()) / kStorageCellHeight));
    int32_t columns = kStorageColumns;
    if (kind == 1) {
      // The cast drops a partial column: a width of 1024 gives (1024 - 764) / 130 = 2 columns and
      // 1414 gives 5. In a narrower window the result would fall below 2, or below zero, and the
      // minimum takes over.
      columns = std::max(
          columns, static_cast<int32_t>((ReferenceSize::Width() - kStorageSideBand) / kStorageCellWidth));
      WidenStoragePanel(*parent, static_cast<float>(columns) * kStorageCellWidth);
    }
    auto grid = MakeIntrusive<GUIGrid>(*parent, columns, rows, kStorageCellWidth, kStorageCellHeight);
    grid->SetName(kind == 0 ? "inventorygrid" : "storagegrid");
    // In front of the panel's opaque background.
    grid->SetPosition(0.0f, 0.0f, kStorageGridZ);
    grid->SetScreen(this);
    // The tag is the kind, 0 for the inventory and 1 for the storage, the same number that indexes
    // grids_, markers_ and cellItems_.
    grid->SetTag(kind);
    grids_[static_cast<size_t>(kind)] = grid;
  }
  UnitStorageFileState& state = UnitStorageState();
  // An art item that is on the market now is forgotten before the first rebuild could put it in
  // the art slot.
  if (state.artItemId != 0 && client.IsOnMarket(state.artItemId)) state.artItemId = 0;
  keyAtOpening_ = InputManager::Instance().IsKeyDown(kInventoryKey);
  // Has to come before the filter and the page: both end in Rebuild, which does nothing until a
  // unit is selected and the model is bound to its containers.
  SelectUnit(unitIndex);
  // The page is -1 until the first opening. A remembered second page also falls back to the first
  // one when this player may not see it now.
  if (state.page == -1 || !secondPage_) state.page = 0;
  SetStorageFilter(state.filter);
  ShowPage(state.page);
  UpdateMoney();
  ScreenPortRegistry::Get().CancelShownTradeRequest();
}

// The flush needs the model and the grids, so it runs here, before the members are destroyed. The
// drag icon was registered with the node graph by hand and is released by hand, also when the
// flush returned early.
UnitStorageScreen::~UnitStorageScreen() {
  FlushChanges();
  ReleaseItemNode(dragIcon_);
}

// Null when no screen of this name is on the stack or when the one found has another type.
UnitStorageScreen* UnitStorageScreen::FindOpen() {
  return dynamic_cast<UnitStorageScreen*>(GUIManager::Instance().FindScreen(kName).get());
}

void UnitStorageScreen::ResetStateForTest() { UnitStorageState() = UnitStorageFileState{}; }

// The qualified name is needed: without it the member would find itself first and call itself
// forever.
int32_t UnitStorageScreen::GetStuffCategory(const IntrusivePtr<Stuff>& item) {
  return qlx::GetStuffCategory(item);
}

int32_t UnitStorageScreen::GetPage() { return UnitStorageState().page; }
int32_t UnitStorageScreen::GetStorageFilter() { return UnitStorageState().filter; }
int64_t UnitStorageScreen::GetArtItemId() { return UnitStorageState().artItemId; }

UnitStorageScreen* UnitStorageScreen::ScreenOf(GUIScreen* screen) {
  return dynamic_cast<UnitStorageScreen*>(screen);
}

// Wires the components that do not depend on the selected unit. The portraits get their handlers
// in BuildFaces, the grids and the three unit slots in SelectUnit.
void UnitStorageScreen::RegisterHandlers() {
  SetHandler("nextunitbutton", kEventClick, &UnitStorageScreen::OnNextUnitButton);
  SetHandler("closebutton", kEventClick, &CloseOwnerScreen);
  SetHandler("closebutton2", kEventClick, &CloseOwnerScreen);
  SetHandler("inventorysortbutton", kEventClick, &UnitStorageScreen::OnSortButton);
  SetHandler("storagesortbutton", kEventClick, &UnitStorageScreen::OnSortButton);
  SetHandler("moveright", kEventClick, &UnitStorageScreen::OnMoveAllButton);
  SetHandler("inventorypackammo", kEventClick, &UnitStorageScreen::OnPackButton);
  SetHandler("storagepackammo", kEventClick, &UnitStorageScreen::OnPackButton);
  SetHandler("dropbutton", kEventMouseLeftReleased, &UnitStorageScreen::OnDropButton);
  SetHandler("rechargebutton", kEventClick, &UnitStorageScreen::OnRechargeButton);
  SetHandler("startgamblebutton", kEventClick, &UnitStorageScreen::OnStartGambleButton);
  SetHandler("startgamblebutton2", kEventClick, &UnitStorageScreen::OnStartGambleButton2);
  SetHandler("artslot", kEventMouseLeftPressed, &UnitStorageScreen::OnSlotPressed);
  SetHandler("artslot", kEventMouseLeftReleased, &UnitStorageScreen::OnSlotReleased);
  SetHandler("artslot", kEventRightClick, &UnitStorageScreen::OnSlotRightClick);
  // The number of a kind button is the filter category it stands for, 0..7, as SetStorageFilter
  // uses it.
  for (int32_t i = 0; i < 8; ++i)
    SetHandler(StorageNumbered("kindbtn", i), kEventClick, &UnitStorageScreen::OnKindButton);
  for (int32_t n = 1; n <= 3; ++n) {
    SetHandler(StorageNumbered("presetloadbtn", n), kEventClick, &UnitStorageScreen::OnPresetLoad);
    SetHandler(StorageNumbered("presetloadbtn", n), kEventRightClick, &UnitStorageScreen::OnPresetPopup);
  }
  for (int32_t n = 1; n <= 2; ++n) {
    SetHandler(StorageNumbered("pagebutton", n), kEventClick, &UnitStorageScreen::OnPageButton);
    SetHandler(StorageNumbered("switch", n), kEventClick, &UnitStorageScreen::OnPaySwitch);
  }
}

// Builds the three portraits once, at opening: handlers, hint, figure and the dimming of dead
// units. Rebuilds later only redress an existing face through UpdateUnitFace, so life or death is
// not looked at again there.
void UnitStorageScreen::BuildFaces() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const uint8_t faceKind = player && (player->flags & kStorageMaleFlag) != 0 ? 1 : 0;
  BattlePort& battle = BattlePortRegistry::Get();
  for (int32_t i = 0; i < 3; ++i) {
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(i);
    bool alive = true;
    // Outside a battle everyone counts as alive. In a battle a team unit without a matching game
    // unit, or with no health left, counts as dead.
    if (battle.IsRunning()) {
      const IntrusivePtr<GameUnitManager> units = battle.Units();
      const IntrusivePtr<GameUnit> gameUnit = units && unit ? units->FindUnit(unit->unitId) : nullptr;
      alive = gameUnit && gameUnit->GetHealthFraction() > 0.0f;
    }
    // Stored before the icon is looked up, because UpdateUnitFace reads it even when the layout
    // has no such icon.
    alive_[static_cast<size_t>(i)] = alive;
    const IntrusivePtr<GUIComponent> icon = GetComponent(StorageNumbered("icon", i + 1));
    if (!icon) continue;
    icon->SetHandler(kEventMouseLeftReleased, &UnitStorageScreen::OnUnitIconReleased);
    icon->SetHandler(kEventMouseIn, &UnitStorageScreen::OnUnitIconEnter);
    icon->SetHandler(kEventMouseOut, &UnitStorageScreen::OnUnitIconLeave);
    // The handlers are already set, so a portrait without a unit still reacts to the pointer; it
    // just gets no hint and no figure.
    if (!unit) continue;
    std::u16string hint;
    unit->BuildHint(hint, playerLevel_, true);
    icon->SetHintText(hint);
    auto node = MakeIntrusive<SceneNode>();
    node->SetPosition(Vector3f(0.0f, 25.0f, -1.0f), true);
    UnitOutfit::LayerIds layers{};
    for (size_t layer = 0; layer < layers.size(); ++layer)
      layers[layer] = unit->outfit.GetVisibleElement(static_cast<int32_t>(layer));
    IntrusivePtr<UnitFaceComposer> face =
        IsUnitFaceDressed(layers) ? UnitFaceComposerRegistry::Get().Create(layers, faceKind) : nullptr;
    // An outfit that is not dressed gets no composer, and the neutral figure stands in. faces_
    // then holds null for this unit, which UpdateUnitFace has to expect.
    if (!face) AddNeutralUnitFigure(node);
    if (face) {
      face->SetOutputNode(node);
      UnitEquipmentSummary summary;
      // The model is not bound yet, so the first look comes from the unit's own slot ids and
      // container. Later updates use the working slots.
      CollectUnitStuff(summary, unit->slotStuffIds, client.GetUnitContainer(i));
      face->SetFace(summary);
      face->Update(1);
    }
    if (!alive) node->SetColorRecursive(kStorageDeadFaceColor, true);
    if (icon->GetNode()) {
      icon->GetNode()->AddChild(node);
      // Setting the icon's own layer again, down the tree, gives the newly added child that layer
      // too.
      icon->GetNode()->SetLayer(icon->GetNode()->GetLayer(), true);
    }
    faces_[static_cast<size_t>(i)] = face;
    faceNodes_[static_cast<size_t>(i)] = node;
  }
}

// Makes unit 0..2 the edited one: computes its stats, binds the model to its containers and
// redraws. It returns false and keeps the old selection for a bad index, a missing unit or an
// unloaded layout. Binding replaces the working slots, so the edits of the previous unit must be
// committed before the call, as Apply does.
bool UnitStorageScreen::SelectUnit(int32_t index) {
  // The cast turns -1 into 4294967295, so one comparison refuses negative numbers as well as those
  // above 2.
  if (static_cast<uint32_t>(index) > 2u) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::SelectUnit: refused unit " << index;
    return false;
  }
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Unit> unit = client.GetTeamUnit(index);
  if (!IsLoaded() || !unit) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::SelectUnit: no unit " << index;
    return false;
  }
  SetCursor(0);
  SetScreenHint(std::u16string(), 0);
  // Silent for the first selection, when no unit was chosen yet, and when the same unit is
  // selected again.
  if (unitIndex_ >= 0 && unitIndex_ != index) SoundPlayerRegistry::Get().play(kStorageSwitchSound);
  unitIndex_ = index;
  const IntrusivePtr<GUIComponent> selected = GetComponent(StorageNumbered("icon", index + 1));
  for (int32_t i = 0; i < 3; ++i) {
    if (const IntrusivePtr<GUIComponent> icon = GetComponent(StorageNumbered("icon", i + 1)))
      icon->SetEnabled(i != index);
  }
  if (const IntrusivePtr<GUIComponent> selector = GetComponent("unitselector"); selector && selected)
    selector->SetPositionV(selected->GetPosition() + Vector3f(0.0f, 0.0f, 2.0f));
  // Starts from zero, then adds the unit's own stats and the clan's perks; otherwise the values of
  // the previous unit would pile up. This must be finished before Rebuild, since the weight limit,
  // the hints and the requirement checks all read stats_.
  stats_ = UnitStats{};
  if (unit->stats) ComputeUnitStats(*unit->stats, stats_, playerLevel_);
  if (const IntrusivePtr<ClanData>& clan = client.GetClanData()) stats_.Add(clan->perkStats);
  weightLimit_ = stats_.GetRounded(0);
  // From here the model edits this unit's containers in place, and its working slots are a fresh
  // copy of the unit's slot ids.
  model_.Bind(unit, client.GetUnitContainer(index), client.GetStorage());
  for (int32_t kind = 0; kind < 2; ++kind) {
    if (const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(kind)]) {
      grid->SetHandler(kEventMouseLeftPressed, &UnitStorageScreen::OnGridPressed);
      grid->SetHandler(kEventMouseLeftReleased, &UnitStorageScreen::OnGridReleased);
      grid->SetHandler(kEventRightClick, &UnitStorageScreen::OnGridRightClick);
    }
  }
  for (const char* name : kStorageSlotNames) {
    SetHandler(name, kEventMouseLeftPressed, &UnitStorageScreen::OnSlotPressed);
    SetHandler(name, kEventMouseLeftReleased, &UnitStorageScreen::OnSlotReleased);
    SetHandler(name, kEventRightClick, &UnitStorageScreen::OnSlotRightClick);
  }
  Rebuild();
  return true;
}

// Moves the screen to the new container objects after a refresh. The result may ask for no
// rebuild, for example when the hold survives, but the grids still show items of the old objects,
// so Rebuild is called in any case.
void UnitStorageScreen::Rebind() {
  if (unitIndex_ < 0) return;
  GameClient& client = GameClient::Instance();
  Apply(model_.Rebind(client.GetUnitContainer(unitIndex_), client.GetStorage()));
  Rebuild();
}

// On the second page icons and hints are built without the unit's stats, which the null tells the
// builders.
const UnitStats* UnitStorageScreen::PageStats() const {
  return UnitStorageState().page == 1 ? nullptr : &stats_;
}

// The item must not be null, but its prototype may be. Weapons go through BuildWeaponIcon, which
// gets the container and ignores the flags; everything else uses the item's own icon.
IntrusivePtr<SceneNode> UnitStorageScreen::BuildItemIcon(const IntrusivePtr<Stuff>& item,
                                                         const GameContainer* container,
                                                         int32_t flags) const {
  const UnitStats* stats = PageStats();
  if (item->prototype && item->prototype->GetKind() == kStorageScreenWeaponKind)
    return BuildWeaponIcon(item, container, stats);
  return item->CreateIconNode(stats, playerLevel_, flags);
}

// Refills one grid from its container and, for the inventory, the unit slots on the way. Each
// shown item is added to the grid, to markers_ and to cellItems_ in the same pass, so one cell
// index means the same item in all three. artFound is only ever set to true, which lets the caller
// collect it over both grids. Without a grid or container nothing changes.
void UnitStorageScreen::RebuildGrid(int32_t kind, bool& artFound) {
  const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(kind)];
  const IntrusivePtr<GameContainer>& container = model_.ContainerOf(kind);
  if (!grid || !container) return;
  GameClient& client = GameClient::Instance();
  UnitStorageFileState& state = UnitStorageState();
  // Read before Clear and set again once the cells are back, so that a rebuild does not move the
  // view.
  const auto offset = static_cast<float>(grid->GetScrollOffset());
  grid->BeginUpdate();
  grid->Clear();
  std::vector<int32_t>& markers = markers_[static_cast<size_t>(kind)];
  markers.clear();
  std::vector<IntrusivePtr<Stuff>>& cellItems = cellItems_[static_cast<size_t>(kind)];
  cellItems.clear();
  const UnitStats* stats = PageStats();
  const GameContainer* list = state.page == 1 ? nullptr : container.get();
  for (const IntrusivePtr<Stuff>& item : container->GetItems()) {
    // The held item gets no cell, so the items behind it move up by one while it is on the mouse.
    if (!item || item == model_.GetHeld()) continue;
    // The filter works on the storage alone; category 0 shows everything.
    if (kind == 1 && state.filter != 0 && qlx::GetStuffCategory(item) != state.filter) continue;
    int32_t marker = -1;
    if (kind == 0) {
      for (int32_t slot = 0; slot < 3; ++slot) {
        // With working slots 0, 57, 0 the item with id 57 is drawn in slot 1 and its cell gets
        // marker 1.
        if (model_.GetWorkingSlots()[static_cast<size_t>(slot)] != item->id) continue;
        if (ShowUnitSlot(slot, item)) {
          marker = slot;
          break;
        }
        // The slot refused the item, so the model's slot is emptied too and a later commit cannot
        // put it on the unit. The search goes on, as a further slot might name the same id.
        model_.ClearWorkingSlot(slot);
      }
    }
    // The call also draws the art slot; false means the item may not lie there. The marker is
    // added only for players who can open the second page.
    if (item->id == state.artItemId && BuildArtSlot(item)) {
      artFound = true;
      if (secondPage_) marker = kSlotOverlayArt;
    }
    // Comes last and overwrites: the market marker wins over the art marker, and that one over a
    // unit slot.
    if (client.IsOnMarket(item->id)) marker = kSlotOverlayMarket;
    IntrusivePtr<SceneNode> icon = BuildItemIcon(item, container.get(), kStorageCellIconFlags);
    if (icon && marker >= 0) {
      // The icon is dimmed before the overlay becomes its child, because the colour goes down the
      // tree and would dim the overlay as well.
      icon->SetColorRecursive(kStorageMarkedColor, true);
      if (IntrusivePtr<SceneNode> overlay =
              SceneRepository::Instance().CreateNode(std::string(SlotOverlayNode(marker)), 0))
        icon->AddChild(overlay);
    }
    const std::u16string hint = BuildStuffHint(*item, stats, nullptr, playerLevel_, list, true, false);
    grid->AddItem(MakeIntrusive<GUIGridItem>(icon, hint, item->id));
    markers.push_back(marker);
    cellItems.push_back(item);
  }
  grid->SetScrollOffset(offset);
  // Weight and count are those of the whole container, so switching the filter does not change
  // them. The limit is shown for the inventory only, as it belongs to the unit.
  const int32_t weight = container->GetTotalWeight();
  const char* weightName = kind == 0 ? "inventoryweightvalue" : "storageweightvalue";
  if (const IntrusivePtr<GUIComponent> caption = GetComponent(weightName))
    caption->SetCaptionText(StorageWeightCaption(weight, weightLimit_, kind == 0));
  if (const IntrusivePtr<GUIComponent> count =
          GetComponent(kind == 0 ? "inventorycountvalue" : "storagecountvalue")) {
    count->SetCaptionText(StorageCountCaption(container->GetCount(), container->capacity));
    count->SetCaptionColor(StorageCountColor(container->GetCount(), container->capacity), true);
  }
  if (kind == 1 && state.scroll != 0.0f) {
    grid->SetScrollOffset(state.scroll);
    state.scroll = 0.0f;
  }
  grid->EndUpdate();
}

// Redraws the screen from the model. The slots are emptied first because RebuildGrid only touches
// a slot whose item it meets; a slot whose item has gone would otherwise keep its old icon and
// hint. Does nothing before a unit is selected.
void UnitStorageScreen::Rebuild() {
  if (!IsLoaded() || unitIndex_ < 0) return;
  BuildArtSlot(nullptr);
  for (int32_t slot = 0; slot < 3; ++slot) ShowUnitSlot(slot, nullptr);
  bool artFound = false;
  RebuildGrid(0, artFound);
  RebuildGrid(1, artFound);
  // No grid placed the art item: it is gone, held, hidden by the filter or refused by the slot.
  // Its id is forgotten.
  if (!artFound) UnitStorageState().artItemId = 0;
  const IntrusivePtr<GameContainer>& inventory = model_.GetInventory();
  const bool overloaded = inventory && IsOverloaded(inventory->GetTotalWeight(), weightLimit_);
  if (const IntrusivePtr<GUIComponent> status = GetComponent("status"))
    status->SetCaptionText(overloaded ? Localize(u"$hierarchy.Screen.Inventory.Overloaded\n\n")
                                      : std::u16string());
  // The events run only when the state flips, so repeated rebuilds do not start the highlight
  // again.
  if (overloaded != overloadedShown_) {
    if (const IntrusivePtr<GUIComponent> weight = GetComponent("inventoryweightvalue")) {
      weight->RunEvent(overloaded ? "highlight" : "unhighlight");
      weight->SetHintText(overloaded ? Localize(u"$hierarchy.hint.overweighthint") : std::u16string());
    }
    overloadedShown_ = overloaded;
  }
  UpdateUnitFace();
  const int32_t page = UnitStorageState().page;
  // The rebuild has added nodes on both pages, so the page that is not shown is hidden once more.
  for (int32_t i = 0; i < 2; ++i) {
    if (i == page) continue;
    if (const IntrusivePtr<GUIComponent> hidden = GetComponent(StorageNumbered("page", i + 1)))
      hidden->UpdateVisibility(false);
  }
  BuildPresetSlots();
}

// Dresses the portrait from the working slots, so an edit shows before it is committed. A dead
// unit keeps the dimmed picture made at opening.
void UnitStorageScreen::UpdateUnitFace() {
  if (unitIndex_ < 0 || !alive_[static_cast<size_t>(unitIndex_)]) return;
  const IntrusivePtr<UnitFaceComposer>& face = faces_[static_cast<size_t>(unitIndex_)];
  if (face) DressUnitFace(*face, model_.GetWorkingSlots(), model_.GetInventory());
}

void UnitStorageScreen::ShowPage(int32_t page) {
  if (page != 0 && page != 1) return;
  // Stored before Rebuild, because PageStats and the hints read the page from the shared state.
  UnitStorageState().page = page;
  for (int32_t i = 0; i < 2; ++i) {
    if (const IntrusivePtr<GUIComponent> button = GetComponent(StorageNumbered("pagebutton", i + 1)))
      button->SetEnabled(i != page);
    if (const IntrusivePtr<GUIComponent> shown = GetComponent(StorageNumbered("page", i + 1)))
      shown->SetVisible(i == page);
  }
  Rebuild();
}

// Stores the category and rebuilds; a number outside 0..7 is refused and the old filter stays. The
// button of the active category is disabled.
void UnitStorageScreen::SetStorageFilter(int32_t category) {
  if (category < 0 || category > 7) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::SetStorageFilter: refused category " << category;
    return;
  }
  UnitStorageState().filter = category;
  for (int32_t i = 0; i < 8; ++i) {
    if (const IntrusivePtr<GUIComponent> button = GetComponent(StorageNumbered("kindbtn", i)))
      button->SetEnabled(i != category);
  }
  if (const IntrusivePtr<GUIComponent> title = GetComponent("storagetitle")) {
    std::u16string text = Localize(u"$hierarchy.Screen.Main.storage");
    const IntrusivePtr<GUIComponent> kind = GetComponent(StorageNumbered("kindbtn", category));
    // The name of the kind is taken from its button's hint and shown in green. Category 0 leaves
    // the plain title.
    if (category != 0 && kind) text += u": #{!0xFF00FF00}" + kind->GetHint();
    title->SetCaptionText(text);
  }
  Rebuild();
}

// Shows the cash, 0 without a player, and settles the gamble payment again, since what can be paid
// depends on the same money.
void UnitStorageScreen::UpdateMoney() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (const IntrusivePtr<GUIComponent> cash = GetComponent("cashvalue"))
    cash->SetCaptionText(WidenString(Int64ToString(player ? player->GetMoney(0) : 0)) + u"#{ec}");
  SetGamblePayment(UnitStorageState().paymentMode);
}

// The commit copies the working slots into the unit either way. With send false the answer is
// false and the changed mark stays, so a later call can still send the edit.
bool UnitStorageScreen::SendSlotChanges(bool send) {
  if (!model_.CommitSlots(send)) return false;
  return SendStorageChange();
}

void UnitStorageScreen::FlushChanges() {
  if (!IsLoaded() || unitIndex_ < 0) return;
  if (const IntrusivePtr<GUIGrid>& grid = grids_[1])
    UnitStorageState().scroll = static_cast<float>(grid->GetScrollOffset());
  // The held item goes back before the commit, which checks the slot ids against the items
  // present. The second call then takes the icon off the mouse.
  ReturnHeldItem();
  SetHeldItem(nullptr);
  // With noSend_ set the commit is skipped as well, so the unit keeps its slot ids as they were.
  if (!noSend_) SendSlotChanges(true);
}

// The screen's work for each input pass: the first-time help, the running gamble, the pointer and
// the held item, then the closing key. Once closing_ is set it does nothing more of its own.
void UnitStorageScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (closing_ || !IsLoaded()) return;
  // A reference into the user's settings, so setting it below is what keeps the help from showing
  // again.
  bool& helpShown = UserConfig::Instance().GetSettings().screenDescriptions[kStorageHelpFlag];
  if (!helpShown) {
    GUIManager::Instance().PushScreen(MakeIntrusive<HintScreen>(Localize(u"$hierarchy.hintpopup.storage")), 0,
                                      true);
    helpShown = true;
    return;
  }
  if (timeline_.IsRunning()) {
    const IntrusivePtr<Timer> timer = Core::Instance().GetGameTimer();
    const int64_t now = timer ? static_cast<int64_t>(timer->GetTime()) : 0;
    // Until the result is due the reels keep turning; after that the result is shown. Without a
    // game timer the time counts as 0.
    if (!timeline_.IsDue(now)) {
      SpinSlotMachine();
    } else {
      ShowGambleResult(true);
    }
  }
  UnitStorageFileState& state = UnitStorageState();
  const PointerSample& sample = Sample();
  mouseX_ = sample.mouseX;
  mouseY_ = sample.mouseY;
  const bool moved = mouseX_ != state.mouseXLastFrame || mouseY_ != state.mouseYLastFrame;
  state.mouseXLastFrame = mouseX_;
  state.mouseYLastFrame = mouseY_;
  // Letting go of the right button with an item on the mouse puts the item back. It needs the
  // state of the previous pass to see the release.
  if (state.rightLastFrame && !sample.right && model_.GetHeld()) ReturnHeldItem();
  state.rightLastFrame = sample.right;
  // A new icon is already placed at the pointer by ShowSlotLooks, so here only a movement matters.
  if (dragIcon_ && moved)
    dragIcon_->SetPosition(Vector3f(static_cast<float>(mouseX_), static_cast<float>(mouseY_), 0.0f), true);
  // Not tied to mouse movement, because scrolling or an edit can change what lies under a still
  // pointer.
  ShowDropCells();
  // The key state at opening only arms the toggle once it changes; a later press closes.
  const bool keyDown = InputManager::Instance().IsKeyDown(kInventoryKey);
  if (!keyArmed_) {
    // Opened with the key held, its release arms the toggle and the next press closes. Opened with
    // the key up, the first press arms it, and the screen closes on the next pass that still finds
    // the key down.
    keyArmed_ = keyDown != keyAtOpening_;
  } else if (keyDown) {
    // Set before Close, so that another input pass cannot start a second close.
    closing_ = true;
    Close(nullptr);
    return;
  }
  if (!PrizeNotifyQueue::Instance().Empty()) ScreenPortRegistry::Get().ShowNextReward();
}

// Carries out one answer of the model in a fixed order: sounds, slot looks, popup and cursor, then
// at most one kind of redraw. Selecting a unit and switching the filter both rebuild by
// themselves, so the plain rebuild is needed only when neither is asked for.
void UnitStorageScreen::Apply(const StorageEditResult& result) {
  for (const std::string& sound : result.sounds) SoundPlayerRegistry::Get().play(sound);
  if (result.heldChanged) ShowSlotLooks(model_.GetDragItem());
  ApplyRefusalPopup(result);
  if (result.cursor >= 0) SetCursor(result.cursor);
  if (result.selectUnit >= 0) {
    // The working slots still belong to the old unit here. They are written to it without sending,
    // before SelectUnit loads those of the new one.
    SendSlotChanges(false);
    SelectUnit(result.selectUnit);
    return;
  }
  if (result.filter >= 0) {
    SetStorageFilter(result.filter);
  } else if (result.rebuild) {
    Rebuild();
  }
}

void UnitStorageScreen::ApplyRefusalPopup(const StorageEditResult& result) {
  ScreenPort& screens = ScreenPortRegistry::Get();
  switch (result.popup) {
    case StorageEditResult::Popup::kNone:
      break;
    case StorageEditResult::Popup::kUpgradeQuery:
      screens.ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.UpgradeQuery"), kName,
                                &UnitStorageScreen::OnUpgrade);
      break;
    case StorageEditResult::Popup::kUpgradeError:
      screens.ShowInfoPopup(Localize(u"$hierarchy.Screen.Inventory.UpgradeError"), kStoragePopupFont,
                            nullptr);
      break;
    case StorageEditResult::Popup::kRequirements: {
      const IntrusivePtr<GameContainer>& inventory = model_.GetInventory();
      // The result carries only an id, so the item is searched in the inventory first and then in
      // the storage. If it is in neither, no popup appears.
      IntrusivePtr<Stuff> item = inventory ? inventory->FindById(result.requirementItem) : nullptr;
      if (!item && model_.GetStorage()) item = model_.GetStorage()->FindById(result.requirementItem);
      // A refusal can also come from a rebuild inside the constructor, when the manager does not
      // hold this screen yet; the slot is then emptied without a popup.
      if (item && GUIManager::Instance().FindScreen(kName).get() == this)
        screens.ShowInfoPopup(BuildStuffRequirementText(*item, &stats_, playerLevel_, nullptr, false),
                              kStoragePopupFont, nullptr);
      break;
    }
    case StorageEditResult::Popup::kDropQuery:
      screens.ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.DropQuery"), kName,
                                &UnitStorageScreen::OnDropConfirmed);
      break;
    case StorageEditResult::Popup::kDropQueryAll:
      screens.ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.DropQueryAll"), kName,
                                &UnitStorageScreen::OnDropConfirmed);
      break;
  }
}

// Replaces the drag icon and colours the slot frames for the item on the mouse. All enabled frames
// go back to their resting look first, so no highlight of an earlier item remains; with null it
// stops there.
void UnitStorageScreen::ShowSlotLooks(const IntrusivePtr<Stuff>& item) {
  ReleaseItemNode(dragIcon_);
  for (int32_t slot = 0; slot < 3; ++slot) {
    const IntrusivePtr<GUIComponent> frame = GetComponent(kStorageFrameNames[slot]);
    if (!frame || !frame->IsEnabledInTree()) continue;
    frame->RunEvent("onenable");
    if (const IntrusivePtr<GUIComponent> placeholder = GetComponent(kStoragePlaceholderNames[slot]))
      placeholder->RunEvent("create");
  }
  const IntrusivePtr<GUIComponent> artFrame = GetComponent("artframe");
  const IntrusivePtr<GUIComponent> artIcon = GetComponent("artsloticon");
  if (artFrame && artFrame->IsEnabledInTree()) {
    artFrame->RunEvent("onenable");
    if (artIcon) artIcon->RunEvent("create");
  }
  if (!item) return;
  dragIcon_ = item->CreateIconNode(PageStats(), playerLevel_, kStorageDragIconFlags);
  if (dragIcon_) {
    // One layer above the screen, so the icon passes over its components. It has no parent node,
    // which is why it is registered with the node graph itself.
    dragIcon_->SetLayer(GetLayer() + 1, true);
    dragIcon_->SetPosition(Vector3f(static_cast<float>(mouseX_), static_cast<float>(mouseY_), 0.0f), true);
    NodeGraphRegistry::Get().Register(dragIcon_.get(), true, true);
  }
  const bool meets = item->MeetsRequirements(&stats_, playerLevel_, false);
  const IntrusivePtr<GameContainer>& inventory = model_.GetInventory();
  for (int32_t slot = 0; slot < 3; ++slot) {
    const IntrusivePtr<GUIComponent> frame = GetComponent(kStorageFrameNames[slot]);
    const IntrusivePtr<GUIComponent> placeholder = GetComponent(kStoragePlaceholderNames[slot]);
    if (!frame) continue;
    const bool fits = CanPutStuffInSlot(item, slot) && meets;
    const int64_t slotId = model_.GetWorkingSlots()[static_cast<size_t>(slot)];
    const IntrusivePtr<Stuff> slotItem = inventory ? inventory->FindById(slotId) : nullptr;
    // Asked before the fit test: an upgrade that cannot lie in the slot itself can still go into
    // the item lying there.
    if (slotItem && slotItem->CanInstallUpgrade(item)) {
      frame->RunEvent("highlight");
      if (placeholder) placeholder->RunEvent("highlight");
    } else if (!fits) {
      frame->RunEvent("ondisable");
    } else if (model_.GetHeldSource() == StorageEditModel::kSourceStorage && inventory &&
               !inventory->HasRoomFor(1) && slotId == 0) {
      frame->RunEvent("lock");
      if (placeholder) placeholder->RunEvent("white");
    } else {
      frame->RunEvent("highlight");
      if (placeholder) placeholder->RunEvent("highlight");
    }
  }
  if (artFrame) {
    if (model_.CanPutInArtSlot(item)) {
      artFrame->RunEvent("highlight");
      if (artIcon) artIcon->RunEvent("highlight");
    } else {
      artFrame->RunEvent("ondisable");
    }
  }
}

void UnitStorageScreen::SetHeldItem(const IntrusivePtr<Stuff>& item) { Apply(model_.ShowHeldItem(item)); }

// Draws the item in unit slot 0..2, or the empty look for null. For an item, false means the model
// refused it, and RebuildGrid then clears the working slot; the refusal popup has been handled by
// then.
bool UnitStorageScreen::ShowUnitSlot(int32_t slot, const IntrusivePtr<Stuff>& item) {
  if (slot < 0 || slot > 2) return false;
  if (item) {
    StorageEditResult refusal;
    if (!model_.AcceptsInSlot(slot, item, &refusal)) {
      ApplyRefusalPopup(refusal);
      return false;
    }
  }
  const IntrusivePtr<GUIComponent> component = GetComponent(kStorageSlotNames[slot]);
  const IntrusivePtr<GUIComponent> placeholder = GetComponent(kStoragePlaceholderNames[slot]);
  // A layout without this component still counts an accepted item as placed, so the caller does
  // not empty the working slot.
  if (!component) return item != nullptr;
  if (component->GetNode()) component->GetNode()->RemoveAllChildren();
  if (!item) {
    const bool white = placeholder && placeholder->GetLastRunEvent() == "white";
    component->SetHintText(
        Localize(white ? u"$hierarchy.Screen.Inventory.SlotError" : kStorageSlotHints[slot]));
  } else {
    const IntrusivePtr<GameContainer>& inventory = model_.GetInventory();
    // Uses stats_ directly and not BuildItemIcon, because the unit's slots show its stats on
    // either page.
    IntrusivePtr<SceneNode> icon = item->prototype && item->prototype->GetKind() == kStorageScreenWeaponKind
                                       ? BuildWeaponIcon(item, inventory.get(), &stats_)
                                       : item->CreateIconNode(&stats_, playerLevel_, kStorageCellIconFlags);
    if (icon && component->GetNode()) {
      icon->SetLayer(GetLayer(), true);
      icon->SetPosition(Vector3f(0.0f, 0.0f, -0.1f), true);
      icon->SetAlpha(255);
      component->GetNode()->AddChild(icon);
    }
    component->SetHintText(
        BuildStuffHint(*item, &stats_, nullptr, playerLevel_, inventory.get(), true, false));
  }
  if (placeholder) placeholder->SetVisible(!item);
  return true;
}

bool UnitStorageScreen::CanPutInArtSlot(const IntrusivePtr<Stuff>& item) const {
  return model_.CanPutInArtSlot(item);
}

// Puts the item in the art slot, or empties it for null, and updates all that depends on it: cost,
// chances, lights, rank and start buttons. It returns false, with nothing changed, when the item
// may not lie there.
bool UnitStorageScreen::BuildArtSlot(const IntrusivePtr<Stuff>& item) {
  if (item && !CanPutInArtSlot(item)) return false;
  const IntrusivePtr<GUIComponent> slot = GetComponent("artslot");
  if (slot) {
    if (slot->GetNode()) slot->GetNode()->RemoveAllChildren();
    slot->SetHintText(item ? std::u16string() : Localize(u"$hierarchy.Screen.Inventory.slothint_art"));
  }
  artItem_ = item;
  artRank_ = item ? static_cast<int16_t>(item->modifications.GetRank()) : int16_t{0};
  std::array<float, 3> chances{};
  // Stays 0 without an item, which turns the lights off and hides the payment panel.
  gambleCost_ = 0;
  if (item) {
    item->GetGambleOdds(gambleCost_, chances[0], chances[1], chances[2]);
    const GameClient& client = GameClient::Instance();
    const IntrusivePtr<Player>& player = client.GetPlayer();
    const IntrusivePtr<ClanData>& clan = client.GetClanData();
    // The discount asks for both a clan id on the player and loaded clan data; without the data
    // the level is 0.
    const bool inClan = player && player->clanId != 0 && clan;
    const int32_t nobility = clan ? clan->features.pairs[kStorageNobilityFeature].level : 0;
    gambleCost_ = GambleCostAfterNobility(gambleCost_, inClan, nobility);
  }
  for (int32_t i = 1; i <= 3; ++i) {
    const IntrusivePtr<GUIComponent> chance = GetComponent(StorageNumbered("chance", i));
    if (!chance) continue;
    if (const IntrusivePtr<GUIComponent> value = chance->FindComponent("value", false))
      value->SetCaptionText(GambleChanceText(chances[static_cast<size_t>(i - 1)]));
    chance->SetVisible(item != nullptr);
  }
  // A rebuild while the reels turn keeps the lights chasing.
  SetLightsMode(timeline_.IsRunning() ? 2 : (gambleCost_ != 0 ? 1 : 0));
  BuildArtRankGauge(artRank_);
  // Must stand between the new cost and the payment test below: it settles the payment mode for
  // this cost and counts the coins again, and CanPayGamble reads both.
  UpdateMoney();
  if (const IntrusivePtr<GUIComponent> name = GetComponent("artnamelabel")) {
    const uint32_t color = item ? item->GetNameColor() : 0xFFFFFFFFu;
    name->SetCaptionColor(0xFFFFFFFFu, false);
    name->SetCaptionColors(color, color, color, color, false);
    name->SetCaptionText(item ? Localize(item->modifications.BuildName()) : std::u16string());
  }
  if (const IntrusivePtr<GUIComponent> rank = GetComponent("artranklabel"))
    rank->SetCaptionText(item ? ArtRankCaption(artRank_) : std::u16string());
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const bool canPay =
      CanPayGamble(UnitStorageState().paymentMode, gambleCost_, player ? player->GetMoney(0) : 0, coinCount_);
  std::u16string startHint;
  if (item) {
    startHint =
        Localize(canPay ? u"$hierarchy.Screen.PreGame.start" : u"$hierarchy.Screen.Shop.notenoughtmoney");
  }
  for (const char* name : {"startgamblebutton", "startgamblebutton2"}) {
    if (const IntrusivePtr<GUIComponent> button = GetComponent(name)) {
      // Starting needs an item as well as enough money or coins in the chosen mode. The hint says
      // which case applies and is empty without an item.
      button->SetEnabled(item && canPay);
      button->SetHintText(startHint);
    }
  }
  if (item && slot) {
    // Built without the unit's stats, as on the second page: the art item is shown for itself and
    // not as worn by the unit.
    IntrusivePtr<SceneNode> icon = item->CreateIconNode(nullptr, playerLevel_, kStorageCellIconFlags);
    if (icon && slot->GetNode()) {
      icon->SetLayer(GetLayer(), true);
      icon->SetPosition(Vector3f(0.0f, 0.0f, -0.1f), true);
      icon->SetAlpha(255);
      slot->GetNode()->AddChild(icon);
    }
    slot->SetHintText(BuildStuffHint(*item, nullptr, nullptr, playerLevel_, nullptr, true, false));
  }
  if (const IntrusivePtr<GUIComponent> placeholder = GetComponent("artsloticon"))
    placeholder->SetVisible(!item);
  return true;
}

void UnitStorageScreen::BuildArtRankGauge(int32_t rank) {
  const IntrusivePtr<GUIComponent> gauge = GetComponent("artrankgauge");
  if (!gauge || !gauge->GetNode()) return;
  KeyframeNode* node = gauge->GetNode().get();
  const ArtRankGaugeGeometry geometry = ArtRankGauge(rank);
  VisualProperties properties = *node->GetVisualProperties();
  // These values and the position come from one geometry and are set together; the other looks
  // stay as they are in the copy.
  properties.height = geometry.height;
  properties.boundheight = geometry.height;
  properties.anchory = geometry.height;
  properties.textureoffsety = geometry.textureOffsetY;
  node->SetVisualProperties(properties);
  node->SetPosition(Vector3f(geometry.x, geometry.y, geometry.z), true);
}

// Marks in each grid the cell where the held item would land. With nothing held, a hidden grid or
// no cell near the pointer, the mark is removed.
void UnitStorageScreen::ShowDropCells() {
  for (int32_t kind = 0; kind < 2; ++kind) {
    const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(kind)];
    if (!grid) continue;
    const IntrusivePtr<GUIComponent> root = grid->GetRoot();
    int32_t cell = -1;
    if (model_.GetHeld() && root && root->IsVisibleInTree()) cell = grid->CellNearPoint(mouseX_, mouseY_);
    if (cell < 0) {
      grid->MarkCell(-1, 0);
      continue;
    }
    // A put past the last item lands right after it.
    cell = std::min(cell, grid->GetItemCount());
    // With 5 items a pointer over cell 9 gives cell 5, where CellItem is null. A full container
    // refuses a put there but may accept an exchange on cells 0..4.
    const bool fits = model_.CanPutInGrid(kind, CellItem(kind, cell));
    grid->MarkCell(cell, fits ? kStorageDropFitsColor : kStorageDropRefusedColor);
  }
}

// The kind must be 0 or 1. A negative cell or one past the last item gives null, which callers
// take as an empty cell.
IntrusivePtr<Stuff> UnitStorageScreen::CellItem(int32_t kind, int32_t cell) const {
  const std::vector<IntrusivePtr<Stuff>>& cellItems = cellItems_[static_cast<size_t>(kind)];
  return cell >= 0 && static_cast<size_t>(cell) < cellItems.size() ? cellItems[static_cast<size_t>(cell)]
                                                                   : nullptr;
}

void UnitStorageScreen::ClickCell(int32_t kind, int32_t cell) {
  IntrusivePtr<Stuff> cellItem;
  if (kind == 0 || kind == 1) {
    const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(kind)];
    // With nothing held only a cell with an item counts. With an item held an empty cell is let
    // through, since putting it down there is allowed.
    if (!grid || (!model_.GetHeld() && !grid->IsValidIndex(cell))) return;
    cellItem = CellItem(kind, cell);
  }
  // For the slots, kinds 2 to 5, the cell item stays null and the model looks up the item from its
  // own ids.
  Apply(model_.ClickCell(kind, cell, cellItem));
}

void UnitStorageScreen::MoveItem(int32_t kind, int32_t cell) {
  IntrusivePtr<Stuff> cellItem;
  if (kind == 0 || kind == 1) {
    const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(kind)];
    // Stricter than ClickCell: a quick move starts from an item, so an empty cell is ignored even
    // while something is held.
    if (!grid || !grid->IsValidIndex(cell)) return;
    cellItem = CellItem(kind, cell);
  }
  Apply(model_.MoveItem(kind, cellItem, UnitStorageState().page));
}

void UnitStorageScreen::ReturnHeldItem() { Apply(model_.ReturnHeldItem()); }

void UnitStorageScreen::MoveAll(int32_t tag) { Apply(model_.MoveAll(tag)); }

void UnitStorageScreen::DropItem() { Apply(model_.DropItem()); }

void UnitStorageScreen::DropAll() { Apply(model_.DropAll()); }

// Settles how the gamble is paid from the cost, the money and the coins. The resolved mode may
// differ from the one asked for and is stored, so the next call starts from it.
void UnitStorageScreen::SetGamblePayment(int32_t mode) {
  const GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const int64_t money = player ? player->GetMoney(0) : 0;
  int32_t coins = 0;
  // Coins count only in the account storage; those in a unit's inventory are not included.
  if (const IntrusivePtr<GameContainer>& storage = client.GetStorage()) {
    int32_t sum = 0;
    coins = storage->CountByProtoId(static_cast<int16_t>(kGambleCoinProtoId), sum);
  }
  coinCount_ = coins;
  const GamblePayment payment = ResolveGamblePayment({gambleCost_, money, coins, mode});
  UnitStorageState().paymentMode = payment.mode;
  // The order matches the buttons: "switch1" is money, "switch2" is coins.
  const std::array<bool, 2> enabled = {payment.moneySwitchEnabled, payment.coinSwitchEnabled};
  for (int32_t i = 0; i < 2; ++i) {
    if (const IntrusivePtr<GUIComponent> button = GetComponent(StorageNumbered("switch", i + 1))) {
      button->SetEnabled(enabled[static_cast<size_t>(i)]);
      button->SetCaptionText(std::u16string(payment.switchCaptions[static_cast<size_t>(i)]));
    }
  }
  if (const IntrusivePtr<GUIComponent> value = GetComponent("coinvalue"))
    value->SetCaptionText(GambleCoinCaption(coins));
  if (const IntrusivePtr<GUIComponent> panel = GetComponent("paypanel")) {
    panel->SetVisible(gambleCost_ > 0);
    panel->SetCaptionText(Localize(payment.mode == kGamblePayCoin
                                       ? u"$hierarchy.Screen.Inventory.gamble_bycoin"
                                       : u"$hierarchy.Screen.Inventory.gamble_bymoney"));
  }
  if (const IntrusivePtr<GUIComponent> cost = GetComponent("trycost")) {
    const uint32_t color = GambleCostColor(payment.moneySuffices);
    // The first two colours tell whether the money suffices; the other two stay white.
    cost->SetCaptionColors(color, color, 0xFFFFFFFFu, 0xFFFFFFFFu, false);
    cost->SetCaptionText(GambleCostCaption(payment.mode, gambleCost_));
  }
}

// Rewrites the preset hints at each rebuild, because the description of a preset depends on the
// selected unit.
void UnitStorageScreen::BuildPresetSlots() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const int32_t owned = player ? player->abilities.GetValue(kStorageEquipMemoKind) : 0;
  const EquipFavourites& favourites = UserConfig::Instance().GetEquipFavourites();
  for (int32_t i = 0; i < kPresetCount; ++i) {
    const IntrusivePtr<GUIComponent> button = GetComponent(StorageNumbered("presetloadbtn", i + 1));
    if (!button) continue;
    std::u16string hint = Localize(u"$hierarchy.Screen.Inventory.memorizer_slot");
    // The index counts from 0 and owned is a number of presets: with 1 owned, index 0 is described
    // and 1 and 2 get the text about buying.
    if (i + 1 > owned) {
      hint += Localize(u"\n$hierarchy.Screen.Inventory.buyability");
    } else if (unitIndex_ >= 0) {
      // The list names the items by their language keys.
      hint += u"\n" + Localize(favourites.Describe(unitIndex_, i));
    }
    button->SetHintText(hint);
  }
}

}  // namespace qlx
