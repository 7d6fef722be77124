#include "tools/testpeer/GambleScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/files/MemoryFile.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/support/MemoryFileOf.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::gamble_scenario_test {
namespace {

using testpeer::Bytes;
using testpeer::GambleScenario;

class GambleScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff"); }
};

// The rifle as a 212 re-reads it: the item id and the operation, then the item.
Stuff RaisedRifle(int32_t raised) {
  const Bytes body = GambleScenario::RaisedRifleBody(raised);
  Stuff rifle;
  const IntrusivePtr<MemoryFile> file = FileOf(Bytes(body.begin() + 9, body.end()));
  EXPECT_TRUE(rifle.Read(IntrusivePtr<BaseFile>(file.get()))) << raised;
  return rifle;
}

TEST_F(GambleScenarioTest, EachRaiseAddsOneRankWithAModificationOfItsOwn) {
  const uint16_t ranks[] = {3, 4, 5};
  for (int32_t raised = 0; raised < 3; ++raised) {
    const Stuff rifle = RaisedRifle(raised);
    EXPECT_EQ(rifle.modifications.GetRank(), ranks[raised]) << raised;
    // No modification twice, so that no word of the name repeats.
    std::set<int8_t> seen;
    for (int32_t slot = 0; slot < 3; ++slot) {
      const int8_t index = rifle.modifications.GetSlot(slot);
      if (index != 0) {
        EXPECT_TRUE(seen.insert(index).second) << raised << " slot " << slot;
      }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(raised + 1));
  }
}

TEST_F(GambleScenarioTest, AGambleByMoneyTakesTheCostTheGamblePageShows) {
  // The page shows 80 for the rank-3 rifle: 80 comes off the 20000 in 108.
  EXPECT_EQ(GambleScenario::GamblePrice(0), 80);
  const Stuff rifle = RaisedRifle(0);
  int32_t cost = 0;
  float improve = 0.0f;
  float keep = 0.0f;
  float worsen = 0.0f;
  rifle.GetGambleOdds(cost, improve, keep, worsen);
  EXPECT_EQ(cost, 80);
}

}  // namespace
}  // namespace qlx::test::gamble_scenario_test
