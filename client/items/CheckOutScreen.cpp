/*
 * Shows the shop's cart as a list of priced rows, from which entries can be removed and the
 * purchase started. The constructor takes the cart and the discount factors from the open
 * CheckOutShop; Refresh then prices the cart, rebuilds entries_ and the preview faces, and turns
 * each entry into one grid row. Row i must stay entry i, because removal finds its entry by the
 * grid's selected index. The handlers are static: those that act on this screen reach it through
 * the sender or grid, and buying is handed to the shop.
 */
#include "client/items/CheckOutScreen.h"

#include <algorithm>
#include <map>

#include "client/items/CheckOutRowTexts.h"
#include "client/items/CheckOutShop.h"
#include "client/items/UnitFacePicture.h"
#include "client/net/GameClient.h"
#include "client/net/ShopAddresses.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Ability.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopItem.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr int32_t kCheckOutColumns = 1;
constexpr int32_t kCheckOutRows = 5;
constexpr float kCheckOutCellWidth = 300.0f;
constexpr float kCheckOutCellHeight = 92.0f;
constexpr int32_t kCheckOutItemIconFlags = 1;
constexpr uint32_t kCheckOutCountColour = 0xFF22FF22;
constexpr uint32_t kCheckOutWhite = 0xFFFFFFFF;
constexpr uint32_t kCheckOutShadow = 0xFF000000;
constexpr char16_t kCheckOutBackdropTexture[] = u"/texture/gui/screen/gui1.png";
// The backdrop's cell in its texture.
constexpr float kCheckOutBackdropX = 64.0f;
constexpr float kCheckOutBackdropY = 0.0f;
constexpr float kCheckOutBackdropWidth = 64.0f;
constexpr float kCheckOutBackdropHeight = 32.0f;
constexpr float kCheckOutBackdropZ = 50.0f;
// Counted from the face's origin, not the icon's: 29 - 66 puts the name at -37, within the 46 that
// half of a 92 high cell allows.
constexpr float kCheckOutNameY = -66.0f;
constexpr Vector3f kCheckOutRowNameAt(-40.0f, -34.0f, -1.0f);
// The space after the markup and the one BuildOutfitIcon appends behind the name widen the band on
// both sides of the text.
constexpr std::u16string_view kCheckOutNameBand = u"#[!0xDD000000] ";
// The unit's face stands in the icon its origin 29 below the middle, in front: low enough that the name
// above its head stays inside the row.
constexpr float kCheckOutFaceY = 29.0f;
constexpr float kCheckOutFaceZ = -1.0f;

// Gives null for a null sender and for a component on another kind of screen, so callers test the
// result before using it.
CheckOutScreen* CheckOutScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<CheckOutScreen*>(sender->GetScreen()) : nullptr;
}

// The raw pointer is borrowed from GameClient and may be null; use it within the call and do not
// store it.
const Player* CheckOutPlayer() { return GameClient::Instance().GetPlayer().get(); }

int32_t CheckOutLevel() {
  const Player* player = CheckOutPlayer();
  return player != nullptr ? player->level : 0;
}

// The result of BuildRichText is not looked at, so the caller gets a node it can add even when no
// text was built.
IntrusivePtr<SceneNode> CheckOutText(const std::u16string& text, uint32_t colour, int32_t shadowType,
                                     const Vector3f& position) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, 0, colour, shadowType, kCheckOutShadow);
  node->SetPosition(position, true);
  return node;
}

std::u16string CheckOutMoney(int64_t value) { return WidenString(Int64ToString(value)) + u"#{ec}"; }

}  // namespace

