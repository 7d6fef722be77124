/*
 * Handles the preset buttons of the storage screen: a click loads a preset into the selected unit,
 * and the same click with Ctrl asks to save one. A load gets a result code and a list of missing
 * items back from the equip favourites, redraws the unit if needed, shows the result and may offer
 * to buy what is missing. The popups answer later through static callbacks that receive only a
 * screen, so the index to save waits in the shared UnitStorageState and the cart to buy waits in
 * presetCart_.
 */
#include <array>
#include <string>
#include <vector>

#include "client/gui/MusicSwitcher.h"
#include "client/items/storage/PresetPurchaseRules.h"
#include "client/items/storage/UnitStorageFileState.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/settings/EquipFavourites.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/ShopCart.h"
#include "game/model/Unit.h"

namespace qlx {

// The equipment presets of the storage screen: load, save and buy what a preset misses.

namespace {

constexpr int16_t kPresetPurchaseRequest = 113;
constexpr size_t kPresetFormatLimit = 1000;
constexpr int32_t kPresetCartPart = 0;
constexpr const char* kPresetSavedSound = "/sound/exchange_complete.ogg";
// How many button heights above its button's centre the load message starts without an inventory grid.
constexpr float kPresetMessageRise = 2.5f;

// Null both for a missing sender and for a sender on another kind of screen, so callers need a
// single test.
UnitStorageScreen* PresetScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<UnitStorageScreen*>(sender->GetScreen()) : nullptr;
}

// The button's preset index 0..2, or -1 for any other tag.
int32_t PresetIndexOf(const IntrusivePtr<GUIComponent>& button) {
  // The range is tested on the 64-bit tag before narrowing, so a huge tag cannot wrap into a valid
  // index. Tag 1 gives index 0.
  const int64_t tag = button->GetTag();
  return tag >= 1 && tag <= kPresetCount ? static_cast<int32_t>(tag - 1) : -1;
}

// The load message rises from the middle of the unit's inventory, clear of the preset buttons below it;
// without the grid, from above the button.
Vector3f PresetMessagePosition(const GUIComponent& button, const GUIComponent* inventory) {
  if (inventory) return inventory->GetWorldPosition();
  const Vector3f at = button.GetWorldPosition();
  // For a button 40 high the message starts 100 above the button's position.
  return Vector3f(at.x, at.y - kPresetMessageRise * static_cast<float>(button.GetHeight()), at.z);
}

}  // namespace

void UnitStorageScreen::OnPresetLoad(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  UnitStorageScreen* screen = PresetScreenOf(sender);
  if (!screen) return;
  // The Ctrl branch returns before LoadPreset, so asking to save leaves the unit's equipment as it
  // is.
  if (screen->Sample().ctrl) {
    OnPresetPopup(sender, x, y);
    return;
  }
  screen->LoadPreset(sender);
}

void UnitStorageScreen::LoadPreset(const IntrusivePtr<GUIComponent>& button) {
  const int32_t preset = PresetIndexOf(button);
  if (preset < 0 || unitIndex_ < 0) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::LoadPreset: refused tag " << button->GetTag();
    return;
  }
  // The held item goes back before Apply changes the unit and before Rebuild draws the screen
  // anew.
  ReturnHeldItem();
  std::vector<uint16_t> missing;
  const int32_t result = UserConfig::Instance().GetEquipFavourites().Apply(unitIndex_, preset, missing);
  // The model must take the unit's new slots before Rebuild runs; other results leave the working
  // slots alone.
  if (PresetLoadChangesUnit(result)) {
    model_.TakeUnitSlots();
    Rebuild();
  }
  // The result code is the end of the text key: result 2 looks up memorizer_load2, so a new code
  // needs its own text.
  const std::u16string text =
      Localize(u"$hierarchy.Screen.Inventory.memorizer_load" + WidenString(Int64ToString(result)));
  // The earlier message is ended first, so that two quick loads do not show their texts over each
  // other.
  if (presetMessage_) presetMessage_->Expire(true);
  presetMessage_ = MusicSwitcher::Instance().ShowFloatingText(
      PresetMessagePosition(*button, GetGrid(0) ? GetGrid(0)->GetRoot().get() : nullptr), text);
  SoundPlayerRegistry::Get().play(std::string(PresetLoadSound(result)));
  AskPresetPurchase(missing);
}

