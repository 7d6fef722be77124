#include "engine/core/xml/XMLBlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "tests/support/MemoryFileOf.h"

namespace {

using qlx::XMLBlockPool;

class XMLBlockPoolTest : public testing::Test {
 protected:
  void SetUp() override { XMLBlockPool::ClearForTest(); }
  void TearDown() override { XMLBlockPool::ClearForTest(); }
};

TEST_F(XMLBlockPoolTest, AGivenBlockIsTakenAgainBeforeANewOne) {
  std::unique_ptr<std::byte[]> first = XMLBlockPool::Take();
  std::unique_ptr<std::byte[]> second = XMLBlockPool::Take();
  std::byte* const firstBytes = first.get();
  std::byte* const secondBytes = second.get();
  XMLBlockPool::Give(std::move(first));
  XMLBlockPool::Give(std::move(second));
  // The last one given comes back first; the whole block is usable again.
  std::unique_ptr<std::byte[]> again = XMLBlockPool::Take();
  EXPECT_EQ(again.get(), secondBytes);
  again[0] = std::byte{1};
  again[XMLBlockPool::kBlockSize - 1] = std::byte{2};
  EXPECT_EQ(XMLBlockPool::Take().get(), firstBytes);
  EXPECT_EQ(XMLBlockPool::ClearForTest(), 0u);
}

TEST_F(XMLBlockPoolTest, KeepsAtMost512Blocks) {
  for (int i = 0; i < 520; ++i) XMLBlockPool::Give(std::make_unique<std::byte[]>(XMLBlockPool::kBlockSize));
  EXPECT_EQ(XMLBlockPool::ClearForTest(), 512u);
  EXPECT_EQ(XMLBlockPool::ClearForTest(), 0u);
}

// A small document takes one block for its elements and one for its strings; both come back when the
// last element that holds them dies, not before.
TEST_F(XMLBlockPoolTest, ADocumentsBlocksComeBackWithItsLastElement) {
  qlx::IntrusivePtr<qlx::XMLElement> kept;
  {
    qlx::XMLLoader loader(qlx::test::FileOfText("<a><b name=\"kept\"/></a>"));
    const qlx::IntrusivePtr<qlx::XMLElement> root = loader.Execute(true, false);
    ASSERT_TRUE(root);
    kept = root->FindChildByPath("a.b");
  }
  EXPECT_EQ(XMLBlockPool::ClearForTest(), 0u);
  EXPECT_EQ(kept->GetAttribute("name"), "kept");
  kept = nullptr;
  EXPECT_EQ(XMLBlockPool::ClearForTest(), 2u);
}

}  // namespace
