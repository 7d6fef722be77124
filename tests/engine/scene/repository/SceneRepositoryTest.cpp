/*
 * Checks how the repository loads node files, caches them and hands out copies. A path leads to a
 * parsed document, cached under its normalised form, then to a source node, cached under the
 * caller's text, and from there to copies whose times are shifted to the moment of creation. The
 * tests move the fixture's clock, count log lines and compare pointers to tell a cached object
 * from a new one. Files that fail, refer to themselves or nest too deeply must answer null and
 * leave nothing in the caches.
 */
#include "engine/scene/repository/SceneRepository.h"

#include <gtest/gtest.h>

#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

using SceneRepositoryTest = NodeFileFixture;

TEST_F(SceneRepositoryTest, CreateNodeCountsLifetimeFromEachCall) {
  // A start of 0 means the current clock. The file's lifetime of 1000 ends at 5000 + 1000 = 6000
  // and its last keyframe, at 500, moves to 5500.
  AdvanceTime(5000);
  IntrusivePtr<SceneNode> first = Repository().CreateNode("/sample/nodes/fade.xml", 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetDeathTime(), 6000);
  ASSERT_EQ(first->GetKeyframes().size(), 2u);
  EXPECT_EQ(first->GetKeyframes().back()->GetTime(), 5500);
  AdvanceTime(2500);
  IntrusivePtr<SceneNode> second = Repository().CreateNode("/sample/nodes/fade.xml", 0);
  EXPECT_EQ(second->GetDeathTime(), 8500);
  // The clock is now 5000 + 2500 + 999 = 8499, one step before the second copy's end at 8500. The
  // next step lands exactly on it, and a node is no longer alive at its death time.
  AdvanceTime(999);
  EXPECT_FALSE(first->IsAlive());
  EXPECT_TRUE(second->IsAlive());
  AdvanceTime(1);
  EXPECT_FALSE(second->IsAlive());
  // The source keeps the file's times.
  EXPECT_EQ(Repository().GetNodeSource("/sample/nodes/fade.xml")->GetDeathTime(), 1000);
  // An explicit start wins over the clock.
  EXPECT_EQ(Repository().CreateNode("/sample/nodes/fade.xml", 100)->GetDeathTime(), 1100);
}

TEST_F(SceneRepositoryTest, EmitterRootIsNotShifted) {
  AdvanceTime(3000);
  IntrusivePtr<SceneNode> emitter = Repository().CreateNode("/sample/nodes/emitter.xml", 0);
  ASSERT_TRUE(emitter);
  ASSERT_TRUE(emitter->IsEmitter());
  // The copy needs an emitter object of its own; a shared one would tie it to the cached source.
  EXPECT_NE(emitter->GetEmitter().get(),
            Repository().GetNodeSource("/sample/nodes/emitter.xml")->GetEmitter().get());
  ASSERT_EQ(emitter->ChildSnapshot().size(), 1u);
  EXPECT_EQ(emitter->ChildSnapshot().front()->GetDeathTime(), 400);  // the template's lifetime stays relative
  // Still 0 although the clock stands at 3000, so the root's own times weren't shifted either.
  EXPECT_EQ(emitter->GetLastUpdateTime(), 0);
}

TEST_F(SceneRepositoryTest, CopiesAreIndependent) {
  IntrusivePtr<SceneNode> a = Repository().CreateNode("/sample/nodes/framed.xml", 0);
  IntrusivePtr<SceneNode> b = Repository().CreateNode("/sample/nodes/framed.xml", 0);
  IntrusivePtr<SceneNode> source = Repository().GetNodeSource("/sample/nodes/framed.xml");
  ASSERT_TRUE(a && b && source);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), source.get());
  ASSERT_EQ(a->ChildSnapshot().size(), 9u);
  // Changes one copy at three levels: a child's values, the root's layer and the child list. Then
  // the other copy and the source are checked for traces of them, with 1234 as the x to look for.
  SceneNode* part = AsScene(a->ChildSnapshot().front());
  part->SetPositionXYZ(1234.0f, 0.0f, 0.0f);
  part->SetColor(0xFF0000FFu);
  a->SetLayer(9, false);
  a->RemoveChild(a->ChildSnapshot().back(), true);
  EXPECT_EQ(b->ChildSnapshot().size(), 9u);
  EXPECT_EQ(source->ChildSnapshot().size(), 9u);
  EXPECT_EQ(b->GetLayer(), 0);
  for (const auto& child : b->ChildSnapshot()) EXPECT_NE(AsScene(child)->GetPosition()->x, 1234.0f);
  for (const auto& child : source->ChildSnapshot()) EXPECT_NE(AsScene(child)->GetPosition()->x, 1234.0f);
}

TEST_F(SceneRepositoryTest, FailingFileIsRetriedAndLoggedEveryTime) {
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(Repository().CreateNode("/sample/nodes/missing.xml", 0));
    // The log is never cleared here, so the counts must grow by one a round. If the failure were
    // cached, they would stop at 1.
    EXPECT_EQ(Logged("SceneRepository::LoadNode failed: /sample/nodes/missing.xml"), static_cast<size_t>(i));
    EXPECT_EQ(Logged("SceneRepository::GetNodeSourcefailed: /sample/nodes/missing.xml"),
              static_cast<size_t>(i));
  }
  EXPECT_TRUE(Repository().GetNodeSources().empty());
}

