/*
 * Turns a prize notification into the text and icon choices of the reward popup, leaving the
 * widgets to the caller. One path maps the notification's source to a localized message, adding
 * clan and award details for source 5. The other picks a single prize part by fixed precedence and
 * looks up an icon prototype when that part is an ability. The functions share no state and can be
 * called in any order.
 */
#include "client/social/rewards/RewardView.h"

#include <array>
#include <string>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ClanAwardTexts.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ModelTables.h"
#include "game/model/PrizeNotify.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr int32_t kRewardSourceClanAward = 5;
// The source number is the index, so the order matters: the clan award must stay at
// kRewardSourceClanAward. The empty entry gives source 0 no message.
constexpr std::array<const char16_t*, 6> kRewardMessageKeys = {u"",
                                                               u"$hierarchy.buy_art",
                                                               u"$hierarchy.prize_tournament1",
                                                               u"$hierarchy.prize_tournament2",
                                                               u"$hierarchy.prize_online",
                                                               u"$hierarchy.prize_clanaward"};

std::u16string RewardDecimal(int64_t value) { return WidenString(std::to_string(value)); }

}  // namespace

std::u16string RewardView::MessageKey(int32_t source) {
  if (source < 0 || source >= static_cast<int32_t>(kRewardMessageKeys.size())) return {};
  return kRewardMessageKeys[static_cast<size_t>(source)];
}

std::u16string RewardView::MessageText(const PrizeNotify& prize, const ClanTagBlock* clans) {
  const std::u16string key = MessageKey(prize.source);
  if (key.empty()) return {};
  if (prize.source != kRewardSourceClanAward) return Localize(key);
  std::u16string clanName;
  // For a clan award the low 16 bits of awardLevel are the clan id: 0x00020007 looks up clan 7.
  const auto clanId = static_cast<uint16_t>(prize.awardLevel & 0xFFFF);
  if (clans) {
    if (const IntrusivePtr<ClanTag> clan = clans->Find(clanId)) clanName = clan->GetDisplayName();
  }
  const std::u16string awardName = Localize(ClanAwardNameKey(prize.awardId));
  return FormatText(Localize(key), {clanName, ClanAwardIconMarkup(prize.awardId, true), awardName}, 1000);
}

std::optional<uint16_t> RewardView::AbilityPrototypeId(int32_t abilityKind) {
  // ChoosePrize indexes AbilityKindNames only after this check has produced an id. A kind inside
  // the table without its own case still yields 0, which is a value and not nullopt.
  if (abilityKind < 0 || abilityKind >= static_cast<int32_t>(AbilityKindNames.size())) return std::nullopt;
  switch (abilityKind) {
    case 1:
      return 100;
    case 2:
      return 1;
    case 5:
      return 8;
    case 6:
      return 9;
    case 13:
      return 23;
    default:
      return 0;
  }
}

RewardView::Prize RewardView::ChoosePrize(const PrizeNotify& prize) {
  Prize shown;
  if (prize.experience != 0) {
    shown.kind = PrizeKind::kExperience;
    shown.name = Localize(u"$hierarchy.Stat.expirience");
    shown.iconText = RewardDecimal(prize.experience) + u"#{extra_exp}";
  } else if (prize.money != 0) {
    shown.kind = PrizeKind::kMoney;
    shown.iconText = RewardDecimal(prize.money) + u"#{ec}";
  } else if (prize.abilityKind != -1) {
    // An ability kind outside the table ends here too, with no name or icon id; the item is not
    // tried instead.
    shown.kind = PrizeKind::kAbility;
    shown.abilityId = AbilityPrototypeId(prize.abilityKind);
    if (shown.abilityId) {
      const std::string_view kindName = AbilityKindNames[static_cast<size_t>(prize.abilityKind)];
      const std::u16string key = u"$hierarchy.award_" + Utf8ToWide(kindName);
      shown.name = FormatText(Localize(key), {static_cast<int32_t>(prize.abilityCount)}, 1000);
    }
  } else if (prize.stuff) {
    shown.kind = PrizeKind::kItem;
    shown.name = prize.stuff->GetDisplayName(true);
  }
  return shown;
}

}  // namespace qlx
