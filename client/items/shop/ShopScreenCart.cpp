/*
 * Moves the shop's selected tile into or out of the cart for the selected unit. The add button
 * goes through the top-screen test to AddSelectedTile, which may ask a question first, and then to
 * ChangeCart, which decodes the tile's key and sends a plain id on to AddOffer for the rule check.
 * The delete button goes straight to ChangeCart. No step passes the tile along: each reads the
 * grid's selection again, so the tile selected when ChangeCart runs is the one that counts.
 */
#include <cstdint>
#include <string>

#include "client/items/shop/CartAddRules.h"
#include "client/items/shop/ShopNavigation.h"
#include "client/items/shop/ShopScreen.h"
#include "client/items/shop/ShopTileRules.h"
#include "client/items/shop/ShopTryOnRules.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/Ability.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr int32_t kShopCartPopupFont = 1;

// The shop behind a button, when it is the top screen: a popup over it holds the buttons back.
ShopScreen* ShopScreenOnTop(const IntrusivePtr<GUIComponent>& sender) {
  // The cast gives null for a sender on another kind of screen, so the handlers need just one null
  // test.
  auto* shop = sender ? dynamic_cast<ShopScreen*>(sender->GetScreen()) : nullptr;
  if (!shop || !GUIManager::Instance().IsTopScreen(shop)) return nullptr;
  return shop;
}

std::u16string ShopCartRefusalText(const CartAddRefusal& refusal) {
  // The key is widened character by character, which is right for ASCII keys only. A refusal
  // without an argument skips the formatting.
  const std::u16string text = Localize(std::u16string(refusal.key.begin(), refusal.key.end()));
  return refusal.argument ? FormatText(text, {*refusal.argument}) : text;
}

std::u16string ShopFaceElementName(uint16_t id) {
  // Id 315 looks up $hierarchy.faceelement.id315.
  return Localize(u"$hierarchy.faceelement.id" + WidenString(Int64ToString(id)));
}

}  // namespace

bool ShopScreen::ChangeCart(bool add) {
  if (!navigation_ || navigation_->GetPage() < 0 || !cart_) return false;
  const int32_t part = EffectivePart();
  const IntrusivePtr<GUIGrid> grid = GetGrid(part);
  const IntrusivePtr<GUIGridItem> tile = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  // A selected tile can still be disabled; it is then refused for adding and for taking out alike.
  if (!tile || !tile->IsEnabled()) return false;
  const IntrusivePtr<ShopAssortment>& assortment = GameClient::Instance().GetShopAssortment();
  const IntrusivePtr<ShopPart> offers = assortment ? assortment->GetPart(part) : nullptr;
  const int64_t key = tile->GetValue();
  if (offers) {
    // The ranges are tested from the top down, because a group key also lies above the colour
    // base: 2,000,041 is group 41, 1,000,007 is colour 7 and 315 is id 315. The difference is held
    // against INT32_MAX before it is narrowed, since a huge key could otherwise turn into another
    // group's id.
    if (key > kShopGroupKeyBase) {
      const IntrusivePtr<ShopGroupItem> group =
          key - kShopGroupKeyBase <= INT32_MAX
              ? offers->FindGroupItem(static_cast<int32_t>(key - kShopGroupKeyBase))
              : nullptr;
      // A group goes in the first argument with colour 0, a colour below in the second with group
      // 0. Neither passes through AddOffer, so CartAddRules is not asked for them here.
      if (group) {
        if (add)
          cart_->SetOutfitElement(group->groupId, 0, selectedUnit_);
        else
          cart_->SetOutfitColor(group->groupId, 0, selectedUnit_);
      }
    } else if (key > kShopColorKeyBase) {
      const auto colour = static_cast<uint8_t>((key - kShopColorKeyBase) & 0xFF);
      if (offers->FindColorItem(colour)) {
        if (add)
          cart_->SetOutfitElement(0, colour, selectedUnit_);
        else
          cart_->SetOutfitColor(0, colour, selectedUnit_);
      }
    } else if (key >= 0 && key <= UINT16_MAX && offers->FindItem(static_cast<uint16_t>(key))) {
      const auto id = static_cast<uint16_t>(key);
      if (add) {
        // A refusal leaves before Refresh, as the cart has not changed.
        if (!AddOffer(part, id)) return false;
      } else {
        cart_->Remove(part, id, selectedUnit_);
      }
    }
  }
  // Also reached when the key matched no offer, so true means that no rule refused, not that the
  // cart changed.
  Refresh();
  return true;
}