TEST_F(SceneRepositoryTest, GetXMLCachesByNormalisedPath) {
  IntrusivePtr<XMLElement> first = Repository().GetXML("/Sample/Nodes/Sized.XML", false);
  ASSERT_TRUE(first);
  IntrusivePtr<XMLElement> second = Repository().GetXML("data\\sample\\nodes\\sized.xml", false);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(Logged("* loaded: "), 1u);
  EXPECT_EQ(log->lines.back().text, "* loaded: /Sample/Nodes/Sized.XML");
  // With true the file is parsed again, but the new document isn't stored: the next plain call
  // still returns the first one, and the cache keeps a single entry.
  IntrusivePtr<XMLElement> fresh = Repository().GetXML("/sample/nodes/sized.xml", true);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.get(), first.get());
  EXPECT_EQ(Logged("* loaded: "), 2u);
  EXPECT_EQ(Repository().GetXML("/sample/nodes/sized.xml", false).get(), first.get());
  EXPECT_EQ(Repository().GetDocuments().size(), 1u);
}

TEST_F(SceneRepositoryTest, NodeSourceKeyIsTheCallersText) {
  // The two spellings name one file, yet they give two sources, because this map isn't normalised
  // the way the document cache is.
  IntrusivePtr<SceneNode> lower = Repository().GetNodeSource("/sample/nodes/sized.xml");
  IntrusivePtr<SceneNode> upper = Repository().GetNodeSource("/sample/nodes/SIZED.xml");
  ASSERT_TRUE(lower && upper);
  EXPECT_NE(lower.get(), upper.get());
  EXPECT_EQ(Repository().GetNodeSources().size(), 2u);
}

TEST_F(SceneRepositoryTest, FailureLines) {
  // Called for its effect alone: anything logged when the repository is first used comes before
  // the log is cleared.
  Repository();
  struct Case {
    const char* path;
    const char* line;
  };
  const Case cases[] = {
      {"/sample/nothere.xml", "Unable to load data from file /sample/nothere.xml"},
      {"/sample/nodes/truncated.xml",
       "SceneRepository::GetXML: not found or invalid: /sample/nodes/truncated.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log->lines.clear();
    EXPECT_FALSE(Repository().GetXML(c.path, false));
    ASSERT_FALSE(log->lines.empty());
    // Only the last line is compared, since other lines may come before it.
    EXPECT_EQ(log->lines.back().text, c.line);
    EXPECT_EQ(log->lines.back().level, 3);
  }
  EXPECT_TRUE(Repository().GetDocuments().empty());
}

TEST_F(SceneRepositoryTest, CyclicFilesAnswerNull) {
  Repository();
  struct Case {
    const char* file;
    const char* cyclic;
    size_t sourceFailures;  // "apply" loads directly; "node" by path goes through GetNodeSource as well
  };
  const Case cases[] = {
      {"/sample/nodes/cycle_a.xml", "SceneRepository::LoadNode: cyclic reference: /sample/nodes/cycle_a.xml",
       1},
      {"/sample/nodes/self.xml", "SceneRepository::LoadNode: cyclic reference: /sample/nodes/self.xml", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    log->lines.clear();
    EXPECT_FALSE(Repository().CreateNode(c.file, 0));
    // Exactly one line, as the load has to stop at the first repeated file and not go around
    // again.
    EXPECT_EQ(Logged(c.cyclic), 1u);
    EXPECT_EQ(Logged(std::string("SceneRepository::GetNodeSourcefailed: ") + c.file), c.sourceFailures);
    EXPECT_FALSE(Repository().GetNodeSources().count(c.file));
  }
  // The guard is clear again: a good file loads.
  EXPECT_TRUE(Repository().CreateNode("/sample/nodes/sized.xml", 0));
}

TEST_F(SceneRepositoryTest, DeepNestingIsRefusedWithOneLine) {
  auto root = MakeIntrusive<XMLElement>();
  // Moves down the chain while root keeps it all alive. The 300 children are linked in memory, so
  // the limit is tested on the node loader without the XML parser.
  IntrusivePtr<XMLElement> element = root;
  for (int i = 0; i < 300; ++i) {
    auto child = MakeIntrusive<XMLElement>();
    element->AddChild("node", child);
    element = child;
  }
  Repository();
  log->lines.clear();
  EXPECT_FALSE(Repository().LoadNode(root, nullptr, "deep.xml"));
  // The refusal passes back up through the outer levels without any of them adding a line of its
  // own.
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines.front().text, "SceneRepository::LoadNode: nesting too deep: deep.xml");
  // Within the limit it loads.
  EXPECT_TRUE(Load("<node><node><node><layer>1</layer></node></node></node>"));
}

}  // namespace
}  // namespace qlx::test
