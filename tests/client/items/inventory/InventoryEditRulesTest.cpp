/*
 * Checks four free functions that hold the rules of the inventory screen and need no screen,
 * client or battle object. Editable turns a set of battle facts into a yes or no, and
 * InventoryStatusText takes those facts together with that answer, so the two are tested as a
 * pair. SuggestWeapon picks a weapon ID from a list of candidates, and InventoryPortraitOf picks
 * what a portrait shows. Most checks run over tables whose row name is printed with a failure.
 */
#include "client/items/inventory/InventoryEditRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qlx::test::inventory_edit_rules_test {
namespace {

// Own unit 7 of player 300 on its owner's turn, alive, with 5 of the 2 points it needs.
InventoryUnitFacts OwnTurnUnit() {
  InventoryUnitFacts facts;
  facts.battleRunning = true;
  facts.battleUnitExists = true;
  facts.hitPoints = 40;
  facts.exchangeUnit = false;
  facts.ownerId = 300;
  facts.turnPlayerId = 300;
  facts.actionPoints = 5;
  facts.actionCost = 2;
  return facts;
}

// One departure from OwnTurnUnit. The change hook edits a fresh copy for its row, so rows can't
// influence each other; lambdas without captures convert to this plain function pointer.
struct EditableCase {
  const char* name;
  void (*change)(InventoryUnitFacts&);
  bool editable;
  const char16_t* status;
};

// The cost is inclusive: 2 points against a cost of 2 can edit, 1 cannot. A dead or absent unit
// shares the ViewOnly2 text with one short of points, while the exchange unit is locked with no
// text.
const EditableCase kEditableCases[] = {
    {"own turn with points", [](InventoryUnitFacts&) {}, true, u""},
    {"exactly the cost", [](InventoryUnitFacts& f) { f.actionPoints = 2; }, true, u""},
    {"one point", [](InventoryUnitFacts& f) { f.actionPoints = 1; }, false,
     u"$hierarchy.Screen.Inventory.ViewOnly2"},
    {"another player's turn", [](InventoryUnitFacts& f) { f.turnPlayerId = 301; }, false,
     u"$hierarchy.Screen.Inventory.ViewOnly1"},
    {"exchange unit", [](InventoryUnitFacts& f) { f.exchangeUnit = true; }, false, u""},
    {"dead", [](InventoryUnitFacts& f) { f.hitPoints = 0; }, false, u"$hierarchy.Screen.Inventory.ViewOnly2"},
    {"no battle unit", [](InventoryUnitFacts& f) { f.battleUnitExists = false; }, false,
     u"$hierarchy.Screen.Inventory.ViewOnly2"},
    {"outside a battle, dead and no points",
     [](InventoryUnitFacts& f) {
       // Replaces the whole baseline with default facts, so the foreign turn set next shows that
       // turn ownership doesn't matter here.
       f = InventoryUnitFacts{};
       f.turnPlayerId = 301;
     },
     true, u""},
};

TEST(InventoryEditRules, EditableAndStatusFollowTheBattleFacts) {
  for (const EditableCase& row : kEditableCases) {
    InventoryUnitFacts facts = OwnTurnUnit();
    row.change(facts);
    const bool editable = Editable(facts);
    EXPECT_EQ(editable, row.editable) << row.name;
    EXPECT_EQ(InventoryStatusText(facts, editable, false), std::u16string(row.status)) << row.name;
  }
}

TEST(InventoryEditRules, OverloadLineComesFirst) {
  InventoryUnitFacts facts = OwnTurnUnit();
  // The overload line brings its own two line breaks, which stay even when no view-only line
  // follows.
  EXPECT_EQ(InventoryStatusText(facts, true, true), u"$hierarchy.Screen.Inventory.Overloaded\n\n");
  facts.turnPlayerId = 301;
  EXPECT_EQ(InventoryStatusText(facts, false, true),
            u"$hierarchy.Screen.Inventory.Overloaded\n\n$hierarchy.Screen.Inventory.ViewOnly1");
}

// An item ID of 0 stands for an empty slot, and an empty optional means that no weapon is
// suggested.
struct SuggestCase {
  const char* name;
  int64_t slot1;
  uint16_t slot1Prototype;
  int64_t slot2;
  std::vector<WeaponCandidate> weapons;
  std::optional<int64_t> suggested;
};

// Weapon types: 0 pistol .. 4 assault rifle, 5 melee (rank 1), 6 (rank 3), 7 and above rank 0.
const SuggestCase kSuggestCases[] = {
    {"types 5 and 4 choose type 4", 0, 0, 0, {{11, 5, true}, {12, 4, true}}, 12},
    {"a weapon in slot 2 is skipped", 0, 0, 12, {{11, 5, true}, {12, 4, true}}, 11},
    {"the tutorial pistol in slot 1 still suggests", 10, 58500, 0, {{10, 0, true}, {12, 3, true}}, 12},
    {"another weapon in slot 1 suggests nothing", 10, 58001, 0, {{10, 0, true}, {12, 3, true}}, std::nullopt},
    {"a tie keeps the earlier", 0, 0, 0, {{11, 2, true}, {12, 2, true}}, 11},
    {"unmet requirements are skipped", 0, 0, 0, {{11, 4, false}, {12, 1, true}}, 12},
    {"a lone weapon of rank 0 is still chosen", 0, 0, 0, {{11, 9, true}}, 11},
    {"rank 0 does not replace rank 0", 0, 0, 0, {{11, 8, true}, {12, 10, true}}, 11},
    {"an unknown type ranks 0", 0, 0, 0, {{11, -1, true}, {12, 5, true}}, 12},
    {"nothing eligible", 0, 0, 0, {{11, 4, false}}, std::nullopt},
};

// The list is scanned for a strictly higher rank: with types 5 and 4, item 11 has rank 1 and item
// 12 beats it, while two weapons of type 2 leave item 11 in place.
TEST(InventoryEditRules, SuggestWeaponTakesTheHighestRank) {
  for (const SuggestCase& row : kSuggestCases) {
    EXPECT_EQ(SuggestWeapon(row.slot1, row.slot1Prototype, row.slot2, row.weapons), row.suggested)
        << row.name;
  }
}

TEST(InventoryPortraitOf, AFallenUnitShowsItsGraveAndAUnitOutsideTheBattleNothing) {
  struct Case {
    const char* name;
    bool hasUnit;
    bool running;
    bool inBattle;
    int32_t hitPoints;
    InventoryPortrait portrait;
  };
  // With 0 hit points the result still depends on the battle: a face when none runs, a grave for a
  // unit in it, nothing for a unit outside it. A missing unit is empty in either state, whatever
  // its hit points.
  const Case cases[] = {
      {"no battle", true, false, false, 0, InventoryPortrait::kFace},
      {"alive in the battle", true, true, true, 1, InventoryPortrait::kFace},
      {"fallen", true, true, true, 0, InventoryPortrait::kGrave},
      {"not in the battle", true, true, false, 0, InventoryPortrait::kEmpty},
      {"no unit", false, false, false, 0, InventoryPortrait::kEmpty},
      {"no unit in a battle", false, true, true, 40, InventoryPortrait::kEmpty},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InventoryPortraitOf(c.hasUnit, c.running, c.inBattle, c.hitPoints), c.portrait) << c.name;
}

}  // namespace
}  // namespace qlx::test::inventory_edit_rules_test
