/*
 * Builds the shop screen and keeps its tabs, tile grids, prices and info line in step with the
 * navigation, cart, bonuses and selected unit. The constructor gathers the model data first, then
 * makes the components, and fills the page last. A tab click changes the navigation and goes
 * through RebuildPage, which lays out the tabs and calls Refresh; a new unit, new bonuses or a
 * click in a grid enter at Refresh directly. Refresh empties one grid and refills it through a
 * Fill method, which calls a Build method per id and hands the tiles to FillGrid. The tile
 * builders read the cart total, the discounts, the selected unit and the hot-page flag, so those
 * must be current before a refill.
 */
#include "client/items/shop/ShopScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "client/items/CheckOutScreen.h"
#include "client/items/ItemScreenConstants.h"
#include "client/items/shop/ShopNavigation.h"
#include "client/items/shop/ShopRememberedView.h"
#include "client/items/shop/ShopTileRules.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/WebSites.h"
#include "client/net/requests/AccountRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/PercentEncode.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Ability.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr int32_t kShopRequest = 113;
constexpr int16_t kShopLeaveArea = -1;
constexpr uint32_t kShopWhite = 0xFFFFFFFF;
constexpr uint32_t kShopShadow = 0xFF000000;
constexpr uint32_t kShopOwnedColour = 0xFFDDDDDD;
constexpr uint32_t kShopFrameColour = 0x77000044;
constexpr float kShopFrameFrom = 14.0f;
constexpr const char* kShopFrameTemplate = "/-gui/component/frametemplate1.xml";
constexpr const char* kShopSwitchSound = "/sound/switchweapon.ogg";
constexpr std::u16string_view kShopMoneyIcon = u"#{ec}";
constexpr std::u16string_view kShopWornTick = u"#{btn_ok}";
constexpr int32_t kShopAlignRight = 2;
constexpr int32_t kShopAlignBottom = 4;
constexpr int32_t kShopAlignTop = 3;
// An ability tile: its name's top edge and font, and its picture's middle a little below the tile's.
constexpr float kShopAbilityNameTop = -31.0f;
constexpr int32_t kShopAbilityNameFont = 1;
constexpr float kShopAbilityIconY = 6.0f;
constexpr int32_t kShopIconFlags = 1;
constexpr int32_t kShopFarAboveIconFlags = 3;
constexpr int16_t kShopUsableReach = 20;

using ShopLooks = std::array<IntrusivePtr<SceneNode>, 3>;  // create, selected, hover
// The middle look is set for the disable event: the tab of the current choice is disabled, so its
// disabled look serves as the selected one.
constexpr std::array<const char*, 3> kShopBigTabLooks = {"/-gui/component/tabsheet-big-create.xml",
                                                         "/-gui/component/tabsheet-big-disable.xml",
                                                         "/-gui/component/tabsheet-big-mousein.xml"};
constexpr std::array<const char*, 3> kShopTabLooks = {"/-gui/component/tabsheet-create.xml",
                                                      "/-gui/component/tabsheet-selected.xml",
                                                      "/-gui/component/tabsheet-highlighted.xml"};
constexpr std::array<const char*, 3> kShopButtonLooks = {"/-gui/component/btn-small-create.xml",
                                                         "/-gui/component/btn-small-disable-tab.xml",
                                                         "/-gui/component/btn-small-mousein.xml"};
// Indexed by part number; the frame around a grid takes the same name with "frame" added.
constexpr std::array<const char*, 3> kShopGridNames = {"stuffgrid", "facegrid", "abilitygrid"};

// A null sender, or one that sits on another kind of screen, gives null, and the handlers then do
// nothing.
ShopScreen* ShopScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<ShopScreen*>(sender->GetScreen()) : nullptr;
}

ShopScreen* ShopScreenOfGrid(const IntrusivePtr<GUIGrid>& grid) {
  return grid ? dynamic_cast<ShopScreen*>(grid->GetScreen()) : nullptr;
}

ShopLooks LoadShopLooks(const std::array<const char*, 3>& paths) {
  SceneRepository& repository = SceneRepository::Instance();
  return {repository.CreateNode(paths[0], 0), repository.CreateNode(paths[1], 0),
          repository.CreateNode(paths[2], 0)};
}

// Clones the whole tree, so tabs that share one loaded look each get a node of their own. A null
// look, or a clone that is not a KeyframeNode, gives null.
IntrusivePtr<KeyframeNode> ShopLookOf(const IntrusivePtr<SceneNode>& node) {
  return node ? IntrusivePtr<KeyframeNode>(DynamicPointerCast<KeyframeNode>(node->CloneTree(true))) : nullptr;
}

IntrusivePtr<EventData> ShopLookData(const std::string& name, const IntrusivePtr<SceneNode>& node) {
  return MakeIntrusive<EventData>(name, ShopLookOf(node));
}

IntrusivePtr<SceneNode> ShopText(std::u16string_view text, int32_t font, uint32_t colour,
                                 const Vector3f& at) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, font, colour, 0, kShopShadow);
  node->SetPosition(at, true);
  return node;
}

// The hint with a last line that says what the tile's mark means, when the mark is drawn.
std::u16string WithMarkLine(std::u16string hint, int32_t mark, bool marksShown) {
  const std::u16string_view key = ShopItemMarkHint(mark);
  if (!marksShown || key.empty()) return hint;
  // The break is added only after existing text, so an empty hint does not start with a blank
  // line.
  if (!hint.empty()) hint += u"\n";
  return hint + u"#[*0]#{!0xFFFFD27A}" + Localize(std::u16string(key));
}

// The point given is the text's right and bottom edge, so a longer price grows to the left and
// stays clear of the tile's right side.
void AnchorShopText(const IntrusivePtr<SceneNode>& text, float x, float y) {
  text->SetAlignedPosition(Vector2f(x, y), kShopAlignRight, kShopAlignBottom, true);
}

void SetShopCaptionLook(GUIComponent& component) {
  component.SetCaptionColor(kShopWhite, false);
  component.SetCaptionShadow(0, kShopShadow, true);
}

std::u16string ShopDecimal(int64_t value) { return WidenString(Int64ToString(value)); }

// Describes a prototype for the relation test by setting up a temporary item of it. An unknown
// prototype gives a default relation with nothing filled in.
ShopRelationItem ShopRelationOf(uint16_t prototypeId) {
  ShopRelationItem relation;
  Stuff item;
  item.SetPrototype(prototypeId);
  const IntrusivePtr<StuffProto> proto = item.GetPrototypePtr();
  if (!proto) return relation;
  relation.id = prototypeId;
  relation.kind = proto->GetKind();
  const std::span<const int32_t> supplies = item.GetSupplyIds();
  // Copied, because a span does not own its elements and the relation outlives the local item.
  relation.supplies.assign(supplies.begin(), supplies.end());
  if (const auto* upgrade = dynamic_cast<const StuffUpgradeProto*>(proto.get()))
    relation.forProtoId = upgrade->forProtoId;
  return relation;
}

}  // namespace

