/*
 * Fills the two singletons that hold the last game's summary and its result rows, and checks that
 * the values last from one Instance() call to the next until ResetSingletonsForTest puts both back
 * to their empty state.
 */
#include "client/net/LastGameRecord.h"

#include <gtest/gtest.h>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "game/model/GameResultItem.h"
#include "game/model/PlayerTag.h"

namespace qlx::test::last_game_record_test {
namespace {

TEST(LastGameRecord, TheLastResultLivesUntilTheSingletonsAreReset) {
  LastGameRecord::Instance().summary.outcome = 1;
  LastGameRecord::Instance().summary.experience = 240;
  auto row = MakeIntrusive<GameResultItem>();
  row->score = 17;
  GameResultList::Instance().rows.push_back(row);
  EXPECT_EQ(LastGameRecord::Instance().summary.experience, 240);
  // Stops the test here on a wrong count, since rows[0] below needs the row to exist.
  ASSERT_EQ(GameResultList::Instance().rows.size(), 1u);
  EXPECT_EQ(GameResultList::Instance().rows[0]->score, 17);

  ResetSingletonsForTest();
  EXPECT_EQ(LastGameRecord::Instance().summary.outcome, 0);
  EXPECT_EQ(LastGameRecord::Instance().summary.experience, 0);
  EXPECT_TRUE(GameResultList::Instance().rows.empty());
}

}  // namespace
}  // namespace qlx::test::last_game_record_test
