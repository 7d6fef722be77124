/*
 * Exercises the node tree: adding, moving and removing children, cloning, expiry, timers and the
 * sweep of dead children. A recording graph notes each register and unregister call with its flags
 * and sort key, so the cases can check both the tree's links and what the graph was told, in which
 * order. Parent links, registration marks and the cleanup flag are the shared state: changing the
 * tree changes registration, and unregistering a child can schedule its parent's sweep. Without an
 * installed graph the same operations work on the tree alone.
 */
#include <gtest/gtest.h>

#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

using Kind = RecordingSceneGraph::Kind;

class HierarchyNodeTest : public NodeFixture {};

TEST_F(HierarchyNodeTest, AddChildUnderRegisteredParentRegistersSubtree) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  g.Register(parent.get(), true, true);
  auto child = MakeNode();
  auto grandchild = MakeNode();
  // The subtree is built before it is attached, so the grandchild's registration has to come from
  // the recursive call on the child.
  child->AddChild(grandchild);
  parent->AddChild(child);
  const auto calls = g.CallsFor(child.get());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, Kind::Register);
  EXPECT_TRUE(calls.front().recursive && calls.front().first);
  const auto grandchildCalls = g.CallsFor(grandchild.get());
  ASSERT_FALSE(grandchildCalls.empty());
  EXPECT_EQ(grandchildCalls.front().kind, Kind::Register);
  EXPECT_EQ(child->GetParentNode(), parent.get());

  // Under an unregistered parent nothing is registered.
  auto loose = MakeNode();
  auto looseChild = MakeNode();
  loose->AddChild(looseChild);
  EXPECT_TRUE(g.CallsFor(looseChild.get()).empty());
}

// A failed removal still has an effect: the stranger is unregistered although it keeps its own
// parent. Callers cannot read a false result as nothing having changed.
TEST_F(HierarchyNodeTest, RemoveChildOfNonChildKeepsHolderAndParentButUnregisters) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  auto child = MakeNode();
  parent->AddChild(child);
  auto other = MakeNode();
  auto stranger = MakeNode();
  other->AddChild(stranger);
  g.Register(stranger.get(), true, true);

  EXPECT_FALSE(parent->RemoveChild(stranger, true));
  EXPECT_EQ(parent->GetChildren()->nodes.size(), 1u);
  EXPECT_EQ(stranger->GetParentNode(), other.get());
  EXPECT_FALSE(stranger->IsRegistered());
  ASSERT_FALSE(g.CallsFor(stranger.get()).empty());
  EXPECT_EQ(g.CallsFor(stranger.get()).back().kind, Kind::Unregister);
}

TEST_F(HierarchyNodeTest, RemoveAllChildrenUnregistersDescendantsOnly) {
  RecordingSceneGraph& g = InstallGraph();
  auto root = MakeNode();
  auto child = MakeNode();
  auto grandchild = MakeNode();
  child->AddChild(grandchild);
  root->AddChild(child);
  g.Register(root.get(), true, true);
  root->RemoveAllChildren();
  EXPECT_TRUE(root->IsRegistered());
  EXPECT_FALSE(child->IsRegistered());
  EXPECT_FALSE(grandchild->IsRegistered());
  EXPECT_EQ(child->GetParentNode(), nullptr);
  // The links are cut one level down; the grandchild stays attached to the detached child, though
  // it is unregistered too.
  EXPECT_EQ(grandchild->GetParentNode(), child.get());
  // The child holder itself is released, so code that reads GetChildren after this must expect
  // null.
  EXPECT_EQ(root->GetChildren(), nullptr);
}

// A plain clone takes over values such as tag, times and serial but none of the links: no parent,
// children, registration or emitter role. The serial is therefore not unique between a source and
// its copy.
TEST_F(HierarchyNodeTest, CopyKeepsIdentityAndDropsLinks) {
  InstallGraph();
  auto source = MakeNode();
  source->SetTag(77);
  source->SetDeathTime(200000);
  source->Update();
  auto texture = MakeIntrusive<QlxTexture>(8, 8);
  source->SetTexture(texture);
  source->SetEmitter(MakeIntrusive<NodePrototype>());
  source->AddChild(MakeNode());
  SceneGraph::Instance().Register(source.get(), false, true);

  auto copy = StaticPointerCast<SceneNode>(source->Clone(false));
  EXPECT_EQ(copy->GetTimer(), source->GetTimer());
  EXPECT_EQ(copy->GetTag(), 77);
  EXPECT_EQ(copy->GetDeathTime(), 200000);
  EXPECT_EQ(copy->GetLastUpdateTime(), source->GetLastUpdateTime());
  EXPECT_EQ(copy->GetSerial(), source->GetSerial());
  EXPECT_EQ(copy->GetTexture(), texture);
  EXPECT_EQ(copy->GetParentNode(), nullptr);
  EXPECT_EQ(copy->GetChildren(), nullptr);
  EXPECT_FALSE(copy->IsRegistered());
  EXPECT_FALSE(copy->IsEmitter());
  // The copy starts with its cleanup flag set.
  EXPECT_TRUE(copy->IsCleanupPending());
  ASSERT_NE(copy->GetSprite(), nullptr);
  // Each node needs its own sprite, while the texture behind it is shared.
  EXPECT_NE(copy->GetSprite(), source->GetSprite());
  EXPECT_EQ(copy->GetSprite()->GetTexture(), texture);
}

