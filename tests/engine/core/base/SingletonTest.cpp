/*
 * Checks when singletons are created and destroyed, and what happens when one is used after its
 * end. Each manager instance logs its creation and destruction to a shared event list and its
 * destruction to stderr as well. Tests that end the process run in a child, where only stderr and
 * the exit code can be seen from outside. The tests use different manager numbers, since a
 * singleton's state lasts for the whole process.
 */
#include "engine/core/base/Singleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log/LogHolder.h"

namespace {

// A function-local static is built on first use, so it's ready whichever manager asks first.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// The number makes each instance a type of its own, and so a singleton of its own.
template <int N>
struct Manager {
  Manager() { Events().push_back("create " + std::to_string(N)); }
  ~Manager() {
    Events().push_back("destroy " + std::to_string(N));
    std::fprintf(stderr, "destroy %d\n", N);
  }
  int value = N;
};

TEST(Singleton, ResetDestroysInReverseOrderOfCreation) {
  Events().clear();
  qlx::Singleton<Manager<1>>::Instance();
  qlx::Singleton<Manager<2>>::Instance();
  qlx::Singleton<Manager<3>>::Instance();
  EXPECT_EQ(&qlx::Singleton<Manager<2>>::Instance(), qlx::Singleton<Manager<2>>::Peek());
  qlx::ResetSingletonsForTest();
  EXPECT_EQ(Events(), (std::vector<std::string>{"create 1", "create 2", "create 3", "destroy 3", "destroy 2",
                                                "destroy 1"}));
  // A reset leaves the singleton as if never made, unlike Destroy, which marks it as destroyed.
  EXPECT_FALSE(qlx::Singleton<Manager<1>>::IsDestroyed());
}

TEST(Singleton, ExitDestroysInReverseOrder) {
  EXPECT_EXIT(
      {
        qlx::Singleton<Manager<4>>::Instance();
        qlx::Singleton<Manager<5>>::Instance();
        std::exit(3);
      },
      testing::ExitedWithCode(3), "destroy 5\ndestroy 4\n");
}

TEST(Singleton, UseAfterDestructionExitsWithZero) {
  // The pattern ends right after "destroy 6", so it also proves that the value line wasn't
  // printed: the second Instance() ends the process with 0 before that line and before exit(1).
  EXPECT_EXIT(
      {
        qlx::SetUseAfterDestructionHandlerForTest(nullptr);
        qlx::Singleton<Manager<6>>::Instance();
        qlx::Singleton<Manager<6>>::Destroy();
        std::fprintf(stderr, "value %d\n", qlx::Singleton<Manager<6>>::Instance().value);
        std::exit(1);
      },
      testing::ExitedWithCode(0), "destroy 6\n$");
}

TEST(Singleton, LogHolderUsedAfterDestructionExitsWithZero) {
  EXPECT_EXIT(
      {
        qlx::SetUseAfterDestructionHandlerForTest(nullptr);
        qlx::LogHolder::Instance();
        qlx::Singleton<qlx::LogHolder>::Destroy();
        EXPECT_EQ(qlx::LogHolder::Peek(), nullptr);
        qlx::LogHolder::Instance();
        std::exit(1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Singleton, PeekCreatesNothing) {
  Events().clear();
  EXPECT_EQ(qlx::Singleton<Manager<7>>::Peek(), nullptr);
  // The log holder made in the test above lived in the child process, so it doesn't show up here.
  EXPECT_EQ(qlx::LogHolder::Peek(), nullptr);
  EXPECT_TRUE(Events().empty());
  qlx::Singleton<Manager<7>>::Instance();
  qlx::Singleton<Manager<7>>::Destroy();
  EXPECT_TRUE(qlx::Singleton<Manager<7>>::IsDestroyed());
  EXPECT_EQ(qlx::Singleton<Manager<7>>::Peek(), nullptr);  // no exit after destruction either
}

TEST(Singleton, UseAfterDestructionFailsLoudlyUnderTheTestMain) {
  // No handler is set here, unlike in the exit-with-zero tests, so the one already installed
  // answers the last call.
  EXPECT_DEATH(
      {
        qlx::Singleton<Manager<8>>::Instance();
        qlx::Singleton<Manager<8>>::Destroy();
        qlx::Singleton<Manager<8>>::Instance();
      },
      "used after its destruction");
}

}  // namespace