CheckOutScreen::CheckOutScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "CheckOutScreen::CheckOutScreen: cannot load " << layout;
    return;
  }
  // Set a second time so that the screen carries kName whatever loading the layout did to its
  // name.
  SetName(kName);
  // Without a shop screen there is no cart: Refresh returns at once and UpdateTotals keeps the buy
  // and remove buttons disabled.
  if (CheckOutShop* shop = FindShop()) {
    cart_ = shop->GetCart();
    factors_ = shop->GetDiscountFactors();
  }
  buyButton_ = GetComponent("buybutton");
  removeButton_ = GetComponent("removebutton");
  SetHandler("buybutton", kEventClick, &CheckOutScreen::OnBuyButton);
  SetHandler("removebutton", kEventClick, &CheckOutScreen::OnCheckOutRemoveButton);
  SetHandler("rechargebutton", kEventClick, &CheckOutScreen::OnRechargeButton);
  SetHandler("freecashbutton", kEventClick, &CheckOutScreen::OnFreeCashButton);
  SetHandler("closebutton", kEventClick, &CheckOutScreen::OnCloseButton);
  // A layout without "frame" gives no list; the totals and the buy button still work, but nothing
  // can be selected or removed.
  if (const IntrusivePtr<GUIComponent> frame = GetComponent("frame")) {
    cartList_ = MakeIntrusive<GUIGrid>(*frame, kCheckOutColumns, kCheckOutRows, kCheckOutCellWidth,
                                       kCheckOutCellHeight);
    cartList_->SetName("cartlist");
    cartList_->SetPosition(0.0f, 0.0f, -50.0f);
    cartList_->SetScreen(this);
    cartList_->SetMultiSelect(true);
    cartList_->SetHandler(kEventClick, &CheckOutScreen::OnCheckOutListClick);
  }
  // Needed beside Refresh, which returns early without a cart and would leave the labels and
  // buttons as the layout set them.
  UpdateTotals();
  Refresh();
}

CheckOutScreen::~CheckOutScreen() = default;

// Looked up at each use instead of being stored, so no pointer to a closed shop is kept. The
// result is null when no such screen is open.
CheckOutShop* CheckOutScreen::FindShop() {
  return dynamic_cast<CheckOutShop*>(GUIManager::Instance().FindScreen(CheckOutShop::kScreenName).get());
}

// Call this after each change of the cart. It works in a fixed order: cost, rows, scroll offset,
// selection, then the buttons that depend on the selection.
void CheckOutScreen::Refresh() {
  if (!cart_) return;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  // The factors are indexed by part: 0 for items, 1 for outfit elements, 2 for abilities. Without
  // an assortment the cost is 0.
  cost_ = assortment ? cart_->GetTotalPrice(*assortment, factors_[0], factors_[1], factors_[2]) : 0;
  UpdateTotals();
  if (!cartList_) return;
  // Selection and offset are read before Clear, so that the list can return to the same place
  // after the rebuild.
  int32_t selected = cartList_->GetSelectedIndex();
  int32_t offset = cartList_->GetScrollOffset();
  cartList_->BeginUpdate();
  cartList_->Clear();
  BuildCartList();
  for (const CartEntry& entry : entries_) {
    std::u16string hint;
    std::u16string name;
    IntrusivePtr<SceneNode> row = BuildRow(entry, hint, name);
    auto item = MakeIntrusive<GUIGridItem>(row, hint, 0);
    item->SetText(name);
    cartList_->AddItem(item);
  }
  // Both values are pulled back into the new row count. With 4 rows left, an offset or selection
  // of 4 becomes 3; with none left the offset stops at 0 and the selection at -1.
  const int32_t rows = cartList_->GetItemCount();
  while (offset > 0 && offset >= rows) --offset;
  cartList_->SetScrollOffset(static_cast<float>(offset));
  while (selected >= rows) --selected;
  cartList_->Select(selected);
  cartList_->EndUpdate();
  // The first call ran before the selection was restored, so the remove button has to be set again
  // here.
  UpdateTotals();
}

