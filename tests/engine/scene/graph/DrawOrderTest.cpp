/*
 * Checks the order in which nodes are drawn: first on hand-built keys given straight to the
 * comparator, then on a key read from a live node, and last through a graph that registers nodes
 * with NaN depth. NaN compares false with everything, which would break the strict ordering a
 * sorted container relies on, so the comparator and the live key both have to treat it as 0.
 */
#include <cmath>
#include <limits>

#include "engine/scene/graph/NodeDrawOrderLess.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using DrawOrder = GraphFixture;

// Pairs of keys that differ in one key each; `first` must be drawn before `second`.
TEST_F(DrawOrder, EachKeyDecidesInItsOrder) {
  // Made-up addresses give a known low and high order that real allocations would not; they are
  // only compared and must never be dereferenced.
  const HierarchyNode* low = reinterpret_cast<const HierarchyNode*>(uintptr_t{0x1000});
  const HierarchyNode* high = reinterpret_cast<const HierarchyNode*>(uintptr_t{0x2000});
  const QlxTexture* textureLow = reinterpret_cast<const QlxTexture*>(uintptr_t{0x100});
  const QlxTexture* textureHigh = reinterpret_cast<const QlxTexture*>(uintptr_t{0x200});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const NodeDrawKey base{true, false, 0, 0.0f, textureLow, low};
  struct Case {
    const char* name;
    NodeDrawKey first;
    NodeDrawKey second;
  };
  auto with = [&](auto change) {
    NodeDrawKey key = base;
    change(key);
    return key;
  };
  // The last case sets two keys against each other: layer -50 alone would go before 50, yet the
  // invisible node still comes second.
  const Case cases[] = {
      {"visible before invisible", base, with([](NodeDrawKey& k) { k.visible = false; })},
      {"non-emitter before emitter", base, with([](NodeDrawKey& k) { k.emitter = true; })},
      {"layer -1 before 0", with([](NodeDrawKey& k) { k.layer = -1; }), base},
      {"layer 0 before 1", base, with([](NodeDrawKey& k) { k.layer = 1; })},
      {"larger z first", with([](NodeDrawKey& k) { k.z = 5.0f; }), base},
      {"z 1 before NaN (NaN counts as 0)", with([](NodeDrawKey& k) { k.z = 1.0f; }),
       with([&](NodeDrawKey& k) { k.z = nan; })},
      {"NaN before z -1", with([&](NodeDrawKey& k) { k.z = nan; }),
       with([](NodeDrawKey& k) { k.z = -1.0f; })},
      {"texture address ascending", base, with([&](NodeDrawKey& k) { k.texture = textureHigh; })},
      {"null texture first", with([](NodeDrawKey& k) { k.texture = nullptr; }), base},
      {"node address ascending", base, with([&](NodeDrawKey& k) { k.node = high; })},
      {"visibility beats layer", with([](NodeDrawKey& k) { k.layer = 50; }),
       with([](NodeDrawKey& k) { k.visible = false, k.layer = -50; })},
  };
  const NodeDrawOrderLess less;
  for (const Case& c : cases) {
    EXPECT_TRUE(less(c.first, c.second)) << c.name;
    // The swapped call catches a comparator that answers true both ways, which the first check
    // alone would accept.
    EXPECT_FALSE(less(c.second, c.first)) << c.name;
  }
  EXPECT_FALSE(less(base, base));
  // NaN z against 0 on the same node: equivalent, not ordered either way.
  const NodeDrawKey nanKey = with([&](NodeDrawKey& k) { k.z = nan; });
  EXPECT_FALSE(less(nanKey, base));
  EXPECT_FALSE(less(base, nanKey));
}

TEST_F(DrawOrder, LiveKeyOfANodeStoresNaNZAsZero) {
  auto node = MakeQuad(0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 3);
  const NodeDrawKey key = NodeDrawKey::Of(*node);
  // NaN is unequal to 0, so this passes only if the key replaced it.
  EXPECT_EQ(key.z, 0.0f);
  EXPECT_EQ(key.layer, 3);
  EXPECT_TRUE(key.visible);
  EXPECT_FALSE(key.emitter);
  EXPECT_EQ(key.node, node.get());
}

TEST_F(DrawOrder, NaNZAmongNormalNodesKeepsTheSetConsistent) {
  std::vector<IntrusivePtr<SceneNode>> nodes;
  // Both NaN entries tie with 0.0 on depth, so the keys after z must tell these three nodes apart.
  const float zs[] = {3.0f, std::numeric_limits<float>::quiet_NaN(), -2.0f,
                      0.0f, std::numeric_limits<float>::quiet_NaN(), 7.0f};
  for (float z : zs) {
    nodes.push_back(MakeQuad(0.0f, 0.0f, z, 0));
    graph->Register(nodes.back().get(), true, true);
  }
  EXPECT_EQ(graph->GetDrawSet().Size(), nodes.size());
  for (const auto& node : nodes) graph->Unregister(node.get(), true, true, false);
  EXPECT_TRUE(graph->GetDrawSet().Empty());
}

}  // namespace
}  // namespace qlx::test
