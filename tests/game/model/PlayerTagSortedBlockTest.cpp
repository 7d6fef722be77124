/*
 * Checks how a PlayerTagSortedBlock orders its tags, drops duplicates, answers lookups and reads
 * itself from bytes. Tests build tags from compact TagSpec rows with TagOf, pass them to the
 * comparator or to a block, and compare the nick sequence that NicksOf returns. The comparator is
 * tested alone first, and the sequences expected later follow from the rules listed there. The
 * reading tests share one record of two full tags, whole or cut short, and check the stream
 * position as well as the contents.
 */
#include "game/model/PlayerTagSortedBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Rows initialise these fields by position: {"zed", 0, 0, 3, 7} is state 0, flags 0, clan 3, role
// 7. A field added in the middle would shift the meaning of existing rows.
struct TagSpec {
  const char* nick;
  int32_t state = 0;
  uint16_t flags = 0;
  int16_t clanId = 0;
  int8_t clanRole = 0;
  int64_t outfitTime = -2;  // -2: no outfit
};

IntrusivePtr<PlayerTag> TagOf(const TagSpec& spec) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = spec.nick;
  tag->locationState = spec.state;
  tag->flags = spec.flags;
  tag->clanId = spec.clanId;
  tag->clanRole = spec.clanRole;
  // Tests for the exact value -2 rather than for a negative time, because the signed comparison
  // case needs an outfit whose time is -5.
  if (spec.outfitTime != -2) {
    tag->outfit = MakeIntrusive<PlayerOutfit>();
    tag->outfit->time = spec.outfitTime;
  }
  return tag;
}

std::vector<std::string> NicksOf(const PlayerTagSortedBlock& block) {
  std::vector<std::string> nicks;
  for (const auto& tag : block.GetTags()) nicks.push_back(tag->nick);
  return nicks;
}

TEST(PlayerTagSortedBlock, OrderRulesInBothModes) {
  // In the rows pairing zed with abe the nick speaks for abe, so a true can come only from a
  // stronger rule.
  const struct {
    const char* rule;
    TagSpec a;
    TagSpec b;
    bool aFirstInMode0;
    bool aFirstInMode1;
  } cases[] = {
      {"online before offline", {"zed", 0}, {"abe", 4}, true, true},
      {"online and banned before offline", {"zed", 1, 0x0001}, {"abe", 4}, true, true},
      {"not banned before banned", {"zed", 1}, {"abe", 1, 0x0001}, true, true},
      {"in the location first", {"zed", 0}, {"abe", 2}, true, true},
      {"state 5 is neither offline nor in the location", {"zed", 5}, {"abe", 4}, true, true},
      {"state 255 likewise", {"zed", 0}, {"abe", 255}, true, true},
      {"mode 0: moderators first", {"zed", 0, 0x0008}, {"abe", 0}, true, false},
      {"mode 0: any moderator bit", {"zed", 0, 0x0080}, {"abe", 0, 0x0040}, false, false},
      {"mode 1: the clan leader first", {"zed", 0, 0, 3, 7}, {"abe", 0, 0, 3, 1}, false, true},
      {"role 7 without a clan leads nothing", {"zed", 0, 0, 0, 7}, {"abe"}, false, false},
      {"mode 1: the later outfit first", {"zed", 0, 0, 0, 0, 200}, {"abe", 0, 0, 0, 0, 100}, false, true},
      {"outfit times compare signed", {"zed", 0, 0, 0, 0, 1}, {"abe", 0, 0, 0, 0, -5}, false, true},
      {"one outfit only: by nick", {"zed", 0, 0, 0, 0, 200}, {"abe"}, false, false},
      {"equal outfit times: by nick", {"zed", 0, 0, 0, 0, 7}, {"abe", 0, 0, 0, 0, 7}, false, false},
      {"nicks in upper case", {"Crow"}, {"dusk"}, true, true},
      {"a shorter prefix first", {"ab"}, {"abc"}, true, true},
      {"letter case does not count", {"abd"}, {"ABE"}, true, true},
      {"as bytes after upper case", {"Ax"}, {"_x"}, true, true},
      {"bytes are unsigned", {"z"}, {"\xE9"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const IntrusivePtr<PlayerTag> a = TagOf(c.a);
    const IntrusivePtr<PlayerTag> b = TagOf(c.b);
    EXPECT_EQ(PlayerTagOrder(0)(a, b), c.aFirstInMode0);
    // Swapping the arguments must flip the answer. Two tags that each came before the other would
    // break a sorted container.
    EXPECT_EQ(PlayerTagOrder(0)(b, a), !c.aFirstInMode0);
    EXPECT_EQ(PlayerTagOrder(1)(a, b), c.aFirstInMode1);
    EXPECT_EQ(PlayerTagOrder(1)(b, a), !c.aFirstInMode1);
  }
  // Other modes have no fourth rule.
  EXPECT_FALSE(PlayerTagOrder(2)(TagOf({"zed", 0, 0x0008}), TagOf({"abe"})));
  // The leader rule is out in mode 2 as well, so the nicks decide and zed loses to abe.
  EXPECT_FALSE(PlayerTagOrder(2)(TagOf({"zed", 0, 0, 3, 7}), TagOf({"abe"})));
}

TEST(PlayerTagSortedBlock, DuskAndCrow) {
  PlayerTagSortedBlock block;
  // Crow is inserted first and has the earlier nick, yet its offline state 4 puts it last.
  block.Insert(TagOf({"Crow", 4}));
  block.Insert(TagOf({"dusk", 0}));
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"dusk", "Crow"}));
  PlayerTagSortedBlock alike;
  alike.Insert(TagOf({"dusk", 0}));
  alike.Insert(TagOf({"Crow", 0}));
  EXPECT_EQ(NicksOf(alike), (std::vector<std::string>{"Crow", "dusk"}));
}

