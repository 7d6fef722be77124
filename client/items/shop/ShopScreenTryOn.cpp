/*
 * Reacts to the selected tile and shows the selected unit with it before anything is bought.
 * UpdateSelection reads the tile and hands stuff and face tiles to their own methods, which set
 * the buttons and note the choice in arrays kept per unit. Selecting, turning and resetting all
 * end in UpdateFacePreview, which builds a new face from the worn outfit and those arrays, so a
 * change must be written to the arrays before that call. The cart is read here but not changed.
 */
#include <cstdint>
#include <optional>

#include "client/items/shop/CartAddRules.h"
#include "client/items/shop/ShopNavigation.h"
#include "client/items/shop/ShopScreen.h"
#include "client/items/shop/ShopTileRules.h"
#include "client/items/shop/ShopTryOnRules.h"
#include "client/net/GameClient.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/Player.h"
#include "game/model/ShopCart.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/StuffProto.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

namespace {

constexpr std::u16string_view kShopUsableTick = u"#{!0xFF22FF22}#{btn_ok}";
constexpr int16_t kShopTryOnUsableReach = 20;

// Unlike the cart buttons' helper, this one does not ask for the top screen; the buttons that use
// it change the preview alone.
ShopScreen* ShopScreenOfTryOnButton(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<ShopScreen*>(sender->GetScreen()) : nullptr;
}

}  // namespace

void ShopScreen::UpdateSelection() {
  if (!navigation_ || navigation_->GetPage() < 0 || !cart_) return;
  const int32_t part = EffectivePart();
  const IntrusivePtr<GUIGrid> grid = GetGrid(part);
  const IntrusivePtr<GUIGridItem> tile = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  // With nothing selected, the buttons, status lines and preview stay as they were.
  if (!tile) return;
  const int64_t key = tile->GetValue();
  // The low 16 bits are the id only for a plain key, so this count serves the stuff and ability
  // branches; SelectFaceTile works out its own.
  const int32_t inCart = cart_->Count(part, static_cast<int16_t>(key & 0xFFFF), selectedUnit_);
  const IntrusivePtr<GUIComponent> add = GetComponent("addbutton");
  const IntrusivePtr<GUIComponent> del = GetComponent("delbutton");
  if (part == kCartStuffPart) {
    if (del) del->SetVisible(inCart > 0);
    SelectStuffTile(static_cast<uint16_t>(key & 0xFFFF));
  } else if (part == kCartFacePart) {
    SelectFaceTile(key);
  } else if (part == kCartAbilityPart) {
    if (del) del->SetVisible(inCart > 0);
    // The button is enabled whatever the ability requires; level and clan are passed to the rules
    // in AddOffer when it is pressed.
    if (add) add->SetEnabled(true);
    UpdateFacePreview();
  }
}

bool ShopScreen::MayUnitUse(const Stuff& item, int32_t unit) const {
  // The range test must come first, as the slot then indexes unitStats_. A slot without a team
  // unit may use nothing.
  if (unit < 0 || unit >= kUnitCount || !GameClient::Instance().GetTeamUnit(unit)) return false;
  // Implants (kind 6) have no prototype class, so no perk test applies here.
  return item.MeetsRequirements(&unitStats_[static_cast<size_t>(unit)], playerLevel_, false);
}

void ShopScreen::SelectStuffTile(uint16_t prototypeId) {
  Stuff item;
  item.SetPrototype(prototypeId);
  const IntrusivePtr<StuffProto> proto = item.GetPrototypePtr();
  // An unknown prototype leaves the add button, the status lines and the preview untouched.
  if (!proto) return;
  // The item is tested for a player twenty levels higher: at level 12 the button is enabled for
  // what is usable at level 32. An administrator skips the test.
  if (const IntrusivePtr<GUIComponent> add = GetComponent("addbutton"))
    add->SetEnabled(admin_ || item.IsUsable(static_cast<int16_t>(playerLevel_ + kShopTryOnUsableReach)));
  // The status lines cover every unit slot, not just the selected one, and use the real level
  // without the reach.
  for (int32_t k = 0; k < kUnitCount; ++k) {
    const IntrusivePtr<GUIComponent>& status = stuffStatus_[static_cast<size_t>(k)];
    if (!status) continue;
    const bool usable = MayUnitUse(item, k);
    status->SetCaptionText(usable ? std::u16string(kShopUsableTick)
                                  : Localize(u"$hierarchy.Screen.Shop.cannotuse"));
    // What the unit lacks, when the item's own requirements say.
    status->SetHintText(usable ? std::u16string()
                               : BuildStuffRequirementText(item, &unitStats_[static_cast<size_t>(k)],
                                                           playerLevel_, nullptr, false));
  }
  const auto unit = static_cast<size_t>(selectedUnit_);
  const int32_t kind = proto->GetKind();
  // Armour has its own slot, while a weapon and an upgrade share one, so picking an upgrade after
  // a weapon replaces the weapon's id. Other kinds, such as ammunition, leave both slots alone.
  if (kind == kShopArmourKind) previewArmours_[unit] = prototypeId;
  if (kind == kShopWeaponKind || kind == kShopUpgradeKind) previewWeapons_[unit] = prototypeId;
  UpdateFacePreview();
}

