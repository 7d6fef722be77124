/*
 * Checks how a perk prototype is filled from the child elements of an XML node. Small snippets are
 * parsed and handed to the constructor, then the fields are compared, including defaults, number
 * wrapping and log output. The last tests cover the icon markup and the texts returned when no
 * language is loaded.
 */
#include "game/model/PercProto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// Wraps the children in a root element, so a test writes only the tags it is about.
IntrusivePtr<PercProto> PerkOf(const std::string& children) {
  auto element = test::ParseElement("<perc>" + children + "</perc>");
  return MakeIntrusive<PercProto>(*element);
}

TEST(PercProto, Defaults) {
  // Attached before the perk is built, because the messages come from its construction.
  auto log = AttachRecordingLog();
  // An unknown tag is skipped without a message, yet it keeps the element from being empty, which
  // would be logged.
  auto perk = PerkOf("<unknown>3</unknown>");
  EXPECT_EQ(0xFFFF, perk->id);
  EXPECT_EQ(u"", perk->name);
  EXPECT_FALSE(perk->implantant);
  EXPECT_EQ(0, perk->requiredLevel);
  EXPECT_TRUE(perk->requiredPerks.empty());
  EXPECT_TRUE(perk->unlockSkills.empty());
  // Unset requirements hold very low values, -1000 for parameters and -100 for skills, whereas
  // unset bonuses are 0.
  for (float p : perk->requirements.parameters) EXPECT_EQ(-1000.0f, p);
  for (int16_t s : perk->requirements.skills) EXPECT_EQ(-100, s);
  for (int8_t e : perk->requirements.perkEffects) EXPECT_EQ(0, e);
  for (float p : perk->bonus.parameters) EXPECT_EQ(0.0f, p);
  EXPECT_TRUE(log->lines.empty());
}

TEST(PercProto, EmptyElementIsLogged) {
  auto log = AttachRecordingLog();
  auto perk = PerkOf("");
  EXPECT_EQ(0xFFFF, perk->id);
  EXPECT_EQ((std::vector<std::string>{"Invalid or empty Perk found"}), test::Problems(*log));
}