// Order matters from top to bottom: owned counts, level, favourites and parts are read before the
// navigation and cart are made, and both exist before the first grid is filled.
ShopScreen::ShopScreen(const std::string& layout) {
  // Set before the load, so a screen whose layout fails still carries its name.
  SetName(kName);
  previewDirections_.fill({7, 0});
  // A failed load leaves the navigation and the cart null; the null tests in SelectPage, Refresh
  // and the other methods cover that state.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "ShopScreen::ShopScreen: cannot load " << layout;
    return;
  }
  // Set once more after the load, so the name holds whatever the layout sets; the check-out screen
  // finds the shop by it.
  SetName(kName);
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  TakeOwnedCounts();
  playerLevel_ = player ? player->level : 0;
  admin_ = player && (player->flags & kAdminFlag) != 0;
  // Without a player the code is 2, the same as for a player without the male flag.
  genderCode_ = player && (player->flags & kMaleFlag) != 0 ? 1 : 2;

  const IntrusivePtr<ShopAssortment>& assortment = client.GetShopAssortment();
  ShopNavigation::Parts parts;
  for (int32_t k = 0; k < kPartCount; ++k) {
    const auto index = static_cast<size_t>(k);
    parts[index] = assortment ? assortment->GetPart(k) : nullptr;
    // The plain parts are shared with the assortment, while the hot ones are filtered copies. With
    // no assortment an empty one is filtered, so the copy is still asked for.
    hotParts_[index] = ShopPart::MakeFilteredCopy(assortment ? *assortment : ShopAssortment(), k);
  }
  // Must come before the first category plan, because a category with no ids is hidden.
  ApplyFavourites();
  ShopViewer viewer;
  viewer.admin = admin_;
  viewer.genderCode = genderCode_;
  navigation_ = std::make_unique<ShopNavigation>(
      ShopRememberedView::Instance(), parts, hotParts_, viewer, [](uint16_t id) -> std::optional<int32_t> {
        const IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(id);
        // An element the repository does not know has no gender, and the navigation then treats it
        // as not shown.
        if (!element) return std::nullopt;
        return element->forgender;
      });
  navigation_->Begin();

  // A slot without a unit keeps id 0 in the cart.
  std::array<int64_t, kUnitCount> unitIds{};
  for (int32_t k = 0; k < kUnitCount; ++k)
    if (const IntrusivePtr<Unit> unit = client.GetTeamUnit(k)) unitIds[static_cast<size_t>(k)] = unit->unitId;
  cart_ = MakeIntrusive<ShopCart>(unitIds[0], unitIds[1], unitIds[2]);
  // Records what each unit visibly wears per layer. The tile builders compare the cart's new
  // outfits with this, so a look that is already worn does not count as a choice.
  for (int32_t k = 0; k < kUnitCount; ++k) {
    if (const IntrusivePtr<Unit> unit = client.GetTeamUnit(k)) {
      for (int32_t layer = 0; layer < ShopCart::kLayerCount; ++layer)
        cart_->currentOutfits[static_cast<size_t>(k)][static_cast<size_t>(layer)] =
            unit->outfit.GetVisibleElement(layer);
    }
  }

  SetHandler("exitbutton", kEventClick, &ShopScreen::OnExitButton);
  // Click and hold share one handler, so holding the button down adds as well; the delete button
  // is set up the same way.
  SetHandler("addbutton", kEventClick, &ShopScreen::OnAddButton);
  SetHandler("addbutton", kEventMouseLeftHold, &ShopScreen::OnAddButton);
  SetHandler("delbutton", kEventClick, &ShopScreen::OnDelButton);
  SetHandler("delbutton", kEventMouseLeftHold, &ShopScreen::OnDelButton);
  SetHandler("rechargebutton", kEventClick, &ShopScreen::OnRechargeButton);
  SetHandler("freecashbutton", kEventClick, &CheckOutScreen::OnFreeCashButton);
  SetHandler("rotateleftbtn", kEventClick, &ShopScreen::OnRotateButton);
  SetHandler("rotaterightbtn", kEventClick, &ShopScreen::OnRotateButton);
  SetHandler("checkoutbutton", kEventClick, &ShopScreen::OnCheckOutButton);
  SetHandler("refinfo", kEventClick, &ShopScreen::OnReferralButton);
  SetHandler("refreshfacebutton", kEventClick, &ShopScreen::OnRefreshFaceButton);
  if (const IntrusivePtr<GUIComponent> message = GetComponent("message"))
    message->SetCaptionText(assortment ? StripAllMarkup(assortment->text) : std::u16string());

  MakePageTabs();
  // Needs the Begin call above and must precede SelectPage below, because it may move the view
  // from the hot page to page 0.
  navigation_->ApplyHotFallback();
  MakeCategoryTabs();
  MakeUnits();
  MakeGrids();
  // Ends in Refresh, so the grids and the unit stats have to exist by now. It also sets the
  // discounts and unlocks that prices and visibility depend on.
  RefreshBonuses();
  SelectUnit(0);
  // Comes last: it marks the page tab, lays out the category tabs and refills the grid for the
  // final selection.
  SelectPage(navigation_->GetPage());
}

ShopScreen::~ShopScreen() = default;

IntrusivePtr<ShopCart> ShopScreen::GetCart() const { return cart_; }

void ShopScreen::TakeOwnedCounts() {
  GameClient& client = GameClient::Instance();
  // Item records, not stack counts: the storage, then the units in order.
  const auto take = [this](const IntrusivePtr<GameContainer>& container) {
    if (!container) return;
    for (const IntrusivePtr<Stuff>& item : container->GetItems()) {
      if (!item) continue;
      uint16_t& count = ownedCounts_[item->prototypeId];
      // Stops at 65535 instead of wrapping to 0, which would make the count vanish from the tile.
      if (count < UINT16_MAX) ++count;
    }
  };
  take(client.GetStorage());
  for (int32_t k = 0; k < kUnitCount; ++k) take(client.GetUnitContainer(k));
}

void ShopScreen::ApplyFavourites() {
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const IntrusivePtr<ShopPart> stuff = assortment ? assortment->GetPart(0) : nullptr;
  // The tests run from left to right, so front() is reached only for a root that has at least one
  // group.
  if (!stuff || !stuff->root || stuff->root->groups.empty() || !stuff->root->groups.front()) return;
  ShopGroup& favourites = *stuff->root->groups.front();
  // The first group is overwritten only when it is marked as the favourites; any other first group
  // keeps its own goods.
  if (favourites.category != kFavouritesCategory) return;
  // Writes into the assortment's own group, which the navigation shares, so both see the new ids
  // without a further step.
  favourites.itemIds = UserConfig::Instance().GetShopFavourites().RecentIds();
}

// Makes one hidden button that swaps its look by event. Page tabs, category tabs and subcategory
// buttons differ only in the looks, size, tag and handler passed in.
IntrusivePtr<GUIComponent> ShopScreen::MakeTab(const IntrusivePtr<GUIComponent>& root,
                                               const std::string& name, const ShopLooks& looks, int32_t width,
                                               int32_t height, int32_t tag, GUIComponent::Handler handler) {
  auto tab = MakeIntrusive<GUIComponent>(root.get(), ShopLookOf(looks[0]), kComponentTypeButton);
  tab->SetName(name);
  tab->SetEventData(kEventMouseIn, ShopLookData("mouse_over", looks[2]));
  tab->SetEventData(kEventMouseOut, ShopLookData(std::string(), looks[0]));
  tab->SetEventData(kEventOnEnable, ShopLookData(std::string(), looks[0]));
  tab->SetEventData(kEventOnDisable, ShopLookData(std::string(), looks[1]));
  tab->SetEventData(kEventClick, ShopLookData("tabsheet_changed", looks[0]));
  tab->SetWidth(width);
  tab->SetHeight(height);
  // The handlers read the tag back as the page, category or subcategory index.
  tab->SetTag(tag);
  tab->SetHandler(kEventClick, handler);
  SetShopCaptionLook(*tab);
  // Page tabs are shown by their maker at once; category tabs and subcategory buttons wait for
  // RebuildPage.
  tab->SetVisible(false);
  return tab;
}

