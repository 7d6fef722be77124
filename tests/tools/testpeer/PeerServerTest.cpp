/*
 * Runs a PeerServer against real client connections and checks its journal, scripted answers,
 * waits and shutdown. AddListener gives the port a RawClient connects to, and frames made by
 * BuildFrame go out through that client. The server works on its own thread, so a test first
 * waits, with a time limit, for a journal entry, a connection or a reply and only then looks at
 * the result.
 */
#include "tools/testpeer/PeerServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetDatagram.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "tests/tools/testpeer/RawClient.h"

namespace {

using namespace qlx;
using namespace qlx::testpeer;
using qlx::test::kRawLimitMs;
using qlx::test::RawClient;

// Copies the whole payload, including the two id bytes in front, so expected values start with the
// id.
Bytes PayloadOf(const NetDatagram& datagram) {
  MemoryFile& payload = *datagram.payload;
  return Bytes(payload.GetData(), payload.GetData() + payload.GetSize());
}

TEST(PeerServerJournal, RecordsWireHeaderIdAndHexBody) {
  PeerServer peer;
  RawClient client(peer.AddListener("game"));
  ASSERT_TRUE(client.Connected());
  client.Send(BuildFrame(CommandPayload(0x0102, {0xAB, 0xCD}), 7));
  // An empty payload with flag 0x80 is journalled as a keep-alive and has no id.
  client.Send(BuildFrame({}, 0x80));
  // One byte is too short for a 16-bit id, so the entry shows "none" and the byte stays in the
  // body.
  client.Send(BuildFrame({0x09}, 0));
  ASSERT_TRUE(peer.WaitForJournal(3, kRawLimitMs));
  const auto journal = peer.Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0].listener, "game");
  // The frame was built with flags 7 but is recorded with 5, so the journal shows the header as it
  // was on the wire.
  EXPECT_EQ(journal[0].wireFlags, 0x05);
  // Two bytes of id and two of body. The id 0x0102 is shown in decimal, as 258.
  EXPECT_EQ(journal[0].length, 4);
  EXPECT_EQ(journal[0].IdText(), "258");
  EXPECT_EQ(journal[0].bodyHex, "AB CD");
  EXPECT_FALSE(journal[0].keepAlive);
  EXPECT_TRUE(journal[1].keepAlive);
  EXPECT_EQ(journal[1].wireFlags, 0x80);
  EXPECT_EQ(journal[1].IdText(), "none");
  EXPECT_EQ(journal[2].IdText(), "none");
  EXPECT_EQ(journal[2].bodyHex, "09");
  EXPECT_EQ(journal[0].connection, journal[2].connection);
}

TEST(PeerServerJournal, WaitAllClosedReturnsOnceAClosedClientsLastFrameIsRecorded) {
  PeerServer peer;
  {
    // The inner scope destroys the client and so closes its connection before the wait below.
    RawClient client(peer.AddListener("game"));
    ASSERT_TRUE(client.Connected());
    client.Send(BuildFrame(CommandPayload(501, {0x01}), 7));
  }
  // Called at once: the connection may not even be accepted yet.
  ASSERT_TRUE(peer.WaitAllClosed(kRawLimitMs));
  const auto journal = peer.Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].IdText(), "501");
  EXPECT_EQ(journal[0].bodyHex, "01");
}

TEST(PeerServerScript, HandlerReadsTheBodyAndReplies) {
  PeerServer peer;
  RawClient client(peer.AddListener("auth"));
  // Registering after the client has connected is early enough, as the request is sent only
  // further down.
  peer.OnRequest("auth", 7, [](PeerExchange& exchange) {
    std::string login;
    int32_t number = 0;
    // The body starts behind the id, so the login is the first thing to read.
    exchange.Body() >> login >> number;
    MemoryFile reply;
    // The cast fixes the width: the type of the operand decides how many bytes are written, and
    // the client reads an int32_t.
    reply << std::string("hello " + login) << static_cast<int32_t>(number + 1);
    exchange.Reply(8, reply);
  });
  MemoryFile request;
  request << static_cast<uint16_t>(7) << std::string("bob") << static_cast<int32_t>(41);
  client.Send(BuildFrame(Bytes(request.GetData(), request.GetData() + request.GetSize()), 7));
  const auto replies = client.ReadDatagrams(1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]->flags, 0x01);  // sent with flags 7, unpacked
  MemoryFile& body = *replies[0]->payload;
  uint16_t id = 0;
  std::string text;
  int32_t number = 0;
  body >> id >> text >> number;
  EXPECT_EQ(id, 8);
  EXPECT_EQ(text, "hello bob");
  EXPECT_EQ(number, 42);
}