TEST_F(HierarchyNodeTest, CopiedKeyframesHaveBasesResetAndNoLastApplied) {
  auto source = MakeNode();
  // This keyframe is already due and the later one is not, so the single update leaves one passed
  // and one waiting.
  auto keyframe = MakeIntrusive<Keyframe>(Now() - 10);
  keyframe->SetPositionXYZ(5, 6, 0);
  source->AddKeyframe(keyframe);
  auto later = MakeIntrusive<Keyframe>(Now() + 1000);
  later->SetRotation(1.0f);
  source->AddKeyframe(later);
  source->Update();
  ASSERT_NE(source->GetLastAppliedTime(), -1);

  auto copy = StaticPointerCast<SceneNode>(source->Clone(false));
  ASSERT_EQ(copy->GetKeyframes().size(), source->GetKeyframes().size());
  // Keyframes are copied as new objects that keep their passed state. The last applied time
  // returns to -1 and the base times of all four channels to 0, while the channels in use stay
  // active.
  EXPECT_NE(copy->GetKeyframes()[0], source->GetKeyframes()[0]);
  EXPECT_EQ(copy->GetKeyframes()[0]->IsPassed(), source->GetKeyframes()[0]->IsPassed());
  EXPECT_EQ(copy->GetLastAppliedTime(), -1);
  for (int32_t channel = 0; channel < 4; ++channel) EXPECT_EQ(copy->GetChannelBaseTime(channel), 0);
  EXPECT_TRUE(copy->IsChannelActive(KeyframeNode::kPosition));
  EXPECT_TRUE(copy->IsChannelActive(KeyframeNode::kRotation));
}

// The plain node pins the defaults, and the second source checks that set values are carried over
// into storage of the copy's own.
TEST_F(HierarchyNodeTest, CopiesTakeMotionDelayNoiseAndTrailTargetOrTheirDefaults) {
  auto plain = MakeNode();
  plain->Update();
  auto plainCopy = StaticPointerCast<SceneNode>(plain->Clone(false));
  EXPECT_TRUE(plainCopy->GetAccelerations().empty());
  EXPECT_EQ(plainCopy->GetRoamType(), -1);
  EXPECT_EQ(plainCopy->GetRoamValue(), 0.0f);
  EXPECT_EQ(plainCopy->GetActivationTime(), 0);
  EXPECT_EQ(plainCopy->GetNoise(), nullptr);
  EXPECT_EQ(plainCopy->GetTrail(), nullptr);
  EXPECT_EQ(plainCopy->GetTrailLength(), 0.0f);
  EXPECT_EQ(plainCopy->GetTrailTarget(), Vector3f(0, 0, 0));
  EXPECT_TRUE(plainCopy->GetKeyframes().empty());
  EXPECT_EQ(plainCopy->GetLastAppliedTime(), -1);

  auto source = MakeNode();
  source->AddAcceleration(Vector3f(1, 2, 3));
  source->AddAcceleration(Vector3f(4, 5, 6));
  source->SetRoaming(1, 0.25f);
  source->SetStartDelay(300, false);
  source->SetNoise(true, 100010, 100900, 40, Vector3f(2, 4, 0), Vector2f(0.5f, 0.5f));
  source->SetTrailTarget(Vector3f(7, 8, 9));
  auto copy = StaticPointerCast<SceneNode>(source->Clone(false));
  ASSERT_EQ(copy->GetAccelerations().size(), 2u);
  EXPECT_EQ(copy->GetAccelerations()[1], Vector3f(4, 5, 6));
  EXPECT_EQ(copy->GetRoamType(), 1);
  EXPECT_EQ(copy->GetRoamValue(), 0.25f);
  // The fixture clock stands at 100000, so the delay of 300 gives this absolute time, which the
  // copy keeps.
  EXPECT_EQ(copy->GetActivationTime(), 100300);
  ASSERT_NE(copy->GetNoise(), nullptr);
  EXPECT_NE(copy->GetNoise(), source->GetNoise());
  EXPECT_EQ(copy->GetNoise()->start, 100010);
  EXPECT_EQ(copy->GetNoise()->end, 100900);
  EXPECT_EQ(copy->GetNoise()->positionAmplitude, Vector3f(2, 4, 0));
  EXPECT_EQ(copy->GetTrailTarget(), Vector3f(7, 8, 9));
  EXPECT_EQ(copy->GetTrail(), nullptr);
  // The copy's state is its own.
  copy->SetAcceleration(Vector3f(0, 0, 1));
  copy->SetRoaming(-1, 0.0f);
  EXPECT_EQ(source->GetAccelerations()[0], Vector3f(1, 2, 3));
  EXPECT_EQ(source->GetRoamType(), 1);
}

