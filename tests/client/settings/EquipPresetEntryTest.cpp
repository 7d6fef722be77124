/*
 * Checks the text that EquipPresetEntry::Describe builds from an entry's prototype id, upgrades
 * and modifications against a table of expected strings. Before each test the fixture loads the
 * prototypes into the shared repository and installs a localizer, because an entry holds only
 * numbers and its names come from those two. The table runs from plain items through upgraded and
 * modified weapons to ids that give an empty text.
 */
#include "client/settings/EquipPresetEntry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "tests/client/settings/EquipTestSupport.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx {
namespace {

// The sample prototypes and the slot names of the five upgrade slots.
class EquipPresetEntryDescribe : public testing::Test {
 protected:
  void SetUp() override {
    test::LoadEquipPrototypes();
    // Only the five slot names are given a translation, so the expected texts keep their #{...}
    // and $hierarchy keys as they stand.
    TextLocalizerRegistry::Set(std::make_shared<test::TokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"stuff.silencer", u"Silencer"},
                                                 {u"stuff.optic.suboptic", u"Optic"},
                                                 {u"stuff.weapon.subgrenadelauncher", u"Grenade launcher"},
                                                 {u"stuff.weapon.subsword", u"Bayonet"},
                                                 {u"stuff.laser", u"Laser"}}));
  }
};

EquipPresetEntry MakeEntry(uint16_t protoId, std::array<uint16_t, 5> upgrades = {},
                           std::array<int8_t, 3> modifications = {}) {
  EquipPresetEntry entry;
  entry.prototypeId = protoId;
  entry.upgrades = upgrades;
  for (int32_t slot = 0; slot < 3; ++slot) {
    entry.modifications.SetSlot(slot, modifications[static_cast<size_t>(slot)]);
  }
  return entry;
}

// Upgrade names come in slot order: {50031, 0, 59001, 0, 0} gives Silencer for slot 0 and Grenade
// launcher for slot 2, and a zero slot adds no plus sign. Upgrades on the medkit or on prototype 0
// add nothing.
TEST_F(EquipPresetEntryDescribe, IconNameAndTheSlotsOfAWeaponsUpgrades) {
  const struct {
    EquipPresetEntry entry;
    std::u16string text;
  } cases[] = {
      {MakeEntry(20001), u"#{s_medikit} $hierarchy.stuff.medkit_1"},
      {MakeEntry(50001), u"#{s_assaultrifle} $hierarchy.stuff.assault_1"},
      {MakeEntry(50001, {50031, 0, 59001, 0, 0}),
       u"#{s_assaultrifle} $hierarchy.stuff.assault_1 + Silencer + Grenade launcher"},
      {MakeEntry(50001, {0, 30011, 0, 58901, 50051}),
       u"#{s_assaultrifle} $hierarchy.stuff.assault_1 + Optic + Bayonet + Laser"},
      {MakeEntry(20001, {50031, 0, 0, 0, 0}), u"#{s_medikit} $hierarchy.stuff.medkit_1"},  // no weapon
      {MakeEntry(50030), u"#{s_upgrade} $hierarchy.stuff.upgrade_silencer_ar"},
      {MakeEntry(50001, {}, {3, 0, 0}),
       u"#{s_assaultrifle} $hierarchy.stuff.modification_accurate "
       u"$hierarchy.stuff.modification_suffix$hierarchy.stuff.assault_1"},
      {MakeEntry(0, {50031, 0, 0, 0, 0}), u""},
      {MakeEntry(12345), u""},  // unknown prototype
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(WideToUtf8(test.text));
    EXPECT_EQ(test.entry.Describe(), test.text);
  }
}

}  // namespace
}  // namespace qlx
