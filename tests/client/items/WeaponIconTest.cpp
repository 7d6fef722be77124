/*
 * Builds weapon icons and checks the node tree that comes back, not drawn pixels. The helpers find
 * the parts of an icon by geometry: z -1 and a scale pick out a badge, z -2 picks out the count
 * texts. The table tests fill a new container per row, build the icon from a weapon and that
 * container, and compare position, colour, texture and text width. The battle reaches the icon
 * through the port registry and not as an argument, so the fixture installs a fake one before a
 * test and clears it afterwards.
 */
#include "client/items/WeaponIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxTexture.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/WeaponProto.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/scene/text/TextFixture.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test::weapon_icon_test {
namespace {

constexpr uint16_t kRifle = 50001;
constexpr uint16_t kAmmo = 49000;
constexpr uint16_t kLauncher = 57501;
constexpr uint16_t kLauncherGrenade = 59002;
constexpr uint16_t kMedikit = 20001;

// A negative count leaves the item's own default in place; 0 is written, which is how a spent
// stack is made.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto, int16_t count = -1) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  if (count >= 0) stuff->count = count;
  return stuff;
}

// The pointers are not owning: they hold only while the icon that was passed in is alive.
std::vector<SceneNode*> ChildrenOf(const HierarchyNode& node) {
  std::vector<SceneNode*> children;
  for (const auto& child : node.ChildSnapshot()) children.push_back(static_cast<SceneNode*>(child.get()));
  return children;
}

// A badge is a child picture at z -1 of the given scale.
SceneNode* BadgeOf(const SceneNode& icon, float scale) {
  // The floats are compared exactly, so a caller must pass the very scale the icon uses, such as
  // 0.4f. The first match wins.
  for (SceneNode* child : ChildrenOf(icon)) {
    if (child->GetPosition()->z == -1.0f && child->GetScale()->x == scale) return child;
  }
  return nullptr;
}

// The count texts at z -2, with their bounds' right-bottom corner.
struct CountText {
  float right;
  float bottom;
  float width;
};
// The bounds are taken relative to the text node, so the node's position is added to get the
// corner in the icon's coordinates. The width is a difference and needs no such shift.
std::vector<CountText> CountTextsOf(const SceneNode& icon) {
  std::vector<CountText> texts;
  for (SceneNode* child : ChildrenOf(icon)) {
    if (child->GetPosition()->z != -2.0f) continue;
    Vector2f min;
    Vector2f max;
    child->GetBounds(min, max, true, false);
    texts.push_back({child->GetPosition()->x + max.x, child->GetPosition()->y + max.y, max.x - min.x});
  }
  return texts;
}

// The picture hangs on a child of the badge, so the badge's own texture is not looked at. A badge
// without a textured child gives an empty string.
std::string TextureOf(const SceneNode* badge) {
  for (SceneNode* child : ChildrenOf(*badge)) {
    if (child->GetTexture()) return child->GetTexture()->GetName();
  }
  return "";
}

// Node files, the block font in slot 0, the sample icons and the sample prototypes, read headless.
class WeaponIcon : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    battle = FakeBattle::Install(true);
  }
  void TearDown() override {
    // The registry is global, so the fake battle is taken out before the base fixture goes down;
    // otherwise it would remain set for the tests that follow.
    BattlePortRegistry::Set(nullptr);
    TextFixture::TearDown();
  }
  std::shared_ptr<FakeBattle> battle;
};