void ShopScreen::MakePageTabs() {
  const IntrusivePtr<GUIComponent> root = GetComponent("pageroot");
  if (!root) return;
  const ShopLooks big = LoadShopLooks(kShopBigTabLooks);
  const ShopLooks small = LoadShopLooks(kShopTabLooks);
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  for (int32_t k = 0; k < kPartCount; ++k) {
    auto tab = MakeTab(root, "pagetab" + std::to_string(k), big, 162, 48, k, &ShopScreen::OnPageTab);
    // Tabs 162 wide at a step of 168 leave a gap of 6; tab 1 stands at 168 + 52 = 220.
    tab->SetPosition(168.0f * static_cast<float>(k) + 52.0f, 0.0f, -0.5f);
    tab->SetVisible(true);
    const IntrusivePtr<ShopPart> part = assortment ? assortment->GetPart(k) : nullptr;
    // A missing part shows its hint key alone.
    std::u16string key = u"$hierarchy.Screen.Shop.hintcategory00";
    std::u16string caption;
    // A part without a root is treated like a missing one, since both the name and the hint key
    // come from the root.
    if (part && part->root) {
      key = part->root->GetHintKey();
      caption = StripAllMarkup(part->root->name) + u" ";
    }
    tab->SetCaptionText(caption + Localize(key));
    tab->SetHint(key);
    pageTabs_[static_cast<size_t>(k)] = tab;
  }
  // The hot tab uses the small look and stands left of the others, with the hot page number as its
  // tag, so OnPageTab needs no special case.
  auto hot = MakeTab(root, "pagetab3", small, 54, 54, ShopNavigation::kHotPage, &ShopScreen::OnPageTab);
  hot->SetPosition(-59.0f, 0.0f, -0.5f);
  hot->SetVisible(true);
  hot->SetCaption(u"#{p_hot}");
  hot->SetHint(u"$hierarchy.Screen.Shop.hotpage");
  pageTabs_[ShopNavigation::kHotPage] = hot;
}

void ShopScreen::MakeCategoryTabs() {
  // Category tabs get no position here, because it depends on how many tabs before them are shown.
  if (const IntrusivePtr<GUIComponent> root = GetComponent("categoryroot")) {
    const ShopLooks looks = LoadShopLooks(kShopTabLooks);
    for (int32_t k = 0; k < kCategoryTabCount; ++k)
      categoryTabs_[static_cast<size_t>(k)] =
          MakeTab(root, "categorytab" + std::to_string(k), looks, 48, 48, k, &ShopScreen::OnCategoryTab);
  }
  if (const IntrusivePtr<GUIComponent> root = GetComponent("subcategoryroot")) {
    const ShopLooks looks = LoadShopLooks(kShopButtonLooks);
    for (int32_t j = 0; j < kSubcategoryButtonCount; ++j) {
      auto button = MakeTab(root, "subcategorybutton" + std::to_string(j), looks, 28, 23, j,
                            &ShopScreen::OnSubcategoryButton);
      // A fixed place per index: 28 wide at a step of 34. A hidden button therefore leaves its
      // gap, unlike the category tabs.
      button->SetPosition(34.0f * static_cast<float>(j), 0.0f, -0.5f);
      subcategoryButtons_[static_cast<size_t>(j)] = button;
    }
  }
}

// Sets up each slot in stages and leaves a slot at the first thing it lacks: icon, unit or node.
// Whatever was filled in before that point stays valid.
void ShopScreen::MakeUnits() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  // The outfit text is worked out for the machine's time moved by the synchronizer's offset, or
  // for the plain time when there is no synchronizer.
  const int64_t now = static_cast<int64_t>(GetFileTimeNow(true)) +
                      (client.GetTimeSynchronizer() ? client.GetTimeSynchronizer()->GetOffset() : 0);
  for (int32_t k = 0; k < kUnitCount; ++k) {
    const auto index = static_cast<size_t>(k);
    const std::string number = std::to_string(k + 1);
    stuffStatus_[index] = GetComponent("stuffstatus" + number);
    const IntrusivePtr<GUIComponent> icon = GetComponent("icon" + number);
    unitIcons_[index] = icon;
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(k);
    // Done before the icon is tested, so the stuff tiles have this unit's stats even when the
    // layout has no icon for it.
    if (unit && unit->stats) ComputeUnitStats(*unit->stats, unitStats_[index], playerLevel_);
    triedOn_[index] = {};
    previewWeapons_[index] = 0;
    previewArmours_[index] = 0;
    // The same direction as the pose given to the preview further down, so the stored value and
    // the picture start out equal.
    previewDirections_[index] = {7, 0};
    if (!icon) continue;
    icon->SetHandler(kEventClick, &ShopScreen::OnUnitIcon);
    if (!unit) continue;
    std::u16string hint;
    unit->BuildHint(hint, playerLevel_, true);
    std::u16string info;
    unit->outfit.BuildInfoText(info, now);
    // The extra line is added only when the outfit has something to tell, so the hint does not end
    // in an empty line.
    if (!info.empty()) hint += u"\n#[*0]" + info;
    icon->SetHintText(hint);
    if (!icon->GetNode()) continue;
    // The portrait hangs on its own node under the icon, and that node takes over the icon's
    // layer.
    auto preview = MakeIntrusive<SceneNode>();
    preview->SetPositionXYZ(0.0f, 25.0f, -1.0f);
    preview->SetLayer(icon->GetNode()->GetLayer(), true);
    icon->GetNode()->AddChild(preview);
    previewNodes_[index] = preview;
    UnitOutfit::LayerIds layers{};
    for (size_t layer = 0; layer < layers.size(); ++layer)
      layers[layer] = unit->outfit.GetVisibleElement(static_cast<int32_t>(layer));
    // Here a male is 1 and anything else 0, while genderCode_ uses 1 and 2; the two must not be
    // mixed up.
    const uint8_t faceKind = player && (player->flags & kMaleFlag) != 0 ? 1 : 0;
    // Without a composer the slot simply has no portrait, and its entry in faceManagers_ is not
    // set here.
    if (IntrusivePtr<UnitFaceComposer> face = UnitFaceComposerRegistry::Get().Create(layers, faceKind)) {
      face->SetOutputNode(preview);
      face->SetPose(7, 0);
      UnitEquipmentSummary summary;
      MakeEquipmentSummary(summary, 0, 0);
      face->SetFace(summary);
      face->Update(1);
      faceManagers_[index] = face;
    }
  }
}

