/*
 * Checks the life of a player request: creation with a running id and the current timer time,
 * reading from a stream, and expiry. The fixture drives the system timer from a fake clock, so
 * time passes just when a test moves it. Reading replaces what the sender supplies but not the
 * local receive time, from which the expiry is counted.
 */
#include "game/model/PlayerRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A kind 2 request that lives 0 ms (28 bytes).
const Bytes kRequest = {
    // id 77, sender 9000, nick "Crow", argument -2, kind 2, lifetime 0
    0x4D, 0x00, 0x00, 0x00, 0x28, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
    0x43, 0x72, 0x6F, 0x77, 0xFE, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// A fake clock behind the system timer, moved on by hand.
class PlayerRequestClock : public testing::Test {
 protected:
  // The fake clock has to be installed before Core is first used, so that the system timer starts
  // on it. At a frequency of 1000 one tick is one millisecond.
  void SetUp() override {
    clock = InstallFakeClock();
    clock->SetFrequency(1000);
    Core::Instance();
  }
  // Moving the clock is not enough: the timer takes on the new time in Update, and the requests go
  // by the timer.
  void AdvanceMs(uint64_t ms) {
    clock->Advance(ms);
    Core::Instance().GetSystemTimer()->Update();
  }

  std::shared_ptr<FakeClock> clock;
};

// The ids come from a counter shared by all requests, so the expected id 1 holds as long as none
// was made since the last reset.
TEST_F(PlayerRequestClock, ConstructorTakesTheNextIdAndTheTimerTime) {
  AdvanceMs(5000);
  const PlayerRequest first(9000, 3, 4, 1);
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.senderId, 9000);
  EXPECT_EQ(first.value1, 3);
  EXPECT_EQ(first.value2, 4);
  EXPECT_EQ(first.kind, 1u);
  EXPECT_EQ(first.senderNick, "");
  EXPECT_EQ(first.argument, 0);
  EXPECT_EQ(first.lifetime, 60000);
  EXPECT_EQ(first.received, 5000);
  EXPECT_FALSE(first.IsKind2());
  const PlayerRequest second(9001, 0, 0, 2);
  EXPECT_EQ(second.id, 2);
  EXPECT_TRUE(second.IsKind2());

  ResetSingletonsForTest();
  const PlayerRequest afterReset(9002, 0, 0, 2);
  EXPECT_EQ(afterReset.id, 1) << "the test reset restarts the count";
}

TEST_F(PlayerRequestClock, ReadsTheRecordAndKeepsTheReceiveTime) {
  AdvanceMs(1200);
  PlayerRequest request(1, 5, 6, 0);
  auto file = StreamOf(WithSentinel(kRequest));
  ASSERT_TRUE(request.Read(file));
  // 4 bytes of id, 8 of sender, 2 + 4 of nick, 2 of argument, 4 of kind and 4 of lifetime.
  EXPECT_EQ(file->GetPosition(), 28);
  EXPECT_EQ(request.id, 77);
  EXPECT_EQ(request.senderId, 9000);
  EXPECT_EQ(request.senderNick, "Crow");
  EXPECT_EQ(request.argument, -2);
  EXPECT_EQ(request.kind, 2u);
  EXPECT_TRUE(request.IsKind2());
  EXPECT_EQ(request.lifetime, 0);
  // Both values and the receive time are not part of the record and keep what the constructor gave
  // them.
  EXPECT_EQ(request.value1, 5);
  EXPECT_EQ(request.value2, 6);
  EXPECT_EQ(request.received, 1200);

  EXPECT_FALSE(request.IsExpired()) << "lifetime 0, no time passed";
  AdvanceMs(1);
  EXPECT_TRUE(request.IsExpired());
}

// The limit itself still counts as alive: at 60000 ms the request is valid, at 60001 ms it has
// expired.
TEST_F(PlayerRequestClock, ExpiresAfterItsLifetime) {
  const PlayerRequest request(1, 0, 0, 0);
  AdvanceMs(60000);
  EXPECT_FALSE(request.IsExpired());
  AdvanceMs(1);
  EXPECT_TRUE(request.IsExpired());

  // Received at 60001 ms, this request would pass the 32-bit range if its lifetime were added to
  // that time. The longest lifetime must not wrap round and expire at once.
  PlayerRequest forever(1, 0, 0, 0);
  forever.lifetime = std::numeric_limits<int32_t>::max();
  AdvanceMs(1'000'000);
  EXPECT_FALSE(forever.IsExpired());
}

TEST_F(PlayerRequestClock, ShorterPrefixesFailAndKeepTheRequest) {
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  for (size_t length = 0; length < kRequest.size(); ++length) {
    SCOPED_TRACE(length);
    PlayerRequest request(5, 0, 0, 1);
    request.senderNick = "kept";
    // Each pass constructs a request with a new id, so the value to compare with has to be noted
    // before the read.
    const int32_t id = request.id;
    auto file = StreamOf(PrefixOf(kRequest, length));
    EXPECT_FALSE(request.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(request.id, id);
    EXPECT_EQ(request.senderId, 5);
    EXPECT_EQ(request.senderNick, "kept");
    EXPECT_EQ(request.lifetime, 60000);
  }
  EXPECT_EQ(log->CountLines("PlayerRequest::Read: truncated record"), kRequest.size());
}

}  // namespace
}  // namespace qlx::test
