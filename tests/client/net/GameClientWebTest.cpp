/*
 * Checks the shop addresses the game client builds and the web request it sends to have an
 * activation mail resent. The fixture fills the shared client and site singletons, and each test
 * adjusts account, sites or own player before it builds or sends. The mail tests follow a task
 * from the call to its end: the transfer runs away from the frame loop, while RunTasksUntil drives
 * the task manager on a fake clock until the task is no longer alive. Refusals and failures are
 * read from a recording log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "client/net/ActivationMailTask.h"
#include "client/net/GameClient.h"
#include "client/net/WebSites.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/tasks/TaskManager.h"
#include "game/model/Player.h"
#include "platform/TcpSocket.h"
#include "tests/support/ClosedLoopbackPort.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/WebListener.h"

namespace qlx::test::game_client_web_test {
namespace {

using Client = ::qlx::GameClient;

// A day in units of 100 ns: 86,400 seconds times 10,000,000 units is 864,000,000,000.
constexpr int64_t kDay = 864'000'000'000;  // file-time units

// The game client's account "Al pha" with a web hash, the shop site and web platform pointed at
// test hosts, the clock at 15 December 2026 00:00 local time, and a log recorder.
class GameClientWebTest : public testing::Test {
 protected:
  // The client and the sites are singletons, so the fields the shop tests start from are set again
  // for each test. An account 3 * 365 days old gives s=3, and bit 0 of the flags 0x03 gives g=1.
  // webPlatform is not set here: each test that sends a request sets its own.
  void SetUp() override {
    log = AttachRecordingLog();
    clock = InstallFakeClock();
    now = static_cast<int64_t>(MakeFileTime(2026, 12, 15, 0, 0, 0));
    clock->SetFileTime(static_cast<uint64_t>(now), 0);
    AccountInfo& account = Client::Instance().GetAccount();
    account.nick = "Al pha";
    account.webHash = "5e3ret";
    account.flags = 0x03;
    account.accountDate = now - 3 * 365 * kDay;
    WebSites::Instance().shopSite = "https://shop.invalid";
  }

  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeClock> clock;
  int64_t now = 0;
};

using GameClientWeb = GameClientWebTest;

// The space in the nick becomes %20. The market address has no s or g and ends in a literal %I64X,
// a printf-style placeholder for a 64-bit hexadecimal number that is still unfilled at this point.
TEST_F(GameClientWeb, ShopAddressesCarryTheAccountWholeYearsAndFlagOnTheShopSite) {
  Client& client = Client::Instance();
  client.BuildShopUrl();
  EXPECT_EQ(client.GetShopAddresses().charge,
            "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&s=3&g=1");
  EXPECT_EQ(client.GetShopAddresses().freeCash,
            "https://shop.invalid/shop/free.php?login=Al%20pha&hash=5e3ret&s=3&g=1");
  EXPECT_EQ(client.GetShopAddresses().market,
            "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&marketid=%I64X");

  struct Case {
    int64_t age;
    uint8_t flags;
    const char* charge;
  };
  // A year counts as 365 days, rounded down, with no leap days: one unit short of 365 days gives
  // 0, exactly 365 days gives 1, and 20 * 365 + 364 days still gives 20. Of the flags, bit 0
  // decides g: 0x02 gives 0 and 0xFF gives 1.
  const Case cases[] = {
      {365 * kDay - 1, 0x02, "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&s=0&g=0"},
      {365 * kDay, 0x00, "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&s=1&g=0"},
      {20 * 365 * kDay + 364 * kDay, 0xFF,
       "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&s=20&g=1"},
  };
  for (const Case& c : cases) {
    client.GetAccount().accountDate = now - c.age;
    client.GetAccount().flags = c.flags;
    client.BuildShopUrl();
    EXPECT_EQ(client.GetShopAddresses().charge, c.charge) << c.age;
  }
  // The hash belongs in the addresses but must not show up in the log while they are built.
  EXPECT_EQ(log->CountLinesWith("5e3ret"), 0u);
}

TEST_F(GameClientWeb, ShopAddressesTakeTheOwnPlayersAffiliateAndReferrer) {
  struct Case {
    const char* affiliate;
    const char* referrer;
    const char* charge;
  };
  // An empty affiliate and a referrer of "0" leave their parameters out. Other text is
  // percent-encoded, so an & inside it cannot start a new parameter: a&b c% becomes a%26b%20c%25.
  const Case cases[] = {
      {"a&b c%", "0",
       "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&s=3&g=1&affiliate=a%26b%20c%25"},
      {"", "\"r\"", "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&s=3&g=1&ref=%22r%22"},
  };
  Client& client = Client::Instance();
  for (const Case& c : cases) {
    auto player = MakeIntrusive<Player>();
    player->affiliate = c.affiliate;
    player->ref = c.referrer;
    client.SetPlayer(player);
    client.BuildShopUrl();
    EXPECT_EQ(client.GetShopAddresses().charge, c.charge) << c.affiliate;
  }
  EXPECT_EQ(client.GetShopAddresses().market,
            "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=5e3ret&ref=%22r%22&marketid=%I64X");
}

TEST_F(GameClientWeb, ShopAddressesNeedAnHttpsShopSite) {
  WebSites::Instance().shopSite = "http://shop.invalid";
  Client::Instance().BuildShopUrl();
  // A refused site leaves the address empty, so login and hash do not end up in a plain http
  // address.
  EXPECT_EQ(Client::Instance().GetShopAddresses().charge, "");
  EXPECT_TRUE(log->HasLine(
      "BuildShopAddresses: refused: the shop site is not an https address: http://shop.invalid"));
}

// Runs the scheduler, 10 ms of the fake clock a pass, until the condition holds (a real minute at most: a
// guard against hangs, not a budget).
template <typename Condition>
bool RunTasksUntil(FakeClock& clock, Condition condition) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // The condition is tested before the first pass, so a task that has already ended gets no
  // further pass. The guard reads the real clock, because the fake one moves by this loop's own
  // steps and says nothing about a hang.
  while (!condition() && std::chrono::steady_clock::now() < guard) {
    clock.Advance(ActivationMailTask::kIntervalMs);
    Core::Instance().GetTaskManager().Run();
    // A real pause: the transfer runs in real time, and advancing the fake clock gives it none.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

// The request leaves the frame loop free: the call returns while the web platform holds its answer, and
// the frame loop hears of the end only in a later pass.
TEST_F(GameClientWeb, TheActivationRequestReachesTheWebPlatformWithAnEncodedQueryOffTheFrameLoop) {
  testpeer::WebListener web;
  ASSERT_NE(web.Port(), 0);
  WebSites::Instance().webPlatform = "http://127.0.0.1:" + std::to_string(web.Port());
  web.SetStatus(
      "/platform/resendactivation.php?email=a%2Bb%40mail.invalid&year=2021&month=3&day=4&game=marlek",
      404);  // the answer's status does not count
  web.SetHeld(true);
  Client& client = Client::Instance();
  client.GetLoginData().login = "a+b@mail.invalid";
  client.GetAccount().accountDate = static_cast<int64_t>(MakeFileTime(2021, 3, 4, 5, 6, 7));
  const IntrusivePtr<ActivationMailTask> task = client.ResendActivationMail();
  ASSERT_TRUE(task);
  // No pass has run yet, so a request arriving here shows that sending it does not depend on the
  // frame loop.
  ASSERT_TRUE(web.WaitForRequests(1, 60000));
  for (int32_t pass = 0; pass < 5; ++pass) {
    clock->Advance(ActivationMailTask::kIntervalMs);
    Core::Instance().GetTaskManager().Run();
  }
  EXPECT_FALSE(task->IsReported()) << "the answer is still held";
  EXPECT_TRUE(task->IsAlive());
  web.SetHeld(false);
  ASSERT_TRUE(RunTasksUntil(*clock, [&] { return !task->IsAlive(); }));
  EXPECT_TRUE(task->IsReported());
  ASSERT_EQ(web.Requests().size(), 1u);
  EXPECT_EQ(web.Requests()[0].method, "GET");
  EXPECT_EQ(web.Requests()[0].path,
            "/platform/resendactivation.php?email=a%2Bb%40mail.invalid&year=2021&month=3&day=4&game=marlek");
  // The 404 counts as an answer; the line is for requests that got none.
  EXPECT_FALSE(log->HasLineWith("Cannot access script"));
}

TEST_F(GameClientWeb, AnUnreachableWebPlatformIsLoggedWithTheAddressOnTheFrameLoop) {
  const test::ClosedLoopbackPort closed;
  const uint16_t port = closed.Port();
  Client& client = Client::Instance();
  client.GetLoginData().login = "me@mail.invalid";
  client.GetAccount().accountDate = static_cast<int64_t>(MakeFileTime(2021, 3, 4, 5, 6, 7));
  struct Case {
    std::string platform;
    const char* why;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(port), "nothing listens"},
      {"http://example.invalid", "plain http to another host is refused before connecting"},
  };
  for (const Case& c : cases) {
    WebSites::Instance().webPlatform = c.platform;
    // Both cases log the same kind of line; without the clearing, the first case's line would fail
    // the second case's check made before any pass.
    log->lines.clear();
    const IntrusivePtr<ActivationMailTask> task = client.ResendActivationMail();
    ASSERT_TRUE(task) << c.why;
    // Nothing is reported before a pass of the frame loop.
    EXPECT_FALSE(log->HasLineWith("Cannot access script")) << c.why;
    ASSERT_TRUE(RunTasksUntil(*clock, [&] { return !task->IsAlive(); })) << c.why;
    EXPECT_TRUE(log->HasLine("Cannot access script: " + c.platform +
                             "/platform/resendactivation.php?email=me%40mail.invalid&year=2021&month=3&day=4"
                             "&game=marlek"))
        << c.why;
  }
}

// A web platform that takes the connection and never answers holds the request no longer than its own
// limit (the transfer's default limit was a minute); the frame loop runs on meanwhile.
TEST_F(GameClientWeb, ASilentWebPlatformEndsTheActivationRequestAtItsLimit) {
  uint16_t port = 0;
  const auto silent = platform::ListenLoopback(0, 1, port);  // connections wait in the backlog, unanswered
  ASSERT_NE(port, 0);
  WebSites::Instance().webPlatform = "http://127.0.0.1:" + std::to_string(port);
  Client& client = Client::Instance();
  client.GetLoginData().login = "me@mail.invalid";
  client.GetAccount().accountDate = static_cast<int64_t>(MakeFileTime(2021, 3, 4, 5, 6, 7));
  EXPECT_EQ(Client::kWebRequestLimitMs, 5000);
  const auto start = std::chrono::steady_clock::now();
  const IntrusivePtr<ActivationMailTask> task = client.ResendActivationMail();
  ASSERT_TRUE(task);
  int32_t passes = 0;
  ASSERT_TRUE(RunTasksUntil(*clock, [&] {
    ++passes;
    return !task->IsAlive();
  }));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(log->HasLine("Cannot access script: http://127.0.0.1:" + std::to_string(port) +
                           "/platform/resendactivation.php?email=me%40mail.invalid&year=2021&month=3&day=4"
                           "&game=marlek"));
  // Real time, since the fake clock's steps do not shorten the transfer. Half the limit, 2500 ms,
  // is enough to tell a wait that ran out from an immediate refusal; the upper bound is the
  // one-minute guard in RunTasksUntil.
  EXPECT_GE(elapsed, std::chrono::milliseconds(Client::kWebRequestLimitMs / 2)) << "it waited for an answer";
  EXPECT_GT(passes, 1) << "the frame loop ran while it waited";
  // The socket stays open until the request has ended: closing it earlier could break the waiting
  // connection and end the request before its limit.
  platform::CloseSocket(silent);
}

}  // namespace
}  // namespace qlx::test::game_client_web_test