// One grid per part, not per page: the hot page shows its goods in the grid of the part it has
// picked.
void ShopScreen::MakeGrids() {
  const Vector2f size = ReferenceSize::Get();
  SceneRepository& repository = SceneRepository::Instance();
  for (int32_t k = 0; k < kPartCount; ++k) {
    const auto index = static_cast<size_t>(k);
    const ShopGridGeometry geometry = ShopGridGeometryOf(k, size.x, size.y);
    auto frame = MakeIntrusive<GUIComponent>(GetRoot().get(), MakeIntrusive<KeyframeNode>(), 0);
    frame->SetName(std::string(kShopGridNames[index]) + "frame");
    if (const IntrusivePtr<KeyframeNode>& node = frame->GetNode()) {
      auto picture = MakeIntrusive<SceneNode>();
      // The frame is drawn from minus to plus half its size, so it is centred on the node and
      // moves with it.
      repository.CreateFrame(repository.CreateNode(kShopFrameTemplate, 0), kShopFrameColour, 0.0f,
                             kShopFrameFrom, picture, -geometry.halfWidth, -geometry.halfHeight,
                             geometry.halfWidth, geometry.halfHeight);
      picture->SetLayer(node->GetLayer(), true);
      node->AddChild(picture);
    }
    frame->SetPosition(geometry.frameX, geometry.frameY, 0.0f);
    // Hidden until FillGrid has put at least one tile into the grid.
    frame->SetVisible(false);
    gridFrames_[index] = frame;
    // At least one column and one row, even when the geometry finds no room for a whole cell.
    auto grid = MakeIntrusive<GUIGrid>(*frame, std::max(1, geometry.columns), std::max(1, geometry.rows),
                                       geometry.cellWidth, geometry.cellHeight);
    grid->SetName(kShopGridNames[index]);
    grid->SetViewSize(grid->GetWidth(), grid->GetHeight());
    grid->SetPosition(0.0f, 0.0f, -50.0f);
    // The grid handlers find the shop through GetScreen, so without this line they would do
    // nothing.
    grid->SetScreen(this);
    grid->SetMultiSelect(true);
    grid->SetTag(k);
    grid->SetHandler(kEventMouseLeftReleased, &ShopScreen::OnGridReleased);
    grid->SetHandler(kEventDoubleClick, &ShopScreen::OnGridDoubleClick);
    grid->SetHandler(kEventRightClick, &ShopScreen::OnGridRightClick);
    grids_[index] = grid;
  }
}

// A part outside the table, such as the -1 of a view that names none, counts as having no
// discount.
float ShopScreen::GetDiscountFactor(int32_t part) const {
  return part >= 0 && part < kPartCount ? discountFactors_[static_cast<size_t>(part)] : 1.0f;
}

int64_t ShopScreen::GetDiscountEnd(int32_t part) const {
  return part >= 0 && part < kPartCount ? discountEnds_[static_cast<size_t>(part)] : 0;
}

IntrusivePtr<GUIGrid> ShopScreen::GetGrid(int32_t part) const {
  return part >= 0 && part < kPartCount ? grids_[static_cast<size_t>(part)] : nullptr;
}

IntrusivePtr<GUIComponent> ShopScreen::GetGridFrame(int32_t part) const {
  return part >= 0 && part < kPartCount ? gridFrames_[static_cast<size_t>(part)] : nullptr;
}

const IntrusivePtr<ShopPart>& ShopScreen::GetHotPart(int32_t part) const {
  // The method returns a reference, so the null answer for a part out of range needs an object
  // that lives on after the call.
  static const IntrusivePtr<ShopPart> none;
  return part >= 0 && part < kPartCount ? hotParts_[static_cast<size_t>(part)] : none;
}

int64_t ShopScreen::PlayerMoney() const {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->GetMoney(0) : 0;
}

int32_t ShopScreen::EffectivePart() const { return navigation_ ? navigation_->EffectivePart() : -1; }

// Takes over what the bonuses give at present and redraws what hangs on it: prices, visible goods
// and the totals of an open check-out screen.
void ShopScreen::RefreshBonuses() {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<ShopBonusManager>& bonuses = client.GetShopBonuses();
  for (int32_t k = 0; k < kPartCount; ++k) {
    const IntrusivePtr<ShopBonus> best = bonuses ? bonuses->GetBestDiscount(k) : nullptr;
    discountFactors_[static_cast<size_t>(k)] = best ? best->GetPriceFactor() : 1.0f;
    discountEnds_[static_cast<size_t>(k)] = best ? best->expiry : 0;
  }
  // Emptied first, so an unlock that has ended does not linger, also when there is no bonus
  // manager to ask.
  for (auto& ids : unlockedIds_) ids.clear();
  if (bonuses) bonuses->CollectUnlocks(unlockedIds_[0], unlockedIds_[1], unlockedIds_[2]);
  // The navigation keeps its own copy of the sets, so it has to be handed the new ones before
  // Refresh; otherwise tabs and tiles would follow different unlocks.
  if (navigation_) navigation_->SetUnlocked(unlockedIds_);
  const IntrusivePtr<GameContainer>& storage = client.GetStorage();
  // Each item record takes one slot, whatever its stack size: a capacity of 50 with 48 records
  // leaves 2. Without a storage there is no space at all.
  freeStorageSlots_ = storage ? storage->capacity - static_cast<int32_t>(storage->GetItems().size()) : 0;
  Refresh();
  // Comes after Refresh, which has worked out this screen's cart total with the new factors; a
  // closed check-out screen is skipped.
  if (auto* checkOut =
          dynamic_cast<CheckOutScreen*>(GUIManager::Instance().FindScreen(CheckOutScreen::kName).get()))
    checkOut->UpdateTotals();
}

void ShopScreen::SelectPage(int32_t page) {
  if (!navigation_) return;
  navigation_->SetPage(page);
  // The current page's tab is the disabled one, which gives it the selected look.
  for (int32_t i = 0; i < kPageTabCount; ++i)
    if (pageTabs_[static_cast<size_t>(i)]) pageTabs_[static_cast<size_t>(i)]->SetEnabled(i != page);
  if (const IntrusivePtr<GUIComponent> message = GetComponent("message"))
    message->SetVisible(page == ShopNavigation::kHotPage);
  RebuildPage();
  // Refresh already ran this, but before it filled the grid; this second run sees the new tiles.
  UpdateInfoPanel();
}

void ShopScreen::SelectCategory(int32_t index) {
  // Nothing is rebuilt for a repeat or an index out of range, so the grid keeps its scroll
  // position.
  if (navigation_ && navigation_->SelectCategory(index)) RebuildPage();
}

void ShopScreen::SelectSubcategory(int32_t index) {
  if (navigation_ && navigation_->SelectSubcategory(index)) RebuildPage();
}

void ShopScreen::RebuildPage() {
  if (!navigation_ || navigation_->GetPage() < 0) return;
  // Planned before anything else is read, because the plan may move the remembered category, and
  // on the hot page that category decides the part whose discount is shown below.
  const ShopNavigation::CategoryPlan plan = navigation_->PlanCategories();
  for (int32_t k = 0; k < kCategoryTabCount; ++k) {
    const IntrusivePtr<GUIComponent>& tab = categoryTabs_[static_cast<size_t>(k)];
    if (!tab) continue;
    const ShopNavigation::Tab& planned = plan.tabs[static_cast<size_t>(k)];
    tab->SetVisible(planned.shown);
    // A hidden tab keeps its old caption and place; both are set anew when it is shown again.
    if (!planned.shown) continue;
    tab->SetEnabled(planned.enabled);
    if (planned.group) {
      // A group name may carry icons; a link in it is dropped.
      tab->SetCaptionText(StripLinkMarkup(planned.group->name));
      tab->SetHint(planned.group->GetHintKey());
    }
    tab->SetPosition(planned.x, 0.0f, -0.5f);
  }
  const int32_t part = EffectivePart();
  if (const IntrusivePtr<GUIComponent> discount = GetComponent("discountinfo")) {
    // No percentage means no discount worth showing, and the label is then hidden as a whole.
    const std::optional<int32_t> percent = ShopDiscountPercent(GetDiscountFactor(part));
    discount->SetVisible(percent.has_value());
    if (percent) {
      discount->SetCaptionText(FormatText(Localize(u"$hierarchy.Screen.Shop.discount"), {*percent}));
      const std::string till = FormatDateTime(static_cast<uint64_t>(GetDiscountEnd(part)), true, false, 0);
      discount->SetHintText(FormatText(Localize(u"$hierarchy.Screen.Shop.till"), {WidenString(till)}));
    }
  }
  if (const IntrusivePtr<GUIComponent> line = GetComponent("categoryline")) {
    line->SetVisible(plan.shown > 0);
    // Ends half a step past the last tab: with 3 shown, the last stands at 108 and the line at 54
    // * 3 - 27 = 135.
    line->SetPosition(54.0f * static_cast<float>(plan.shown) - 27.0f, 20.0f, -0.5f);
  }
  // All are hidden first, so buttons beyond the new plan, and all of them on the hot page, stay
  // hidden.
  for (const IntrusivePtr<GUIComponent>& button : subcategoryButtons_)
    if (button) button->SetVisible(false);
  Refresh();
  const std::vector<ShopNavigation::Button> buttons = navigation_->PlanSubcategories();
  // Bounded by both sizes, so a plan longer than the row of buttons cannot run past it.
  for (size_t j = 0; j < buttons.size() && j < subcategoryButtons_.size(); ++j) {
    const IntrusivePtr<GUIComponent>& button = subcategoryButtons_[j];
    if (!button) continue;
    const ShopNavigation::Button& planned = buttons[j];
    if (planned.group) {
      button->SetCaptionText(StripLinkMarkup(planned.group->name));
      button->SetHint(planned.group->GetHintKey());
    }
    button->SetEnabled(planned.enabled);
    button->SetVisible(planned.visible);
  }
}