bool ShopScreen::AddOffer(int32_t part, uint16_t id) {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const IntrusivePtr<ShopAssortment>& assortment = client.GetShopAssortment();
  const IntrusivePtr<ShopItem> offer =
      assortment && assortment->GetPart(part) ? assortment->GetPart(part)->FindItem(id) : nullptr;
  // An id without an offer ends here without a popup.
  if (!offer) return false;
  CartAddContext context;
  context.money = PlayerMoney();
  context.cartTotal = cartTotal_;
  // The price carries the part's current discount factor, so the rules judge the reduced price.
  context.price = offer->GetPrice(GetDiscountFactor(part));
  context.freeSlots = freeStorageSlots_;
  context.stuffUnitsInCart = cart_->Count(kCartStuffPart, 0, 0);
  context.part = part;
  context.level = playerLevel_;
  context.admin = admin_;
  if (player) {
    context.clanId = static_cast<uint16_t>(player->clanId);
    context.clanRole = player->clanRole;
  }
  if (part == kCartStuffPart) {
    Stuff item;
    item.SetPrototype(id);
    // One able unit is enough and ends the loop, so the item need not suit the selected unit.
    for (int32_t k = 0; k < kUnitCount && !context.anyUnitMayUse; ++k)
      context.anyUnitMayUse = MayUnitUse(item, k);
  } else if (part == kCartAbilityPart) {
    // For an unknown id the ability fields keep their defaults, and the decision is left to
    // CartAddRules::Check.
    if (const IntrusivePtr<Ability> ability = PrototypeRepository::Instance().FindAbility(id)) {
      context.abilityFound = true;
      context.requiredClan = ability->requiredclan;
      context.requiredLevel = ability->requiredlevel;
      context.amount = ability->value;
      context.maxValue = ability->maxvalue;
      context.ownedValue = player ? player->abilities.GetValue(ability->type) : 0;
      context.unitsInCart = cart_->Count(kCartAbilityPart, static_cast<int16_t>(id), selectedUnit_);
    }
  }
  // A refusal with an empty key shows no popup but still blocks the add.
  if (const std::optional<CartAddRefusal> refusal = CartAddRules::Check(context)) {
    if (!refusal->key.empty()) ShowInfoPopup(ShopCartRefusalText(*refusal), kShopCartPopupFont);
    return false;
  }
  // A full count (65535) refuses silently, which also ends a held add button.
  return cart_->Add(part, id, selectedUnit_);
}

void ShopScreen::AddSelectedTile() {
  const IntrusivePtr<GUIGrid> grid = GetGrid(EffectivePart());
  const IntrusivePtr<GUIGridItem> tile = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  // Only an enabled face tile with a plain id can raise the question. Everything else goes
  // straight to ChangeCart, which does its own test for a missing or disabled tile.
  if (EffectivePart() != kCartFacePart || !tile || !tile->IsEnabled() ||
      tile->GetValue() >= kShopColorKeyBase || tile->GetValue() < 0) {
    ChangeCart(true);
    return;
  }
  const auto id = static_cast<uint16_t>(tile->GetValue());
  const IntrusivePtr<Unit> unit = GameClient::Instance().GetTeamUnit(selectedUnit_);
  // 0 stands for nothing to ask about, which is also the answer when the slot has no unit.
  const uint16_t replaced =
      unit ? ShopTryOnRules::ReplacedElement(unit->outfit, id, static_cast<int64_t>(GetFileTimeNow(true)))
           : 0;
  if (replaced == 0) {
    ChangeCart(true);
    return;
  }
  const std::u16string text = FormatText(Localize(u"$hierarchy.Screen.Shop.OutfitReplaceWarning"),
                                         {ShopFaceElementName(id), ShopFaceElementName(replaced)});
  ShowQuestionPopup(text, kName, &ShopScreen::OnOutfitWarningYes);
}

void ShopScreen::OnOutfitWarningYes(const IntrusivePtr<GUIScreen>& screen) {
  // Calls ChangeCart and not AddSelectedTile, which would put the same question again.
  if (auto* shop = dynamic_cast<ShopScreen*>(screen.get())) shop->ChangeCart(true);
}

void ShopScreen::OnAddButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreen* shop = ShopScreenOnTop(sender)) shop->AddSelectedTile();
}

void ShopScreen::OnDelButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreen* shop = ShopScreenOnTop(sender)) shop->ChangeCart(false);
}

}  // namespace qlx