TEST(PercProto, OneRowPerChild) {
  // Each row pairs child tags with a check, a lambda without captures that converts to a plain
  // function pointer. Ids and categories wrap at 16 bits: -3 gives 65536 - 3 = 0xFFFD, and 65537
  // gives 1. When a tag with a single value is repeated, as in the last row, the later one wins.
  const struct {
    const char* children;
    void (*check)(const PercProto&);
  } cases[] = {
      {"<id>-3</id>", [](const PercProto& p) { EXPECT_EQ(0xFFFD, p.id); }},
      {"<implantant>1</implantant>", [](const PercProto& p) { EXPECT_TRUE(p.implantant); }},
      {"<implantant>yes</implantant>", [](const PercProto& p) { EXPECT_FALSE(p.implantant); }},
      {"<implantant>-1</implantant>", [](const PercProto& p) { EXPECT_FALSE(p.implantant); }},
      {"<name>perc.x</name>", [](const PercProto& p) { EXPECT_EQ(u"$hierarchy.perc.x", p.name); }},
      {"<name></name>", [](const PercProto& p) { EXPECT_EQ(u"", p.name); }},
      {"<description>perc.d</description>",
       [](const PercProto& p) { EXPECT_EQ(u"$hierarchy.perc.d", p.description); }},
      {"<icon>perc_x</icon>", [](const PercProto& p) { EXPECT_EQ(u"perc_x", p.icon); }},
      {"<category>65537</category>", [](const PercProto& p) { EXPECT_EQ(1, p.category); }},
      {"<required_perc>4</required_perc><required_perc>-2</required_perc>",
       [](const PercProto& p) {
         // Each tag adds one id, and -2 wraps to 65534, which is 0xFFFE.
         EXPECT_EQ(PerkIdSet({0xFFFE, 4}), p.requiredPerks);
       }},
      {"<required_level>12</required_level>", [](const PercProto& p) { EXPECT_EQ(12, p.requiredLevel); }},
      {"<unlockskill>heavygun</unlockskill><unlockskill>medikit</unlockskill><unlockskill>Pistol</"
       "unlockskill>",
       [](const PercProto& p) {
         // Skill names are matched by exact case, so the capitalised Pistol adds nothing and the
         // two known names give 8 and 11.
         EXPECT_EQ((std::vector<int16_t>{8, 11}), p.unlockSkills);
       }},
      {"<hp>2.5</hp><resistance_splash>-0.25</resistance_splash>",
       [](const PercProto& p) {
         EXPECT_EQ(2.5f, p.bonus.parameters[2]);
         EXPECT_EQ(-0.25f, p.bonus.parameters[17]);
       }},
      {"<required_hp>120</required_hp><required_accuracy>abc</required_accuracy>",
       [](const PercProto& p) {
         EXPECT_EQ(120.0f, p.requirements.parameters[2]);
         // Text that is no number gives 0 and replaces the default of -1000, which absent tags
         // keep.
         EXPECT_EQ(0.0f, p.requirements.parameters[8]);
         EXPECT_EQ(-1000.0f, p.requirements.parameters[0]);
       }},
      {"<skill_melee>3</skill_melee><skill_medikit>-2</skill_medikit>",
       [](const PercProto& p) {
         EXPECT_EQ(3, p.bonus.skills[0]);
         EXPECT_EQ(-2, p.bonus.skills[11]);
       }},
      {"<required_skill_assaultrifle>20</required_skill_assaultrifle>"
       "<required_skill_trap>65535</required_skill_trap>",
       [](const PercProto& p) {
         EXPECT_EQ(20, p.requirements.skills[4]);
         // 65535 does not fit a signed 16-bit value and becomes -1, which differs from the -100 of
         // a skill that is not mentioned.
         EXPECT_EQ(-1, p.requirements.skills[10]);
         EXPECT_EQ(-100, p.requirements.skills[0]);
       }},
      {"<feature_trap_ap>-1</feature_trap_ap><feature_distance_pistol>2</feature_distance_pistol>"
       "<feature_rpg_range>300</feature_rpg_range>",
       [](const PercProto& p) {
         EXPECT_EQ(-1, p.bonus.perkEffects[9]);
         EXPECT_EQ(2, p.bonus.perkEffects[4]);
         // The value wraps at 256, so 300 - 256 leaves 44.
         EXPECT_EQ(44, p.bonus.perkEffects[16]);  // 300 kept as int8
       }},
      {"<id>5</id><id>6</id>", [](const PercProto& p) { EXPECT_EQ(6, p.id); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    // The temporary perk lives until the check returns, so passing it by reference is valid.
    c.check(*PerkOf(c.children));
  }
}

TEST(PercProto, IconMarkup) {
  EXPECT_EQ(u"#{perc_x}", PerkOf("<icon>perc_x</icon>")->GetIconMarkup(false));
  // With true, the suffix _s is added to the icon name inside the braces.
  EXPECT_EQ(u"#{icon_s}", PerkOf("<icon>icon</icon>")->GetIconMarkup(true));
  // A perk without an icon gives an empty string and not a pair of empty braces.
  EXPECT_EQ(u"", PerkOf("<id>1</id>")->GetIconMarkup(true));
}

TEST(PercProto, NameAndDescriptionWithoutALanguageAreTheKeys) {
  auto perk = PerkOf("<name>perc.x</name><description>perc.d</description>");
  // The constructor puts the prefix before the name from the XML, and the whole key comes back
  // when no translation is found.
  EXPECT_EQ(u"$hierarchy.perc.x", perk->GetName());
  EXPECT_EQ(u"$hierarchy.perc.d", perk->GetDescription());
}

}  // namespace
}  // namespace qlx
