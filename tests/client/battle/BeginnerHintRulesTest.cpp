/*
 * Checks the decisions behind the beginner hints as plain functions of facts, with no battle,
 * screen or unit objects. The largest table starts from a neutral set of facts, changes a few per
 * row and compares all four hint flags at once. The other tests cover the text for the points
 * hint, the change a hint slot needs when wanted and present state differ, and the unit the second
 * tutorial step points at.
 */
#include "client/battle/BeginnerHintRules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qlx::test::beginner_hint_rules_test {
namespace {

using Shown = std::array<bool, 4>;  // inventory, weapon switch, finish turn, action points

// A unit on top with points and nothing in its hands or container, outside the tutorial.
BeginnerHintFacts Base() {
  // Chosen so that no hint is due: points are left, shooting and aiming are possible, and no
  // weapon is set. A row therefore shows the effect of just the facts it changes.
  BeginnerHintFacts f;
  f.unitGiven = true;
  f.onTop = true;
  f.ap = 5;
  f.act = 3;
  f.canShoot = true;
  f.anyHasAp = true;
  f.anyCanAim = true;
  return f;
}

TEST(BeginnerHintRules, FourHintsFollowTheirFacts) {
  struct Case {
    const char* what;
    BeginnerHintFacts facts;
    Shown shown;
  };
  // Each row edits its own copy of the base facts, so no change leaks into the next row.
  auto with = [](auto change) {
    BeginnerHintFacts f = Base();
    change(f);
    return f;
  };
  const Case cases[] = {
      {"nothing to say", Base(), {false, false, false, false}},
      {"weapon only in the container", with([](auto& f) { f.stock = true; }), {true, false, false, false}},
      {"container weapon, 1 action point",
       with([](auto& f) {
         f.stock = true;
         // One action point is too few for the inventory hint, while the 3 from the base facts are
         // enough.
         f.act = 1;
       }),
       {false, false, false, false}},
      {"container weapon, weapon in hand 1",
       with([](auto& f) {
         f.stock = true;
         f.real1 = true;
       }),
       {false, false, false, false}},
      {"container weapon, battle screen not on top",
       with([](auto& f) {
         f.stock = true;
         f.onTop = false;
       }),
       {false, false, false, false}},
      {"weapon only in hand 2",
       with([](auto& f) {
         f.stock = true;
         // A weapon in hand 2 replaces the inventory hint by the switch hint, although the
         // container still has one.
         f.real2 = true;
       }),
       {false, true, false, false}},
      {"hand 2, no action points but the switch paid",
       with([](auto& f) {
         f.stock = true;
         f.real2 = true;
         f.act = 0;
         // Once the switch is paid it needs no action points; the next row has the same 0 points
         // without the payment and shows nothing.
         f.weaponSwitchPaid = true;
       }),
       {false, true, false, false}},
      {"hand 2, no action points, switch not paid",
       with([](auto& f) {
         f.stock = true;
         f.real2 = true;
         f.act = 0;
       }),
       {false, false, false, false}},
      {"step 4, nobody can aim",
       with([](auto& f) {
         f.tutorialStep = 4;
         // Nobody being able to aim calls for the finish turn hint at steps 4 and 6, but not at
         // step 5 or while the battle is busy.
         f.anyCanAim = false;
       }),
       {false, false, true, false}},
      {"step 6, nobody can aim",
       with([](auto& f) {
         f.tutorialStep = 6;
         f.anyCanAim = false;
       }),
       {false, false, true, false}},
      {"step 5, nobody can aim",
       with([](auto& f) {
         f.tutorialStep = 5;
         f.anyCanAim = false;
       }),
       {false, false, false, false}},
      {"step 4, nobody can aim, busy",
       with([](auto& f) {
         f.tutorialStep = 4;
         f.anyCanAim = false;
         f.busy = true;
       }),
       {false, false, false, false}},
      {"unit without points while another has some",
       with([](auto& f) {
         f.ap = 0;
         f.act = 0;
       }),
       {false, false, false, true}},
      {"no own unit has points",
       with([](auto& f) {
         f.ap = 0;
         f.act = 0;
         // With the whole side out of points there is no other unit to switch to, so the hint for
         // this one is left out.
         f.anyHasAp = false;
       }),
       {false, false, false, false}},
      {"no unit shown",
       with([](auto& f) {
         f.unitGiven = false;
         f.ap = 0;
         f.act = 0;
       }),
       {false, false, false, false}},
      {"step 4, cannot shoot, in the dummy's zone",
       with([](auto& f) {
         f.tutorialStep = 4;
         f.canShoot = false;
         // The unit still has its 5 and 3 points here: being unable to shoot is enough for the
         // hint at step 4, provided it stands in the dummy's zone.
         f.inManikinZone = true;
       }),
       {false, false, false, true}},
      {"step 4, cannot shoot, outside the dummy's zone",
       with([](auto& f) {
         f.tutorialStep = 4;
         f.canShoot = false;
       }),
       {false, false, false, false}},
      {"step 6, cannot shoot, weapon in hand 1",
       with([](auto& f) {
         f.tutorialStep = 6;
         f.canShoot = false;
         // At step 6 the weapon in hand 1 takes over the part the zone plays at step 4.
         f.real1 = true;
       }),
       {false, false, false, true}},
      {"step 6, cannot shoot, hand 1 empty",
       with([](auto& f) {
         f.tutorialStep = 6;
         f.canShoot = false;
       }),
       {false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideBeginnerHints(c.facts), c.shown) << c.what;
}

TEST(BeginnerHintRules, TheActionPointHintSaysNoApOnlyWithoutAnyPoints) {
  // The boundary lies between 0 and 1: a single point already selects the "low" text.
  EXPECT_EQ(std::u16string(ApHintText(0)), u"$hierarchy.tutorial1.no_ap");
  EXPECT_EQ(std::u16string(ApHintText(1)), u"$hierarchy.tutorial1.low_ap");
}

TEST(BeginnerHintRules, ASlotIsCreatedWhenWantedAndEmptyAndExpiredWhenFilledAndUnwanted) {
  // Covers all four combinations. A slot changes only when wish and state differ, so a hint
  // already shown is neither rebuilt nor duplicated.
  EXPECT_EQ(ChangeHintSlot(false, true), HintSlotChange::kCreate);
  EXPECT_EQ(ChangeHintSlot(true, true), HintSlotChange::kKeep);
  EXPECT_EQ(ChangeHintSlot(true, false), HintSlotChange::kExpire);
  EXPECT_EQ(ChangeHintSlot(false, false), HintSlotChange::kKeep);
}

TEST(BeginnerHintRules, TheSecondStepPointsAtAUnitOutsideZoneOneUntilTheSelectedOneIsMet) {
  struct Case {
    const char* what;
    std::array<ZoneUnitFacts, 3> units;
    std::string target;
  };
  // The rows use the second flag as having points, the third as being in the zone and the fourth
  // as being selected.
  const ZoneUnitFacts out{true, true, false, false};
  const ZoneUnitFacts outSelected{true, true, false, true};
  const ZoneUnitFacts in{true, true, true, false};
  const ZoneUnitFacts spent{true, false, false, false};
  const ZoneUnitFacts none{};
  const Case cases[] = {
      {"unit 2 outside, 1 and 3 in", {in, out, in}, "unit2"},
      {"all in", {in, in, in}, ""},
      {"1 and 3 outside", {out, in, out}, "unit3"},
      {"the selected one outside", {in, outSelected, in}, ""},
      {"after the selected one", {outSelected, in, out}, ""},
      {"before the selected one", {out, outSelected, in}, ""},
      {"outside without points", {in, spent, in}, ""},
      {"only unit 1", {out, none, none}, "unit1"},
  };
  // The last unit outside wins, so out, in, out gives unit3. A selected unit that is itself
  // outside clears the target wherever it stands in the order, even if unit1 had already
  // qualified.
  for (const Case& c : cases) EXPECT_EQ(Step2BubbleTarget(c.units), c.target) << c.what;
}

}  // namespace
}  // namespace qlx::test::beginner_hint_rules_test
