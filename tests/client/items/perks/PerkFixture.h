#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/model/GameSettings.h"
#include "game/model/PrototypeRepository.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {

// The perk fixture family (tests/client/items/fixtures/perks) at levels 2 to 10, and bracketed texts for
// the perk screens' language keys.
//   12 → 40 → 501 "Sharp" (category 1; 501 needs level 20), 7 "Gunner" (category 1, needs pistol 2,
//   unlocks heavygun), 60 "Tough" (category 2), 4201 "Eye" (implant, category 3).
//   Level 10: 9 skill points, 2 perk points; level 5: 4 and 1; level 6: 5 and 1. Pistol's cap at level 10
//   is 4, every other skill's 20.
inline constexpr char kPerkFixtures[] = "tests/client/items/fixtures/perks";

inline std::map<std::u16string, std::u16string> PerkTexts() {
  return {
      {u"perc.sharp", u"Sharp"},
      {u"perc.gunner", u"Gunner"},
      {u"perc.tough", u"Tough"},
      {u"perc.eye", u"Eye"},
      {u"Stat.feature", u"Perk:"},
      {u"Stat.skill_heavygun", u"Heavy"},
      {u"Stat.skilldisablehint", u"[cap]"},
      {u"Screen.Perc.cannotremoveskill", u"[noskill]"},
      {u"Screen.Perc.cannotremoveperk", u"[noperk]"},
      {u"Screen.Perc.shouldremove", u"[loss]"},
      {u"Screen.Perc.needskillback", u"[needbs]"},
      {u"Screen.Perc.needperkback", u"[needbp]"},
      {u"Screen.Perc.DelSkill", u"[delskill]"},
      {u"Screen.Perc.DelPerk", u"[delperk]"},
      {u"Screen.Perc.AddSkill", u"[addskill]"},
      {u"Screen.Perc.extraitems", u"[extra]"},
      {u"Screen.Perc.dropskills_hint", u"Drop %d"},
      {u"Screen.Perc.dropskills_hint2", u"[drop free]"},
      {u"Screen.Perc.dropskills_disable_hint", u"[drop off]"},
      {u"Screen.Perc.TitleUnit", u"Level %d"},
      {u"Screen.Perc.TitleClan", u"Clan %d"},
      {u"Screen.Perc.ChangeUnitQuery", u"Save?"},
      {u"Screen.Perc.skillscore", u" skills"},
      {u"Screen.Perc.perkscore", u" perks"},
      {u"Screen.Perc.backskillscore", u" back skills"},
      {u"Screen.Perc.backperkscore", u" back perks"},
      {u"close", u"Close"},
      {u"cancel", u"Cancel"},
  };
}

// Loads the fixture family and settings and registers the texts for the test's lifetime.
class ScopedPerkFixtures {
 public:
  ScopedPerkFixtures() : localizer_(PerkTexts()) {
    GameSettings::ResetForTest(std::string(kPerkFixtures) + "/skillactions.xml");
    PrototypeRepository::Instance().SetBaseFolderForTest(kPerkFixtures);
  }

 private:
  ScopedTokenLocalizer localizer_;
};

}  // namespace qlx::test
