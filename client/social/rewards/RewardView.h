#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlx {

class ClanTagBlock;
class PrizeNotify;

// What the reward popup shows of a prize notification.
class RewardView {
 public:
  // The prize part the popup shows: the first of experience, money, ability, item; none hides the message.
  enum class PrizeKind { kExperience, kMoney, kAbility, kItem, kNone };

  struct Prize {
    PrizeKind kind = PrizeKind::kNone;
    std::u16string name;      // "prizename"; empty keeps the layout's text
    std::u16string iconText;  // "prizeicon" markup (experience and money)
    // The ability prototype whose visual is the icon; none for a kind outside the table.
    std::optional<uint16_t> abilityId;
  };

  // The message key of a prize source: 1..4 a fixed message, 5 the clan award; empty otherwise.
  static std::u16string MessageKey(int32_t source);
  // The message text of a notification that is not an award; the clan award names the clan from the
  // tags (empty when unknown) and shows the award's icon and name.
  static std::u16string MessageText(const PrizeNotify& prize, const ClanTagBlock* clans);
  // The ability prototype shown for an ability kind; none outside 0..18.
  static std::optional<uint16_t> AbilityPrototypeId(int32_t abilityKind);
  // The prize part of a notification whose item (if any) is already set.
  static Prize ChoosePrize(const PrizeNotify& prize);
};

}  // namespace qlx