void ShopScreen::SelectFaceTile(int64_t key) {
  const auto unit = static_cast<size_t>(selectedUnit_);
  const IntrusivePtr<Unit> wearer = GameClient::Instance().GetTeamUnit(selectedUnit_);
  // Without a unit the rules work on a default outfit, so the buttons can still be set.
  const UnitOutfit outfit = wearer ? wearer->outfit : UnitOutfit();
  // A reference into triedOn_, so the write below is what the preview later reads.
  UnitOutfit::LayerIds& triedOn = triedOn_[unit];
  const UnitOutfit::LayerIds& chosen = cart_->newOutfits[unit];
  std::optional<ShopTryOnResult> result;
  // Key 2,000,041 selects group 41, 1,000,007 colour 7 and 315 element 315. A group number too
  // large for 32 bits fits no branch and leaves the result empty.
  if (key > kShopGroupKeyBase && key - kShopGroupKeyBase <= INT32_MAX) {
    result =
        ShopTryOnRules::SelectGroup(static_cast<int32_t>(key - kShopGroupKeyBase), outfit, triedOn, chosen);
  } else if (key > kShopColorKeyBase && key < kShopGroupKeyBase) {
    result = ShopTryOnRules::SelectColor(static_cast<uint8_t>((key - kShopColorKeyBase) & 0xFF), outfit,
                                         triedOn, chosen);
  } else if (key >= 0 && key < kShopColorKeyBase) {
    const auto id = static_cast<uint16_t>(key & 0xFFFF);
    result = ShopTryOnRules::SelectElement(
        id, outfit, cart_->Count(kCartFacePart, static_cast<int16_t>(id), selectedUnit_) > 0);
  }
  if (!result) return;
  // 0 means there is no element to try on, so the layer keeps what it had; the buttons are set
  // either way.
  if (result->triedOn != 0) triedOn[static_cast<size_t>(result->layer)] = result->triedOn;
  if (const IntrusivePtr<GUIComponent> add = GetComponent("addbutton")) add->SetEnabled(result->addEnabled);
  if (const IntrusivePtr<GUIComponent> del = GetComponent("delbutton")) del->SetVisible(result->deleteShown);
  UpdateFacePreview();
}

void ShopScreen::UpdateFacePreview() {
  const auto unit = static_cast<size_t>(selectedUnit_);
  const IntrusivePtr<Unit> wearer = GameClient::Instance().GetTeamUnit(selectedUnit_);
  // Returns before the composer is replaced, so the slot keeps its earlier one.
  if (!wearer) return;
  UnitOutfit outfit;
  // Works on a copy, so that trying on does not alter what the unit wears.
  outfit.CopyFrom(wearer->outfit);
  // 0 marks a layer with nothing tried on, where the worn element stays.
  for (const uint16_t id : triedOn_[unit])
    if (id != 0) outfit.SetElement(id, 0);
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const uint8_t faceKind = player && (player->flags & kMaleFlag) != 0 ? 1 : 0;
  IntrusivePtr<UnitFaceComposer> face =
      UnitFaceComposerRegistry::Get().Create(outfit.GetVisibleLayers(), faceKind);
  // Stored before the null test, so a failed creation also drops the previous composer.
  faceManagers_[unit] = face;
  if (!face) return;
  // Output node, pose and face are all set before the update, because the composer is new on each
  // call and has nothing from the last one.
  face->SetOutputNode(previewNodes_[unit]);
  UnitEquipmentSummary summary;
  MakeEquipmentSummary(summary, previewWeapons_[unit], previewArmours_[unit]);
  face->SetPose(previewDirections_[unit][0], previewDirections_[unit][1]);
  face->SetFace(summary);
  face->Update(1);
}

void ShopScreen::RotatePreview(bool forward) {
  std::array<int32_t, 2>& pose = previewDirections_[static_cast<size_t>(selectedUnit_)];
  // Only the first of the two pose values turns; the second is passed on as it is.
  pose[0] = ShopTryOnRules::RotateDirection(pose[0], forward);
  UpdateFacePreview();
}

// The direction and the cart are kept, so the unit goes back to its worn outfit facing the same
// way.
void ShopScreen::ResetPreview() {
  const auto unit = static_cast<size_t>(selectedUnit_);
  triedOn_[unit] = {};
  previewWeapons_[unit] = 0;
  previewArmours_[unit] = 0;
  UpdateFacePreview();
}

const std::array<uint16_t, 13>* ShopScreen::GetTriedOn(int32_t unit) const {
  // Points into the screen's own array: it follows later try-ons and must not outlive the screen.
  return unit >= 0 && unit < kUnitCount ? &triedOn_[static_cast<size_t>(unit)] : nullptr;
}

uint16_t ShopScreen::GetPreviewWeapon(int32_t unit) const {
  return unit >= 0 && unit < kUnitCount ? previewWeapons_[static_cast<size_t>(unit)] : 0;
}

uint16_t ShopScreen::GetPreviewArmour(int32_t unit) const {
  return unit >= 0 && unit < kUnitCount ? previewArmours_[static_cast<size_t>(unit)] : 0;
}

int32_t ShopScreen::GetPreviewDirection(int32_t unit) const {
  return unit >= 0 && unit < kUnitCount ? previewDirections_[static_cast<size_t>(unit)][0] : 0;
}

void ShopScreen::OnRotateButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // A tag above 0 turns forward, 0 or a negative tag the other way.
  if (ShopScreen* shop = ShopScreenOfTryOnButton(sender)) shop->RotatePreview(sender->GetTag() > 0);
}

void ShopScreen::OnRefreshFaceButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ShopScreen* shop = ShopScreenOfTryOnButton(sender)) shop->ResetPreview();
}

}  // namespace qlx