// The order of the three loops is the order of the rows: items, outfit elements unit by unit, then
// abilities.
void CheckOutScreen::BuildCartList() {
  entries_.clear();
  if (!cart_) return;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const auto shopItem = [&assortment](int32_t part, uint16_t id) {
    return assortment ? assortment->FindItem(part, id) : nullptr;
  };
  // An item the assortment lacks still gets an entry, priced 0, so it stays visible and can be
  // removed.
  for (const auto& [id, count] : cart_->GetEntries(0, 0)) {
    const IntrusivePtr<ShopItem> item = shopItem(0, id);
    entries_.push_back({0, 0, id, count, 0, item ? item->GetPrice(factors_[0]) : 0});
  }
  for (int32_t slot = 0; slot < ShopCart::kUnitCount; ++slot) {
    for (const auto& [id, count] : cart_->GetEntries(1, slot)) {
      // Only entries that get a row, so that row i is entry i.
      const IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(id);
      if (!element) {
        LogLine(LogLevel::Warning) << "CheckOutScreen::BuildCartList: unknown face element " << id;
        continue;
      }
      // The price is asked for by slot and element category, not by id, and stays 0 without an
      // assortment. The call also fills changes, which the row does not use.
      int32_t changes = 0;
      int32_t price = 0;
      if (assortment)
        cart_->GetOutfitPrice(*assortment, factors_[1], slot, element->category, changes, price);
      // Looked up only for its days, which become the entry's term and end up in the hint. The
      // count is fixed at 1, so outfit rows show no count line.
      const IntrusivePtr<ShopItem> item = shopItem(1, id);
      entries_.push_back(
          {1, static_cast<uint16_t>(slot), id, 1, item ? static_cast<int32_t>(item->days) : 0, price});
    }
  }
  for (const auto& [id, count] : cart_->GetEntries(2, 0)) {
    // Skipped for the same reason as unknown face elements; BuildRow could give such an entry
    // neither icon nor name.
    if (!PrototypeRepository::Instance().FindAbility(id)) {
      LogLine(LogLevel::Warning) << "CheckOutScreen::BuildCartList: unknown ability " << id;
      continue;
    }
    const IntrusivePtr<ShopItem> item = shopItem(2, id);
    entries_.push_back({2, 0, id, count, 0, item ? item->GetPrice(factors_[2]) : 0});
  }
  // Must run before Refresh builds the rows, because BuildOutfitIcon clones the nodes made here.
  BuildPreviewFaces();
}

// Expects cart_ to be set, which BuildCartList has checked. All the cart's elements for a unit go
// onto one face, so each outfit row of that unit shows the complete new look.
void CheckOutScreen::BuildPreviewFaces() {
  GameClient& client = GameClient::Instance();
  for (int32_t slot = 0; slot < ShopCart::kUnitCount; ++slot) {
    IntrusivePtr<UnitFaceComposer>& face = previewFaces_[static_cast<size_t>(slot)];
    IntrusivePtr<SceneNode>& node = previewNodes_[static_cast<size_t>(slot)];
    // Cleared first, so that a slot without a unit or a picture does not keep the face of an
    // earlier refresh.
    face = nullptr;
    node = nullptr;
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(slot);
    if (!unit) continue;
    // The elements are set on a local outfit rather than on unit->outfit, since nothing has been
    // bought yet.
    UnitOutfit outfit = unit->outfit;
    for (const auto& [id, count] : cart_->GetEntries(1, slot)) outfit.SetElement(id, 0);
    face = MakeUnitFacePicture(outfit.GetVisibleLayers());
    if (!face) continue;
    node = MakeIntrusive<SceneNode>();
    face->SetOutputNode(node);
    face->Update(1);
  }
}

