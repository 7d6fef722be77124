/*
 * Checks that a Competitor built from a Player takes over its id and fills a tag with nick and
 * level, while number and flags start at zero.
 */
#include "game/model/Competitor.h"

#include <gtest/gtest.h>

#include "game/model/Player.h"
#include "game/model/PlayerTag.h"

namespace qlx {
namespace {

TEST(Competitor, FromAPlayer) {
  auto player = MakeIntrusive<Player>(0, "dusk", true);
  player->id = 77;
  player->level = 12;
  const Competitor competitor(player);
  EXPECT_EQ(competitor.playerId, 77);
  ASSERT_NE(competitor.tag, nullptr);
  EXPECT_EQ(competitor.tag->nick, "dusk");
  EXPECT_EQ(competitor.tag->level, 12);
  EXPECT_EQ(competitor.tag->locationState, PlayerTag::kStateLocation);
  EXPECT_EQ(competitor.number, 0);
  EXPECT_EQ(competitor.flags, 0);

  // A null player is accepted and still yields a tag object, so the tag can be read without a null
  // check.
  const Competitor nobody(nullptr);
  EXPECT_EQ(nobody.playerId, 0);
  ASSERT_NE(nobody.tag, nullptr);
  EXPECT_EQ(nobody.tag->nick, "");
}

}  // namespace
}  // namespace qlx