TEST_F(HierarchyNodeTest, CloneTreeCarriesTrailAndMakesItNonDormant) {
  auto node = MakeNode();
  auto trail = MakeNode();
  // SetTrail also makes the trail a child of the node, so cloning the tree must point the copy at
  // its own cloned child, not at the original trail.
  node->SetTrail(trail, Vector3f(), 100.0f);
  trail->SetDormant(true);
  auto copy = StaticPointerCast<SceneNode>(node->CloneTree(false));
  ASSERT_NE(copy->GetTrail(), nullptr);
  EXPECT_NE(copy->GetTrail(), trail);
  EXPECT_EQ(copy->GetTrail()->GetParentNode(), copy.get());
  EXPECT_FALSE(copy->GetTrail()->IsDormant());
}

// The flag decides whether the emitter role is cloned. With it the copy gets its own prototype, so
// changing one does not affect the other, and its children become templates, dormant and hidden.
// Without it the copy is no emitter.
TEST_F(HierarchyNodeTest, CloneWithEmitterGetsOwnPrototypeAndTemplates) {
  auto emitter = MakeNode();
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->count = 3;
  emitter->SetEmitter(prototype);
  auto child = MakeNode();
  emitter->AddChild(child);

  auto copy = StaticPointerCast<SceneNode>(emitter->CloneTree(true));
  ASSERT_TRUE(copy->IsEmitter());
  EXPECT_NE(copy->GetEmitter(), prototype);
  EXPECT_EQ(copy->GetEmitter()->count, 3);
  EXPECT_FALSE(copy->IsDormant());  // an emitter itself stays awake
  auto copiedChild = StaticPointerCast<SceneNode>(copy->ChildSnapshot().front());
  EXPECT_TRUE(copiedChild->IsDormant());
  EXPECT_FALSE(copiedChild->IsVisible());

  auto plain = StaticPointerCast<SceneNode>(emitter->CloneTree(false));
  EXPECT_FALSE(plain->IsEmitter());
}

TEST_F(HierarchyNodeTest, ExpireRecursiveReachesDirectChildrenOnly) {
  auto root = MakeNode();
  auto child = MakeNode();
  auto grandchild = MakeNode();
  grandchild->SetDeathTime(999999);
  child->AddChild(grandchild);
  root->AddChild(child);
  root->Expire(true);
  // Expiry writes 1 because a death time of 0 means none is set; any clock past 1 then counts the
  // node as dead.
  EXPECT_EQ(root->GetDeathTime(), 1);
  EXPECT_EQ(child->GetDeathTime(), 1);
  EXPECT_EQ(grandchild->GetDeathTime(), 999999);
  EXPECT_FALSE(child->IsAlive());
}

TEST_F(HierarchyNodeTest, SecondSetTimerWarnsOncePerCallAndChildrenNever) {
  const std::string warning =
      "Another HierarchyNode::SetTimer invoke on node where timer was already assigned. See function "
      "details.";
  auto root = MakeNode();  // the fixture assigned the clock quietly
  auto child = MakeNode();
  root->AddChild(child);
  // The second argument is recursive and the third is quiet. The child's clock is assigned again
  // here as well, yet the log gains a single line.
  root->SetTimer(clock, true, false);
  EXPECT_EQ(log->CountLines(warning), 1u);
  root->SetTimer(clock, false, true);
  EXPECT_EQ(log->CountLines(warning), 1u);
  auto fresh = MakeIntrusive<SceneNode>();
  // A first assignment is not a repeat, so it stays silent even when quiet is false.
  fresh->SetTimer(clock, false, false);
  EXPECT_EQ(log->CountLines(warning), 1u);
}

TEST_F(HierarchyNodeTest, SetTimerAgainMovesLastUpdateToNewClock) {
  auto node = MakeNode();
  node->Update();
  auto other = MakeIntrusive<Timer>();
  node->SetTimer(other, false, true);
  // The old stamp belongs to another clock and cannot be compared with the new one. One
  // millisecond before the new clock's time leaves a small positive step for the next update.
  EXPECT_EQ(node->GetLastUpdateTime(), static_cast<int64_t>(other->GetTime()) - 1);
}

