/*
 * Builds item icons as scene node trees and checks their structure, positions, scales and colours
 * without drawing a frame. Items come either from inline XML through a chosen prototype class or
 * from the sample prototypes. The tests then find the picture node under the root and look at what
 * hangs on it or beside it. The last argument of CreateIconNode is a set of bits: 1 adds the
 * extras (stack count and upgrade badge), 2 greys the icon, and 4 allows the hot mark. The raw
 * node pointers used here are valid only while the root is held.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "game/model/ArmorProto.h"
#include "game/model/SpecialProto.h"
#include "game/model/Stuff.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/UnitStats.h"
#include "game/model/WeaponProto.h"
#include "tests/engine/scene/text/TextFixture.h"
#include "tests/game/model/FakeModelHooks.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// Comes first in the children string of nearly every inline item, since an item without a visual
// has no icon at all. Its 64 by 32 size matches the sample rifle.
constexpr const char* kPicture =
    "<visual><texture>/texture/sample/white.png</texture><mesh width=\"64\" "
    "height=\"32\"/></visual>";

// The template argument selects the prototype class that parses the XML, and so which elements
// count, such as attrition for armour or skill for a weapon.
template <typename Proto>
IntrusivePtr<Stuff> IconItemOf(const std::string& children, std::array<int8_t, 3> modifications = {}) {
  // The prototype is attached directly instead of being looked up by id, so count and durability
  // have to be filled in by hand. It must be set before those two, which read from it. Durability
  // is taken before the modifications are written, so they do not affect the starting value.
  auto item = MakeIntrusive<Stuff>();
  item->prototype = MakeIntrusive<Proto>(*test::ParseElement("<stuff><id>900</id>" + children + "</stuff>"));
  item->prototypeId = 900;
  item->count = item->prototype->count;
  item->durability = item->GetMaxDurability();
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

// The item node is the root's child that copies the prototype's picture.
SceneNode* ItemNodeOf(const IntrusivePtr<SceneNode>& root) {
  // Returns the first child with a texture, which tells the picture from children such as the
  // count text. The pointer does not own the node, so callers keep the root in a variable for as
  // long as they use it.
  for (const auto& child : root->ChildSnapshot()) {
    auto* node = static_cast<SceneNode*>(child.get());
    if (node->GetTexture() != nullptr) return node;
  }
  // Reached when no child has a texture.
  return nullptr;
}

// The cast is unchecked, so this may be used only on nodes whose children are all scene nodes.
std::vector<SceneNode*> ChildrenOf(const HierarchyNode& node) {
  std::vector<SceneNode*> children;
  for (const auto& child : node.ChildSnapshot()) children.push_back(static_cast<SceneNode*>(child.get()));
  return children;
}

// Node files, the block font in slot 0 and the sample icons, read headless.
class StuffIcon : public test::TextFixture {
 protected:
  test::ScopedFakeModelHooks hooks;
};

// Both missing parts give a null icon, not an empty node. The last check shows that adding the
// picture alone is enough to get one.
TEST_F(StuffIcon, NullWithoutVisualOrPrototype) {
  EXPECT_FALSE(IconItemOf<ArmorProto>("")->CreateIconNode(nullptr, 0, 1));
  EXPECT_FALSE(Stuff().CreateIconNode(nullptr, 0, 1));
  EXPECT_TRUE(IconItemOf<ArmorProto>(kPicture)->CreateIconNode(nullptr, 0, 0));
}

// Unlike IconItemOf, this goes through SetPrototype, so the id must exist in the sample data.
IntrusivePtr<Stuff> SampleIconItem(uint16_t prototypeId) {
  auto item = MakeIntrusive<Stuff>();
  item->SetPrototype(prototypeId);
  return item;
}

TEST_F(StuffIcon, AttachmentsOnlyWithDrawAttachmentAndTheWeaponCentred) {
  struct Case {
    std::string name;
    IntrusivePtr<Stuff> weapon;
    uint16_t upgrade;
    size_t attachments;
    Vector2f position;
    std::string texture;  // of the attachment
  };
  // The sample rifle is 64 x 32 on (0, 0); its silencer, 16 x 8 at (40, -1), widens the bounds to the
  // right, so the pair moves 8 to the left; the laser pointer, 16 x 4 at (20, 3), lies within them.
  auto plain = IconItemOf<WeaponProto>(std::string(kPicture) + "<drawattachment>0</drawattachment>");
  // The rifle spans -32 to 32 and the silencer 32 to 48, so the joint span has its middle at 8 and
  // the picture moves to -8. The laser spans 12 to 28 and changes nothing. The last two rows carry
  // an upgrade id yet get no attachment: one weapon forbids drawing it, and the other id is
  // unknown.
  const std::vector<Case> cases = {
      {"rifle with silencer", SampleIconItem(50001), 50031, 1, {-8.0f, 0.0f}, "/texture/stuff/silencer.png"},
      {"rifle with laser",
       SampleIconItem(50001),
       50051,
       1,
       {0.0f, 0.0f},
       "/texture/stuff/laser_installed.png"},
      {"rifle without", SampleIconItem(50001), 0, 0, {0.0f, 0.0f}, ""},
      {"no drawattachment", plain, 50031, 0, {0.0f, 0.0f}, ""},
      {"unknown upgrade", SampleIconItem(50001), 50099, 0, {0.0f, 0.0f}, ""},
  };
  for (const auto& c : cases) {
    // Written for every row, with 0 standing for no upgrade.
    c.weapon->upgrades[0] = c.upgrade;
    auto root = c.weapon->CreateIconNode(nullptr, 0, 0);
    ASSERT_NE(nullptr, root) << c.name;
    SceneNode* item = ItemNodeOf(root);
    ASSERT_NE(nullptr, item) << c.name;
    const auto children = ChildrenOf(*item);
    ASSERT_EQ(c.attachments, children.size()) << c.name;
    if (c.attachments == 1) {
      ASSERT_NE(nullptr, children[0]->GetTexture());
      EXPECT_EQ(c.texture, children[0]->GetTexture()->GetName()) << c.name;
    }
    // The shift is applied to the picture node, and the attachment follows as its child.
    EXPECT_EQ(Vector3f(c.position.x, c.position.y, 0.0f), *item->GetPosition()) << c.name;
  }
}

// The count needs bit 1 and is hidden by the grey bit, so 1 and 5 show it while 0, 3 and 4 do not.
// Its right edge is fixed and longer numbers grow to the left: one digit starts at 33 - 8.8 =
// 24.2, three at 33 - 24.8 = 8.2.
TEST_F(StuffIcon, StackCountAlignedRightBottomOn33And23) {
  struct Case {
    uint16_t prototypeId;
    int32_t count;
    int32_t flags;
    float width;  // of the count's bounds; 0: no count
  };
  // Ammunition stacks (prototype count 100); armour does not (count 1). A block-font digit and its
  // shadow are 8.8 wide, three of them 24.8.
  const std::vector<Case> cases = {{49000, 7, 1, 8.8f}, {49000, 100, 5, 24.8f}, {49000, 7, 0, 0.0f},
                                   {49000, 7, 3, 0.0f}, {49000, 7, 4, 0.0f},    {10001, 1, 1, 0.0f}};
  for (const auto& c : cases) {
    auto item = SampleIconItem(c.prototypeId);
    item->count = c.count;
    auto root = item->CreateIconNode(nullptr, 0, c.flags);
    ASSERT_NE(nullptr, root);
    std::vector<SceneNode*> texts;
    for (SceneNode* child : ChildrenOf(*root)) {
      // The count text is a child of the root and is recognised by its depth of -2.
      if (child->GetPosition()->z == -2.0f) texts.push_back(child);
    }
    ASSERT_EQ(c.width == 0.0f ? 0u : 1u, texts.size()) << c.prototypeId << " " << c.flags;
    if (c.width == 0.0f) continue;
    Vector2f min;
    Vector2f max;
    // The bounds are relative to the text node, so its position is added below to compare in the
    // root's coordinates.
    texts[0]->GetBounds(min, max, true, false);
    EXPECT_NEAR(c.width, max.x - min.x, 1e-4f) << c.count;
    // The bounds' right-bottom corner lies on (33, 23).
    EXPECT_FLOAT_EQ(33.0f, texts[0]->GetPosition()->x + max.x) << c.count;
    EXPECT_FLOAT_EQ(23.0f, texts[0]->GetPosition()->y + max.y) << c.count;
  }
}

// Of a maximum of 100, 15 is tinted but 16 is not, though both are below a quarter. Of 8, 5 is
// well above a quarter and is tinted by the second rule. Of 20, 4 is below the quarter of 5. A
// maximum of 1 stays plain even at durability 0, while a maximum of 2 at 0 is tinted.
TEST_F(StuffIcon, LowDurabilityTint) {
  struct Case {
    int16_t attrition;
    int16_t durability;
    bool tinted;
  };
  // Below a quarter and at most 15, or at most 5 of a maximum above 5; 10 of 20 is not below a quarter.
  const std::vector<Case> cases = {{100, 15, true}, {100, 16, false}, {100, 25, false}, {8, 5, true},
                                   {8, 6, false},   {1, 0, false},    {1, 1, false},    {20, 10, false},
                                   {20, 4, true},   {2, 0, true},     {0, 0, false}};
  for (const auto& c : cases) {
    auto armour = IconItemOf<ArmorProto>(std::string(kPicture) + "<attrition>" + std::to_string(c.attrition) +
                                         "</attrition>");
    // Replaces the full durability that IconItemOf filled in.
    armour->durability = c.durability;
    auto root = armour->CreateIconNode(nullptr, 0, 0);
    SceneNode* item = ItemNodeOf(root);
    ASSERT_NE(nullptr, item);
    // White is the untinted state, so the plain rows also prove that no other colour was set.
    EXPECT_EQ(c.tinted ? 0xFFFF2200u : 0xFFFFFFFFu, item->GetVisualProperties()->color[0])
        << c.attrition << " " << c.durability;
  }
}

TEST_F(StuffIcon, UpgradeBadgeOnlyWithExtrasAndNotGreyed) {
  struct Case {
    int32_t flags;
    size_t children;
  };
  // The badge follows the same bits as the stack count: bit 1 is needed and bit 2 suppresses it,
  // so 3 gives none and 5 gives one. It hangs on the picture node, not on the root.
  const std::vector<Case> cases = {{0, 0}, {1, 1}, {3, 0}, {2, 0}, {5, 1}};
  for (const auto& c : cases) {
    auto upgrade = IconItemOf<StuffUpgradeProto>(kPicture);
    auto root = upgrade->CreateIconNode(nullptr, 0, c.flags);
    SceneNode* item = ItemNodeOf(root);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(c.children, ChildrenOf(*item).size()) << c.flags;
  }
}

// The overlay needs stats to compare with. The other tests pass null, which keeps it out of their
// child counts.
TEST_F(StuffIcon, RequirementOverlayAt0And0MinusOnePointOne) {
  UnitStats stats;
  auto rifle =
      IconItemOf<WeaponProto>(std::string(kPicture) + "<weapontype>pistol</weapontype><skill>20</skill>");
  auto root = rifle->CreateIconNode(&stats, 0, 0);
  SceneNode* item = ItemNodeOf(root);
  ASSERT_NE(nullptr, item);
  ASSERT_EQ(1u, ChildrenOf(*item).size());
  EXPECT_EQ(Vector3f(0.0f, 0.0f, -1.1f), *ChildrenOf(*item)[0]->GetPosition());
  // Greyed, or met: no overlay.
  auto greyed = rifle->CreateIconNode(&stats, 0, 2);
  EXPECT_TRUE(ChildrenOf(*ItemNodeOf(greyed)).empty());
  // Index 1 is the skill a pistol uses, and reaching exactly 20 is enough to remove the overlay.
  stats.skills[1] = 20;
  auto met = rifle->CreateIconNode(&stats, 0, 0);
  EXPECT_TRUE(ChildrenOf(*ItemNodeOf(met)).empty());
}

TEST_F(StuffIcon, ModificationMarkScaledForSpecialsAndColouredByName) {
  struct Case {
    std::string children;
    std::array<int8_t, 3> modifications;
    bool marked;
    Vector2f scale;
    uint32_t colour;
  };
  // A special item is marked even with no modification, and its mark is stretched to 1.5 in width
  // only. An ordinary item gets the mark at normal size once it has modifications.
  const std::vector<Case> cases = {
      {"", {0, 0, 0}, false, {}, 0},
      {"", {4, 3, 0}, true, {1.0f, 1.0f}, 0xFF00FFFF},
      {"<special>2</special>", {0, 0, 0}, true, {1.5f, 1.0f}, 0xFF00FF00},
  };
  for (const auto& c : cases) {
    auto armour = IconItemOf<ArmorProto>(kPicture + c.children, c.modifications);
    auto root = armour->CreateIconNode(nullptr, 0, 0);
    SceneNode* item = ItemNodeOf(root);
    ASSERT_NE(nullptr, item);
    const auto children = ChildrenOf(*item);
    ASSERT_EQ(c.marked ? 1u : 0u, children.size()) << c.children;
    if (!c.marked) continue;
    EXPECT_EQ(c.scale, *children[0]->GetScale());
    EXPECT_EQ(c.colour, children[0]->GetVisualProperties()->color[0]);
  }
}

TEST_F(StuffIcon, HotMarkOnlyForMarkedItemsWithBitTwo) {
  // Asserted so that a failed load stops the test here and does not turn up later as a missing
  // mark.
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  struct Case {
    int64_t id;
    int32_t flags;
    bool marked;
  };
  const std::vector<Case> cases = {{7, 4, true}, {7, 5, true}, {7, 1, false}, {8, 4, false}, {0, 4, false}};
  // Id 0 is listed on purpose: the row with id 0 still expects no mark, so an item without an id
  // is never marked, whatever the hook answers.
  hooks->marked = {7, 0};
  for (const auto& c : cases) {
    auto armour = IconItemOf<ArmorProto>(kPicture);
    armour->id = c.id;
    auto root = armour->CreateIconNode(nullptr, 0, c.flags);
    size_t hot = 0;
    for (SceneNode* child : ChildrenOf(*root)) {
      // The root can hold other children, so the mark is identified by its exact position and
      // scale.
      if (*child->GetPosition() == Vector3f(-50.0f, -18.0f, -1.0f) &&
          *child->GetScale() == Vector2f(0.8f, 0.8f))
        ++hot;
    }
    EXPECT_EQ(c.marked ? 1u : 0u, hot) << c.id << " " << c.flags;
  }
}

// The special mark is used here because it survives greying, unlike the count, the badge and the
// requirement overlay, so its colour can be checked too.
TEST_F(StuffIcon, GreyedColoursMaterialClockAndLayer) {
  auto armour = IconItemOf<ArmorProto>(std::string(kPicture) + "<special>1</special>");
  auto root = armour->CreateIconNode(nullptr, 0, 2);
  SceneNode* item = ItemNodeOf(root);
  ASSERT_NE(nullptr, item);
  // Black at alpha 0x55, which is 85 of 255 or one third. The mark on top is also black but fully
  // opaque.
  EXPECT_EQ(0x55000000u, item->GetVisualProperties()->color[0]);
  EXPECT_EQ(2, item->GetMaterial());
  ASSERT_EQ(1u, ChildrenOf(*item).size());
  EXPECT_EQ(0xFF000000u, ChildrenOf(*item)[0]->GetVisualProperties()->color[0]);
  EXPECT_EQ(2, ChildrenOf(*item)[0]->GetMaterial());
  // Compares the pointers, since root and picture must share the very same system timer and not
  // merely an equal one.
  EXPECT_EQ(Core::Instance().GetSystemTimer().get(), root->GetTimer().get());
  EXPECT_EQ(Core::Instance().GetSystemTimer().get(), item->GetTimer().get());
  EXPECT_EQ(item->GetLayer(), root->GetLayer());
}

}  // namespace
}  // namespace qlx
