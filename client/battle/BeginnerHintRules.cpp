/*
 * Turns plain facts about the battle screen into the hints that should stand, their text and the
 * unit a bubble points at. The functions keep no state and touch no nodes, so the same facts give
 * the same answer on each call.
 */
#include "client/battle/BeginnerHintRules.h"

namespace qlx {

namespace {
constexpr int32_t kInventoryHintMinAct = 2;
constexpr int32_t kFirstDummyStep = 4;
constexpr int32_t kEquippedStep = 6;
}  // namespace

std::array<bool, kBeginnerHintCount> DecideBeginnerHints(const BeginnerHintFacts& f) {
  std::array<bool, kBeginnerHintCount> show{};
  // These two hints exclude each other: both want no real weapon in slot 1, but slot 2 must lack
  // one here and hold one below.
  show[kInventoryHint] = f.act >= kInventoryHintMinAct && f.stock && !f.real1 && !f.real2 && f.onTop;
  show[kWeaponSwitchHint] = (f.act >= 1 || f.weaponSwitchPaid) && f.stock && !f.real1 && f.real2 && f.onTop;
  const bool idle = f.onTop && !f.busy && f.anyHasAp;
  show[kFinishTurnHint] =
      idle && !f.anyCanAim && (f.tutorialStep == kFirstDummyStep || f.tutorialStep == kEquippedStep);
  show[kApHint] = idle && f.unitGiven &&
                  (f.ap == 0 || (f.tutorialStep == kFirstDummyStep && !f.canShoot && f.inManikinZone) ||
                   (f.tutorialStep == kEquippedStep && !f.canShoot && f.real1));
  return show;
}

const char16_t* ApHintText(int32_t ap) {
  return ap == 0 ? u"$hierarchy.tutorial1.no_ap" : u"$hierarchy.tutorial1.low_ap";
}

HintSlotChange ChangeHintSlot(bool filled, bool wanted) {
  if (!filled && wanted) return HintSlotChange::kCreate;
  if (filled && !wanted) return HintSlotChange::kExpire;
  return HintSlotChange::kKeep;
}

std::string Step2BubbleTarget(const std::array<ZoneUnitFacts, 3>& units) {
  std::string target;
  // The last eligible unit wins: with units 1 and 2 eligible and neither selected, the result is
  // "unit2". Once an eligible selected unit is met, the target is cleared and stays empty for the
  // slots that follow.
  bool metSelected = false;
  for (size_t i = 0; i < units.size(); ++i) {
    const ZoneUnitFacts& unit = units[i];
    if (!unit.exists || !unit.hasPoints || unit.inZone1) continue;
    if (unit.selected) metSelected = true;
    target = metSelected ? std::string() : "unit" + std::to_string(i + 1);
  }
  return target;
}

}  // namespace qlx