// Returns null for an unknown element or when no picture can be built; BuildRow then leaves the
// icon out.
IntrusivePtr<SceneNode> CheckOutScreen::BuildOutfitIcon(const CartEntry& entry) const {
  const IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(entry.id);
  if (!element) return nullptr;
  // A slot of 3 or more falls back to index 0, which keeps the array access in range.
  const IntrusivePtr<SceneNode>& preview = previewNodes_[entry.unitSlot < 3 ? entry.unitSlot : 0];
  const IntrusivePtr<Unit> unit = GameClient::Instance().GetTeamUnit(entry.unitSlot);
  const bool withFace = preview && unit;
  // The unit's new face wears the element: the element's own picture stands in only without that face,
  // so that nothing of it shows beside the face's neck.
  IntrusivePtr<SceneNode> icon = withFace ? MakeIntrusive<SceneNode>() : element->BuildPreviewNode();
  if (!icon) return nullptr;
  auto backdrop = MakeIntrusive<SceneNode>();
  VisualProperties looks(kCheckOutBackdropWidth, kCheckOutBackdropHeight, -1.0f, -1.0f);
  looks.textureoffsetx = kCheckOutBackdropX;
  looks.textureoffsety = kCheckOutBackdropY;
  backdrop->SetVisualProperties(looks);
  backdrop->SetTextureByName(kCheckOutBackdropTexture);
  // Smaller z is nearer the viewer: the face at -1 stands in front and the backdrop at 50 lies
  // behind.
  backdrop->SetPosition(Vector3f(0.0f, 0.0f, kCheckOutBackdropZ), true);
  icon->AddChild(backdrop);
  if (withFace) {
    // Several rows can show the same unit, and each adds a name and sets a position. Working on a
    // clone keeps the shared preview node unchanged; if the clone is not a SceneNode, only the
    // backdrop is shown.
    IntrusivePtr<SceneNode> face = DynamicPointerCast<SceneNode>(preview->CloneTree(false));
    if (face) {
      face->SetPosition(Vector3f(0.0f, kCheckOutFaceY, kCheckOutFaceZ), true);
      // The name comes from the server: shown as plain text, on a dark band that keeps it readable on the
      // outfit's picture.
      auto name = MakeIntrusive<SceneNode>();
      if (BuildRichText(std::u16string(kCheckOutNameBand) + StripAllMarkup(WidenString(unit->name)) + u" ",
                        name, 0, kCheckOutWhite, 0, kCheckOutShadow)) {
        face->AddChild(name);
        name->SetAlignedPosition(Vector2f(0.0f, kCheckOutNameY), 0, 0, false);
      }
      icon->AddChild(face);
    }
  }
  return icon;
}

// Fills hint and name for the grid item as well as building the row. Refresh passes both in empty,
// and they stay so if no branch matches; the row then holds only the price.
IntrusivePtr<SceneNode> CheckOutScreen::BuildRow(const CartEntry& entry, std::u16string& hint,
                                                 std::u16string& name) const {
  auto row = MakeIntrusive<SceneNode>();
  IntrusivePtr<SceneNode> icon;
  if (entry.part == 0) {
    // The cart knows only ids, so a temporary Stuff with just its prototype set supplies icon,
    // hint and name.
    Stuff item;
    item.SetPrototype(entry.id);
    icon = item.CreateIconNode(nullptr, CheckOutLevel(), kCheckOutItemIconFlags);
    hint = BuildStuffHint(item, nullptr, nullptr, CheckOutLevel(), nullptr, false, false);
    name = Localize(item.GetDisplayName(false));
  } else if (entry.part == 1) {
    icon = BuildOutfitIcon(entry);
    hint = UnitFaceRepository::Instance().BuildElementHint(entry.id, entry.term);
    // Only the name is stripped of markup further down; the hint keeps its own.
    name = hint;
  } else if (const IntrusivePtr<Ability> ability = PrototypeRepository::Instance().FindAbility(entry.id)) {
    icon = ability->CreateVisual(false);
    hint = ability->GetNameText();
    name = hint;
  }
  if (icon) {
    icon->SetPosition(Vector3f(-100.0f, 0.0f, -1.0f), true);
    row->AddChild(icon);
  }
  // The entry's name above its price: icons alone do not tell every item apart.
  name = StripAllMarkup(name);
  if (!name.empty()) row->AddChild(CheckOutText(name, kCheckOutWhite, 0, kCheckOutRowNameAt));
  const CheckOutRowTexts texts = BuildCheckOutRowTexts(entry.count, entry.unitPrice);
  IntrusivePtr<SceneNode> price = CheckOutText(texts.price, kCheckOutWhite, 0, Vector3f(40.0f, 0.0f, -1.0f));
  // A count of 3 at 50 shows "x3" by the icon, "3 x 50" and the price 150. The count line is a
  // child of the price node, so its -17 places it between the name at -34 and the price at 0.
  if (!texts.countMark.empty()) {
    row->AddChild(CheckOutText(texts.countMark, kCheckOutCountColour, -1, Vector3f(-30.0f, -2.0f, -1.0f)));
    price->AddChild(CheckOutText(texts.countLine, kCheckOutWhite, 0, Vector3f(0.0f, -17.0f, -1.0f)));
  }
  row->AddChild(price);
  return row;
}