// The badge stays when no ammunition is carried and is only dimmed, while the count text
// disappears. The width fixes the number of digits and not the value: three stacks of 12 make 36,
// two digits, so 2 * 8 + 1 = 17, and a stack of 7 gives 8 + 1 = 9.
TEST_F(WeaponIcon, AmmunitionBadgeAndCount) {
  struct Case {
    std::string name;
    std::vector<IntrusivePtr<Stuff>> carried;  // empty with noContainer: no container at all
    bool noContainer;
    bool dimmed;
    float countWidth;  // 0: no count text
  };
  // A block-font digit is 8 wide and its type-0 shadow lies one pixel further: two digits 17, one 9.
  const std::vector<Case> cases = {
      {"three stacks of 12",
       {Item(2, kAmmo, 12), Item(3, kAmmo, 12), Item(4, kAmmo, 12)},
       false,
       false,
       17.0f},
      {"stacks between other items",
       {Item(5, kMedikit), Item(2, kAmmo, 7), Item(6, kMedikit)},
       false,
       false,
       9.0f},
      {"none carried", {Item(5, kMedikit)}, false, true, 0.0f},
      {"empty container", {}, false, true, 0.0f},
      {"no container", {}, true, true, 0.0f},
  };
  for (const auto& c : cases) {
    GameContainer container(1, 20);
    for (const auto& item : c.carried) container.Add(item);
    auto icon = BuildWeaponIcon(Item(1, kRifle), c.noContainer ? nullptr : &container, nullptr);
    ASSERT_NE(nullptr, icon) << c.name;
    SceneNode* badge = BadgeOf(*icon, 0.5f);
    ASSERT_NE(nullptr, badge) << c.name;
    EXPECT_EQ(Vector3f(50.0f, 17.0f, -1.0f), *badge->GetPosition()) << c.name;
    EXPECT_EQ("/texture/stuff/ammo.png", TextureOf(badge)) << c.name;
    // The two colours differ only in the top byte, the alpha: 0x60 when dimmed against 0xFF.
    EXPECT_EQ(c.dimmed ? 0x60FFFFFFu : 0xFFFFFFFFu, badge->GetVisualProperties()->color[0]) << c.name;
    const auto texts = CountTextsOf(*icon);
    ASSERT_EQ(c.countWidth == 0.0f ? 0u : 1u, texts.size()) << c.name;
    if (texts.empty()) continue;
    // The right edge is 64 for one digit and for two, so the text grows to the left: a width of 17
    // starts at 47, a width of 9 at 55.
    EXPECT_FLOAT_EQ(64.0f, texts[0].right) << c.name;
    EXPECT_FLOAT_EQ(33.0f, texts[0].bottom) << c.name;
    EXPECT_NEAR(c.countWidth, texts[0].width, 1e-4f) << c.name;
  }
}

TEST_F(WeaponIcon, WeaponWithoutSupplyShowsItsPictureAlone) {
  auto sword = MakeIntrusive<Stuff>();
  // The prototype is parsed here and set directly, so the sword does not depend on the sample
  // prototypes.
  sword->prototype = MakeIntrusive<WeaponProto>(*ParseElement(
      "<stuff><id>900</id><weapontype>melee</weapontype><visual><texture>/texture/stuff/rifle.png</texture>"
      "<mesh width=\"64\" height=\"32\"/></visual></stuff>"));
  sword->prototypeId = 900;
  GameContainer container(1, 20);
  // Ammunition is carried on purpose, so the missing badge and count come from the weapon and not
  // from an empty container.
  container.Add(Item(2, kAmmo, 12));
  auto icon = BuildWeaponIcon(sword, &container, nullptr);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(nullptr, BadgeOf(*icon, 0.5f));
  EXPECT_EQ(nullptr, BadgeOf(*icon, 0.4f));
  EXPECT_TRUE(CountTextsOf(*icon).empty());
}