// A duplicate is a tag that sorts neither before nor after one already held, so the ordering rules
// decide it: dusk and DUSK collide at state 0, but not once one of them is offline.
TEST(PlayerTagSortedBlock, ACaseDuplicateIsDropped) {
  PlayerTagSortedBlock block;
  EXPECT_TRUE(block.Insert(TagOf({"dusk"})));
  EXPECT_FALSE(block.Insert(TagOf({"DUSK"})));
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"dusk"}));
  // Update removes by the exact nick only, so an update differing in case is dropped.
  block.Update(TagOf({"Dusk"}));
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"dusk"}));
  // Another state is no duplicate.
  EXPECT_TRUE(block.Insert(TagOf({"DUSK", 4})));
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"dusk", "DUSK"}));
}

TEST(PlayerTagSortedBlock, UpdateRemoveFindAndAt) {
  PlayerTagSortedBlock block;
  block.Insert(TagOf({"abe"}));
  block.Insert(TagOf({"kim", 0, 0, 3, 7}));
  block.Insert(TagOf({"zed", 4}));

  // The new state moves abe among the offline tags, where its nick puts it ahead of zed. The block
  // must take out the old entry and place the new one by the new state.
  const IntrusivePtr<PlayerTag> moved = TagOf({"abe", 4});
  block.Update(moved);
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"kim", "abe", "zed"}));
  // Compares pointers: the block holds the very object passed to Update.
  EXPECT_EQ(block.At(1), moved);

  // Removal needs the exact nick, whereas FindByNick below ignores case.
  EXPECT_FALSE(block.RemoveByNick("ZED"));
  EXPECT_TRUE(block.RemoveByNick("zed"));
  EXPECT_FALSE(block.RemoveByNick("zed"));
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"kim", "abe"}));

  EXPECT_EQ(block.FindByNick("ABE"), moved);
  EXPECT_EQ(block.FindByNick("abe"), moved);
  EXPECT_EQ(block.FindByNick("ab"), nullptr);
  ASSERT_NE(block.FindClanLeader(), nullptr);
  EXPECT_EQ(block.FindClanLeader()->nick, "kim");
  block.RemoveByNick("kim");
  EXPECT_EQ(block.FindClanLeader(), nullptr);

  EXPECT_EQ(block.At(0), moved);
  EXPECT_EQ(block.At(1), nullptr);
  EXPECT_EQ(block.At(-1), nullptr);
  // A null tag changes nothing, which the size of 1 at the end confirms.
  block.Update(nullptr);
  EXPECT_FALSE(block.Insert(nullptr));
  EXPECT_EQ(block.Size(), 1u);
}

