/*
 * Logs in to an in-process SignInScenario through a real SocketClient on the loopback address.
 * Each login is written field by field with WireWriter, sent as command 7, and the client is
 * pumped until an answer arrives. Only then are the scenario's recorded check failures and the
 * reply's bytes compared.
 */
#include "tools/testpeer/SignInScenario.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/model/GameSettings.h"
#include "tests/client/net/PeerFixture.h"
#include "tools/testpeer/WireWriter.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using testpeer::SignInScenario;
using testpeer::WireWriter;

TEST(SignInScenario, ExpectsTheSampleSettingsVersion) {
  EXPECT_EQ(GameSettings::Instance().version, SignInScenario::kSettingsVersion);
}

TEST(SignInScenario, ChecksEveryFieldAndNamesNoSecret) {
  SignInScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  SocketClient client("127.0.0.1", scenario.AuthPort(), false);
  ASSERT_FALSE(client.IsClosed());
  // A login with a wrong hash, flag 2 and a byte too many.
  WireWriter body;
  // The last string, "x", stands where an empty one is expected and gives the extra2 failure. The
  // closing zero byte is left over once the fields are read, hence "1 bytes left".
  body.U16(7).Str("tester01").Str("0123456789ABCDEF0123456789ABCDEF").U8(2).Str("").Str("x").U8(0);
  ASSERT_TRUE(client.GetConnection()->Send(Datagram(body.Get()), 7));
  ASSERT_TRUE(PumpUntil(client, [&] { return client.GetConnection()->HasIncoming(); }));
  // The hash failure says only "mismatch", while the flag and extra2 failures quote the expected
  // and the received value.
  EXPECT_EQ(scenario.CheckFailures(),
            (std::vector<std::string>{"7.hash: mismatch", "7.flag: expected \"1\", got \"2\"",
                                      "7.extra2: expected \"\", got \"x\"", "7: 1 bytes left"}));
}

TEST(SignInScenario, AcceptsTheFixtureLogin) {
  SignInScenario scenario;
  SocketClient client("127.0.0.1", scenario.AuthPort(), false);
  WireWriter body;
  body.U16(7).Str("tester01").Str(SignInScenario::kPasswordHash).U8(1).Str("").Str("");
  ASSERT_TRUE(client.GetConnection()->Send(Datagram(body.Get()), 7));
  ASSERT_TRUE(PumpUntil(client, [&] { return client.GetConnection()->HasIncoming(); }));
  EXPECT_TRUE(scenario.CheckFailures().empty());
  const auto reply = client.GetConnection()->PopDatagram();
  // The expected reply is built with the port this scenario really listens on, so it can't be a
  // fixed byte string.
  const testpeer::Bytes expected =
      testpeer::CommandPayload(7, SignInScenario::LoginReplyBody("tester01", scenario.GamePort()));
  EXPECT_EQ(BytesOf(*reply->payload), expected);
}

TEST(SignInScenario, HoldsTheLoginReplyForTheKnobsDelay) {
  SignInScenario scenario;
  SignInScenario::Knobs knobs;
  knobs.loginReplyDelayMs = 400;
  scenario.SetKnobs(knobs);
  SocketClient client("127.0.0.1", scenario.AuthPort(), false);
  WireWriter body;
  body.U16(7).Str("tester01").Str(SignInScenario::kPasswordHash).U8(1).Str("").Str("");
  // Taken before the send, so the measured span covers the whole delay. Only the lower bound of
  // 400 ms is checked; a slow machine can't fail the test.
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.GetConnection()->Send(Datagram(body.Get()), 7));
  ASSERT_TRUE(PumpUntil(client, [&] { return client.GetConnection()->HasIncoming(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(400));
  const auto reply = client.GetConnection()->PopDatagram();
  EXPECT_EQ(BytesOf(*reply->payload),
            testpeer::CommandPayload(7, SignInScenario::LoginReplyBody("tester01", scenario.GamePort())));
  EXPECT_TRUE(scenario.CheckFailures().empty());
}

}  // namespace
