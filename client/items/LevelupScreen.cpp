/*
 * Fills the level-up popup once, in its constructor, and handles only the closing click
 * afterwards. It takes the previous level and the player from GameClient, lets the level-up rules
 * compare the two levels, and writes the results into named components of the layout. Components
 * the layout lacks are skipped, so a reduced layout still shows the rest.
 */
#include "client/items/LevelupScreen.h"

#include <array>
#include <cstdint>

#include "client/items/LevelupRules.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

// Localization keys of one gift: the caption that takes the value, and the slot's title.
struct LevelUpGiftKeys {
  const char16_t* text;
  const char16_t* title;
};

// By LevelUpGiftKind.
constexpr std::array<LevelUpGiftKeys, 4> kLevelUpGiftKeys = {{
    {u"$hierarchy.Screen.GameFinish.maximumHP", u"$hierarchy.Screen.GameFinish.maximumHPtitle"},
    {u"$hierarchy.Screen.GameFinish.maximumWeight", u"$hierarchy.Screen.GameFinish.maximumWeighttitle"},
    {u"$hierarchy.Screen.GameFinish.freePerk", u"$hierarchy.Screen.GameFinish.freePerktitle"},
    {u"$hierarchy.Screen.GameFinish.freeSkill", u"$hierarchy.Screen.GameFinish.freeSkilltitle"},
}};
constexpr char16_t kLevelUpHeadline[] = u"$hierarchy.Screen.GameFinish.LevelUp";
constexpr char16_t kLevelUpNewArea[] = u"$hierarchy.Screen.GameFinish.newArea";
constexpr char16_t kLevelUpNewPerk[] = u"$hierarchy.Screen.GameFinish.newPerk";
constexpr char16_t kLevelUpAreaPrefix[] = u"#[*0]#{!0xFFFFFF22}";
constexpr char16_t kLevelUpAreaSuffix[] = u"#{!}\n";

}  // namespace

LevelupScreen::LevelupScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "LevelupScreen::LevelupScreen: cannot load " << layout;
    return;
  }
  // Naming the screen again after the load makes kName final, whatever name the layout set.
  SetName(kName);
  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);

  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const auto previous = static_cast<int16_t>(client.GetPreviousLevel());
  // Without a player both levels are equal, so the comparisons find no reward gains and no new
  // areas.
  const int16_t current = player ? player->level : previous;
  if (!player) LogLine(LogLevel::Warning) << "LevelupScreen::LevelupScreen: no own player";
  // An odd pair of levels is only logged; the popup is still built from it.
  if (previous <= 0 || previous >= current) {
    LogLine(LogLevel::Warning) << "LevelupScreen::LevelupScreen: previous level " << previous
                               << " is not between 1 and the new level " << current;
  }

  if (const IntrusivePtr<GUIComponent> headline = GetComponent("levelmessage"))
    headline->SetCaptionText(FormatText(Localize(kLevelUpHeadline), {static_cast<int32_t>(current)}));

  const GameSettings& settings = GameSettings::Instance();
  const std::vector<LevelUpGift> gifts =
      LevelUpGifts(settings.SumLevelRewards(previous, true), settings.SumLevelRewards(current, true));
  std::array<IntrusivePtr<GUIComponent>, kGiftSlotCount> slots;
  // All slots are hidden first, so those without a gift stay hidden.
  for (int32_t i = 0; i < kGiftSlotCount; ++i) {
    IntrusivePtr<GUIComponent>& slot = slots[static_cast<size_t>(i)];
    slot = GetComponent("gift" + std::to_string(i + 1));
    if (slot) slot->SetVisible(false);
  }
  // Gifts are already packed, so slot and kind need not match: with no hit point gain, weight
  // moves up into gift1. A slot the layout lacks loses its gift, which isn't moved to the next
  // one.
  for (size_t i = 0; i < gifts.size() && i < slots.size(); ++i) {
    const IntrusivePtr<GUIComponent>& slot = slots[i];
    if (!slot) continue;
    // The kind is the index, so the key table must keep the order of LevelUpGiftKind.
    const LevelUpGiftKeys& keys = kLevelUpGiftKeys[static_cast<size_t>(gifts[i].kind)];
    slot->SetVisible(true);
    slot->SetCaptionText(FormatText(Localize(keys.text), {gifts[i].value}));
    if (const IntrusivePtr<GUIComponent> title = slot->FindComponent("gifttitle", true)) {
      title->SetCaptionText(Localize(keys.title));
    } else {
      LogLine(LogLevel::Warning) << "LevelupScreen::LevelupScreen: component not found: gift" << (i + 1)
                                 << "/gifttitle";
    }
  }

  std::u16string centre;
  const std::vector<IntrusivePtr<LocationArea>> areas =
      NewLevelAreas(LocationManager::Instance(), previous, current);
  if (!areas.empty()) {
    centre += Localize(kLevelUpNewArea);
    for (const IntrusivePtr<LocationArea>& area : areas)
      centre += kLevelUpAreaPrefix + area->GetTitle() + kLevelUpAreaSuffix;
  }
  const StatManager stats;
  const PerkIdSet perks = NewLevelPerks(stats, previous, current);
  if (!perks.empty()) {
    centre += Localize(kLevelUpNewPerk);
    for (const uint16_t id : perks) {
      // An id without a prototype has nothing to describe and is passed over.
      if (!stats.FindProto(id)) continue;
      centre += stats.BuildPerkHint(id, current, false, true);
    }
  }
  // Set even when the text is empty, which clears any caption from the layout.
  if (const IntrusivePtr<GUIComponent> giftCentre = GetComponent("giftcenter"))
    giftCentre->SetCaptionText(centre);
}

LevelupScreen::~LevelupScreen() = default;

}  // namespace qlx
