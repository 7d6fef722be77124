/*
 * Checks the choices behind the reward popup without opening a screen: which message key a source
 * has, how the message is filled in, which prototype an ability kind maps to and which of several
 * prizes is shown. The fixture supplies fixed texts through a scoped localizer, so results can be
 * compared as whole strings.
 */
#include "client/social/rewards/RewardView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/PrizeNotify.h"
#include "game/model/Stuff.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::reward_view_test {
namespace {

using Kind = RewardView::PrizeKind;

class RewardViewTest : public testing::Test {
 protected:
  // The keys here lack the $hierarchy. prefix that MessageKey returns; the %s and %d places are
  // filled by the code under test.
  ScopedTokenLocalizer texts{{
      {u"buy_art", u"Purchase bonus"},
      {u"prize_tournament1", u"First place"},
      {u"prize_tournament2", u"Second place"},
      {u"prize_online", u"Online"},
      {u"prize_clanaward", u"[%s|%s|%s]"},
      {u"clan.award621", u"Big Spender"},
      {u"Stat.expirience", u"Experience"},
      {u"award_extraexp", u"Extra experience x%d"},
      {u"award_equipmemo", u"Memory x%d"},
      {u"award_dropunitstats", u"Reset x%d"},
  }};

  static IntrusivePtr<PrizeNotify> Prize(int32_t source, int32_t id = 0, int32_t value = 0) {
    return MakeIntrusive<PrizeNotify>(source, id, value);
  }
};

using RewardView = RewardViewTest;

// Sources 1 to 5 have a message. The others tried here, 0, 6, 9 and -1, give an empty key rather
// than an error. Since the alias above, RewardView names the fixture, so the class is reached as
// qlx::RewardView.
TEST_F(RewardView, MessageKeyBySource) {
  const struct {
    int32_t source;
    std::u16string key;
  } cases[] = {
      {0, u""},
      {1, u"$hierarchy.buy_art"},
      {2, u"$hierarchy.prize_tournament1"},
      {3, u"$hierarchy.prize_tournament2"},
      {4, u"$hierarchy.prize_online"},
      {5, u"$hierarchy.prize_clanaward"},
      {6, u""},
      {9, u""},
      {-1, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::RewardView::MessageKey(c.source), c.key) << c.source;
}

// A clan award's three places take the clan, the award's icon token and its name. 0x7FFF002D cut
// to 16 bits is 0x002D, or 45, the id of Wolves. An unknown clan or a null block leaves the first
// place empty and keeps the other two.
TEST_F(RewardView, MessageTextLocalisedAndClanAwardFilled) {
  auto clans = MakeIntrusive<ClanTagBlock>();
  auto tag = MakeIntrusive<ClanTag>();
  tag->id = 45;
  tag->name = "Wolves";
  clans->Add(tag);
  const struct {
    const char* what;
    IntrusivePtr<PrizeNotify> prize;
    const ClanTagBlock* clans;
    std::u16string text;
  } cases[] = {
      {"art purchase", Prize(1), clans.get(), u"Purchase bonus"},
      {"first place", Prize(2), clans.get(), u"First place"},
      {"online", Prize(4), clans.get(), u"Online"},
      // The clan id is the low 16 bits of the value.
      {"clan award", Prize(5, 621, 0x7FFF002D), clans.get(),
       u"[#{clan45} Wolves|#{clanaward621}|Big Spender]"},
      {"clan not in the tags", Prize(5, 621, 46), clans.get(), u"[|#{clanaward621}|Big Spender]"},
      {"no clan tags", Prize(5, 621, 45), nullptr, u"[|#{clanaward621}|Big Spender]"},
      {"source 9", Prize(9), clans.get(), u""},
      {"award", Prize(0, 3, 2), clans.get(), u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideToUtf8(qlx::RewardView::MessageText(*c.prize, c.clans)), WideToUtf8(c.text)) << c.what;
  }
}

// Zero and no value are different results. Kinds 3, 7 and 18 are in range and give 0, while 19, 40
// and the negative kinds are out of range and give no value.
TEST_F(RewardView, AbilityKindToPrototypeBounded) {
  const struct {
    int32_t kind;
    std::optional<uint16_t> id;
  } cases[] = {
      {1, 100},
      {2, 1},
      {5, 8},
      {6, 9},
      {13, 23},
      {7, 0},
      {0, 0},
      {18, 0},
      {3, 0},
      {19, std::nullopt},
      {40, std::nullopt},
      {-2, std::nullopt},
      {-1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::RewardView::AbilityPrototypeId(c.kind), c.id) << c.kind;
}

// Experience wins over money, money over an ability, an ability over an item. Negative experience
// counts too, so -3 is shown. Kind -1 means no ability and lets the item through, while 19 and -2
// still count as an ability, without name or id, and hide the item.
TEST_F(RewardView, PrizePrecedenceExperienceMoneyAbilityItemNone) {
  auto item = MakeIntrusive<Stuff>();
  const auto with = [](int16_t experience, int32_t money, int32_t abilityKind, int16_t count,
                       const IntrusivePtr<Stuff>& stuff) {
    auto prize = MakeIntrusive<PrizeNotify>(2, 0, 0);
    prize->experience = experience;
    prize->money = money;
    prize->abilityKind = abilityKind;
    prize->abilityCount = count;
    prize->stuff = stuff;
    return prize;
  };
  const struct {
    const char* what;
    IntrusivePtr<PrizeNotify> prize;
    Kind kind;
    std::u16string name;
    std::u16string icon;
    std::optional<uint16_t> ability;
  } cases[] = {
      {"experience and money", with(250, 5000, 1, 2, item), Kind::kExperience, u"Experience",
       u"250#{extra_exp}", std::nullopt},
      {"negative experience", with(-3, 0, -1, 0, nullptr), Kind::kExperience, u"Experience",
       u"-3#{extra_exp}", std::nullopt},
      {"money", with(0, 5000, 1, 2, item), Kind::kMoney, u"", u"5000#{ec}", std::nullopt},
      {"ability 1", with(0, 0, 1, 3, item), Kind::kAbility, u"Extra experience x3", u"", 100},
      {"ability 13", with(0, 0, 13, 1, nullptr), Kind::kAbility, u"Reset x1", u"", 23},
      {"ability 0", with(0, 0, 0, 4, nullptr), Kind::kAbility, u"Memory x4", u"", 0},
      {"ability 19", with(0, 0, 19, 1, item), Kind::kAbility, u"", u"", std::nullopt},
      {"ability -2", with(0, 0, -2, 1, item), Kind::kAbility, u"", u"", std::nullopt},
      {"nothing", with(0, 0, -1, 0, nullptr), Kind::kNone, u"", u"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qlx::RewardView::Prize shown = qlx::RewardView::ChoosePrize(*c.prize);
    EXPECT_EQ(shown.kind, c.kind);
    EXPECT_EQ(WideToUtf8(shown.name), WideToUtf8(c.name));
    EXPECT_EQ(WideToUtf8(shown.iconText), WideToUtf8(c.icon));
    EXPECT_EQ(shown.abilityId, c.ability);
  }
  // With no experience, no money and kind -1 the item is reached; the expected name is asked of
  // the item itself.
  const qlx::RewardView::Prize shownItem = qlx::RewardView::ChoosePrize(*with(0, 0, -1, 0, item));
  EXPECT_EQ(shownItem.kind, Kind::kItem);
  EXPECT_EQ(shownItem.name, item->GetDisplayName(true));
}

}  // namespace
}  // namespace qlx::test::reward_view_test
