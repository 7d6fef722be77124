/*
 * Checks that calls made through the battle view registry end up on the client's map view, and
 * that a map generates identically with and without a registered view. The first fixture registers
 * a port once the base fixture is set up and removes it before the base is torn down; its tests
 * call the interface and read the result back through View(). The second does the same over the
 * figure fixtures and also starts a 20 x 20 map, so that a unit's figure has a root to hang on.
 * Its tests drive a GameUnit and compare the texture names found in the node tree.
 */
#include "client/battle/BattleMapViewPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/VisualTrap.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QlxTexture.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "game/model/Unit.h"
#include "tests/client/battle/FaceFixture.h"
#include "tests/client/battle/MapViewFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/mapgen_dump/GoldenMapCases.h"
#include "tools/mapgen_dump/MapDump.h"

namespace qlx::test {
namespace {

class BattleMapViewPort : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    BattleViewRegistry::Set(port);
  }
  // Undoes SetUp in reverse order: the registry is emptied while the base fixture still stands, so
  // no call can reach the port during the base's teardown.
  void TearDown() override {
    BattleViewRegistry::Set(nullptr);
    MapViewFixture::TearDown();
  }
  static bool HasChild(const IntrusivePtr<SceneNode>& parent, const SceneNode* child) {
    return parent && parent->HasChild(child);
  }

  // The qlx:: prefix is required, because the short name means this fixture here and not the port
  // class under test.
  std::shared_ptr<qlx::BattleMapViewPort> port = std::make_shared<qlx::BattleMapViewPort>();
};