// Rebuilds the tiles of the one grid in view from the current state. With an unchanged view the
// scroll offset and the selected position are carried over; with a changed one the grid starts at
// the top with nothing selected by this method.
void ShopScreen::Refresh() {
  if (!navigation_ || navigation_->GetPage() < 0) return;
  // Has to run before the tiles are built: it works out cartTotal_, which the price texts use.
  UpdateInfoPanel();
  for (const IntrusivePtr<GUIComponent>& frame : gridFrames_)
    if (frame) frame->SetVisible(false);
  const std::optional<ShopNavigation::RefreshPlan> plan = navigation_->BeginRefresh();
  if (!plan) return;
  // Set before the fill, because marks and their hint lines are left out on the hot page.
  hotPageShown_ = plan->page == ShopNavigation::kHotPage;
  const IntrusivePtr<GUIGrid> grid = GetGrid(plan->part);
  if (!grid) return;
  int32_t keptIndex = -1;
  uint16_t keptKey = 0;
  if (!plan->viewChanged) {
    keptIndex = grid->GetSelectedIndex();
    // The low 16 bits of a stuff tile's value are its prototype id. The stuff list uses it to
    // highlight goods related to the selected tile; 0 means there is none.
    if (const IntrusivePtr<GUIGridItem> tile = grid->GetItem(keptIndex))
      keptKey = static_cast<uint16_t>(tile->GetValue() & 0xFFFF);
  }
  // The early returns all lie above this line, so each BeginUpdate is matched by the EndUpdate
  // below.
  grid->BeginUpdate();
  // Read before Clear, while the grid still holds the old tiles.
  const int32_t offset = grid->GetScrollOffset();
  grid->Clear();
  if (plan->group) {
    if (plan->part == 0) FillStuffList(*plan->group, keptKey);
    if (plan->part == 1) FillFaceList(*plan->group);
    if (plan->part == 2) FillAbilityList(*plan->group);
  }
  if (!plan->viewChanged) {
    grid->SetScrollOffset(static_cast<float>(offset));
    // The selection comes back by position, not by id, so it relies on the refill giving the tiles
    // in the same order.
    grid->Select(keptIndex);
  } else {
    grid->SetScrollOffset(0.0f);
  }
  grid->EndUpdate();
}

void ShopScreen::SelectUnit(int32_t slot) {
  if (slot < 0 || slot >= kUnitCount) return;
  // Choosing the unit that is already selected stays silent but still refreshes.
  if (slot != selectedUnit_) SoundPlayerRegistry::Get().play(kShopSwitchSound);
  selectedUnit_ = slot;
  const IntrusivePtr<GUIComponent> selector = GetComponent("unitselector");
  const IntrusivePtr<GUIComponent>& icon = unitIcons_[static_cast<size_t>(slot)];
  if (selector && icon) {
    const Vector3f at = icon->GetPosition();
    selector->SetPosition(at.x, at.y, at.z + 2.0f);
  }
  // The stuff tiles check the unit's requirements, and baskets and worn ticks belong to a unit, so
  // a new slot needs new tiles.
  Refresh();
}

void ShopScreen::UpdateInfoPanel() {
  if (!IsLoaded()) return;
  // Adding and deleting are switched off first; UpdateSelection, called last, starts from that
  // neutral state.
  if (const IntrusivePtr<GUIComponent> add = GetComponent("addbutton")) add->SetEnabled(false);
  if (const IntrusivePtr<GUIComponent> del = GetComponent("delbutton")) del->SetVisible(false);
  GameClient& client = GameClient::Instance();
  int32_t count = 0;
  if (cart_) {
    // Stuff and abilities are counted once for the whole cart, faces once per unit and summed.
    count = cart_->Count(0, 0, 0) + cart_->Count(2, 0, 0);
    for (int32_t k = 0; k < kUnitCount; ++k) count += cart_->Count(1, 0, k);
    const IntrusivePtr<ShopAssortment>& assortment = client.GetShopAssortment();
    // Kept in a member because BuildPriceText needs the total for each tile; without an assortment
    // there are no prices and it is 0.
    cartTotal_ = assortment ? cart_->GetTotalPrice(*assortment, discountFactors_[0], discountFactors_[1],
                                                   discountFactors_[2])
                            : 0;
  }
  if (const IntrusivePtr<GUIComponent> cash = GetComponent("cashvalue"))
    cash->SetCaptionText(ShopDecimal(PlayerMoney()) + std::u16string(kShopMoneyIcon));
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (const IntrusivePtr<GUIComponent> referral = GetComponent("refinfo"); referral && player) {
    constexpr int32_t kPromoterAward = 14;
    constexpr size_t kMoneyGained = 11;
    constexpr size_t kReferralCount = 12;
    const int32_t referrals = player->statistics[kReferralCount];
    // The figure cannot exceed the number of referrals: an award value of 12 with 9 referrals
    // shows 9.
    const int32_t promoted = std::min(player->awards.GetScaledValue(kPromoterAward), referrals);
    referral->SetCaptionText(FormatText(Localize(u"$hierarchy.Screen.Shop.refinfo"),
                                        {promoted, referrals, player->statistics[kMoneyGained]}));
  }
  if (const IntrusivePtr<GUIComponent> inCart = GetComponent("incart")) {
    inCart->SetCaptionText(FormatText(Localize(u"$hierarchy.Screen.Shop.InCart"), {count, cartTotal_}));
    inCart->SetVisible(count > 0);
  }
  // An empty cart disables the check-out button and hides the cart line.
  if (const IntrusivePtr<GUIComponent> checkOut = GetComponent("checkoutbutton"))
    checkOut->SetEnabled(count > 0);
  for (const IntrusivePtr<GUIComponent>& status : stuffStatus_)
    if (status) status->SetCaptionText(std::u16string());
  UpdateSelection();
}

IntrusivePtr<SceneNode> ShopScreen::BuildPriceText(int32_t price, bool worn) const {
  // The tag depends on the cart total as well as on the price and the money, so an old cartTotal_
  // would give the tile a wrong tag.
  const std::u16string_view tag = ShopPriceTag(cartTotal_, price, PlayerMoney());
  std::u16string text(tag);
  // A worn look shows the tick in place of its price.
  text += worn ? std::u16string(kShopWornTick) : ShopDecimal(price) + std::u16string(kShopMoneyIcon);
  return ShopText(text, 1, kShopWhite, Vector3f(0.0f, 17.0f, -1.0f));
}