TEST(PeerServerScript, PushAndKeepAliveReachTheClient) {
  PeerServer peer;
  RawClient client(peer.AddListener("game"));
  const auto connection = peer.WaitForConnection("game", kRawLimitMs);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(peer.SendKeepAlive(*connection));
  ASSERT_TRUE(peer.Push(*connection, 500, {1, 2, 3}));
  const auto received = client.ReadDatagrams(1);  // the keep-alive is counted, not queued
  ASSERT_EQ(received.size(), 1u);
  // 500 is 0x01F4, sent as F4 01 before the three pushed bytes.
  EXPECT_EQ(PayloadOf(*received[0]), (Bytes{0xF4, 0x01, 1, 2, 3}));
}

TEST(PeerServerScript, AutoKeepAliveGoesToAnIdleConnection) {
  PeerServer peer;
  RawClient client(peer.AddListener("game"));
  peer.SetAutoKeepAlive("game", 20);
  // Waiting for two shows that the keep-alive is repeated and not sent just once.
  EXPECT_TRUE(client.WaitCounted(2));
  EXPECT_TRUE(client.ReadDatagrams(0).empty());
}

TEST(PeerServerScript, CloseAfterReplyClosesOnceTheAnswerIsOut) {
  PeerServer peer;
  RawClient client(peer.AddListener("auth"));
  peer.SetDefaultHandler("auth", [](PeerExchange& exchange) {
    // Request 15 is answered with 16 and no body, and the reply has to arrive although the close
    // is asked for in the same handler.
    exchange.Reply(exchange.Id() + 1, {});
    exchange.CloseAfterReply();
  });
  client.Send(BuildFrame(CommandPayload(15, {}), 7));
  const auto replies = client.ReadDatagrams(1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(PayloadOf(*replies[0]), (Bytes{16, 0}));
  EXPECT_TRUE(client.WaitClosed());
}

TEST(PeerServerListeners, TwoListenersAnswerOnTheirOwn) {
  PeerServer peer;
  const uint16_t auth = peer.AddListener("auth");
  const uint16_t game = peer.AddListener("game");
  ASSERT_NE(auth, game);
  peer.SetDefaultHandler("auth", [](PeerExchange& exchange) { exchange.Reply(1, {}); });
  peer.SetDefaultHandler("game", [](PeerExchange& exchange) { exchange.Reply(2, {}); });
  RawClient first(auth);
  RawClient second(game);
  first.Send(BuildFrame(CommandPayload(100, {}), 7));
  // Both requests carry the id 100, so only the listener can make the answers differ.
  second.Send(BuildFrame(CommandPayload(100, {}), 7));
  const auto fromAuth = first.ReadDatagrams(1);
  const auto fromGame = second.ReadDatagrams(1);
  ASSERT_EQ(fromAuth.size(), 1u);
  ASSERT_EQ(fromGame.size(), 1u);
  EXPECT_EQ(PayloadOf(*fromAuth[0]), (Bytes{1, 0}));
  EXPECT_EQ(PayloadOf(*fromGame[0]), (Bytes{2, 0}));
  const auto journal = peer.Journal();
  ASSERT_EQ(journal.size(), 2u);
  // Which request is journalled first is left open, so the test only asks that the two names
  // differ.
  EXPECT_NE(journal[0].listener, journal[1].listener);
}

TEST(PeerServerWait, WaitForGivesUpAtItsLimit) {
  PeerServer peer;
  peer.AddListener("game");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(peer.WaitFor(999, 50));
  // Only the lower bound is checked, so a slow machine cannot fail the test. A steady clock is not
  // moved by changes of the system time.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_FALSE(peer.WaitForConnection("game", 20));
}

TEST(PeerServerLifetime, DestructorStopsTheThreadWithConnectionsOpen) {
  // Held by pointer so that the server can be destroyed while the client is still alive.
  auto peer = std::make_unique<PeerServer>();
  RawClient client(peer->AddListener("game"));
  // Makes sure the connection is accepted before the server goes, or there would be no open one to
  // shut down.
  ASSERT_TRUE(peer->WaitForConnection("game", kRawLimitMs));
  peer.reset();
  EXPECT_TRUE(client.WaitClosed());
}

}  // namespace