// Unlike the ammunition badge, the grenade badge is left out when nothing matches. A stack with
// count 0 still matches and shows one digit, 8 + 1 = 9 wide. Prototype 59001 does not match, as
// the launcher's grenade is 59002.
TEST_F(WeaponIcon, LauncherGrenadeBadge) {
  struct Case {
    std::string name;
    std::vector<IntrusivePtr<Stuff>> carried;
    bool noContainer;
    bool grenadeBadge;
    float grenadeCountWidth;
  };
  const std::vector<Case> cases = {
      {"no grenade", {Item(2, kAmmo, 12)}, false, false, 0.0f},
      {"two grenades in one stack", {Item(2, kAmmo, 12), Item(7, kLauncherGrenade, 2)}, false, true, 9.0f},
      {"two single grenades",
       {Item(7, kLauncherGrenade, 1), Item(8, kLauncherGrenade, 1)},
       false,
       true,
       9.0f},
      {"a spent stack still counts", {Item(7, kLauncherGrenade, 0)}, false, true, 9.0f},
      {"a thrown grenade is not the launcher's", {Item(9, 59001, 2)}, false, false, 0.0f},
      {"no container", {}, true, false, 0.0f},
  };
  for (const auto& c : cases) {
    GameContainer container(1, 20);
    for (const auto& item : c.carried) container.Add(item);
    auto rifle = Item(1, kRifle);
    rifle->upgrades[2] = kLauncher;
    auto icon = BuildWeaponIcon(rifle, c.noContainer ? nullptr : &container, nullptr);
    ASSERT_NE(nullptr, icon) << c.name;
    // The ammunition badge is expected in every row, even in those that carry no ammunition or
    // have no container.
    ASSERT_NE(nullptr, BadgeOf(*icon, 0.5f)) << c.name;
    SceneNode* grenade = BadgeOf(*icon, 0.4f);
    ASSERT_EQ(c.grenadeBadge, grenade != nullptr) << c.name;
    std::vector<CountText> grenadeTexts;
    for (const CountText& text : CountTextsOf(*icon)) {
      // The right edge tells the two counts apart: the grenade's ends at 34, the ammunition's at
      // 64.
      if (text.right == 34.0f) grenadeTexts.push_back(text);
    }
    if (!c.grenadeBadge) {
      EXPECT_TRUE(grenadeTexts.empty()) << c.name;
      // Without a badge the pointer is null, so the checks below must be skipped.
      continue;
    }
    EXPECT_EQ(Vector3f(20.0f, 19.0f, -1.0f), *grenade->GetPosition()) << c.name;
    EXPECT_EQ(0xFFFFFFFFu, grenade->GetVisualProperties()->color[0]) << c.name;
    ASSERT_EQ(1u, grenadeTexts.size()) << c.name;
    EXPECT_FLOAT_EQ(33.0f, grenadeTexts[0].bottom) << c.name;
    EXPECT_NEAR(c.grenadeCountWidth, grenadeTexts[0].width, 1e-4f) << c.name;
  }
}

// Null is the answer for an item that is no weapon, for a null item and for one whose prototype
// was not set. Callers therefore have to test the result.
TEST_F(WeaponIcon, NoneForOtherItems) {
  GameContainer container(1, 20);
  EXPECT_EQ(nullptr, BuildWeaponIcon(Item(5, kMedikit), &container, nullptr));
  EXPECT_EQ(nullptr, BuildWeaponIcon(Item(2, kAmmo, 3), &container, nullptr));
  EXPECT_EQ(nullptr, BuildWeaponIcon(nullptr, &container, nullptr));
  EXPECT_EQ(nullptr, BuildWeaponIcon(MakeIntrusive<Stuff>(), &container, nullptr));
}

TEST_F(WeaponIcon, VividWithTheBattlesHotMark) {
  // The mark goes by item id. Both rifles share a prototype, so id 1 against id 3 is the only
  // difference between the two icons.
  battle->markedInBattle = {1};
  GameContainer container(1, 20);
  auto marked = BuildWeaponIcon(Item(1, kRifle), &container, nullptr);
  auto plain = BuildWeaponIcon(Item(3, kRifle), &container, nullptr);
  ASSERT_NE(nullptr, marked);
  ASSERT_NE(nullptr, plain);
  EXPECT_TRUE(marked->IsVivid());
  EXPECT_TRUE(plain->IsVivid());
  // The hot mark sits at (-50, -18, -1) at 0.8.
  EXPECT_NE(nullptr, BadgeOf(*marked, 0.8f));
  EXPECT_EQ(nullptr, BadgeOf(*plain, 0.8f));
}

}  // namespace
}  // namespace qlx::test::weapon_icon_test