void ShopScreen::AddMarker(const IntrusivePtr<SceneNode>& node, int32_t mark) const {
  // Left out on the hot page, in step with the hint line that explains the mark, which is left out
  // there too.
  if (hotPageShown_ || !node) return;
  const std::string_view path = ShopItemMarkNode(mark);
  if (path.empty()) return;
  if (IntrusivePtr<SceneNode> marker = SceneRepository::Instance().CreateNode(std::string(path), 0))
    node->AddChild(marker);
}

void ShopScreen::AddBasket(const IntrusivePtr<SceneNode>& node, float y, int32_t count) const {
  IntrusivePtr<SceneNode> basket = SceneRepository::Instance().CreateNode(std::string(ShopBasketNode), 0);
  if (!basket || !node) return;
  basket->SetPositionXYZ(-55.0f, y, -1.0f);
  // One unit shows the bare basket; the number appears from two on, as x2.
  if (count > 1)
    basket->AddChild(ShopText(u"x" + ShopDecimal(count), 1, kShopWhite, Vector3f(10.0f, -8.0f, -1.0f)));
  node->AddChild(basket);
}

IntrusivePtr<GUIGridItem> ShopScreen::BuildStuffTile(uint16_t prototypeId, uint16_t relatedId,
                                                     int32_t& mark) {
  // Set before the first return, so a caller that gets no tile does not read an old mark.
  mark = -1;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const IntrusivePtr<ShopPart> part = assortment ? assortment->GetPart(0) : nullptr;
  const IntrusivePtr<ShopItem> offer = part ? part->FindItem(prototypeId) : nullptr;
  if (!offer ||
      !IsShopEntryShown(ShopEntryKind::kItem, offer->mark, admin_, unlockedIds_[0].contains(prototypeId)))
    return nullptr;
  mark = offer->mark;
  Stuff item;
  item.SetPrototype(prototypeId);
  // An offer may name a prototype the client does not know; it gets no tile, and the mark is taken
  // back to -1.
  if (!item.GetPrototypePtr()) {
    LogLine(LogLevel::Warning) << "ShopScreen::BuildStuffTile: unknown prototype " << prototypeId;
    mark = -1;
    return nullptr;
  }
  // Usability is tested 20 levels above the player's: at level 10 the question is whether the item
  // could be used at level 30.
  const bool farAbove =
      IsShopItemFarAbove(admin_, mark, item.IsUsable(static_cast<int16_t>(playerLevel_ + kShopUsableReach)));
  const UnitStats& stats = unitStats_[static_cast<size_t>(selectedUnit_)];
  IntrusivePtr<SceneNode> icon =
      item.CreateIconNode(&stats, playerLevel_, farAbove ? kShopFarAboveIconFlags : kShopIconFlags);
  // An empty node stands in for a missing icon, because selector, price and basket need something
  // to hang on.
  if (!icon) icon = MakeIntrusive<SceneNode>();
  // A related id of 0 means that no tile is selected, and then nothing is highlighted.
  if (relatedId != 0 && IsShopRelated(ShopRelationOf(prototypeId), ShopRelationOf(relatedId))) {
    if (IntrusivePtr<SceneNode> selector =
            SceneRepository::Instance().CreateNode(std::string(ShopSelectorNode), 0))
      icon->AddChild(selector);
  }
  // An item far above the player shows neither mark, price nor owned count, and its hint is only
  // question marks; a basket is still drawn if it is in the cart.
  if (!farAbove) {
    AddMarker(icon, mark);
    IntrusivePtr<SceneNode> price = BuildPriceText(offer->GetPrice(discountFactors_[0]), false);
    icon->AddChild(price);
    AnchorShopText(price, 65.0f, 34.0f);
    const auto owned = ownedCounts_.find(prototypeId);
    if (owned != ownedCounts_.end() && owned->second > 0) {
      // Right, above the price: on the left edge it would read as the neighbour's count.
      IntrusivePtr<SceneNode> count = ShopText(u"(" + ShopDecimal(owned->second) + u")", 0, kShopOwnedColour,
                                               Vector3f(0.0f, 0.0f, -1.0f));
      icon->AddChild(count);
      AnchorShopText(count, 65.0f, 0.0f);
    }
  }
  const int32_t inCart = cart_ ? cart_->Count(0, static_cast<int16_t>(prototypeId), selectedUnit_) : 0;
  if (inCart > 0) AddBasket(icon, -23.0f, inCart);
  std::u16string hint = farAbove ? std::u16string(u"???")
                                 : BuildStuffHint(item, &stats, nullptr, playerLevel_, nullptr, false, false);
  // The icon's red stripes say why.
  if (!farAbove && !item.MeetsRequirements(&stats, playerLevel_, false))
    hint += Localize(u"\n#{!0xFFFF6060}$hierarchy.Screen.Shop.cannotuse_hint");
  // The prototype id is the tile's value, which Refresh reads back to find related goods.
  return MakeIntrusive<GUIGridItem>(icon, WithMarkLine(hint, mark, !hotPageShown_), prototypeId);
}

IntrusivePtr<GUIGridItem> ShopScreen::BuildAbilityTile(uint16_t abilityId, int32_t& mark) {
  mark = -1;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const IntrusivePtr<ShopPart> part = assortment ? assortment->GetPart(2) : nullptr;
  const IntrusivePtr<ShopItem> offer = part ? part->FindItem(abilityId) : nullptr;
  const IntrusivePtr<Ability> ability = PrototypeRepository::Instance().FindAbility(abilityId);
  // Both the offer and the ability itself are needed: one gives the price and mark, the other the
  // name and picture.
  if (!offer || !ability ||
      !IsShopEntryShown(ShopEntryKind::kItem, offer->mark, admin_, unlockedIds_[2].contains(abilityId)))
    return nullptr;
  auto node = MakeIntrusive<SceneNode>();
  if (IntrusivePtr<SceneNode> visual = ability->CreateVisual(false)) {
    visual->SetPositionXYZ(-20.0f, kShopAbilityIconY, 0.0f);
    node->AddChild(visual);
  }
  // The ability's name along the tile's top: its picture alone does not say what it is.
  IntrusivePtr<SceneNode> name = ShopText(StripAllMarkup(ability->GetNameText()), kShopAbilityNameFont,
                                          kShopWhite, Vector3f(0.0f, 0.0f, -1.0f));
  node->AddChild(name);
  name->SetAlignedPosition(Vector2f(0.0f, kShopAbilityNameTop), 0, kShopAlignTop, true);
  IntrusivePtr<SceneNode> price = BuildPriceText(offer->GetPrice(discountFactors_[2]), false);
  // The price joins the tile before it is anchored, as in the other builders.
  node->AddChild(price);
  AnchorShopText(price, 65.0f, 40.0f);
  mark = offer->mark;
  AddMarker(node, mark);
  const int32_t inCart = cart_ ? cart_->Count(2, static_cast<int16_t>(abilityId), selectedUnit_) : 0;
  if (inCart > 0) AddBasket(node, -27.0f, inCart);
  return MakeIntrusive<GUIGridItem>(node, WithMarkLine(ability->GetNameText(), mark, !hotPageShown_),
                                    abilityId);
}

