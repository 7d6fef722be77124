/*
 * Checks how a unit's figure is composed from outfit and equipment into picture layers, and how it
 * is animated and drawn under an output node. The compose and equip tests compare the animation's
 * layer names. The animation and redraw tests set a pose, step the clock, call Update and look at
 * the frame number or at the node the figure hung under the output. A redraw makes a new node, so
 * comparing node pointers tells whether one took place. The last test reaches the same manager
 * through the composer interface that the client hooks register.
 */
#include "client/battle/UnitFaceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/app/InstallClientHooks.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/client/battle/FaceFixture.h"

namespace qlx::test {
namespace {

// Outfit layers.
constexpr int32_t kBody = 0;
// These index the outfit, not the animation. Hair in outfit layer 6 is drawn on animation layer
// 18, for instance, and a hat in outfit layer 8 on layer 21.
constexpr int32_t kHair = 6;
constexpr int32_t kUndershirt = 7;
constexpr int32_t kHat = 8;
constexpr int32_t kShoes = 9;
constexpr int32_t kJacket = 11;
constexpr int32_t kBack = 12;

// Within a direction the frames sit at fixed offsets from the class 5 frame: class 0 at +1, then
// standing and action pairs at +2/+3, +4/+5 and +6/+7 for classes 1, 2 and 3. Direction 0 starts
// at 87, so class 2 stands at 91 and acts at 92. Classes 0 and 5 have the same frame for both. The
// starts are listed per direction because they do not follow the direction number.
TEST(UnitFaceManagerFrames, StandAndActionFramesByDirectionAndClass) {
  struct Case {
    int32_t direction;
    std::array<int32_t, 5> stand;   // classes 0, 1, 2, 3 and 5
    std::array<int32_t, 5> action;  // the same classes
  };
  const Case cases[] = {
      {0, {88, 89, 91, 93, 87}, {88, 90, 92, 94, 87}},
      {1, {75, 76, 78, 80, 74}, {75, 77, 79, 81, 74}},
      {2, {101, 102, 104, 106, 100}, {101, 103, 105, 107, 100}},
      {3, {21, 22, 24, 26, 20}, {21, 23, 25, 27, 20}},
      {4, {60, 61, 63, 65, 59}, {60, 62, 64, 66, 59}},
      {5, {8, 9, 11, 13, 7}, {8, 10, 12, 14, 7}},
      {6, {47, 48, 50, 52, 46}, {47, 49, 51, 53, 46}},
      {7, {34, 35, 37, 39, 33}, {34, 36, 38, 40, 33}},
  };
  const int32_t classes[] = {0, 1, 2, 3, 5};
  for (const Case& c : cases) {
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE("direction " + std::to_string(c.direction) + " class " + std::to_string(classes[i]));
      const int32_t stand = UnitFaceManager::StandFrame(c.direction, classes[i]);
      const int32_t action = UnitFaceManager::ActionFrame(c.direction, classes[i]);
      EXPECT_EQ(c.stand[i], stand);
      EXPECT_EQ(c.action[i], action);
      // Frame 107 is the highest in the table: direction 2 starts at 100, and the class 3 action
      // adds 7.
      EXPECT_TRUE(stand >= 0 && stand <= 107 && action >= 0 && action <= 107);
    }
  }
  // A direction outside 0 to 7 gives -1 instead of a frame.
  EXPECT_EQ(-1, UnitFaceManager::StandFrame(8, 0));
  EXPECT_EQ(-1, UnitFaceManager::ActionFrame(-1, 0));
}

// A male figure of body and hair drawing into an output node.
class UnitFaceManagerAnimation : public FaceFixture {
 protected:
  void SetUp() override {
    FaceFixture::SetUp();
    face = MakeIntrusive<UnitFaceManager>(Outfit({{kBody, 1}, {kHair, 2}}), true);
    output = MakeIntrusive<SceneNode>();
    face->SetOutputNode(output);
  }
  // The drawn frame node, or null. Callers hold it, so a new node never takes a released one's address.
  IntrusivePtr<HierarchyNode> Drawn() const {
    const auto children = output->ChildSnapshot();
    return children.empty() ? nullptr : children.front();
  }