void UnitStorageScreen::AskPresetPurchase(const std::vector<uint16_t>& missing) {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<GameContainer>& storage = client.GetStorage();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (!storage || !player || missing.empty()) return;
  // A capacity of 50 with 47 items stored leaves 3 free places for the purchase.
  const int32_t free = storage->capacity - storage->GetCount();
  // A team place without a unit keeps the id 0.
  std::array<int64_t, 3> unitIds{};
  for (int32_t i = 0; i < 3; ++i) {
    if (const IntrusivePtr<Unit> unit = client.GetTeamUnit(i)) unitIds[static_cast<size_t>(i)] = unit->unitId;
  }
  const PresetPurchase purchase =
      BuildPresetPurchase(missing, free, client.GetShopAssortment().get(),
                          PresetPriceFactor(client.GetShopBonuses().get()), player->GetMoney(0), unitIds);
  // The cart is stored before the question opens, because PurchasePreset reads it from the screen
  // once the player agrees.
  if (purchase.cart) presetCart_ = purchase.cart;
  if (!purchase.ask) return;
  const std::u16string message = FormatText(Localize(u"$hierarchy.Screen.Shop.purchase"),
                                            {purchase.entries, purchase.total}, kPresetFormatLimit);
  ScreenPortRegistry::Get().ShowQuestionPopup(message, kName, &UnitStorageScreen::PurchasePreset);
}

void UnitStorageScreen::OnPresetPopup(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!PresetScreenOf(sender)) return;
  const int32_t preset = PresetIndexOf(sender);
  if (preset < 0) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::OnPresetPopup: refused tag " << sender->GetTag();
    return;
  }
  UnitStorageState().savePreset = preset;
  ScreenPortRegistry::Get().ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.memorizer_popup"), kName,
                                              &UnitStorageScreen::OnPresetSave);
}

// Saves the working slots of the model under the index that OnPresetPopup left behind. The unit is
// tested here because the popup path does not test it.
void UnitStorageScreen::OnPresetSave(const IntrusivePtr<GUIScreen>& found) {
  UnitStorageScreen* screen = ScreenOf(found.get());
  if (!screen || screen->unitIndex_ < 0) return;
  UserConfig& config = UserConfig::Instance();
  config.GetEquipFavourites().Store(screen->unitIndex_, UnitStorageState().savePreset,
                                    &screen->model_.GetWorkingSlots());
  SoundPlayerRegistry::Get().play(kPresetSavedSound);
  if (screen->presetMessage_) screen->presetMessage_->Expire(true);
  screen->presetMessage_.reset();
  // Saving follows Store, so the written settings contain the new preset.
  config.Save();
  screen->BuildPresetSlots();
}

void UnitStorageScreen::PurchasePreset(const IntrusivePtr<GUIScreen>& found) {
  UnitStorageScreen* screen = ScreenOf(found.get());
  // An absent or empty cart ends the purchase before anything is sent.
  if (!screen || !screen->presetCart_ || screen->presetCart_->Count(kPresetCartPart, 0, 0) == 0) return;
  // Pending slot changes are sent first, so the purchase request follows them.
  screen->SendSlotChanges(true);
  auto request = MakeIntrusive<DataGram>(kPresetPurchaseRequest);
  request->Body();
  // A cart that cannot be written sends no request and does not pause input, but the slot changes
  // above have already gone out.
  if (!screen->presetCart_->Write(request->body)) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen::PurchasePreset: the cart could not be written";
    return;
  }
  GameClient::Instance().Send(request);
  // Input resumes only after the pause has passed, which holds off a second click right after the
  // request.
  InputResumeTime::Set(Core::Instance().GetSystemTimer()->GetTime() + kPresetPurchaseInputPause);
}

}  // namespace qlx