// Elements come in two sorts: one with a group is sold through the group's offer and stands for
// all its colours, one without is sold by its own id. Offer, price, basket and worn tick are
// worked out separately for each.
IntrusivePtr<GUIGridItem> ShopScreen::BuildOutfitTile(uint16_t elementId, int32_t& mark) {
  mark = -1;
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  const IntrusivePtr<UnitFaceElement> element = faces.Find(elementId);
  if (!element || (element->forgender != 0 && element->forgender != genderCode_)) return nullptr;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const IntrusivePtr<ShopPart> part = assortment ? assortment->GetPart(1) : nullptr;
  if (!part) return nullptr;
  const auto unit = static_cast<size_t>(selectedUnit_);
  const int32_t layer = element->category;
  // The layer comes from the element and is used as an array index below, so it is checked once
  // here.
  const bool layerValid = layer >= 0 && layer < ShopCart::kLayerCount;
  const IntrusivePtr<Unit> wearer = GameClient::Instance().GetTeamUnit(selectedUnit_);
  int32_t price = 0;
  int32_t extra = 0;
  bool inCart = false;
  bool worn = false;
  if (element->group != 0) {
    const IntrusivePtr<ShopGroupItem> offer = part->FindGroupItem(element->group);
    if (!offer || !IsShopEntryShown(ShopEntryKind::kFaceGroup, offer->mark, admin_, false)) return nullptr;
    price = offer->GetPrice(discountFactors_[1]);
    mark = offer->mark;
    if (layerValid && cart_) {
      // An id with no element gives group 0, which cannot match, since this branch runs only for a
      // group other than 0.
      const auto groupOf = [&faces](uint16_t id) {
        const IntrusivePtr<UnitFaceElement> found = faces.Find(id);
        return found ? found->group : 0;
      };
      // In the cart only when the new look on this layer is of the group and the current one is
      // not, so a new colour within a worn group puts no basket on the group's tile.
      inCart = groupOf(cart_->newOutfits[unit][static_cast<size_t>(layer)]) == element->group &&
               groupOf(cart_->currentOutfits[unit][static_cast<size_t>(layer)]) != element->group;
    }
    if (wearer && layerValid) {
      // A group counts as worn when the visible element of the layer belongs to it, in whatever
      // colour.
      const IntrusivePtr<UnitFaceElement> shown = faces.Find(wearer->outfit.GetVisibleElement(layer));
      worn = shown && shown->group == element->group;
    }
  } else {
    const IntrusivePtr<ShopItem> offer = part->FindItem(elementId);
    if (!offer ||
        !IsShopEntryShown(ShopEntryKind::kItem, offer->mark, admin_, unlockedIds_[1].contains(elementId)))
      return nullptr;
    price = offer->GetPrice(discountFactors_[1]);
    mark = offer->mark;
    extra = offer->days;
    // A single element is looked up in the cart by its own id, so the layer plays no part here.
    inCart = cart_ && cart_->Count(1, static_cast<int16_t>(elementId), selectedUnit_) > 0;
    worn = wearer && wearer->outfit.ContainsElement(elementId);
  }
  IntrusivePtr<SceneNode> node = element->BuildPreviewNode();
  if (!node) node = MakeIntrusive<SceneNode>();
  IntrusivePtr<SceneNode> text = BuildPriceText(price, worn);
  text->SetPositionXYZ(0.0f, 20.0f, -1.0f);
  node->AddChild(text);
  AnchorShopText(text, 65.0f, 42.0f);
  AddMarker(node, mark);
  if (inCart) AddBasket(node, -28.0f, 1);
  // One part that can be swapped is enough for the swap sign.
  const bool swap = std::any_of(element->parts.begin(), element->parts.end(),
                                [](const UnitFacePart& piece) { return piece.swaptype >= 0; });
  if (swap) node->AddChild(ShopText(u"#{btn_swap}", 1, kShopWhite, Vector3f(30.0f, -28.0f, -1.0f)));
  // A group's tile stands for each of its colours: it is named by the group, not by one colour.
  std::u16string hint = element->group != 0
                            ? Localize(u"$hierarchy.faceelement.group" + ShopDecimal(element->group))
                            : faces.BuildElementHint(elementId, extra);
  // The VIP line is put above the rest of the hint.
  if (element->vip) hint = u"#[*0]#{vip128}\n#[*0]" + hint;
  // A group tile carries a group key instead of an element id, so its value names the group and
  // not the one element it was built from.
  const int64_t key = element->group != 0 ? ShopGroupKey(element->group) : elementId;
  return MakeIntrusive<GUIGridItem>(node, WithMarkLine(hint, mark, !hotPageShown_), key);
}

IntrusivePtr<GUIGridItem> ShopScreen::BuildColorTile(uint8_t color, int32_t layer, int32_t& mark) {
  mark = -1;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const IntrusivePtr<ShopPart> part = assortment ? assortment->GetPart(1) : nullptr;
  const IntrusivePtr<ShopColorItem> offer = part ? part->FindColorItem(color) : nullptr;
  if (!offer) return nullptr;
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties looks(40.0f, 40.0f, -1.0f, -1.0f);
  looks.SetColor(offer->colorValue);
  // The swatch's colour is its own: the price, marker and basket on it keep theirs.
  looks.colorappliestochild = false;
  node->SetVisualProperties(looks);
  const bool layerValid = layer >= 0 && layer < ShopCart::kLayerCount;
  const auto unit = static_cast<size_t>(selectedUnit_);
  // An unknown element gives -1, which no colour from 0 to 255 can equal.
  const auto colourOf = [&faces](uint16_t id) -> int32_t {
    const IntrusivePtr<UnitFaceElement> found = faces.Find(id);
    return found ? found->color : -1;
  };
  bool worn = false;
  if (const IntrusivePtr<Unit> wearer = GameClient::Instance().GetTeamUnit(selectedUnit_);
      wearer && layerValid)
    worn = colourOf(wearer->outfit.GetVisibleElement(layer)) == color;
  IntrusivePtr<SceneNode> text = BuildPriceText(offer->GetPrice(discountFactors_[1]), worn);
  text->SetPositionXYZ(0.0f, 20.0f, -1.0f);
  node->AddChild(text);
  AnchorShopText(text, 65.0f, 39.0f);
  mark = offer->mark;
  AddMarker(node, mark);
  if (layerValid && cart_) {
    const uint16_t chosen = cart_->newOutfits[unit][static_cast<size_t>(layer)];
    // A chosen id of 0 means nothing new on this layer. A basket also needs the current colour to
    // differ, so keeping the same colour on another shape does not mark it.
    if (chosen != 0 && colourOf(chosen) == color &&
        colourOf(cart_->currentOutfits[unit][static_cast<size_t>(layer)]) != color)
      AddBasket(node, -23.0f, 1);
  }
  const std::u16string hint = Localize(u"$hierarchy.faceelement.color" + ShopDecimal(color));
  // Keyed as a colour, so the tile cannot be taken for the element whose id has the same number.
  return MakeIntrusive<GUIGridItem>(node, WithMarkLine(hint, mark, !hotPageShown_), ShopColorKey(color));
}

// Adds the tiles in the order that ShopBucketOrder derives from their marks. The two lists run in
// parallel, and an index into one must fit the other, so callers push a mark even for a tile that
// was not built.
void ShopScreen::FillGrid(int32_t part, const std::vector<IntrusivePtr<GUIGridItem>>& tiles,
                          const std::vector<int32_t>& marks) {
  const IntrusivePtr<GUIGrid> grid = GetGrid(part);
  if (!grid) return;
  for (const int32_t index : ShopBucketOrder(marks)) {
    const IntrusivePtr<GUIGridItem>& tile = tiles[static_cast<size_t>(index)];
    // A null tile is an id that was not to be shown; it only holds its place in the lists.
    if (!tile) continue;
    tile->SetEnabled(true);
    grid->AddItem(tile);
  }
  // An empty grid leaves its frame hidden, as Refresh set it.
  if (const IntrusivePtr<GUIComponent> frame = GetGridFrame(part))
    frame->SetVisible(grid->GetItemCount() > 0);
}