  IntrusivePtr<UnitFaceManager> face;
  IntrusivePtr<SceneNode> output;
};

TEST_F(UnitFaceManagerAnimation, WalkingShowsTenFramesASecondWithStepSounds) {
  struct Case {
    int32_t direction;
    std::vector<int32_t> frames;
    std::vector<size_t> soundsAfter;  // step sounds heard once each frame shows
  };
  // Direction 5 loops over eight frames, 0 to 7, with step sounds as frames 1 and 5 appear.
  // Direction 3 loops over six, 15 to 20, with a single sound at frame 17. Both lists run one
  // entry past the loop to show the wrap.
  const Case cases[] = {{5, {0, 1, 2, 3, 4, 5, 6, 7, 0}, {0, 1, 1, 1, 1, 2, 2, 2, 2}},
                        {3, {15, 16, 17, 18, 19, 20, 15}, {0, 0, 1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("direction " + std::to_string(c.direction));
    // Standing first makes the walk below start a new clock at its first frame; the sounds are
    // cleared so that only this walk's steps count.
    face->SetDirection(FacePose{c.direction, 0});
    face->Update(true);
    sounds->played.clear();
    face->SetDirection(FacePose{c.direction, 1});
    std::vector<int32_t> frames;
    std::vector<size_t> heard;
    int32_t redraws = 0;
    IntrusivePtr<HierarchyNode> last;
    for (size_t pass = 0; frames.size() < c.frames.size(); ++pass) {
      // Ends the test after 200 passes, four seconds of game time, if the figure stops redrawing.
      ASSERT_LT(pass, 200u);
      face->Update(true);
      // A frame is noted for each new node, so a needless redraw inside a frame would show up as a
      // repeated number.
      if (Drawn() != last) {
        last = Drawn();
        ++redraws;
        frames.push_back(face->GetFrame());
        heard.push_back(StepSounds());
      }
      // A frame lasts 100 ms, so about five passes fall on each one and four of them must not
      // redraw.
      Step(20);
    }
    EXPECT_EQ(c.frames, frames);
    EXPECT_EQ(c.soundsAfter, heard);
    EXPECT_EQ(static_cast<int32_t>(c.frames.size()), redraws);
    face->SetDirection(FacePose{c.direction, 0});
  }
}

// A turn in mid-walk goes on at the same point of the step. 250 ms into the walk is the third
// frame, so direction 3 shows 15 + 2 = 17 and not its first frame, 15.
TEST_F(UnitFaceManagerAnimation, TheSamePoseOrANewDirectionKeepsTheWalkClock) {
  face->SetDirection(FacePose{5, 1});
  face->Update(true);
  const int64_t start = face->GetStateStart();
  EXPECT_EQ(GameNow(), start);
  Step(250);
  face->SetDirection(FacePose{5, 1});
  EXPECT_EQ(start, face->GetStateStart());
  face->SetDirection(FacePose{3, 1});
  EXPECT_EQ(start, face->GetStateStart());
  face->Update(true);
  EXPECT_EQ(17, face->GetFrame());
  // Standing, then walking again, restarts the clock.
  face->SetDirection(FacePose{3, 0});
  face->Update(true);
  Step(20);
  face->SetDirection(FacePose{3, 1});
  face->Update(true);
  EXPECT_EQ(15, face->GetFrame());
  EXPECT_EQ(GameNow(), face->GetStateStart());
}

// The limit is exclusive: at exactly 500 ms the action still holds, and at 501 ms Update sets the
// pose back to 0. The action shows 90, which the table above lists for class 1, and the figure
// then stands at 88, the class 0 frame.
TEST_F(UnitFaceManagerAnimation, TheActionPoseHoldsHalfASecondThenStands) {
  face->SetDirection(FacePose{0, 2});
  face->Update(true);
  EXPECT_EQ(90, face->GetFrame());
  const IntrusivePtr<HierarchyNode> action = Drawn();
  Step(500);
  face->Update(true);
  EXPECT_EQ(90, face->GetFrame());
  EXPECT_EQ(action, Drawn());
  Step(1);
  face->Update(true);
  EXPECT_EQ((FacePose{0, 0}), face->GetDirection());
  face->Update(true);
  EXPECT_EQ(88, face->GetFrame());
  EXPECT_NE(action, Drawn());
}

// Frame 34 is the standing frame of direction 7 and class 0, so a new figure faces direction 7.
// Time alone does not redraw a standing figure, but setting the tint marks it dirty.
TEST_F(UnitFaceManagerAnimation, AStandingFigureRedrawsOnlyWhenDirty) {
  face->Update(true);
  EXPECT_EQ(34, face->GetFrame());
  const IntrusivePtr<HierarchyNode> drawn = Drawn();
  Step(500);
  face->Update(true);
  EXPECT_EQ(drawn, Drawn());
  EXPECT_FALSE(face->IsDirty());
  face->SetTint(-1);
  face->Update(true);
  EXPECT_NE(drawn, Drawn());
}

// Update leaves the frame at -1 and the figure dirty, so the drawing is still owed once a node is
// set.
TEST_F(UnitFaceManagerAnimation, WithoutAnOutputNodeNothingIsDrawn) {
  auto bare = MakeIntrusive<UnitFaceManager>(Outfit({{kBody, 1}}), true);
  bare->SetDirection(FacePose{5, 1});
  bare->Update(true);
  EXPECT_EQ(-1, bare->GetFrame());
  EXPECT_TRUE(bare->IsDirty());
}

// The whole call is refused, not just the direction: pose 1 stays as well, although the pose 0
// passed along would be valid.
TEST_F(UnitFaceManagerAnimation, InvalidDirectionsAreRefused) {
  face->SetDirection(FacePose{2, 1});
  for (const int32_t direction : {-1, 8, -5}) {
    SCOPED_TRACE(direction);
    log->lines.clear();
    face->SetDirection(FacePose{direction, 0});
    EXPECT_TRUE(Logged("Invalid unit face direction"));
    EXPECT_EQ((FacePose{2, 1}), face->GetDirection());
  }
}

class UnitFaceManagerCompose : public FaceFixture {
 protected:
  // The constructor already composes the layers, so Rebuild is needed only to apply a filter.
  static std::vector<std::string> Compose(const UnitOutfit& outfit, bool male,
                                          const UnitFaceManager::LayerFilter* filter = nullptr) {
    auto face = MakeIntrusive<UnitFaceManager>(outfit, male);
    if (filter != nullptr) face->Rebuild(filter);
    return LayerNames(*face->GetAnimation());
  }
};

TEST_F(UnitFaceManagerCompose, GoldenLayerLists) {
  struct Case {
    const char* name;
    UnitOutfit outfit;
    bool male;
    std::vector<std::string> layers;
  };
  // A hat on layer 21 also affects the hair. Hair 2 gains a short variant on layer 19, green for
  // male and yellow for female, while hair 3 of group 100 vanishes. Hair without a variant or a
  // colour keeps only its long picture. In the other cases undershirt 11 keeps jacket 12 out, and
  // shoes 13 empty the figure, body included.
  const Case cases[] = {
      {"plain", Outfit({{kBody, 1}, {kHair, 2}}), true,
       Layers({{0, "figure_body"}, {18, "figure_hair_long"}})},
      {"swap pair", Outfit({{kBody, 1}, {kJacket, 9}, {kBack, 10}}), true,
       Layers({{0, "figure_body"}, {10, "figure_armour_pads"}, {11, "figure_armour_vest"}})},
      {"locked part", Outfit({{kBody, 1}, {kUndershirt, 11}, {kJacket, 12}}), true,
       Layers({{0, "figure_body"}, {7, "figure_undershirt"}})},
      {"remover", Outfit({{kBody, 1}, {kShoes, 13}}), true, Layers({})},
      {"hat over coloured hair, male", Outfit({{kBody, 1}, {kHair, 2}, {kHat, 5}}), true,
       Layers({{0, "figure_body"},
               {18, "figure_hair_long"},
               {19, "figure_shorthair_green"},
               {21, "figure_hat"}})},
      {"hat over coloured hair, female", Outfit({{kBody, 1}, {kHair, 2}, {kHat, 5}}), false,
       Layers({{0, "figure_body"},
               {18, "figure_hair_long"},
               {19, "figure_shorthair_yellow"},
               {21, "figure_hat"}})},
      {"hat over hair of group 100", Outfit({{kBody, 1}, {kHair, 3}, {kHat, 5}}), true,
       Layers({{0, "figure_body"}, {21, "figure_hat"}})},
      {"hat over hair without a variant", Outfit({{kBody, 1}, {kHair, 8}, {kHat, 5}}), true,
       Layers({{0, "figure_body"}, {18, "figure_hair_long"}, {21, "figure_hat"}})},
      {"hat over colourless hair", Outfit({{kBody, 1}, {kHair, 4}, {kHat, 5}}), true,
       Layers({{0, "figure_body"}, {18, "figure_hair_long"}, {21, "figure_hat"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.layers, Compose(c.outfit, c.male));
  }
}

TEST_F(UnitFaceManagerCompose, AFilterKeepsOnlyItsLayers) {
  // The hat's own layer, 21, is not in the filter, yet the short hair that the hat brings in on
  // layer 19 is kept. The outfit is therefore composed in full and the filter acts on the
  // resulting layers.
  const UnitFaceManager::LayerFilter filter = {14, 15, 16, 17, 18, 19};
  EXPECT_EQ(Layers({{18, "figure_hair_long"}, {19, "figure_shorthair_green"}}),
            Compose(Outfit({{kBody, 1}, {kHair, 2}, {kHat, 5}}), true, &filter));
}

// An unknown id costs only its own layer; the body is still composed.
TEST_F(UnitFaceManagerCompose, UnknownElementsAreWarnings) {
  EXPECT_EQ(Layers({{0, "figure_body"}}), Compose(Outfit({{kBody, 1}, {kHair, 777}}), true));
  EXPECT_TRUE(Logged("Invalid face element id: 777"));
}

class UnitFaceManagerEquip : public FaceFixture {
 protected:
  // The defaults of 0 leave the upgrades and the armour out, as item id 0 draws nothing.
  static UnitEquipmentSummary Rifle(std::array<uint16_t, 5> upgrades = {}, uint16_t armour = 0) {
    UnitEquipmentSummary summary;
    summary.weapons[0].protoId = 50001;
    summary.weapons[0].upgrades = upgrades;
    summary.armorProtoId = armour;
    return summary;
  }
};

// Several upgrades write to the same layers and the later one wins, so the expected list depends
// on the order in which they are applied. Changing that order changes the picture. The armour
// accounts for layers 11, 19 and 20, as in the default undershirt case of ArmourRules.
TEST_F(UnitFaceManagerEquip, TheWeaponItsUpgradesInSlotOrderAndTheArmour) {
  auto face = MakeIntrusive<UnitFaceManager>(Outfit({{kBody, 1}}), true);
  face->SetFace(Rifle({59901, 59902, 59903, 59904, 59905}, 10001));
  // 2nd, 4th, 3rd, 1st, 5th: layer 26 shows the 4th over the 2nd, 25 the 3rd over the 4th, 15 the 1st over
  // the 3rd, 22 and 14 the 5th over the 1st and the 3rd.
  EXPECT_EQ(Layers({{0, "figure_body"},
                    {11, "figure_armour_vest"},
                    {14, "figure_shorthair_yellow"},
                    {15, "figure_hat"},
                    {19, "figure_armour_collar"},
                    {20, "figure_armour_pads"},
                    {22, "figure_rifle_stock"},
                    {23, "figure_rifle_barrel"},
                    {24, "figure_rifle_stock"},
                    {25, "figure_hair_long"},
                    {26, "figure_shorthair_red"}}),
            LayerNames(*face->GetAnimation()));
  // The class comes from the weapon and goes back to 0 below when an empty summary is set.
  EXPECT_EQ(2, face->GetAnimationClass());
  EXPECT_EQ(10001, face->GetEquipment().armorProtoId);
  // A new summary composes again from the outfit.
  face->SetFace(UnitEquipmentSummary{});
  EXPECT_EQ(Layers({{0, "figure_body"}}), LayerNames(*face->GetAnimation()));
  EXPECT_EQ(0, face->GetAnimationClass());
}

TEST_F(UnitFaceManagerEquip, ArmourRules) {
  struct Case {
    const char* name;
    UnitOutfit outfit;
    bool drawn;
    std::vector<std::string> layers;
  };
  // A non-default undershirt keeps the armour off entirely, and FillSlot returns false. If layer
  // 20 is already taken, here by jacket 14, the vest still goes on layer 11 and FillSlot returns
  // true, but the pads and also the collar on layer 19 are left out.
  const Case cases[] = {
      {"over a non-default undershirt", Outfit({{kBody, 1}, {kUndershirt, 11}}), false,
       Layers({{0, "figure_body"}, {7, "figure_undershirt"}})},
      {"over a default undershirt", Outfit({{kBody, 1}, {kUndershirt, 15}}), true,
       Layers({{0, "figure_body"},
               {7, "figure_undershirt"},
               {11, "figure_armour_vest"},
               {19, "figure_armour_collar"},
               {20, "figure_armour_pads"}})},
      {"with layer 20 set", Outfit({{kBody, 1}, {kJacket, 14}}), true,
       Layers({{0, "figure_body"}, {11, "figure_armour_vest"}, {20, "figure_hat"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto face = MakeIntrusive<UnitFaceManager>(c.outfit, true);
    EXPECT_EQ(c.drawn, face->FillSlot(10001));
    EXPECT_EQ(c.layers, LayerNames(*face->GetAnimation()));
  }
}

// FillSlot returns false for each of these ids and leaves the body as it was. An unknown element
// behind an item is logged, not fatal.
TEST_F(UnitFaceManagerEquip, ItemsWithoutAPictureChangeNothing) {
  auto face = MakeIntrusive<UnitFaceManager>(Outfit({{kBody, 1}}), true);
  EXPECT_FALSE(face->FillSlot(0));
  EXPECT_FALSE(face->FillSlot(59907));
  EXPECT_FALSE(face->FillSlot(59906));
  EXPECT_TRUE(Logged("UnitFaceManager::FillSlot(): invalid face element id: 4242"));
  EXPECT_EQ(Layers({{0, "figure_body"}}), LayerNames(*face->GetAnimation()));
  // The female picture of the rifle has no stock; no weapon picture keeps class 0.
  auto female = MakeIntrusive<UnitFaceManager>(Outfit({{kBody, 1}}), false);
  UnitEquipmentSummary summary;
  summary.weapons[0].protoId = 59907;
  female->SetFace(summary);
  EXPECT_EQ(0, female->GetAnimationClass());
  summary.weapons[0].protoId = 50001;
  female->SetFace(summary);
  EXPECT_EQ(Layers({{0, "figure_body"}, {23, "figure_rifle_barrel"}}), LayerNames(*female->GetAnimation()));
}

class UnitFaceManagerRedraw : public UnitFaceManagerAnimation {
 protected:
  IntrusivePtr<SceneNode> Frame() const {
    const auto children = output->ChildSnapshot();
    return children.empty() ? nullptr : StaticPointerCast<SceneNode>(children.front());
  }
  // The shadow is a child of the frame node like the picture layers, so the tests tell it apart by
  // texture name. A node without a texture counts as no shadow.
  static bool IsShadow(const SceneNode& node) {
    return node.GetTexture() && node.GetTexture()->GetName().find("ground_shadow.png") != std::string::npos;
  }
};

TEST_F(UnitFaceManagerRedraw, TheFrameNodeSitsAboveTheCellPixelSnapped) {
  face->Update(true);
  const IntrusivePtr<SceneNode> frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(Vector3f(0.0f, -45.0f, -0.1f), *frame->GetPosition());
  EXPECT_TRUE(frame->IsVivid());
}

// The colour has its top bit set and does not fit a positive int32_t, hence the cast. The same
// bits are read back as unsigned from each layer, while the frame node stays white.
TEST_F(UnitFaceManagerRedraw, TheTintColoursTheLayersNotTheFrameNode) {
  face->SetTint(static_cast<int32_t>(0xFF3366CCu));
  face->Update(false);
  const IntrusivePtr<SceneNode> frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(0xFFFFFFFFu, frame->GetVisualProperties()->color[0]);
  const auto layers = frame->ChildSnapshot();
  // Body and hair only, because Update(false) draws no shadow.
  ASSERT_EQ(2u, layers.size());
  for (const auto& layer : layers) {
    EXPECT_EQ(0xFF3366CCu, static_cast<const SceneNode&>(*layer).GetVisualProperties()->color[0]);
  }
}

TEST_F(UnitFaceManagerRedraw, TheShadowTakesTheShadowColourOnlyWithShadow) {
  face->SetShadowColor(0xFF900000u);
  face->Update(true);
  int32_t shadows = 0;
  for (const auto& child : Frame()->ChildSnapshot()) {
    const auto& node = static_cast<const SceneNode&>(*child);
    if (!IsShadow(node)) continue;
    ++shadows;
    EXPECT_EQ(0xFF900000u, node.GetVisualProperties()->color[0]);
  }
  EXPECT_EQ(1, shadows);
  // A standing figure redraws only when dirty, so the tint is set again to make the next Update
  // draw a new frame, this time without the shadow.
  face->SetTint(-1);
  face->Update(false);
  for (const auto& child : Frame()->ChildSnapshot())
    EXPECT_FALSE(IsShadow(static_cast<const SceneNode&>(*child)));
  EXPECT_EQ(2u, Frame()->ChildSnapshot().size());
}

TEST_F(UnitFaceManagerRedraw, AFigureWithoutPicturesDrawsNoShadow) {
  // No outfit, and shoes that remove the body: the frame shows no picture, so no shadow either.
  for (const UnitOutfit& outfit : {UnitOutfit(), Outfit({{kBody, 1}, {kShoes, 13}})}) {
    face = MakeIntrusive<UnitFaceManager>(outfit, true);
    face->SetOutputNode(output);
    face->Update(true);
    const IntrusivePtr<SceneNode> frame = Frame();
    // The frame node is still made when there is nothing to show; only its children are missing.
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->ChildSnapshot().empty());
  }
}

TEST_F(UnitFaceManagerRedraw, NewNodesTakeTheOutputNodesLayer) {
  // The layer is set before the first Update because the nodes take it when they are created.
  output->SetLayer(4, false);
  face->Update(true);
  const IntrusivePtr<SceneNode> frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(4, frame->GetLayer());
  for (const auto& child : frame->ChildSnapshot()) {
    EXPECT_EQ(4, static_cast<const SceneNode&>(*child).GetLayer());
  }
}

TEST_F(UnitFaceManagerRedraw, FramesPastAShortSetDrawNothingOfIt) {
  // Layer 18 replaced in place by a set without frames: the standing frame 34 lies past its end.
  auto shortSet = MakeIntrusive<PackedNodeSet>();
  // Changes the animation the figure already holds, so no Rebuild is involved.
  ASSERT_TRUE(face->GetAnimation()->SetLayer(18, shortSet));
  face->Update(true);
  const IntrusivePtr<SceneNode> frame = Frame();
  ASSERT_TRUE(frame);
  int32_t layers = 0;
  for (const auto& child : frame->ChildSnapshot())
    layers += IsShadow(static_cast<const SceneNode&>(*child)) ? 0 : 1;
  // The body alone is left: the short set is skipped without stopping the other layers, and the
  // shadow is not counted.
  EXPECT_EQ(1, layers);
}

class UnitFaceManagerComposerHooks : public UnitFaceManagerAnimation {
 protected:
  // InstallClientHooks registers the composer globally, so it is removed here to keep it from
  // later tests.
  void TearDown() override {
    UnitFaceComposerRegistry::Set(nullptr);
    UnitFaceManagerAnimation::TearDown();
  }
};

// Pose (5, 1) is the walk in direction 5 from the walking test: frame 0 at first, then frame 1
// with the first step sound after 100 ms. The node still has one child after the first draw, the
// frame node.
TEST_F(UnitFaceManagerComposerHooks, TheClientHooksComposeFacesThroughTheManager) {
  InstallClientHooks();
  // The braces set the unnamed layers to 0, which leaves them empty.
  UnitOutfit::LayerIds layers{};
  layers[kBody] = 1;
  layers[kHair] = 2;
  const IntrusivePtr<UnitFaceComposer> composer = UnitFaceComposerRegistry::Get().Create(layers, 1);
  auto* manager = dynamic_cast<UnitFaceManager*>(composer.get());
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ(Layers({{0, "figure_body"}, {18, "figure_hair_long"}}), LayerNames(*manager->GetAnimation()));
  auto node = MakeIntrusive<SceneNode>();
  composer->SetOutputNode(node);
  composer->SetPose(5, 1);
  composer->Update(1);
  EXPECT_EQ(0, manager->GetFrame());
  EXPECT_EQ(1u, node->ChildSnapshot().size());
  Step(100);
  composer->Update(1);
  EXPECT_EQ(1, manager->GetFrame());
  EXPECT_EQ(1u, StepSounds());
  // Face kind 0 is female: the hat shows the female short hair.
  layers[kHat] = 5;
  const IntrusivePtr<UnitFaceComposer> female = UnitFaceComposerRegistry::Get().Create(layers, 0);
  EXPECT_EQ("figure_shorthair_yellow",
            LayerNames(*static_cast<UnitFaceManager&>(*female).GetAnimation())[19]);
}

}  // namespace
}  // namespace qlx::test