TEST_F(BattleMapViewPort, CallsReachTheView) {
  BattleViewPort& view = BattleViewRegistry::Get();
  ASSERT_TRUE(BattleViewRegistry::HasView());
  IntrusivePtr<SceneNode> ground = MakeQuad(0, 0, 0, 4);
  view.InitView(30, 20, ground);
  EXPECT_EQ(View().GetWidth(), 30);
  EXPECT_EQ(View().GetBackground(), ground);
  const IntrusivePtr<SceneNode> root = View().GetRoot();

  // The size alone, without a reset; cells are converted with it and without the view offset.
  View().SetViewOffset(Vector2f(11.0f, 22.0f));
  view.SetViewSize(51, 40);
  EXPECT_EQ(View().GetRoot(), root);
  EXPECT_EQ(View().GetHeight(), 40);
  // Cell (25, 20) on 51 x 40 gives x = 30 * (25 + 20 - 45.5 + 1) = 15 and y = 15 * (20 - 25 + 5.5)
  // = 7.5. The former 30 x 20 size would give (630, 0), and adding the view offset would give (26,
  // 29.5), so either mistake shows.
  EXPECT_EQ(view.CellToScreen(CellPoint(25, 20)), Vector2f(15.0f, 7.5f));

  IntrusivePtr<SceneNode> item = MakeQuad(0, 0, 0, 1);
  view.AddToRoot(item);
  EXPECT_TRUE(HasChild(root, item.get()));

  IntrusivePtr<SceneNode> effect = MakeQuad(0, 0, 3, 1);
  view.PlaceOnCell(effect, CellPoint(25, 20), 7);
  // The node's own z is shifted by -20 rather than replaced: 3 becomes -17. Nodes placed on one
  // cell therefore keep their depth order among themselves.
  EXPECT_EQ(*effect->GetPosition(), Vector3f(15.0f, 7.5f, -17.0f));
  EXPECT_EQ(effect->GetLayer(), 7);
  EXPECT_TRUE(HasChild(root, effect.get()));

  IntrusivePtr<SceneNode> decoration = MakeQuad(0, 0, 0, 5);
  IntrusivePtr<SceneNode> part = MakeQuad(0, 0, 0, 5);
  // The nested part also starts on layer 5, which proves that the layer change reaches descendants
  // and not just the node passed in.
  decoration->AddChild(part);
  view.AddToGroundLayer(decoration);
  EXPECT_TRUE(HasChild(ground, decoration.get()));
  EXPECT_EQ(decoration->GetLayer(), 0);
  EXPECT_EQ(part->GetLayer(), 0);

  view.HighlightArea(CellPoint(2, 2), CellPoint(3, 4));
  EXPECT_TRUE(View().GetHighlight());
  // A negative corner is the way to remove the highlight through this interface.
  view.HighlightArea(CellPoint(-1, -1), CellPoint(3, 4));
  EXPECT_FALSE(View().GetHighlight());

  const IntrusivePtr<SceneNode> bar = view.CreateHealthBar(0.5f);
  ASSERT_TRUE(bar);
  float widest = 0.0f;
  // At a fraction of 0.5 the piece at z -10.2 is 12 wide, while the widest piece stays at 26 and
  // no piece is taller than 4. The pieces are told apart by z, so changing that depth means
  // changing this test too.
  for (const auto& child : bar->ChildSnapshot()) {
    const auto& node = static_cast<const SceneNode&>(*child);
    widest = std::max(widest, node.GetVisualProperties()->width);
    if (node.GetPosition()->z == -10.2f) {
      EXPECT_EQ(node.GetVisualProperties()->width, 12.0f);
    }
    EXPECT_LE(node.GetVisualProperties()->height, 4.0f);
  }
  EXPECT_EQ(widest, 26.0f);

  // The recorder has to exist before PlaySound is called, as it is never handed to the port.
  RecordingSoundPlayer sounds;
  view.PlaySound("/sound/trap_placed.ogg");
  EXPECT_EQ(sounds.played, std::vector<std::string>{"/sound/trap_placed.ogg"});

  // A trap picture hangs on the view's root even when its node file is missing.
  const IntrusivePtr<VisualTrapBase> trap = view.CreateVisualTrap("/-object/trap/mine.xml", 0xFFFFFFFFu);
  ASSERT_TRUE(trap);
  const auto* picture = dynamic_cast<const VisualTrap*>(trap.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(HasChild(View().GetRoot(), picture->GetNode().get()));
}

// With no background the ground layer falls back to the root, and the node still moves from layer
// 5 to layer 0.
TEST_F(BattleMapViewPort, GroundLayerIsTheRootWithoutABackground) {
  BattleViewPort& view = BattleViewRegistry::Get();
  view.InitView(20, 20, nullptr);
  IntrusivePtr<SceneNode> decoration = MakeQuad(0, 0, 0, 5);
  view.AddToGroundLayer(decoration);
  EXPECT_TRUE(HasChild(View().GetRoot(), decoration.get()));
  EXPECT_EQ(decoration->GetLayer(), 0);
  // A null node must be tolerated; the check is that the call returns.
  view.AddToGroundLayer(nullptr);
}

TEST_F(BattleMapViewPort, GeneratingThroughTheViewGivesTheSameMap) {
  const IntrusivePtr<MapSetting> setting = FindGoldenSetting("test-small", kScaledSettingFolder);
  ASSERT_TRUE(setting);
  BattleViewRegistry::Set(nullptr);
  // The reference dump is made with no view registered, from the same setting, seed and 0x00C0
  // argument as the second run below. The port goes back in before that run.
  const std::string withoutView = DumpGeneratedMap(*setting, 1, 0x00C0);
  BattleViewRegistry::Set(port);

  SeededRandom random;
  random.Seed(1);
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  const IntrusivePtr<Map> map = setting->Generate(random, objects, 0x00C0);
  ASSERT_TRUE(map);
  // The random counter is part of the dump, so a view call that drew even one extra random number
  // would fail here, though the map might look the same.
  EXPECT_EQ(FormatMapDump(setting->id, 1, 0x00C0, *map, objects, random.GetCounter()), withoutView);

  EXPECT_EQ(View().GetWidth(), map->GetWidth());
  EXPECT_EQ(View().GetHeight(), map->GetHeight());
  const IntrusivePtr<SceneNode> root = View().GetRoot();
  ASSERT_TRUE(root && root->IsRegistered());
  const IntrusivePtr<SceneNode> ground = View().GetBackground();
  ASSERT_TRUE(ground);
  EXPECT_TRUE(HasChild(root, ground.get()));

  // Besides the view's own nodes (ground, overlay, four frame quads) the root holds the items' nodes, put
  // on the items' cells.
  const std::vector<IntrusivePtr<HierarchyNode>> children = root->ChildSnapshot();
  EXPECT_GT(children.size(), 6u);
  size_t onItemCells = 0;
  for (const auto& item : map->GetItems()) {
    // The view offset is left out because the children's positions are relative to the root. Both
    // sides come from the same projection, which is why the floats can be compared exactly below.
    const Vector2f at = View().CellToScreen(item->GetCell(), false);
    for (const auto& child : children) {
      const Vector3f* p = static_cast<const SceneNode&>(*child).GetPosition();
      if (p->x == at.x && p->y == at.y) ++onItemCells;
    }
  }
  EXPECT_GT(onItemCells, 0u);
  // The ground compound's picture lies in the ground layer, on layer 0.
  size_t groundLayer = 0;
  for (const auto& child : ground->ChildSnapshot()) {
    const auto& node = static_cast<const SceneNode&>(*child);
    if (node.GetLayer() == 0 && node.GetPosition()->z == GroundCompound::kVisualDepth) ++groundLayer;
  }
  EXPECT_GT(groundLayer, 0u);
}

}  // namespace
}  // namespace qlx::test