// Uses the cost_ of the last Refresh and does not price the cart again, so it is cheap enough for
// every click in the list.
void CheckOutScreen::UpdateTotals() {
  const Player* player = CheckOutPlayer();
  const int64_t money = player != nullptr ? player->GetMoney(0) : 0;
  if (const IntrusivePtr<GUIComponent> cash = GetComponent("cashvalue"))
    cash->SetCaptionText(CheckOutMoney(money));
  if (const IntrusivePtr<GUIComponent> cost = GetComponent("costvalue"))
    cost->SetCaptionText(CheckOutMoney(cost_));
  // Counts all three parts. An empty cart gives 0, which keeps buying disabled although its cost
  // of 0 would be affordable.
  int64_t held = 0;
  if (cart_) {
    held += cart_->Count(2, 0, 0);
    for (int32_t slot = ShopCart::kUnitCount - 1; slot >= 0; --slot) held += cart_->Count(1, 0, slot);
    held += cart_->Count(0, 0, 0);
  }
  // A cost equal to the money is accepted: 500 buys with 500, 501 does not. Without a player the
  // money counts as 0.
  if (buyButton_) buyButton_->SetEnabled(cart_ && held >= 1 && cost_ <= money);
  if (removeButton_) {
    removeButton_->SetEnabled(false);
    if (cart_ && cartList_ && cartList_->IsValidIndex(cartList_->GetSelectedIndex()))
      removeButton_->SetEnabled(true);
  }
}

// The selected index survives the refresh where it can: after removing row 1 of 3, the entry that
// followed it is selected.
void CheckOutScreen::RemoveSelected() {
  if (!cart_ || !cartList_) return;
  const int32_t selected = cartList_->GetSelectedIndex();
  if (selected < 0 || selected >= static_cast<int32_t>(entries_.size())) return;
  // This reference points into entries_, which Refresh clears, so it must not be used after that
  // call.
  const CartEntry& entry = entries_[static_cast<size_t>(selected)];
  cart_->Remove(entry.part, entry.id, entry.unitSlot);
  Refresh();
}

// The purchase goes through the shop screen and is started before this one closes. Without a shop
// the button merely closes the screen.
void CheckOutScreen::OnBuyButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  CheckOutScreen* screen = CheckOutScreenOf(sender);
  if (screen == nullptr) return;
  if (CheckOutShop* shop = FindShop()) shop->Purchase(true);
  screen->Close(nullptr);
}

void CheckOutScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  CheckOutScreen* screen = CheckOutScreenOf(sender);
  if (screen == nullptr) return;
  // Entries may have been removed here, so the shop is brought up to date before this screen
  // closes.
  if (CheckOutShop* shop = FindShop()) shop->Refresh();
  screen->Close(nullptr);
}

void CheckOutScreen::OnFreeCashButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  OpenShopPage(GameClient::Instance().GetShopAddresses().freeCash);
}

// An open shop handles the recharge itself; the page is opened directly only when there is none.
void CheckOutScreen::OnRechargeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  if (CheckOutShop* shop = FindShop()) {
    shop->OnRechargeButton();
    return;
  }
  OpenShopPage(GameClient::Instance().GetShopAddresses().charge);
}

void CheckOutScreen::OnCheckOutRemoveButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (CheckOutScreen* screen = CheckOutScreenOf(sender)) screen->RemoveSelected();
}

// A click can change the selection but not the cart, so updating the buttons is enough and the
// rows are not rebuilt.
void CheckOutScreen::OnCheckOutListClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  if (!grid) return;
  if (auto* screen = dynamic_cast<CheckOutScreen*>(grid->GetScreen())) screen->UpdateTotals();
}

// Both page buttons pass through here, so the lock flag is checked in one place. A locked player
// gets a popup instead of the page; without a player no lock applies, and an empty address does
// nothing.
void CheckOutScreen::OpenShopPage(const std::string& address) {
  const Player* player = CheckOutPlayer();
  if (player != nullptr && (player->flags & kShopLockFlag) != 0) {
    ShowInfoPopup(Localize(u"$hierarchy.Screen.Main.ShopLocked"));
    return;
  }
  // The address carries the web hash: it is never logged. RunProgram opens http and https only.
  if (!address.empty()) RunProgram(address);
}

}  // namespace qlx
