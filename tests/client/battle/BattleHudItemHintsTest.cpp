/*
 * Installs a localiser that knows two item names, shows a unit with a weapon and medikits, and
 * looks for those names in the hints of the weapon slot and the first toolbar button.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "client/battle/BattleHud.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "tests/client/battle/PanelsFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// The item names of the weapon slot's and the toolbar's hints are data keys: they reach the screen
// through the localiser.
class BattleHudItemHints : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
    // Released before the new localiser is built, so that the two do not overlap.
    texts.reset();
    names = std::make_unique<ScopedTokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"stuff.assault_1", u"Assault rifle"}, {u"stuff.medkit_1", u"Field medkit"}});
  }
  void TearDown() override {
    names.reset();
    PanelsFixture::TearDown();
  }
  std::unique_ptr<ScopedTokenLocalizer> names;
};

TEST_F(BattleHudItemHints, TheWeaponSlotAndAnItemButtonShowTheLocalisedName) {
  Give(7701, kMedikit, 9021, 2);
  Show(7701);
  ASSERT_TRUE(Hud().weaponSlot1);
  const std::string weapon = WideToUtf8(Hud().weaponSlot1->GetHint());
  EXPECT_NE(weapon.find("Assault rifle"), std::string::npos) << weapon;
  // With exactly one entry, the first button must be the medikit given above; its count of 2 does
  // not make a second button.
  ASSERT_EQ(Hud().entryCount, 1);
  ASSERT_TRUE(Hud().buttons[0]);
  const std::string medikit = WideToUtf8(Hud().buttons[0]->GetHint());
  EXPECT_NE(medikit.find("Field medkit"), std::string::npos) << medikit;
}

}  // namespace
}  // namespace qlx::test
