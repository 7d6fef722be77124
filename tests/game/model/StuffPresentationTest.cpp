/*
 * Checks how an item presents itself: name colour, display name, the delimited modification text
 * and the icon markup. Items are built from inline elements without the prototype repository, and
 * no language is loaded, so names are compared as raw "$hierarchy" tokens. The colour follows from
 * the summed rank of the modification slots unless the prototype's special value overrides it, and
 * the same colour appears again in the modification text. An item without a prototype must still
 * answer all four calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/model/ArmorProto.h"
#include "game/model/LaserPointerProto.h"
#include "game/model/MedkitProto.h"
#include "game/model/OpticProto.h"
#include "game/model/SilencerProto.h"
#include "game/model/SpecialProto.h"
#include "game/model/Stuff.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/SupplyProto.h"
#include "game/model/TrapProto.h"
#include "game/model/WeaponProto.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// The prototype class defaults to WeaponProto, so tests that don't depend on the kind can leave it
// out.
template <typename Proto = WeaponProto>
IntrusivePtr<Stuff> PresentedItemOf(const std::string& children, std::array<int8_t, 3> modifications = {}) {
  auto item = MakeIntrusive<Stuff>();
  item->prototype = MakeIntrusive<Proto>(*test::ParseElement("<stuff><id>900</id>" + children + "</stuff>"));
  item->prototypeId = 900;
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

class StuffPresentation : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

// The colour changes with the sum of the ranks: 1 and 5 share one colour, 6 and 9 the next, then
// 10 and 11, then 13 and 14, and 15 stands alone. Slots 4 and 3, for example, give 5 + 1 = 6.
// Special values 1 and 2 replace the colour whatever the rank, while 3 leaves it to the rank.
// Unknown modifications count as 0.
TEST_F(StuffPresentation, NameColourByRankAndSpecial) {
  struct Case {
    std::string children;
    std::array<int8_t, 3> modifications;
    uint32_t colour;
  };
  // Ranks: durable 1, sureshot 5, sinister 5, godly 5, holy 3, sacred 4, accurate 1.
  const std::vector<Case> cases = {
      {"", {0, 0, 0}, 0xFF999999},
      {"", {1, 0, 0}, 0xFF3366FF},
      {"", {4, 0, 0}, 0xFF3366FF},
      {"", {4, 3, 0}, 0xFF00FFFF},
      {"", {4, 15, 0}, 0xFF00FFFF},
      {"", {4, 12, 0}, 0xFFFF9900},
      {"", {4, 12, 20}, 0xFFFF9900},
      {"", {4, 12, 14}, 0xFFFFFF00},
      {"", {4, 12, 15}, 0xFFFFFF00},
      {"", {4, 12, 16}, 0xFFFFFFFF},
      {"", {-5, 100, 57}, 0xFF999999},
      {"<special>1</special>", {0, 0, 0}, 0xFFFF00FF},
      {"<special>2</special>", {4, 12, 16}, 0xFF00FF00},
      {"<special>3</special>", {0, 0, 0}, 0xFF999999},
      {"<special>3</special>", {4, 0, 0}, 0xFF3366FF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.colour, PresentedItemOf(c.children, c.modifications)->GetNameColor())
        << c.children << int(c.modifications[0]) << "," << int(c.modifications[1]) << ","
        << int(c.modifications[2]);
  }
}

// The wrap flag only turns the join between the words and the description into a line break.
// Personal items and those with special 2 show the description alone even though a modification is
// set, and an unknown modification adds no words.
TEST_F(StuffPresentation, DisplayNameWordsAndWrap) {
  struct Case {
    std::string children;
    std::array<int8_t, 3> modifications;
    bool wrap;
    std::u16string name;
  };
  const std::vector<Case> cases = {
      {"<description>stuff.rifle</description>", {0, 0, 0}, true, u"$hierarchy.stuff.rifle"},
      {"<description>stuff.rifle</description>",
       {1, 0, 0},
       false,
       u"$hierarchy.stuff.modification_durable $hierarchy.stuff.modification_suffix$hierarchy.stuff.rifle"},
      {"<description>stuff.rifle</description>",
       {1, 0, 0},
       true,
       u"$hierarchy.stuff.modification_durable $hierarchy.stuff.modification_suffix\n$hierarchy.stuff.rifle"},
      {"<description>stuff.rifle</description>", {-7, 0, 0}, true, u"$hierarchy.stuff.rifle"},
      {"<description>stuff.rifle</description><ispersonal>1</ispersonal>",
       {1, 0, 0},
       true,
       u"$hierarchy.stuff.rifle"},
      {"<description>stuff.rifle</description><special>2</special>",
       {1, 0, 0},
       true,
       u"$hierarchy.stuff.rifle"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.name, PresentedItemOf(c.children, c.modifications)->GetDisplayName(c.wrap));
}

TEST_F(StuffPresentation, WrapNeedsWordsAbove25AndDescriptionAbove8) {
  // The words are the modification set's tokens: 38 characters for one word plus the suffix token.
  auto item = PresentedItemOf("", {1, 0, 0});
  // The words are long enough in all three checks, so only the description's length decides. It is
  // assigned directly because parsing would put "$hierarchy." in front and make it too long. Eight
  // characters stay on the line, nine wrap, and an empty description leaves no trailing line
  // break.
  const std::u16string words = u"$hierarchy.stuff.modification_durable $hierarchy.stuff.modification_suffix";
  item->prototype->description = u"12345678";
  EXPECT_EQ(words + u"12345678", item->GetDisplayName(true));
  item->prototype->description = u"123456789";
  EXPECT_EQ(words + u"\n123456789", item->GetDisplayName(true));
  item->prototype->description.clear();
  EXPECT_EQ(words, item->GetDisplayName(true));
}

// The fields after the leading separator are the colour, the three slots, the suffix and the
// description. Empty or unknown slots keep their empty field, so positions never shift. The colour
// is written as a signed 32-bit number: 0xFF999999 becomes 0x999999 - 0x1000000 = -6710887.
TEST_F(StuffPresentation, ModificationTextFields) {
  struct Case {
    std::array<int8_t, 3> modifications;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, u"|-6710887|||||$hierarchy.stuff.rifle"},
      {{14, 0, 0},
       u"|-13408513|$hierarchy.stuff.modification_holy|||$hierarchy.stuff.modification_suffix|"
       u"$hierarchy.stuff.rifle"},
      {{0, 4, 3},
       u"|-16711681||$hierarchy.stuff.modification_sureshot|$hierarchy.stuff.modification_accurate|"
       u"$hierarchy.stuff.modification_suffix|$hierarchy.stuff.rifle"},
      {{-1, 99, 57}, u"|-6710887|||||$hierarchy.stuff.rifle"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        c.text,
        PresentedItemOf("<description>stuff.rifle</description>", c.modifications)->BuildModificationText());
  }
}

// A weapon takes its icon from its weapon type, and the type "laser" has none. Silencers and laser
// pointers have no icon either.
TEST_F(StuffPresentation, IconMarkupByKind) {
  EXPECT_EQ(u"#{s_armor}", PresentedItemOf<ArmorProto>("")->GetIconMarkup());
  EXPECT_EQ(u"#{s_sniperrifle}", PresentedItemOf("<weapontype>sniperrifle</weapontype>")->GetIconMarkup());
  EXPECT_EQ(u"", PresentedItemOf("<weapontype>laser</weapontype>")->GetIconMarkup());
  EXPECT_EQ(u"#{s_medikit}", PresentedItemOf<MedkitProto>("")->GetIconMarkup());
  EXPECT_EQ(u"#{s_trap}", PresentedItemOf<TrapProto>("")->GetIconMarkup());
  EXPECT_EQ(u"#{s_ammo}", PresentedItemOf<SupplyProto>("")->GetIconMarkup());
  EXPECT_EQ(u"#{s_optic}", PresentedItemOf<OpticProto>("")->GetIconMarkup());
  EXPECT_EQ(u"#{s_upgrade}", PresentedItemOf<StuffUpgradeProto>("")->GetIconMarkup());
  EXPECT_EQ(u"", PresentedItemOf<SilencerProto>("")->GetIconMarkup());
  EXPECT_EQ(u"", PresentedItemOf<LaserPointerProto>("")->GetIconMarkup());
  EXPECT_EQ(u"#{s_bodypart}", PresentedItemOf<SpecialProto>("")->GetIconMarkup());
}

// The colour and the modification fields come from the slots alone and still work. The display
// name is empty despite the modification, and the modification text ends in an empty description
// field.
TEST_F(StuffPresentation, WithoutPrototype) {
  Stuff item;
  item.modifications.SetSlot(0, 4);
  EXPECT_EQ(0xFF3366FFu, item.GetNameColor());
  EXPECT_EQ(u"", item.GetDisplayName(true));
  EXPECT_EQ(u"|-13408513|$hierarchy.stuff.modification_sureshot|||$hierarchy.stuff.modification_suffix|",
            item.BuildModificationText());
  EXPECT_EQ(u"", item.GetIconMarkup());
}

}  // namespace
}  // namespace qlx
