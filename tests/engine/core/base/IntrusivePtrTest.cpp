/*
 * Checks the life of reference-counted objects through copies, resets, moves, self-assignment and
 * a list of pointers. A probe counts its own deletions in an int owned by the test, which shows
 * both a missing and a repeated delete.
 */
#include "engine/core/base/IntrusivePtr.h"

#include <gtest/gtest.h>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusiveListHolder.h"

namespace {

// Holds a plain pointer to the counter, so the counter must outlive the probe.
struct Probe : qlx::Counted {
  explicit Probe(int* deaths) : deaths(deaths) {}
  ~Probe() override { ++*deaths; }
  int* deaths;
};

TEST(IntrusivePtr, LastReleaseDeletesOnce) {
  int deaths = 0;
  {
    qlx::IntrusivePtr<Probe> first(new Probe(&deaths));
    qlx::IntrusivePtr<Probe> second = first;
    EXPECT_EQ(first->RefCount(), 2);
    first.reset();
    EXPECT_TRUE(!first);
    EXPECT_EQ(deaths, 0);
    // The move hands over the one reference left, so the count stays at 1 and the source becomes
    // empty.
    qlx::IntrusivePtr<Probe> moved = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(moved->RefCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(IntrusivePtr, SelfAssignmentKeepsObject) {
  int deaths = 0;
  auto pointer = qlx::MakeIntrusive<Probe>(&deaths);
  auto& alias = pointer;
  // Releasing the old object before taking the new reference would delete it here, as both are the
  // same.
  pointer = alias;
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(pointer->RefCount(), 1);
}

TEST(IntrusiveListHolder, ClearReleasesEveryElement) {
  int deaths = 0;
  qlx::IntrusiveListHolder<Probe> holder;
  holder.Items().push_back(qlx::MakeIntrusive<Probe>(&deaths));
  holder.Items().push_back(qlx::MakeIntrusive<Probe>(&deaths));
  holder.Clear();
  EXPECT_EQ(deaths, 2);
  EXPECT_TRUE(holder.Items().empty());
}

}  // namespace
