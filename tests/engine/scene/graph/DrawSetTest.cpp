#include "engine/scene/graph/DrawSet.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using DrawSet = GraphFixture;

// Four quads on one layer, named by their z (further back first): a 5, d 4, b 3, c 1.
TEST_F(DrawSet, InsertionsAndErasuresInAnyOrderKeepTheDrawOrder) {
  const std::vector<std::pair<char, IntrusivePtr<SceneNode>>> nodes = {{'a', MakeQuad(0, 0, 5.0f, 0)},
                                                                       {'b', MakeQuad(0, 0, 3.0f, 0)},
                                                                       {'c', MakeQuad(0, 0, 1.0f, 0)},
                                                                       {'d', MakeQuad(0, 0, 4.0f, 0)}};
  const auto node = [&](char name) {
    for (const auto& [n, p] : nodes)
      if (n == name) return p;
    return IntrusivePtr<SceneNode>();
  };
  struct Step {
    const char* ops;  // +x inserts x, -x erases x; the order is read only after all of them
    const char* order;
  };
  const Step steps[] = {
      {"+c+a", "ac"},        {"+b", "abc"}, {"-a+d", "dbc"},      {"+a-d", "abc"},
      {"-b-c+d-a+b-b", "d"}, {"-d", ""},    {"+d+c+b+a", "adbc"},
  };
  qlx::DrawSet set;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.ops);
    for (const char* op = step.ops; *op != 0; op += 2) {
      if (op[0] == '+') {
        EXPECT_TRUE(set.Insert(node(op[1])));
        EXPECT_FALSE(set.Insert(node(op[1])));
      } else {
        EXPECT_TRUE(set.Erase(node(op[1]).get()));
        EXPECT_FALSE(set.Erase(node(op[1]).get()));
        EXPECT_FALSE(set.Contains(node(op[1]).get()));
        EXPECT_EQ(node(op[1])->RefCount(), 2) << "released at once (held by the table and the test)";
      }
    }
    std::string order;
    for (const auto& [key, entry] : set.GetEntries()) {
      for (const auto& [n, p] : nodes)
        if (p.get() == entry.get()) order += n;
    }
    EXPECT_EQ(order, step.order);
    EXPECT_EQ(set.Size(), order.size());
    EXPECT_EQ(set.Snapshot().size(), order.size());
  }
  set.Clear();
  EXPECT_TRUE(set.Empty());
  EXPECT_EQ(node('a')->RefCount(), 2);
}

// A node is in one draw set at a time: another set refuses it (one log line) until the first lets it go,
// by erasing it or by dying.
TEST_F(DrawSet, NodeHeldByAnotherSetIsRefusedUntilReleased) {
  auto node = MakeQuad(0, 0, 2.0f, 0);
  auto first = std::make_unique<qlx::DrawSet>();
  qlx::DrawSet second;
  ASSERT_TRUE(first->Insert(node));
  const std::string line =
      "DrawSet::Insert: node " + std::to_string(node->GetSerial()) + " is in another draw set";
  EXPECT_FALSE(second.Insert(node));
  EXPECT_EQ(log->CountLines(line), 1u);
  EXPECT_FALSE(second.Contains(node.get()));
  EXPECT_FALSE(second.Erase(node.get()));
  first->GetEntries();  // merged into the sorted entries: still refused
  EXPECT_FALSE(second.Insert(node));
  EXPECT_TRUE(first->Contains(node.get()));
  ASSERT_TRUE(first->Erase(node.get()));
  ASSERT_TRUE(second.Insert(node));
  EXPECT_FALSE(first->Insert(node));
  ASSERT_TRUE(second.Erase(node.get()));
  ASSERT_TRUE(first->Insert(node));
  first.reset();
  EXPECT_TRUE(second.Insert(node));
  EXPECT_EQ(second.Size(), 1u);
  EXPECT_EQ(log->CountLines(line), 3u);
}

// Two sets that each hold nodes of their own never answer for the other's, before and after their
// insertions are merged in, and after erasures free places that new insertions take again.
TEST_F(DrawSet, SetsHoldingNodesOfTheirOwnNeverAnswerForEachOther) {
  const IntrusivePtr<SceneNode> a = MakeQuad(0, 0, 3.0f, 0);
  const IntrusivePtr<SceneNode> b = MakeQuad(0, 0, 2.0f, 0);
  const IntrusivePtr<SceneNode> x = MakeQuad(0, 0, 3.0f, 0);
  const IntrusivePtr<SceneNode> y = MakeQuad(0, 0, 2.0f, 0);
  qlx::DrawSet first;
  qlx::DrawSet second;
  const auto check = [&](const char* when, const char* firstOrder, const char* secondOrder) {
    SCOPED_TRACE(when);
    for (const auto& [mine, theirs] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
      for (const auto& [key, node] : mine->GetEntries()) {
        EXPECT_FALSE(theirs->Contains(node.get()));
        EXPECT_FALSE(theirs->Erase(node.get()));
      }
    }
    const auto names = [&](const qlx::DrawSet& set) {
      std::string order;
      for (const auto& [key, node] : set.GetEntries()) {
        for (const auto& [name, known] :
             {std::pair{'a', a}, std::pair{'b', b}, std::pair{'x', x}, std::pair{'y', y}})
          if (known.get() == node.get()) order += name;
      }
      return order;
    };
    EXPECT_EQ(names(first), firstOrder);
    EXPECT_EQ(names(second), secondOrder);
  };
  ASSERT_TRUE(first.Insert(a));
  ASSERT_TRUE(second.Insert(x));
  EXPECT_FALSE(second.Contains(a.get()));
  EXPECT_FALSE(first.Contains(x.get()));
  check("inserted", "a", "x");
  ASSERT_TRUE(first.Insert(b));
  ASSERT_TRUE(second.Insert(y));
  check("merged", "ab", "xy");
  ASSERT_TRUE(first.Erase(a.get()));
  ASSERT_TRUE(second.Erase(x.get()));
  ASSERT_TRUE(first.Insert(x));
  ASSERT_TRUE(second.Insert(a));
  EXPECT_TRUE(first.Contains(x.get()));
  EXPECT_TRUE(second.Contains(a.get()));
  check("swapped", "xb", "ay");
  EXPECT_EQ(log->CountLinesWith("is in another draw set"), 0u);
}

}  // namespace
}  // namespace qlx::test