namespace qlx::test {
namespace {

// The real port over a 20 × 20 view with the figure fixtures.
class BattleMapViewPortFigures : public FaceFixture {
 protected:
  void SetUp() override {
    FaceFixture::SetUp();
    BattleViewRegistry::Set(port);
    BattleViewRegistry::Get().InitView(20, 20, nullptr);
  }
  void TearDown() override {
    BattleViewRegistry::Set(nullptr);
    FaceFixture::TearDown();
  }
  // A male unit of body, coloured hair and a hat.
  static IntrusivePtr<GameUnit> NewUnit() {
    // The hit points start above 0, so the unit counts as living until a test lowers them. Flag 1
    // goes together with the green short hair that the ghost test expects.
    auto unit = MakeIntrusive<GameUnit>();
    auto record = MakeIntrusive<Unit>(7701, 77);
    record->outfit = Outfit({{0, 1}, {6, 2}, {8, 5}});
    unit->SetUnit(record);
    unit->SetFlag(1);
    unit->GetState().hitPoints = 40;
    return unit;
  }
  // The texture names of every node under the node.
  static void CollectTextures(const HierarchyNode& node, std::multiset<std::string>& names) {
    const auto* scene = static_cast<const SceneNode*>(&node);
    if (scene->GetTexture()) names.insert(scene->GetTexture()->GetName());
    for (const auto& child : node.ChildSnapshot()) CollectTextures(*child, names);
  }

  // Qualified for the same reason as in the first fixture, whose name is still visible here.
  std::shared_ptr<qlx::BattleMapViewPort> port = std::make_shared<qlx::BattleMapViewPort>();
};

TEST_F(BattleMapViewPortFigures, AMoveCreatesTheUnitsFigure) {
  IntrusivePtr<GameUnit> unit = NewUnit();
  // The figure comes from the move itself, which reaches the port through the registry; the test
  // never builds one.
  unit->MoveTo(CellPoint(3, 4), 2);
  auto* visual = dynamic_cast<qlx::VisualUnit*>(unit->GetVisual().get());
  ASSERT_NE(nullptr, visual);
  EXPECT_EQ(CellPoint(3, 4), visual->GetCell());
  EXPECT_TRUE(visual->IsMale());
  EXPECT_EQ(1u, visual->GetHealthHolder()->ChildSnapshot().size());
  EXPECT_TRUE(View().GetRoot()->HasChild(visual->GetRoot().get()));
  std::multiset<std::string> textures;
  CollectTextures(*visual->GetFaceNode(), textures);
  EXPECT_EQ(1u, textures.count("/texture/outfit/figure_body.png"));
  EXPECT_EQ(1u, textures.count("/texture/outfit/ground_shadow.png"));  // the shadow
}

TEST_F(BattleMapViewPortFigures, AFallenUnitsGhostDrawsTheHeadLayersWithoutAShadow) {
  IntrusivePtr<GameUnit> unit = NewUnit();
  unit->MoveTo(CellPoint(3, 4), 2);
  // The root is taken before the effects run, since GetVisual() is empty afterwards and the
  // released figure could no longer be told from the ghost.
  const IntrusivePtr<SceneNode> figure = static_cast<qlx::VisualUnit&>(*unit->GetVisual()).GetRoot();
  unit->GetState().hitPoints = 0;
  unit->PlayLeaveEffects();
  EXPECT_FALSE(unit->GetVisual());
  // Beside the released figure (kept a while longer) the effects hold the ghost: hair layers only.
  std::multiset<std::string> textures;
  for (const auto& child : View().GetRoot()->ChildSnapshot()) {
    // The released figure still hangs on the root with its body and shadow textures. Counting it
    // would break the two zero counts below.
    if (child.get() != figure.get()) CollectTextures(*child, textures);
  }
  EXPECT_EQ(1u, textures.count("/texture/outfit/figure_hair_long.png"));
  EXPECT_EQ(1u, textures.count("/texture/outfit/figure_shorthair_green.png"));
  EXPECT_EQ(0u, textures.count("/texture/outfit/figure_body.png"));
  EXPECT_EQ(0u, textures.count("/texture/outfit/ground_shadow.png"));
  const IntrusivePtr<SceneNode> ghost =
      port->BuildGhostFace(Outfit({{0, 1}, {6, 2}, {8, 5}}), 1, std::vector<int32_t>{14, 15, 16, 17, 18, 19});
  std::multiset<std::string> ghostTextures;
  CollectTextures(*ghost, ghostTextures);
  EXPECT_EQ((std::multiset<std::string>{"/texture/outfit/figure_hair_long.png",
                                        "/texture/outfit/figure_shorthair_green.png"}),
            ghostTextures);
  // Without an element set the whole figure draws, still without a shadow.
  std::multiset<std::string> whole;
  // The second argument is 0 here instead of 1, and the short hair is expected in yellow instead
  // of green.
  CollectTextures(*port->BuildGhostFace(Outfit({{0, 1}, {6, 2}, {8, 5}}), 0, std::nullopt), whole);
  EXPECT_EQ((std::multiset<std::string>{
                "/texture/outfit/figure_body.png", "/texture/outfit/figure_hair_long.png",
                "/texture/outfit/figure_shorthair_yellow.png", "/texture/outfit/figure_hat.png"}),
            whole);
}

}  // namespace
}  // namespace qlx::test