TEST(PlayerTagSortedBlock, BlocksOfDifferentModesKeepTheirOwnOrders) {
  PlayerTagSortedBlock byModerator;
  PlayerTagSortedBlock byLeader;
  byLeader.SetSortMode(1);
  // abe is plain, zed has a moderator bit and kim leads clan 3. Mode 0 lifts zed, mode 1 lifts
  // kim, and the other two follow by nick.
  for (const TagSpec& spec : {TagSpec{"abe"}, TagSpec{"zed", 0, 0x0008}, TagSpec{"kim", 0, 0, 3, 7}}) {
    byModerator.Insert(TagOf(spec));
    byLeader.Insert(TagOf(spec));
  }
  EXPECT_EQ(NicksOf(byModerator), (std::vector<std::string>{"zed", "abe", "kim"}));
  EXPECT_EQ(NicksOf(byLeader), (std::vector<std::string>{"kim", "abe", "zed"}));
  EXPECT_EQ(byModerator.GetSortMode(), 0);
  EXPECT_EQ(byLeader.GetSortMode(), 1);

  byModerator.SetSortMode(1);
  EXPECT_EQ(NicksOf(byModerator), (std::vector<std::string>{"kim", "abe", "zed"})) << "re-sorted";
}

// Two full tags: "dusk" (offline) and "Crow" (in combat, banned).
const Bytes kSortedBlock = Joined({{0x02, 0x00}, kDuskFull, kCrowFull});

TEST(PlayerTagSortedBlock, ReadsFullTagsInOrder) {
  auto file = StreamOf(WithSentinel(kSortedBlock));
  PlayerTagSortedBlock block(file);
  // The count takes 2 bytes, dusk 17 and Crow 46, 65 together; reading must stop there.
  EXPECT_EQ(file->GetPosition(), 65);
  EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"Crow", "dusk"}));
  EXPECT_EQ(block.At(0)->placeText, u"Ridge");

  // A count of zero is a valid record and replaces the two tags already held.
  EXPECT_TRUE(block.Read(StreamOf({0x00, 0x00})));
  EXPECT_EQ(block.Size(), 0u);
}

TEST(PlayerTagSortedBlock, ShorterPrefixesFailAndKeepTheSet) {
  for (size_t length = 0; length < kSortedBlock.size(); ++length) {
    SCOPED_TRACE(length);
    PlayerTagSortedBlock block;
    block.Insert(TagOf({"kept"}));
    auto file = StreamOf(PrefixOf(kSortedBlock, length));
    EXPECT_FALSE(block.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    // The old contents must survive a failure at whatever byte, so a block may replace its set
    // only after the whole record has been read.
    EXPECT_EQ(NicksOf(block), (std::vector<std::string>{"kept"}));
  }
}

TEST(PlayerTagSortedBlock, AHugeCountWithThreeBytesLeftFails) {
  PlayerTagSortedBlock block;
  auto file = StreamOf({0xFF, 0xFF, 0x01, 0x00, 0x41});
  EXPECT_FALSE(block.Read(file));
  EXPECT_EQ(block.Size(), 0u);
  // These bytes form a valid record, so the error state alone must make the read fail, before a
  // byte is taken.
  auto failed = StreamOf(kSortedBlock);
  failed->SetReadError();
  EXPECT_FALSE(block.Read(failed));
  EXPECT_EQ(failed->GetPosition(), 0);
}

}  // namespace
}  // namespace qlx::test
