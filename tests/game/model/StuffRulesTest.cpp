/*
 * Checks the rules an item derives from its prototype, its three modification slots and its five
 * upgrade slots: durability, requirements, weight, cost, gamble odds, comparison and upgrade
 * fitting. ItemOf builds a prototype from element text for rules that need exact numbers, while
 * RepositoryItem loads sample data by id for rules that follow one prototype to another.
 * Modifications are given as plain indices, and the expected values show what each one does alone
 * or combined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ArmorProto.h"
#include "game/model/GameSettings.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/TrapProto.h"
#include "game/model/UnitStats.h"
#include "game/model/WeaponProto.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// An item over a prototype built from element text, outside the repository.
template <typename Proto = ArmorProto>
IntrusivePtr<Stuff> ItemOf(const std::string& children, std::array<int8_t, 3> modifications = {}) {
  // Assigning the prototype directly skips SetPrototype, so count and durability keep the values
  // of a new item, 1 and 32000, and prototypeId has to be set by hand. Proto selects the class,
  // which matters where a rule asks for a weapon, a trap or an upgrade.
  auto item = MakeIntrusive<Stuff>();
  item->prototype = MakeIntrusive<Proto>(*test::ParseElement("<stuff><id>900</id>" + children + "</stuff>"));
  item->prototypeId = 900;
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

IntrusivePtr<Stuff> RepositoryItem(uint16_t prototypeId) {
  auto item = MakeIntrusive<Stuff>();
  // An unknown id leaves the prototype null, and the item is returned all the same.
  item->SetPrototype(prototypeId);
  return item;
}

class StuffRules : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(StuffRules, Durability) {
  EXPECT_EQ(2000, ItemOf("<attrition>200</attrition>", {1, 0, 0})->GetMaxDurability());
  EXPECT_EQ(200, ItemOf("<attrition>200</attrition>")->GetMaxDurability());
  // Modification 2 wins over the tenfold of modification 1: the maximum is 0, which stands for an
  // item that does not wear. That is why Wear below leaves 50 as it is.
  EXPECT_EQ(0, ItemOf("<attrition>200</attrition>", {2, 1, 0})->GetMaxDurability());
  EXPECT_EQ(0, ItemOf("", {1, 0, 0})->GetMaxDurability());

  auto ageless = ItemOf("<attrition>200</attrition>", {2, 0, 0});
  ageless->durability = 50;
  ageless->Wear(10);
  EXPECT_EQ(50, ageless->durability);
  EXPECT_FALSE(ageless->IsSpent());

  auto worn = ItemOf("<attrition>20</attrition>");
  worn->durability = 5;
  worn->Wear(8);
  // Wear does not stop at 0; IsSpent relies on the value being used up. Normalize turns values
  // below 1 back into the maximum, so IsSpent has to be asked before it.
  EXPECT_EQ(-3, worn->durability);
  EXPECT_TRUE(worn->IsSpent());
  // Without attrition there is no durability to use up, and a count of 0 alone makes the item
  // spent.
  auto empty = ItemOf("");
  empty->count = 0;
  EXPECT_TRUE(empty->IsSpent());
}

TEST_F(StuffRules, RequiredLevelAndSkill) {
  // Modifications 20, 21, 22 and 53 take 5, 10, 15 and 20 off the skill and add up: 20 with 21
  // gives 12 - 15 = -3. The level stops at 0 while the skill may go negative. Modification 23 sets
  // the skill to -1 whatever else is there, so 23 with 53 is still -1.
  struct Case {
    std::array<int8_t, 3> modifications;
    int16_t level;
    int16_t skill;
  };
  // Prototype level 5, skill 12.
  const std::vector<Case> cases = {
      {{0, 0, 0}, 5, 12},  {{20, 0, 0}, 3, 7},   {{21, 0, 0}, 0, 2},  {{22, 0, 0}, 0, -3},
      {{53, 0, 0}, 0, -8}, {{20, 21, 0}, 0, -3}, {{23, 0, 0}, 0, -1}, {{23, 53, 0}, 0, -1},
  };
  for (const auto& c : cases) {
    auto item = ItemOf("<level>5</level><skill>12</skill>", c.modifications);
    EXPECT_EQ(c.level, item->GetRequiredLevel()) << int(c.modifications[0]);
    EXPECT_EQ(c.skill, item->GetRequiredSkill()) << int(c.modifications[0]);
  }
}

TEST_F(StuffRules, UpgradeSkillIsTheInstalledPrototypes) {
  // Upgrade 50030 installs as the silencer 50031 (skill 0 in the sample data).
  auto upgrade = RepositoryItem(50030);
  EXPECT_EQ(0, upgrade->GetRequiredSkill());
  // The upgrade's own prototype asks for 10, so the 0 above can only come from the installed one.
  EXPECT_EQ(10, upgrade->prototype->skill);
}

TEST_F(StuffRules, MeetsRequirements) {
  UnitStats stats;
  stats.Clear();
  // Modification 23 brings the required skill to -1, so skill 0 is enough. With the last argument
  // true the same grenade needs 19, and 18 fails.
  auto grenade = ItemOf<WeaponProto>("<weapontype>grenade</weapontype><skill>30</skill>", {23, 0, 0});
  stats.skills[6] = 0;
  EXPECT_TRUE(grenade->MeetsRequirements(&stats, 1, false));
  EXPECT_FALSE(grenade->MeetsRequirements(&stats, 1, true));
  stats.skills[6] = 18;
  EXPECT_FALSE(grenade->MeetsRequirements(&stats, 1, true));
  stats.skills[6] = 19;
  EXPECT_TRUE(grenade->MeetsRequirements(&stats, 1, true));

  auto rifle = ItemOf<WeaponProto>("<weapontype>assaultrifle</weapontype><skill>30</skill><level>4</level>");
  stats.skills[4] = 29;
  EXPECT_FALSE(rifle->MeetsRequirements(&stats, 0, false));
  stats.skills[4] = 30;
  // The rifle asks for level 4, yet level 0 passes: 0 turns the level check off, while 3 is
  // compared and fails.
  EXPECT_TRUE(rifle->MeetsRequirements(&stats, 0, false));
  EXPECT_FALSE(rifle->MeetsRequirements(&stats, 3, false));
  // Null stats skip the skill check and leave only the level to decide.
  EXPECT_TRUE(rifle->MeetsRequirements(nullptr, 4, false));
  EXPECT_TRUE(ItemOf("<skill>90</skill>")->MeetsRequirements(&stats, 0, false));  // armour needs no skill
}

TEST_F(StuffRules, Weight) {
  // Modification 7 halves the weight but never down to nothing: 0 gives 1, and 9 gives 5, the same
  // as integer half plus one.
  EXPECT_EQ(1, ItemOf("<weight>0</weight>", {7, 0, 0})->GetTotalWeight());
  EXPECT_EQ(5, ItemOf("<weight>9</weight>", {7, 0, 0})->GetTotalWeight());
  EXPECT_EQ(9, ItemOf("<weight>9</weight>")->GetTotalWeight());
  // Sample rifle 50001 weighs 5 and the installed silencer 50031 weighs 1; an unknown slot id adds 0.
  auto rifle = RepositoryItem(50001);
  rifle->upgrades = {50031, 0, 0, 0, 4242};
  EXPECT_EQ(6, rifle->GetTotalWeight());
  rifle->modifications.SetSlot(0, 8);
  // Modification 8 clears the weight of the installed upgrades too, not just the rifle's own 5.
  EXPECT_EQ(0, rifle->GetTotalWeight());
  // Sniper 52001 has the optic 30011 (weight 1) built in.
  EXPECT_EQ(8, RepositoryItem(52001)->GetTotalWeight());
}

TEST_F(StuffRules, UseCost) {
  UnitStats stats;
  stats.Clear();
  stats.perkEffects[9] = -1;  // trap_ap
  EXPECT_EQ(2, ItemOf<TrapProto>("<ap>3</ap>")->GetUseCost(&stats));
  EXPECT_EQ(1, ItemOf<TrapProto>("<ap>3</ap>", {16, 0, 0})->GetUseCost(&stats));
  EXPECT_EQ(3, ItemOf<TrapProto>("<ap>3</ap>")->GetUseCost(nullptr));
  // The cost stops at 1: modification 16 cannot make a 1 ap item free.
  EXPECT_EQ(1, ItemOf("<ap>1</ap>", {16, 0, 0})->GetUseCost(nullptr));
  // The trap perk in stats must not reach a weapon, whose cost stays 3.
  EXPECT_EQ(3, ItemOf<WeaponProto>("<ap>3</ap>")->GetUseCost(&stats));
}

TEST_F(StuffRules, Gamble) {
  struct Case {
    std::string children;
    std::array<int8_t, 3> modifications;
    int32_t cost;
    float improve;
    float keep;
    float worsen;
  };
  // The three odds add up to 1 in each case. With all three slots filled nothing can improve, so
  // 0.2 moves to worsening; an unmodified item cannot worsen.
  const std::vector<Case> cases = {
      {"<level>10</level>", {0, 0, 0}, 40, 0.2f, 0.8f, 0.0f},
      {"<skill>30</skill>", {4, 12, 23}, 200, 0.0f, 0.8f, 0.2f},
      {"<level>10</level>", {1, 0, 0}, 40, 0.2f, 0.8f, 0.0f},
      {"<level>10</level>", {2, 0, 0}, 80, 0.2f, 0.7f, 0.1f},
  };
  for (const auto& c : cases) {
    int32_t cost = -1;
    float improve = -1;
    float keep = -1;
    float worsen = -1;
    ItemOf(c.children, c.modifications)->GetGambleOdds(cost, improve, keep, worsen);
    EXPECT_EQ(c.cost, cost) << c.children;
    EXPECT_FLOAT_EQ(c.improve, improve) << c.children;
    EXPECT_FLOAT_EQ(c.keep, keep) << c.children;
    EXPECT_FLOAT_EQ(c.worsen, worsen) << c.children;
  }
  // Set after the table, because the same level 10 item costs 40 there. 40000 exceeds a signed
  // 16-bit value, so the base must not be narrowed on the way to 20015.
  GameSettings::Instance().gamblecostbase = 40000;
  int32_t cost = 0;
  float improve = 0;
  float keep = 0;
  float worsen = 0;
  ItemOf("<level>10</level>")->GetGambleOdds(cost, improve, keep, worsen);
  EXPECT_EQ(20015, cost);
}

TEST_F(StuffRules, Compare) {
  // Items from this lambda share id and prototype text, so each case differs in just the field it
  // changes. Slots not listed are 0.
  auto make = [](std::array<uint16_t, 5> upgrades) {
    auto item = ItemOf<WeaponProto>("");
    item->id = 5;
    item->upgrades = upgrades;
    return item;
  };
  // Results: 4 no upgrades on either side, 1 only this item has some, 2 only the other has, 3 both
  // have different ones, even in different slots, and 0 not comparable.
  EXPECT_EQ(4, make({})->Compare(make({})));
  EXPECT_EQ(1, make({50031})->Compare(make({})));
  EXPECT_EQ(2, make({})->Compare(make({50031})));
  EXPECT_EQ(3, make({50031})->Compare(make({50032})));
  EXPECT_EQ(3, make({50031, 0})->Compare(make({0, 30011})));
  EXPECT_EQ(0, make({})->Compare(nullptr));
  auto other = make({});
  other->specialText = "x";
  EXPECT_EQ(0, make({})->Compare(other));
  other = make({});
  other->modifications.SetSlot(2, 1);
  EXPECT_EQ(0, make({})->Compare(other));
  other = make({});
  other->durability = 3;
  EXPECT_EQ(0, make({})->Compare(other));
}

TEST_F(StuffRules, UpgradeSlots) {
  auto sniper = RepositoryItem(52001);
  sniper->upgrades = {0, 30099, 0, 0, 0};
  EXPECT_EQ(30011, sniper->GetUpgradeSlot(1));  // built in hides installed
  EXPECT_EQ(0, sniper->GetUpgradeSlot(-1));
  EXPECT_EQ(0, sniper->GetUpgradeSlot(5));
}

TEST_F(StuffRules, CanInstallUpgrade) {
  auto rifle = RepositoryItem(50001);
  auto silencer = RepositoryItem(50030);
  auto launcher = RepositoryItem(50040);
  auto sword = RepositoryItem(50060);
  EXPECT_TRUE(rifle->CanInstallUpgrade(silencer));
  EXPECT_TRUE(rifle->CanInstallUpgrade(sword));
  EXPECT_FALSE(rifle->CanInstallUpgrade(nullptr));
  EXPECT_FALSE(rifle->CanInstallUpgrade(RepositoryItem(52010)));                  // made for the sniper rifle
  EXPECT_FALSE(rifle->CanInstallUpgrade(RepositoryItem(49000)));                  // not an upgrade
  EXPECT_FALSE(RepositoryItem(52001)->CanInstallUpgrade(RepositoryItem(52010)));  // optic built in

  // Exclusion reaches across slots. The silencer in slot 0 blocks another silencer and the sword
  // but not the launcher; 58901 in slot 3 blocks silencer and launcher; 59001 in slot 2 blocks the
  // sword.
  rifle->upgrades = {50031, 0, 0, 0, 0};
  EXPECT_FALSE(rifle->CanInstallUpgrade(silencer));
  EXPECT_FALSE(rifle->CanInstallUpgrade(sword));
  EXPECT_TRUE(rifle->CanInstallUpgrade(launcher));
  rifle->upgrades = {0, 0, 0, 58901, 0};
  EXPECT_FALSE(rifle->CanInstallUpgrade(silencer));
  EXPECT_FALSE(rifle->CanInstallUpgrade(launcher));
  rifle->upgrades = {0, 0, 59001, 0, 0};
  EXPECT_FALSE(rifle->CanInstallUpgrade(sword));

  // forprotoid names this very rifle, so the refusal comes from the type text "bayonet".
  auto typeless = ItemOf<StuffUpgradeProto>("<forprotoid>50001</forprotoid><type>bayonet</type>");
  EXPECT_FALSE(RepositoryItem(50001)->CanInstallUpgrade(typeless));
}

TEST_F(StuffRules, IsUsable) {
  // The skill limit fits twice the level: at level 2 a skill of 4 passes and 5 fails.
  EXPECT_TRUE(ItemOf<StuffUpgradeProto>("<level>2</level><skill>4</skill>")->IsUsable(2));
  EXPECT_FALSE(ItemOf<StuffUpgradeProto>("<level>2</level><skill>5</skill>")->IsUsable(2));
  EXPECT_FALSE(ItemOf<StuffUpgradeProto>("<level>3</level>")->IsUsable(2));
  // Upgrade 50040 (level 4) is made for 50001 (level 3, skill 20); it installs as 59001 (skill 10).
  EXPECT_FALSE(RepositoryItem(50040)->IsUsable(9));
  // The weapon it is made for counts as well: skill 20 needs level 10, since 2 * 9 = 18 is too
  // little.
  EXPECT_TRUE(RepositoryItem(50040)->IsUsable(10));
  // An unknown target weapon is logged and then left out of the decision.
  EXPECT_TRUE(ItemOf<StuffUpgradeProto>("<forprotoid>4242</forprotoid>")->IsUsable(0));
  EXPECT_EQ(1u, log->CountLines("Stuff::SetPrototype failed. Unknown id: 4242"));
}

TEST_F(StuffRules, UpgradesNamingEachOtherEnd) {
  // The folder has to change before the first lookup, so that 50070 and 50080 come from the
  // fixture where each names the other. Following that link without an end condition would recurse
  // forever.
  PrototypeRepository::Instance().SetBaseFolderForTest(std::string(test::kFixtures) + "/cycle");
  auto first = RepositoryItem(50070);
  ASSERT_TRUE(first->prototype);
  EXPECT_TRUE(first->IsUsable(3));
  EXPECT_FALSE(first->IsUsable(2));  // the other upgrade needs level 3
  EXPECT_TRUE(RepositoryItem(50080)->IsUsable(3));
}

TEST_F(StuffRules, NeutralAnswersWithoutPrototype) {
  auto item = MakeIntrusive<Stuff>();
  item->count = 3;
  item->durability = 7;
  EXPECT_EQ(0, item->GetMaxDurability());
  EXPECT_EQ(0, item->GetUseCost(nullptr));
  EXPECT_EQ(0, item->GetTotalWeight());
  EXPECT_EQ(0, item->GetRequiredLevel());
  // -1 rather than 0, the same value that modification 23 gives.
  EXPECT_EQ(-1, item->GetRequiredSkill());
  EXPECT_EQ(0, item->GetUpgradeSlot(0));
  EXPECT_FALSE(item->IsUsable(50));
  EXPECT_FALSE(item->HasDurability());
  EXPECT_FALSE(item->MeetsRequirements(nullptr, 0, false));
  EXPECT_FALSE(item->CanInstallUpgrade(RepositoryItem(50030)));
  EXPECT_FALSE(item->IsPersonal());
  item->Normalize();
  EXPECT_EQ(3, item->count);
  EXPECT_EQ(7, item->durability);
  int32_t cost = -1;
  float improve = -1;
  float keep = -1;
  float worsen = -1;
  // The -1 start values prove that all four outputs are written: no cost, and certainty of staying
  // as it is.
  item->GetGambleOdds(cost, improve, keep, worsen);
  EXPECT_EQ(0, cost);
  EXPECT_EQ(0.0f, improve);
  EXPECT_EQ(1.0f, keep);
  EXPECT_EQ(0.0f, worsen);
}

TEST_F(StuffRules, NewItemAndSetPrototype) {
  Stuff item;
  EXPECT_EQ(1, item.count);
  EXPECT_EQ(32000, item.durability);
  item.SetPrototype(49000);
  // A known prototype resets count and durability. An unknown one drops the old prototype and
  // stores the new id, but leaves the count at 100.
  EXPECT_EQ(100, item.count);
  EXPECT_EQ(0, item.durability);
  item.SetPrototype(4242);
  EXPECT_FALSE(item.prototype);
  EXPECT_EQ(100, item.count);
  EXPECT_EQ(4242, item.prototypeId);
  EXPECT_TRUE(ItemOf("<ispersonal>1</ispersonal>")->IsPersonal());
  EXPECT_TRUE(ItemOf("", {17, 0, 0})->IsPersonal());
  EXPECT_TRUE(ItemOf("", {17, 0, 0})->IsModified());
  EXPECT_FALSE(ItemOf("")->IsModified());
}

}  // namespace
}  // namespace qlx