void ShopScreen::FillStuffList(const ShopGroup& group, uint16_t relatedId) {
  std::vector<IntrusivePtr<GUIGridItem>> tiles;
  std::vector<int32_t> marks;
  for (const uint16_t id : group.itemIds) {
    int32_t mark = -1;
    tiles.push_back(BuildStuffTile(id, relatedId, mark));
    // The mark of an id without a tile is forced to -1, whatever the builder left in it.
    marks.push_back(tiles.back() ? mark : -1);
  }
  FillGrid(0, tiles, marks);
}

void ShopScreen::FillFaceList(const ShopGroup& group) {
  std::vector<IntrusivePtr<GUIGridItem>> tiles;
  std::vector<int32_t> marks;
  UnitFaceRepository& faces = UnitFaceRepository::Instance();
  int32_t layer = -1;
  // A set, so colours shared by several elements give one tile each, in rising order: elements in
  // colours 4 and 2 and 4 and 7 lead to tiles 2, 4 and 7.
  std::set<int64_t> colours;
  for (const uint16_t id : group.itemIds) {
    const IntrusivePtr<UnitFaceElement> element = faces.Find(id);
    // The first known element decides the layer for the colour tiles, so a group is taken to hold
    // elements of one layer.
    if (element && layer == -1) layer = element->category;
    int32_t mark = -1;
    tiles.push_back(BuildOutfitTile(id, mark));
    marks.push_back(tiles.back() ? mark : -1);
    // Only elements that got a tile contribute colours, so a hidden one does not bring a swatch
    // with it.
    if (tiles.back()) {
      UnitFaceRepository::ColorMap found;
      faces.CollectGroupColors(id, found);
      for (const auto& [colour, unused] : found) colours.insert(colour);
    }
  }
  for (const int64_t colour : colours) {
    // Dropped before the cast to 8 bits, which would turn 260 into colour 4.
    if (colour < 0 || colour > 255) continue;
    int32_t mark = -1;
    tiles.push_back(BuildColorTile(static_cast<uint8_t>(colour), layer, mark));
    marks.push_back(tiles.back() ? mark : -1);
  }
  FillGrid(1, tiles, marks);
}

void ShopScreen::FillAbilityList(const ShopGroup& group) {
  std::vector<IntrusivePtr<GUIGridItem>> tiles;
  std::vector<int32_t> marks;
  for (const uint16_t id : group.itemIds) {
    int32_t mark = -1;
    tiles.push_back(BuildAbilityTile(id, mark));
    marks.push_back(tiles.back() ? mark : -1);
  }
  FillGrid(2, tiles, marks);
}

// Sends the shop request, with the cart when buying and with no body when only leaving, and then
// asks to leave the area.
void ShopScreen::Purchase(bool send) {
  GameClient& client = GameClient::Instance();
  auto request = MakeIntrusive<DataGram>(static_cast<int16_t>(kShopRequest));
  const bool buying = send && cart_ != nullptr;
  if (buying) {
    request->Body();
    // If the cart cannot be written nothing is sent and the area is not left, so the player keeps
    // both the shop and the cart.
    if (!cart_->Write(request->body)) {
      LogLine(LogLevel::Warning) << "ShopScreen::Purchase: the cart could not be written";
      return;
    }
  }
  // The favourites and the new cart follow only a request that went out.
  if (client.Send(request) && buying) {
    ShopFavourites& favourites = UserConfig::Instance().GetShopFavourites();
    // Added once per unit, so buying three of one prototype calls Add three times.
    for (const auto& [id, count] : cart_->stuffCounts)
      for (uint16_t n = 0; n < count; ++n) favourites.Add(id);
    // Taken out before cart_ is replaced, because the old cart may go away with it. The new cart
    // has the same units and worn looks but no goods.
    const std::array<int64_t, kUnitCount> unitIds = cart_->unitIds;
    const ShopCart::Outfits current = cart_->currentOutfits;
    cart_ = MakeIntrusive<ShopCart>(unitIds[0], unitIds[1], unitIds[2]);
    cart_->currentOutfits = current;
  }
  // Reached also when the request did not go out; the cart is then left as it was.
  SendChangeArea(kShopLeaveArea);
}

void ShopScreen::OnRechargeButton() {
  CheckOutScreen::OpenShopPage(GameClient::Instance().GetShopAddresses().charge);
}

void ShopScreen::OnExitButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Leaves without buying, even when the cart holds goods.
  if (ShopScreen* shop = ShopScreenOf(sender)) shop->Purchase(false);
}

void ShopScreen::OnRechargeButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreen* shop = ShopScreenOf(sender)) shop->OnRechargeButton();
}

void ShopScreen::OnCheckOutButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreenOf(sender) == nullptr) return;
  // The check-out screen finds this shop by name and works on its cart.
  GUIManager::Instance().PushScreen(MakeIntrusive<CheckOutScreen>(), 0, true);
}

void ShopScreen::OnReferralButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<Player> player = GameClient::Instance().GetPlayer();
  const std::string& site = WebSites::Instance().shopSite;
  // Without a player there is no nickname to refer by, and without a site no page to open.
  if (!player || site.empty()) return;
  // The nickname is encoded because a space or an ampersand in it would break the query.
  RunProgram(site + "/guide/referrer/?login=" + PercentEncode(player->nick));
}

void ShopScreen::OnUnitIcon(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The icon's tag is taken as the slot; SelectUnit ignores one outside the unit range.
  if (ShopScreen* shop = ShopScreenOf(sender)) shop->SelectUnit(static_cast<int32_t>(sender->GetTag()));
}

void ShopScreen::OnPageTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreen* shop = ShopScreenOf(sender)) shop->SelectPage(static_cast<int32_t>(sender->GetTag()));
}

void ShopScreen::OnCategoryTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Hidden tabs keep their own tag, so the index stays right although the shown tabs close up.
  if (ShopScreen* shop = ShopScreenOf(sender)) shop->SelectCategory(static_cast<int32_t>(sender->GetTag()));
}

void ShopScreen::OnSubcategoryButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreen* shop = ShopScreenOf(sender))
    shop->SelectSubcategory(static_cast<int32_t>(sender->GetTag()));
}

void ShopScreen::OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  // A full refresh and not just a new info panel, because the selected stuff tile decides which
  // other tiles are highlighted as related.
  if (ShopScreen* shop = ShopScreenOfGrid(grid)) shop->Refresh();
}

void ShopScreen::OnGridDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  ShopScreen* shop = ShopScreenOfGrid(grid);
  const IntrusivePtr<GUIGridItem> tile = grid ? grid->GetItem(index) : nullptr;
  if (!shop || !tile || !tile->IsEnabled()) return;
  // Fires the add button instead of adding directly, so a double click takes the same path as a
  // press of the button.
  if (const IntrusivePtr<GUIComponent> add = shop->GetComponent("addbutton")) add->FireClick(true);
}

void ShopScreen::OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  ShopScreen* shop = ShopScreenOfGrid(grid);
  const IntrusivePtr<GUIGridItem> tile = grid ? grid->GetItem(index) : nullptr;
  // An index without a tile gives null here, so a click on an empty cell does nothing.
  if (!shop || !tile || !tile->IsEnabled()) return;
  // Mirrors the double click through the delete button, whose handler then does the removal.
  if (const IntrusivePtr<GUIComponent> del = shop->GetComponent("delbutton")) del->FireClick(true);
}

}  // namespace qlx
