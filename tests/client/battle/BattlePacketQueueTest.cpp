/*
 * Tests how the battle session hands queued packets to their handlers. Each run takes at most one
 * packet, and only once the hold time on the game timer has been reached. The real route table is
 * replaced by one that records ids in a shared list, so a test can compare which packets reached a
 * handler and in what order. The run's result and the packets left in the queue are checked
 * separately, since a failed packet is used up as well.
 */
#include "client/battle/BattlePacketQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/net/DataGram.h"
#include "tests/client/battle/BattleClock.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::battle_packet_queue_test {
namespace {

using Ids = std::vector<int16_t>;

// The ids the recording route table handed to a handler, in order.
Ids& RoutedIds() {
  static Ids ids;
  return ids;
}

bool RecordTrue(const IntrusivePtr<DataGram>& packet) {
  RoutedIds().push_back(packet->id);
  return true;
}

bool RecordFalse(const IntrusivePtr<DataGram>& packet) {
  RoutedIds().push_back(packet->id);
  return false;
}

// 510 and 511 apply, 512 fails; every other id is dropped.
CommandHandler RecordingRoute(int16_t id) {
  if (id == 510 || id == 511) return &RecordTrue;
  if (id == 512) return &RecordFalse;
  return nullptr;
}

// The battle session with its queue on the recording route table and the game timer on a fake clock.
class BattlePacketQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    RoutedIds().clear();
    log = AttachRecordingLog();
    clock = std::make_unique<BattleClock>();
    Session().packetQueue.SetRouteFinderForTest(&RecordingRoute);
  }

  static BattleSession& Session() { return BattleSession::Instance(); }

  // The two body bytes are only filler, because the recording handlers read nothing but the id.
  // The body has to be there, as a packet without one never reaches a handler.
  static IntrusivePtr<DataGram> Packet(int16_t id) {
    return MakeIntrusive<DataGram>(id, FileOf(std::vector<uint8_t>{1, 2}));
  }
  static void Queue(std::initializer_list<int16_t> ids) {
    for (const int16_t id : ids) Session().QueuePacket(Packet(id));
  }

  std::shared_ptr<RecordingLogTarget> log;
  std::unique_ptr<BattleClock> clock;
};

using BattlePacketQueue = BattlePacketQueueTest;

TEST_F(BattlePacketQueue, OnePacketPerRunOnceTheHoldHasPassed) {
  // A hold of one millisecond ago has already passed, so the queue is free to run.
  Session().packetQueue.SetHoldUntil(BattleClock::GameNow() - 1);
  Queue({510, 511});
  EXPECT_TRUE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{510}));
  EXPECT_TRUE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{510, 511}));
  EXPECT_FALSE(Session().ProcessNextPacket());
  // Id 0 asks whether any packet at all is queued.
  EXPECT_FALSE(Session().HasPacket(0));
}

TEST_F(BattlePacketQueue, AHoldKeepsTheNextPacketForItsGameTime) {
  Queue({511});
  Session().packetQueue.SetHoldUntil(BattleClock::GameNow() + 1500);
  clock->Advance(1499);
  EXPECT_FALSE(Session().ProcessNextPacket());
  EXPECT_TRUE(RoutedIds().empty());
  // Equal to now counts as passed.
  clock->Advance(1);
  EXPECT_TRUE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{511}));
}

TEST_F(BattlePacketQueue, APausedGameTimerKeepsThePacketLonger) {
  Queue({511});
  Session().packetQueue.SetHoldUntil(BattleClock::GameNow() + 1500);
  clock->Advance(1000);
  BattleClock::PauseGame();
  clock->Advance(5000);
  // The 5000 ms during the pause do not count: 1000 + 499 = 1499 game milliseconds still hold the
  // packet, and one more reaches 1500.
  EXPECT_FALSE(Session().ProcessNextPacket());
  BattleClock::ResumeGame();
  clock->Advance(499);
  EXPECT_FALSE(Session().ProcessNextPacket());
  clock->Advance(1);
  EXPECT_TRUE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{511}));
}

TEST_F(BattlePacketQueue, IdsWithoutARouteAreDroppedAsDone) {
  for (const int16_t id : {500, 505, 509, 514, 515, 516, 520, 528}) {
    Queue({id});
    // An id without a handler still answers true, so the caller cannot tell it from a packet that
    // was applied.
    EXPECT_TRUE(Session().ProcessNextPacket()) << id;
    EXPECT_FALSE(Session().HasPacket(0)) << id;
  }
  EXPECT_TRUE(RoutedIds().empty());
}

TEST_F(BattlePacketQueue, TheHandlersAnswerIsTheRunsAnswer) {
  Queue({512});
  EXPECT_FALSE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{512}));
  // The packet is gone although its handler failed; there is no retry.
  EXPECT_FALSE(Session().HasPacket(0));
}

TEST_F(BattlePacketQueue, APacketWithoutBodyIsDroppedWithAWarningAndTheNextWaitsForTheNextRun) {
  Session().QueuePacket(MakeIntrusive<DataGram>(int16_t{510}));
  Queue({511});
  // The run ends with false after dropping the bad packet and does not go on to 511, which keeps
  // the limit of one packet per run.
  EXPECT_FALSE(Session().ProcessNextPacket());
  EXPECT_EQ(log->CountLinesWith("Packet data is NULL - ignored"), 1u);
  EXPECT_TRUE(RoutedIds().empty());
  EXPECT_TRUE(Session().HasPacket(511));
  EXPECT_FALSE(Session().HasPacket(510));
  EXPECT_TRUE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{511}));
}

TEST_F(BattlePacketQueue, HasPacketLooksBehindAHeldPacket) {
  EXPECT_FALSE(Session().HasPacket(0));
  EXPECT_FALSE(Session().HasPacket(511));
  Queue({510, 511});
  Session().packetQueue.SetHoldUntil(BattleClock::GameNow() + 1500);
  // A held run returns false like an empty queue does; HasPacket tells the two cases apart.
  EXPECT_FALSE(Session().ProcessNextPacket());
  EXPECT_TRUE(Session().HasPacket(511));
  EXPECT_TRUE(Session().HasPacket(510));
  EXPECT_TRUE(Session().HasPacket(0));
  EXPECT_FALSE(Session().HasPacket(512));
}

TEST_F(BattlePacketQueue, ClearEmptiesTheQueueAndResetKeepsIt) {
  Queue({510, 511});
  Session().packetQueue.SetHoldUntil(BattleClock::GameNow() + 1500);
  Session().Reset();
  // Reset lifts the hold but keeps the packets.
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), 0);
  EXPECT_EQ(Session().packetQueue.Size(), 2u);
  EXPECT_TRUE(Session().ProcessNextPacket());
  EXPECT_EQ(RoutedIds(), (Ids{510}));
  Session().ClearPacketQueue();
  EXPECT_FALSE(Session().HasPacket(0));
  EXPECT_FALSE(Session().ProcessNextPacket());
  // The list still ends at 510, so the cleared 511 never reached its handler.
  EXPECT_EQ(RoutedIds(), (Ids{510}));
}

}  // namespace
}  // namespace qlx::test::battle_packet_queue_test