// A child is swept when it is dead, unregistered and not an emitter, and then only if the parent's
// cleanup flag is set. Each of the other three children breaks exactly one of these conditions.
TEST_F(HierarchyNodeTest, CleanupSweepsOnlyDeadUnregisteredNonEmitters) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  auto dead = MakeNode();
  auto deadRegistered = MakeNode();
  auto deadEmitter = MakeNode();
  auto alive = MakeNode();
  for (auto& child : {dead, deadRegistered, deadEmitter, alive}) parent->AddChild(child);
  deadEmitter->SetEmitter(MakeIntrusive<NodePrototype>());
  for (auto& child : {dead, deadRegistered, deadEmitter}) child->Expire(false);
  g.Register(deadRegistered.get(), false, true);

  parent->Update();  // cleanup not pending: nothing swept
  EXPECT_EQ(parent->GetChildren()->nodes.size(), 4u);

  // The dead child was never registered, yet unregistering it still marks the parent for cleanup.
  g.Unregister(dead.get(), false, true, false);  // sets the parent's cleanup flag
  ASSERT_TRUE(parent->IsCleanupPending());
  parent->Update();
  // The sweep clears the flag, so later updates skip it until another unregister call sets it.
  EXPECT_FALSE(parent->IsCleanupPending());
  EXPECT_FALSE(parent->HasChild(dead.get()));
  EXPECT_TRUE(parent->HasChild(deadRegistered.get()));
  EXPECT_TRUE(parent->HasChild(deadEmitter.get()));
  EXPECT_TRUE(parent->HasChild(alive.get()));
}

TEST_F(HierarchyNodeTest, AddChildHeldByAnotherParentMovesIt) {
  auto first = MakeNode();
  auto second = MakeNode();
  auto child = MakeNode();
  first->AddChild(child);
  second->AddChild(child);
  EXPECT_EQ(child->GetParentNode(), second.get());
  // Moving the child away leaves an empty holder behind, unlike RemoveAllChildren, which leaves
  // null.
  EXPECT_EQ(first->GetChildren()->nodes.size(), 0u);
  first.reset();  // the old parent's destructor must not touch the moved child
  EXPECT_EQ(child->GetParentNode(), second.get());
}

TEST_F(HierarchyNodeTest, RemoveChildKeptRegisteredIsResortedBeforeItsTransformChanges) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  parent->SetPositionXYZ(0, 0, 50);
  auto child = MakeNode();
  child->SetPositionXYZ(0, 0, 5);
  parent->AddChild(child);
  g.Register(parent.get(), true, true);
  ASSERT_FLOAT_EQ(child->GetWorldPosition()->z, 55.0f);
  // Dropping the earlier registration calls makes the first recorded call the one issued by the
  // removal.
  g.calls.clear();
  // Passing false keeps the child registered, so the graph is asked to requeue it rather than let
  // it go.
  EXPECT_TRUE(parent->RemoveChild(child, false));
  const auto calls = g.CallsFor(child.get());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, Kind::Unregister);
  EXPECT_TRUE(calls.front().first && calls.front().requeue);
  // The key still shows 50 + 5, which proves the call came before the parent link was cut.
  // Detaching first would change world z to 5, and the graph would no longer see the key it had
  // sorted by.
  EXPECT_FLOAT_EQ(calls.front().key.worldZ, 55.0f);
  EXPECT_FLOAT_EQ(child->GetWorldPosition()->z, 5.0f);
}

TEST_F(HierarchyNodeTest, ReleasingNodesAfterGraphDestructionCallsNothing) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  auto child = MakeNode();
  parent->AddChild(child);
  g.Register(parent.get(), true, true);
  SceneGraph::Destroy();
  // The fixture's pointer would otherwise dangle. The reference g is invalid from here on too and
  // must not be used.
  graph = nullptr;
  EXPECT_FALSE(SceneGraph::Exists());
  // Setters and removals of still-marked nodes must not reach the destroyed graph.
  parent->SetPositionXYZ(1, 2, 3);
  child->SetLayer(4, false);
  parent->RemoveChild(child, true);
  parent->RemoveAllChildren();
  // Destructors run last, with the graph long gone, and must not call it either.
  parent.reset();
  child.reset();
}

TEST_F(HierarchyNodeTest, SerialsCountUpAndShiftTimeLeavesUnsetStamps) {
  auto a = MakeNode();
  auto b = MakeNode();
  // This holds because no other node is created between the two.
  EXPECT_EQ(b->GetSerial(), a->GetSerial() + 1);
  a->ShiftTime(500, true);
  EXPECT_EQ(a->GetDeathTime(), 0);
  // The last update time has no unset value here: it moves from 0 to 500, while a death time of 0
  // and a last applied time of -1 stay put.
  EXPECT_EQ(a->GetLastUpdateTime(), 500);
  EXPECT_EQ(a->GetLastAppliedTime(), -1);
}

}  // namespace
}  // namespace qlx::test
