/*
 * Checks the order, expiry and answering of queued player requests against a clock that the test
 * moves by hand. Requests go in through the fixture, and the results are read from the listed ids,
 * the next request to show and the answers recorded as bytes. In these tests a second argument of
 * 2 marks a trade, which is listed behind the other requests and can be held back for a time.
 */
#include "client/lobby/PlayerRequestQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/PlayerRequest.h"
#include "tests/client/lobby/ApproveFixture.h"

namespace qlx::test::player_request_queue_test {
namespace {

class PlayerRequestQueueTest : public ApproveFixture {};

TEST_F(PlayerRequestQueueTest, OthersNewestFirstAndTradesInArrivalOrderBehindThem) {
  Queued(1, 2);
  Queued(2, 0);
  Queued(3, 2);
  Queued(4, 5);
  Queued(5, 1);
  // 5, 4 and 2 are not trades and come newest first; the trades 1 and 3 follow, oldest first.
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{5, 4, 2, 1, 3}));
  EXPECT_EQ(Queue().PeekNext()->id, 5);
  EXPECT_EQ(Queue().Find(3)->id, 3);
  EXPECT_FALSE(Queue().Find(9));
}

TEST_F(PlayerRequestQueueTest, RequestsWithoutANickOrWithANegativeLifetimeAreRefused) {
  // Cleared so that only warnings from the calls below are counted. Three requests are refused but
  // two warnings are expected.
  log->lines.clear();
  EXPECT_FALSE(Queue().Add(Request(1, 0, "")));
  EXPECT_FALSE(Queue().Add(Request(2, 0, "Bravo2", -1)));
  EXPECT_FALSE(Queue().Add(nullptr));
  EXPECT_TRUE(ListedIds().empty());
  EXPECT_EQ(WarningsWith("PlayerRequestQueue::Add"), 2);
}

TEST_F(PlayerRequestQueueTest, ExpirySweepRunsAtMostOncePerSecondAndKeepsTheExactEdge) {
  Queued(1, 0, "Bravo2", 1500);
  Queued(2, 0, "Bravo2", 60000);
  EXPECT_FALSE(Queue().RemoveExpired());  // the first sweep: nothing has expired
  AdvanceTime(1500);
  // Exactly at receive + lifetime the request is still valid.
  EXPECT_FALSE(Queue().RemoveExpired());
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{2, 1}));
  AdvanceTime(1);
  // Expired now, but the last sweep was less than a second ago.
  EXPECT_FALSE(Queue().RemoveExpired());
  EXPECT_TRUE(Queue().HasRequests());
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{2, 1}));
  AdvanceTime(999);
  EXPECT_TRUE(Queue().RemoveExpired());
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{2}));
  EXPECT_TRUE(recorder->answers.empty()) << "an expired request goes without an answer";
}

TEST_F(PlayerRequestQueueTest, AnswerSendsTheIdThenTheCodeOnlyForAListedRequest) {
  Queued(501, 0);
  EXPECT_FALSE(Queue().Answer(502, 2));
  EXPECT_TRUE(recorder->answers.empty());
  Queue().Answer(501, 2);
  // Both numbers go out as four bytes, lowest byte first: 501 is 0x1F5, so it starts F5 01.
  EXPECT_EQ(recorder->answers, (std::vector<std::string>{"F5 01 00 00 02 00 00 00"}));
  EXPECT_TRUE(ListedIds().empty());
  EXPECT_FALSE(Queue().Answer(501, 1)) << "answered once";
  EXPECT_EQ(recorder->answers.size(), 1u);
}

TEST_F(PlayerRequestQueueTest, OnlyAnAcceptedTradeHoldsTheNextTradeForTenSeconds) {
  const struct {
    const char* name;
    int32_t answer;
    bool held;
  } cases[] = {{"accepted", 2, true}, {"declined", 1, false}, {"cancelled", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the hold left by an accepted trade, which would otherwise carry over into the next
    // case.
    PlayerRequestQueue::ResetForTest();
    Queued(10, 2);
    Queue().Answer(10, c.answer);
    Queued(11, 2);
    Queued(12, 0);
    // Other requests are never held.
    EXPECT_EQ(Queue().PeekNext()->id, 12);
    // Takes the other request out of the way, leaving only trade 11. `PeekNext` is then empty
    // exactly when the trade is held, although the trade is still queued.
    Queue().Answer(12, 1);
    EXPECT_EQ(static_cast<bool>(Queue().PeekNext()), !c.held);
    AdvanceTime(10000);
    EXPECT_EQ(static_cast<bool>(Queue().PeekNext()), !c.held) << "at exactly ten seconds";
    // The hold includes its last millisecond: the trade is offered again at 10001 ms, not at
    // 10000.
    AdvanceTime(1);
    ASSERT_TRUE(Queue().PeekNext());
    EXPECT_EQ(Queue().PeekNext()->id, 11);
  }
}

}  // namespace
}  // namespace qlx::test::player_request_queue_test
