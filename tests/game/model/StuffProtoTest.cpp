/*
 * Checks how item prototypes are read from XML elements and files, and what they derive from them:
 * kind, skill index, icon, item level, sound and scene node. Most tests parse one inline element
 * straight into a prototype class. The last group goes through the shared PrototypeRepository and
 * looks at which prototypes end up in its map, at the result of the load and at the log. Much of
 * the coverage concerns odd input, such as numbers that don't fit their field, repeated elements
 * and unknown type names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/sound/SoundManager.h"
#include "game/model/ArmorProto.h"
#include "game/model/LaserPointerProto.h"
#include "game/model/MedkitProto.h"
#include "game/model/OpticProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/SilencerProto.h"
#include "game/model/SpecialProto.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/SupplyProto.h"
#include "game/model/TrapProto.h"
#include "game/model/WeaponProto.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/FakeMixer.h"

namespace qlx {
namespace {

// No id is added here, so a test that needs one has to put it among the children. The class
// defaults to ArmorProto, which suits elements that are read alike for other kinds.
template <typename Proto = ArmorProto>
IntrusivePtr<Proto> ProtoOf(const std::string& children) {
  auto element = test::ParseElement("<stuff>" + children + "</stuff>");
  return MakeIntrusive<Proto>(*element);
}

TEST(StuffProtoElements, Defaults) {
  auto proto = ProtoOf("<id>3</id>");
  EXPECT_EQ(3, proto->id);
  EXPECT_EQ(1, proto->weight);
  EXPECT_EQ(1, proto->count);
  EXPECT_TRUE(proto->drawAttachment);
  EXPECT_FALSE(proto->isAttachment);
  EXPECT_FALSE(proto->isPersonal);
  EXPECT_EQ(0, proto->level);
  EXPECT_EQ(0, proto->skill);
  EXPECT_EQ(0, proto->attrition);
  EXPECT_EQ(0, proto->ap);
  EXPECT_EQ(0, proto->special);
  EXPECT_EQ(u"", proto->description);
  EXPECT_EQ((std::array<int16_t, 5>{}), proto->builtInUpgrades);
  EXPECT_FALSE(proto->visual);
}

// The mere presence of isattachment sets the flag, even with the text 0. In contrast, ispersonal
// looks at its text: "YES" and "On" count in either case, but "y" doesn't. An empty description
// stays empty and gets no "$hierarchy." prefix.
TEST(StuffProtoElements, FlagsAndTexts) {
  struct Case {
    std::string children;
    bool personal;
    bool attachment;
    std::u16string description;
  };
  const std::vector<Case> cases = {
      {"<isattachment>0</isattachment>", false, true, u""},
      {"<ispersonal>YES</ispersonal>", true, false, u""},
      {"<ispersonal>y</ispersonal>", false, false, u""},
      {"<ispersonal>On</ispersonal>", true, false, u""},
      {"<description></description>", false, false, u""},
      {"<description>stuff.ak</description>", false, false, u"$hierarchy.stuff.ak"},
  };
  for (const auto& c : cases) {
    auto proto = ProtoOf(c.children);
    EXPECT_EQ(c.personal, proto->isPersonal) << c.children;
    EXPECT_EQ(c.attachment, proto->isAttachment) << c.children;
    EXPECT_EQ(c.description, proto->description) << c.children;
  }
}

// The general faceid fills only the side that has no element of its own. The specific element wins
// whether it comes before or after, so the result doesn't depend on element order.
TEST(StuffProtoElements, FaceIdOrder) {
  struct Case {
    std::string children;
    int16_t male;
    int16_t female;
  };
  const std::vector<Case> cases = {
      {"<faceid_female>3</faceid_female><faceid>7</faceid>", 7, 3},
      {"<faceid>7</faceid>", 7, 7},
      {"<faceid>7</faceid><faceid_male>2</faceid_male>", 2, 7},
      {"<faceid_male>4</faceid_male><faceid>7</faceid>", 4, 7},
  };
  for (const auto& c : cases) {
    auto proto = ProtoOf(c.children);
    EXPECT_EQ(c.male, proto->faceIdMale) << c.children;
    EXPECT_EQ(c.female, proto->faceIdFemale) << c.children;
  }
}

// Parsing skips leading spaces and stops at the first character that isn't part of the number.
// Values too large for their field wrap around: 70000 - 65536 = 4464, -1 becomes 65535 in the id,
// and 300 - 256 = 44. Text without a number gives 0, and the last of several equal elements wins.
TEST(StuffProtoElements, NumericText) {
  EXPECT_EQ(12, ProtoOf("<weight> 12abc</weight>")->weight);
  EXPECT_EQ(4464, ProtoOf("<weight>70000</weight>")->weight);
  EXPECT_EQ(65535, ProtoOf("<id>-1</id>")->id);
  EXPECT_EQ(44, ProtoOf("<special>300</special>")->special);
  EXPECT_EQ(0, ProtoOf("<level>abc</level>")->level);
  EXPECT_EQ(9, ProtoOf("<ap>4</ap><ap>9</ap>")->ap);
}

// The optic element is handled alike in these classes and fills index 1 of the built-in upgrades,
// leaving index 0 untouched.
TEST(StuffProtoElements, BuiltInOpticInAnyClass) {
  const std::string optic = "<id>9</id><optic>30005</optic>";
  const std::vector<IntrusivePtr<StuffProto>> protos = {
      ProtoOf<ArmorProto>(optic),    ProtoOf<WeaponProto>(optic),       ProtoOf<MedkitProto>(optic),
      ProtoOf<SupplyProto>(optic),   ProtoOf<OpticProto>(optic),        ProtoOf<StuffUpgradeProto>(optic),
      ProtoOf<SilencerProto>(optic), ProtoOf<LaserPointerProto>(optic), ProtoOf<SpecialProto>(optic)};
  for (const auto& proto : protos) {
    EXPECT_EQ(30005, proto->builtInUpgrades[1]) << proto->GetKind();
    EXPECT_EQ(0, proto->builtInUpgrades[0]);
  }
}

// A weapon's skill and icon depend on its weapon type, which is matched with regard to case:
// "Mine" is unknown and gives -1 and no icon. Mines and traps share skill 10. The kind numbers
// skip 6 here.
TEST(StuffProtoClasses, KindSkillAndIcon) {
  struct Case {
    IntrusivePtr<StuffProto> proto;
    int32_t kind;
    int32_t skill;
    std::u16string icon;
  };
  const std::vector<Case> cases = {
      {ProtoOf<ArmorProto>(""), 0, -1, u"#{s_armor}"},
      {ProtoOf<WeaponProto>("<weapontype>sniperrifle</weapontype>"), 1, 5, u"#{s_sniperrifle}"},
      {ProtoOf<WeaponProto>("<weapontype>mine</weapontype>"), 1, 10, u"#{s_mine}"},
      {ProtoOf<WeaponProto>("<weapontype>Mine</weapontype>"), 1, -1, u""},
      {ProtoOf<WeaponProto>(""), 1, -1, u""},
      {ProtoOf<MedkitProto>(""), 2, 11, u"#{s_medikit}"},
      {ProtoOf<TrapProto>(""), 3, 10, u"#{s_trap}"},
      {ProtoOf<SupplyProto>(""), 4, -1, u"#{s_ammo}"},
      {ProtoOf<OpticProto>(""), 5, -1, u"#{s_optic}"},
      {ProtoOf<StuffUpgradeProto>(""), 7, -1, u"#{s_upgrade}"},
      {ProtoOf<SilencerProto>(""), 8, -1, u""},
      {ProtoOf<LaserPointerProto>(""), 9, -1, u""},
      {ProtoOf<SpecialProto>(""), 10, -1, u"#{s_bodypart}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.kind, c.proto->GetKind());
    EXPECT_EQ(c.skill, c.proto->GetSkillIndex()) << c.kind;
    EXPECT_EQ(c.icon, c.proto->GetIconMarkup()) << c.kind;
  }
}

TEST(StuffProtoClasses, UpgradeElements) {
  auto upgrade = ProtoOf<StuffUpgradeProto>(
      "<type>grenadelauncher</type><forprotoid>50001</forprotoid><installedprotoid>59001</installedprotoid>");
  EXPECT_EQ(2, upgrade->type);
  EXPECT_EQ(50001, upgrade->forProtoId);
  EXPECT_EQ(59001, upgrade->installedProtoId);
  // An unknown type name and a missing one both give -1, so 0 can't be mistaken for "not set".
  EXPECT_EQ(-1, ProtoOf<StuffUpgradeProto>("<type>scope</type>")->type);
  EXPECT_EQ(-1, ProtoOf<StuffUpgradeProto>("")->type);
}

// The result is the larger of the level and a value derived from the skill. Small skills are
// halved and cut, 7 giving 3 and 10 giving 5, so level 4 with skill 10 yields 5. Higher skills
// count for less: 21 and 30 both give 10, and 50 gives 15. A negative skill gives 0.
TEST(StuffProtoItemLevel, Cases) {
  struct Case {
    int16_t level;
    int16_t skill;
    int16_t itemLevel;
  };
  const std::vector<Case> cases = {{0, 21, 10},  {0, 30, 10}, {0, 50, 15}, {0, 7, 3},
                                   {12, 30, 12}, {4, 10, 5},  {0, -5, 0}};
  for (const auto& c : cases) {
    auto proto = ProtoOf("<level>" + std::to_string(c.level) + "</level><skill>" + std::to_string(c.skill) +
                         "</skill>");
    EXPECT_EQ(c.itemLevel, proto->GetItemLevel()) << c.level << " " << c.skill;
  }
}

// Both sounds are registered first, because the prototype refers to them only by name. The
// silenced one is played first, so it takes channel 0 and the normal shot channel 1.
TEST(StuffProtoSound, SilencedPlaysSilencedName) {
  auto mixer = test::InstallFakeMixer();
  SoundManager& sounds = SoundManager::Instance();
  sounds.ParseSound(*test::ParseElement("<sound>/shot.ogg</sound>"), false);
  sounds.ParseSound(*test::ParseElement("<sound>/shot_silenced.ogg</sound>"), false);
  auto proto =
      ProtoOf<WeaponProto>("<sound>/shot.ogg</sound><silencedsound>/shot_silenced.ogg</silencedsound>");
  proto->PlaySound(true);
  proto->PlaySound(false);
  EXPECT_EQ(
      (std::vector<std::string>{"PlayChannel data/shot_silenced.ogg -> 0", "PlayChannel data/shot.ogg -> 1"}),
      mixer->CallsStartingWith("PlayChannel"));
}

// The layer of the inner node must not leak into the outer one, which keeps 7 while the child is
// counted separately.
TEST(StuffProtoVisual, ElementBecomesASceneNode) {
  auto proto = ProtoOf(
      "<visual><texture>/-stuff/a.png</texture><layer>7</layer><node><layer>2</layer></node></visual>");
  ASSERT_TRUE(proto->visual);
  EXPECT_EQ(7, proto->visual->GetLayer());
  EXPECT_EQ(1u, proto->visual->ChildSnapshot().size());
  // An empty element still gives a node; no element gives none.
  auto empty = ProtoOf("<visual/>");
  ASSERT_TRUE(empty->visual);
  EXPECT_EQ(0, empty->visual->GetLayer());
  EXPECT_TRUE(empty->visual->ChildSnapshot().empty());
  EXPECT_FALSE(ProtoOf("<id>1</id>")->visual);
}

// The repository is a shared instance, and these tests compare the whole map, so they depend on it
// being empty when each of them starts.
class StuffProtoFile : public testing::Test {
 protected:
  std::string Path(const std::string& name) { return std::string(test::kFixtures) + "/proto/" + name; }
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  PrototypeRepository& repository = PrototypeRepository::Instance();
};

// The load result says whether the file could be read, not whether it added a prototype. Here it
// is true although the only prototype is dropped, and the log line names the file.
TEST_F(StuffProtoFile, SingleRootWithIdZeroIsDropped) {
  EXPECT_TRUE(repository.LoadProtoFile<WeaponProto>(Path("single-id0.xml")));
  EXPECT_TRUE(repository.GetStuffMap().empty());
  EXPECT_EQ(1u, log->CountLines("Invalid stuff prototype: " + Path("single-id0.xml")));
}

TEST_F(StuffProtoFile, GroupKeepsTheLastOfAnIdSilently) {
  EXPECT_TRUE(repository.LoadProtoFile<ArmorProto>(Path("group-5-0-5.xml")));
  // The assertion on the size comes first because at(5) throws when the id is missing. Weight 3
  // shows that the later definition replaced the earlier one.
  ASSERT_EQ(1u, repository.GetStuffMap().size());
  EXPECT_EQ(3, repository.GetStuffMap().at(5)->weight);
  EXPECT_TRUE(test::Problems(*log).empty());
}

TEST_F(StuffProtoFile, OtherRootIsIgnored) {
  EXPECT_TRUE(repository.LoadProtoFile<ArmorProto>(Path("other-root.xml")));
  EXPECT_TRUE(repository.GetStuffMap().empty());
}

// Only a file that can't be read or parsed makes the load return false. The two failures leave one
// log line of each sort, so they can be told apart.
TEST_F(StuffProtoFile, MissingOrBrokenFileAddsNothing) {
  EXPECT_FALSE(repository.LoadProtoFile<ArmorProto>(Path("missing.xml")));
  EXPECT_FALSE(repository.LoadProtoFile<ArmorProto>(Path("broken.xml")));
  EXPECT_TRUE(repository.GetStuffMap().empty());
  EXPECT_EQ(1u, test::LinesWith(*log, "get_xml failed:").size());
  EXPECT_EQ(1u, test::LinesWith(*log, "Failed parsing").size());
}

}  // namespace
}  // namespace qlx
