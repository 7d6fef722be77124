/*
 * Drives the lobby peer over its real ports and compares what it sends, datagram by datagram, with
 * fixtures, and also reads its canned bodies back through the game's model classes. A connected
 * test sets the knobs first, then builds a LobbyClient, which logs in, enters and consumes reply
 * 13, so the next datagram is the account state 104. Request 103 for player 77 then brings the
 * lobby pushes. Datagrams come from one queue in order, so each one has to be read before a later
 * one can be compared. Requests the peer finds wrong do not show on the wire but collect in
 * CheckFailures.
 */
#include "tools/testpeer/LobbyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/Player.h"
#include "game/model/PlayerTop.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {
namespace {

using testpeer::Bytes;
using testpeer::LobbyScenario;
using testpeer::WireWriter;

// The pushes that answer request 103, in sending order; the tests compare the list as a whole, so
// the order here is part of the check. The fixtures hold bodies alone, and Command puts the id in
// front.
std::vector<Bytes> LobbyPushes() {
  return {Command(105, ReadHexFixture("lobby-105-fit.hex")), Command(201, ReadHexFixture("lobby-201.hex")),
          Command(205, ReadHexFixture("lobby-205.hex")), Command(402, ReadHexFixture("lobby-402.hex")),
          Command(204, ReadHexFixture("lobby-204.hex"))};
}

TEST(LobbyScenario, AnswersTheEnterRequestWithTheLobbyInOrder) {
  LobbyScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  // The 104 comes without a further request, as part of entering; it must be taken off the queue
  // before the pushes can be compared.
  EXPECT_EQ(client.Next(1), std::vector<Bytes>{Command(104, ReadHexFixture("lobby-104-alpha1.hex"))});
  client.Raw().Send(EnterLocationRequest(77));
  EXPECT_EQ(client.Next(5), LobbyPushes());
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(LobbyScenario, ANickWithoutPlayerGetsAnAccountStateWithoutOne) {
  LobbyScenario scenario;
  LobbyClient client(scenario, "Bravo2");
  // The nick alone selects this fixture: nothing else differs from the setup for "Alpha1".
  EXPECT_EQ(client.Next(1), std::vector<Bytes>{Command(104, ReadHexFixture("lobby-104-bravo2.hex"))});
  EXPECT_TRUE(scenario.CheckFailures().empty());
}

// Each case breaks one rule of request 103: the player id must be 77, and nothing may follow the
// last field. The trailing byte is a single 0, hence "1 bytes left".
TEST(LobbyScenario, ChecksTheEnterRequest) {
  const struct {
    int64_t playerId;
    bool trailingByte;
    const char* failure;
  } cases[] = {
      {78, false, "103.playerId: expected \"77\", got \"78\""},
      {77, true, "103: 1 bytes left"},
  };
  for (const auto& one : cases) {
    LobbyScenario scenario;
    LobbyClient client(scenario, "Alpha1");
    client.Next(1);
    client.Raw().Send(EnterLocationRequest(one.playerId, one.trailingByte));
    // The pushes are read but not compared; this read is what separates sending the request from
    // looking at the failures.
    client.Next(5);
    EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{one.failure});
  }
}

TEST(LobbyScenario, EnterAtOncePushesTheLobbyWithoutTheEnterRequest) {
  LobbyScenario scenario;
  // Starts from the scenario's current knobs, so the one changed here is the sole difference. The
  // knobs must be set before the client enters, because the pushes then follow the 104 directly.
  LobbyScenario::LobbyKnobs knobs = scenario.GetLobbyKnobs();
  knobs.enterAtOnce = true;
  scenario.SetKnobs(knobs);
  LobbyClient client(scenario, "Alpha1");
  std::vector<Bytes> expected = {Command(104, ReadHexFixture("lobby-104-alpha1.hex"))};
  for (const Bytes& push : LobbyPushes()) expected.push_back(push);
  // Six datagrams: the 104 and the five lobby pushes, though the client has sent no 103.
  EXPECT_EQ(client.Next(6), expected);
  // Without this size check the loop below would also pass on an empty journal.
  EXPECT_TRUE(scenario.Peer().Journal().size() >= 2);
  for (const auto& entry : scenario.Peer().Journal()) EXPECT_NE(entry.IdText(), "103");
}

TEST(LobbyScenario, ACueRunsItsStepOnceAndAfterLobbyStepsFollowTheLastPush) {
  LobbyScenario scenario;
  int runs = 0;
  // The handler captures the counter by reference and pushes 999 with one byte, so a run shows
  // both on the wire and in the count.
  scenario.AddCue("ping", [&](testpeer::PeerExchange& exchange) {
    ++runs;
    exchange.Push(999, {0x2A});
  });
  scenario.AddAfterLobby([](testpeer::PeerExchange& exchange) { exchange.Push(998, {}); });
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  std::vector<Bytes> expected = LobbyPushes();
  expected.push_back(Command(998, {}));
  // The after-lobby step adds one datagram behind the 204, the last of the five pushes, which
  // makes six.
  EXPECT_EQ(client.Next(6), expected);
  // The cue's name is the word after "/testpeer"; the further word "now" does not keep "ping" from
  // being found.
  client.Raw().Send(ChatRequest(u"/testpeer ping now"));
  EXPECT_EQ(client.Next(1), std::vector<Bytes>{Command(999, {0x2A})});
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scenario.CheckFailures().empty());
}

// A cue counts as one when the chat line starts with "/testpeer". The first line has the word in
// the middle and must pass as plain chat, so a single failure is expected from the two lines.
TEST(LobbyScenario, AnUnknownCueIsAFailureAndPlainChatIsNot) {
  LobbyScenario scenario;
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(ChatRequest(u"hello /testpeer nope"));
  client.Raw().Send(ChatRequest(u"/testpeer nope"));
  // Neither line brings an answer to read, so the test waits for the failure itself, up to the
  // time limit.
  ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs));
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"204.cue: unknown \"nope\""});
}

TEST(LobbyScenario, OnRequestAnswersTheGameListener) {
  LobbyScenario scenario;
  // A handler can be hung on a request id that the test chooses; here 401 is answered by 403 with
  // the one byte 7.
  scenario.OnRequest(401, [](testpeer::PeerExchange& exchange) { exchange.Reply(403, {7}); });
  // A raw client is enough: the handler answers without a login or an enter request before it.
  RawClient client(scenario.GamePort());
  client.Send(testpeer::BuildFrame(Command(401, {}), 7));
  const auto replies = client.ReadDatagrams(1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(PayloadOf(*replies[0]), Command(403, {7}));
}

TEST(LobbyScenario, ThePlayerKnobsReachTheOwnPlayersRecord) {
  LobbyScenario::LobbyKnobs knobs;
  knobs.tutorialLevel = 0;
  knobs.gameMinutes = 30;
  knobs.clanId = 12;
  knobs.clanRole = 2;
  knobs.playerFlags = 0x1080;
  const Bytes body = LobbyScenario::PlayerDataBody(knobs);
  ASSERT_FALSE(body.empty());
  // The body opens with the byte FF, and the player's record starts at index 1; that is why the
  // readers here get the body without its first byte.
  EXPECT_EQ(body[0], 0xFF);
  const IntrusivePtr<MemoryFile> file = FileOf(Bytes(body.begin() + 1, body.end()));
  Player player;
  ASSERT_TRUE(player.Read(IntrusivePtr<BaseFile>(file.get())));
  // The tutorial level travels as counter 2 and the game minutes as statistic 8, so a reordering
  // of either array shows up here.
  EXPECT_EQ(player.counters[2], 0);
  EXPECT_EQ(player.statistics[8], 30);
  EXPECT_EQ(player.clanId, 12);
  EXPECT_EQ(player.clanRole, 2);
  EXPECT_EQ(player.flags, 0x1080);

  // Without a clan the role stays 0.
  knobs.clanId = 0;
  // The role knob is still 2 at this point; clan id 0 overrides it.
  const Bytes clanless = LobbyScenario::PlayerDataBody(knobs);
  Player read;
  ASSERT_TRUE(read.Read(IntrusivePtr<BaseFile>(FileOf(Bytes(clanless.begin() + 1, clanless.end())).get())));
  EXPECT_EQ(read.clanRole, 0);
}

// An empty experience knob means the value is derived from the level: level 3 gives 3960 and level
// 12 gives 99000. A set knob wins even when it does not fit the level, as 500 does for level 3.
TEST(LobbyScenario, TheOwnPlayerHoldsTheExperienceItsLevelStartsAtUnlessTheKnobSaysOtherwise) {
  struct Case {
    int16_t level;
    std::optional<int32_t> knob;
    int32_t experience;
  };
  const Case cases[] = {{1, std::nullopt, 0},
                        {3, std::nullopt, 3960},
                        {10, std::nullopt, 66960},
                        {12, std::nullopt, 99000},
                        {3, 500, 500}};
  for (const Case& c : cases) {
    LobbyScenario::LobbyKnobs knobs;
    knobs.playerLevel = c.level;
    knobs.experience = c.knob;
    const Bytes body = LobbyScenario::PlayerDataBody(knobs);
    ASSERT_FALSE(body.empty());
    Player player;
    // The file is a temporary, which lives until the end of the full expression, long enough for
    // the read; afterwards the values are in the player.
    ASSERT_TRUE(player.Read(IntrusivePtr<BaseFile>(FileOf(Bytes(body.begin() + 1, body.end())).get())));
    EXPECT_EQ(player.level, c.level);
    EXPECT_EQ(player.statistics[0], c.experience) << "level " << c.level;
  }
}

// The flags are bit sums: 0x0038 is 0x08 + 0x10 + 0x20, one bit for each of three signs, and
// 0x0005 is the 0x0001 that "running" carries alone plus 0x0004 for the tournament.
TEST(LobbyScenario, TheGamesKnobListsFiveGamesWithTheSignsOfTheirFlags) {
  struct Game {
    int64_t id;
    uint16_t options;
    const char* creator;
    const char16_t* name;
  };
  // 0x0038: the fame, gamble and diplomacy signs on a waiting game; 0x0005: the tournament sign on a
  // started one.
  const Game expected[] = {{11, 0x0038, "Bravo2", u"open duel"},
                           {12, 0x0002, "Carol3", u"flagged"},
                           {13, 0x0001, "Carol3", u"running"},
                           {14, 0x0005, "Bravo2", u"cup round"},
                           {15, 0x0000, "Dave4", u"ignored"}};
  const Bytes body = LobbyScenario::LobbyGamesBody();
  ASSERT_GE(body.size(), 3u);
  // The last two bytes of this head are the number of games, 5, low byte first; the headers follow
  // from index 3.
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 3), (Bytes{0x01, 0x05, 0x00}));
  const IntrusivePtr<MemoryFile> file = FileOf(Bytes(body.begin() + 3, body.end()));
  for (const Game& game : expected) {
    GameParamsHeader header;
    // All five headers are read from one file, so each read starts where the last stopped. A
    // header read too short or too long would spoil the games after it, and the id in the message
    // tells where that began.
    ASSERT_TRUE(header.Read(IntrusivePtr<BaseFile>(file.get()))) << game.id;
    EXPECT_EQ(header.id, game.id);
    EXPECT_EQ(header.options, game.options) << game.id;
    // The creator's nick arrives in the header's title, and the game's name in its text.
    EXPECT_EQ(header.title, game.creator) << game.id;
    EXPECT_EQ(header.text, game.name) << game.id;
    // One zero byte stands between the headers. Starting from 0xFF shows that the 0 was really
    // read.
    uint8_t after = 0xFF;
    ASSERT_EQ(file->Read(&after, 1), 1);
    EXPECT_EQ(after, 0);
  }
  EXPECT_EQ(file->GetPosition(), file->GetSize());
}

// The eight bytes of a 64-bit stamp as the wire carries it.
Bytes StampBytes(int64_t stamp) {
  WireWriter out;
  out.I64(stamp);
  return out.Get();
}

TEST(LobbyScenario, HistoryLinesAreStampedAtTheServersClockAndASecondLater) {
  const int64_t clock = 134418018000000000;  // 15/12/2026 09:50:00
  // Built without a clock, so its lines carry kServerTime; the second body differs in the clock
  // passed last.
  const Bytes usual = LobbyScenario::PlayerListBody(1, 3);
  const Bytes later = LobbyScenario::PlayerListBody(1, 3, false, 0, 0, true, clock);
  // Offsets found in the first body are used in the second, which is valid just when both have the
  // same length.
  ASSERT_EQ(usual.size(), later.size());
  // 10000000 ticks of 100 nanoseconds make the one second between the two lines.
  for (const auto& [from, to] : {std::pair{LobbyScenario::kServerTime, clock},
                                 std::pair{LobbyScenario::kServerTime + 10000000, clock + 10000000}}) {
    const Bytes was = StampBytes(from);
    const auto at = std::search(usual.begin(), usual.end(), was.begin(), was.end());
    // Stops before the offset is computed from an end iterator, which would send the next read
    // past the body.
    ASSERT_NE(at, usual.end());
    const auto offset = at - usual.begin();
    EXPECT_EQ(Bytes(later.begin() + offset, later.begin() + offset + 8), StampBytes(to));
  }
}

// The fixture 104 of "Alpha1" with the account flags (the byte after has-player).
Bytes AccountState104(uint8_t flags) {
  Bytes payload = Command(104, ReadHexFixture("lobby-104-alpha1.hex"));
  // Indexes 0 and 1 are the command id and 2 is has-player, so the flags are at 3. Checking for
  // the fixture's 1 first shows that the right byte is replaced.
  EXPECT_EQ(payload[3], 1);
  payload[3] = flags;
  return payload;
}

// A locked account has flags 0x05 and an open one 0x01, so the lock is the bit 0x04. Request 109
// clears it, and on an account without the lock it brings the same 0x01 answer.
TEST(LobbyScenario, UnlockRequestLiftsTheLockAndAnswersWithTheAccountState) {
  for (const bool locked : {true, false}) {
    LobbyScenario scenario;
    LobbyScenario::LobbyKnobs knobs;
    knobs.accountLocked = locked;
    scenario.SetKnobs(knobs);
    // The same flags are expected in reply 13, which the client's constructor checks, and in the
    // 104 after it.
    LobbyClient client(scenario, "Alpha1", locked ? 0x05 : 0x01);
    EXPECT_EQ(client.Next(1), std::vector<Bytes>{AccountState104(locked ? 0x05 : 0x01)}) << locked;
    client.Raw().Send(EmptyRequest(109));
    EXPECT_EQ(client.Next(1), std::vector<Bytes>{AccountState104(0x01)}) << locked;
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

TEST(LobbyScenario, ConfirmProbeFollowsTheAccountStateAndItsAnswerMustBeEmpty) {
  LobbyScenario scenario;
  LobbyScenario::LobbyKnobs knobs;
  knobs.confirmProbe = true;
  scenario.SetKnobs(knobs);
  LobbyClient client(scenario, "Alpha1");
  // The probe is a command 129 without a body, sent straight after the 104 and without a request
  // for it.
  EXPECT_EQ(client.Next(2), (std::vector<Bytes>{AccountState104(0x01), Command(129, {})}));
  client.Raw().Send(EmptyRequest(129));
  // A correct answer brings nothing back, so the test waits for the 129 to arrive before it looks
  // at the failures.
  ASSERT_TRUE(scenario.Peer().WaitFor(129, kRawLimitMs));
  EXPECT_TRUE(scenario.CheckFailures().empty());
  WireWriter body;
  body.U16(129).U8(0);
  client.Raw().Send(testpeer::BuildFrame(body.Get(), 7));
  // A 129 has already arrived by now, so waiting for the id would prove nothing; the wait is for
  // the failure.
  ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs));
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"129: 1 bytes left"});
}

TEST(LobbyScenario, ExitOnAnswersItsRequestWithTheLocationStatusAlone) {
  LobbyScenario scenario;
  LobbyScenario::LobbyKnobs knobs;
  knobs.exitOn = 103;
  knobs.exitStatus = 1;
  scenario.SetKnobs(knobs);
  // This step would push 998 after a lobby; its absence below shows that no lobby was sent.
  scenario.AddAfterLobby([](testpeer::PeerExchange& exchange) { exchange.Push(998, {}); });
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  client.Raw().Send(ChatRequest(u"after"));
  ASSERT_TRUE(scenario.Peer().WaitFor(204, kRawLimitMs));
  client.Raw().Send(EmptyRequest(117));
  // The first datagram after the 103 is the 106 with status 1, so neither a lobby push nor the
  // chat line put anything before it.
  EXPECT_EQ(client.Next(1), std::vector<Bytes>{Command(106, {0x01})});
  knobs.exitOn = 117;
  knobs.exitStatus = 3;
  // Knobs may change while the client is connected: the next 117 is answered with the new status
  // 3.
  scenario.SetKnobs(knobs);
  client.Raw().Send(EmptyRequest(117));
  EXPECT_EQ(client.Next(1), std::vector<Bytes>{Command(106, {0x03})});
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(LobbyScenario, TheRanksKnobPushesTheRatingTablesAfterThePlayerList) {
  LobbyScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyScenario::LobbyKnobs knobs;
  knobs.ranks = true;
  knobs.autobattleCredit = 7;
  scenario.SetKnobs(knobs);
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  const std::vector<Bytes> pushes = client.Next(8);
  ASSERT_EQ(pushes.size(), 8u);
  std::vector<int32_t> ids;
  // The id is the first two bytes, low byte first; a payload too short for one becomes -1, which
  // no 16-bit id can equal.
  for (const Bytes& push : pushes) ids.push_back(push.size() >= 2 ? push[0] | (push[1] << 8) : -1);
  // The knob puts 119, 122 and 124 between 201 and 205; the other five keep their usual order.
  EXPECT_EQ(ids, (std::vector<int32_t>{105, 201, 119, 122, 124, 205, 402, 204}));
  EXPECT_EQ(pushes[2], Command(119, LobbyScenario::ClanTagsBody()));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());

  // The bodies read back through the model's readers, to their ends.
  const Bytes tagsBody = LobbyScenario::ClanTagsBody();
  // One byte stands before the tag block, so the reader starts at index 1.
  ASSERT_EQ(tagsBody.at(0), 0);
  const IntrusivePtr<MemoryFile> tagsFile = FileOf(Bytes(tagsBody.begin() + 1, tagsBody.end()));
  ClanTagBlock tags;
  ASSERT_TRUE(tags.Read(IntrusivePtr<BaseFile>(tagsFile.get())));
  ASSERT_EQ(tags.tags.size(), 12u);
  EXPECT_EQ(tags.tags[0]->name, "Own");
  EXPECT_EQ(tags.tags[2]->name, "xab");

  const Bytes topBody = LobbyScenario::ClanTopBody();
  // The reader takes the table from index 8, behind the body's first eight bytes; the player table
  // below is cut the same way.
  const IntrusivePtr<MemoryFile> topFile = FileOf(Bytes(topBody.begin() + 8, topBody.end()));
  ClanTop top;
  ASSERT_TRUE(top.Read(IntrusivePtr<BaseFile>(topFile.get())));
  EXPECT_EQ(topFile->GetPosition(), topFile->GetSize());
  ASSERT_EQ(top.items.size(), 12u);
  // Items are looked up by id, not by position: there are 12 of them, yet 45 to 47 are valid keys.
  // By their first value the order is 46, 45, 47.
  EXPECT_GT(top.items[46]->values[0], top.items[45]->values[0]);
  EXPECT_GT(top.items[45]->values[0], top.items[47]->values[0]);
  EXPECT_EQ(top.rows[0][1].awards, std::vector<int16_t>{622});
  EXPECT_EQ(top.rows[0][2].rowValue, 0);

  const Bytes playersBody = LobbyScenario::PlayerTopBody();
  const IntrusivePtr<MemoryFile> playersFile = FileOf(Bytes(playersBody.begin() + 8, playersBody.end()));
  PlayerTop players;
  ASSERT_TRUE(players.Read(IntrusivePtr<BaseFile>(playersFile.get())));
  EXPECT_EQ(players.tables[0].size(), 12u);
  EXPECT_EQ(players.tables[1].size(), 100u);
  // The five own places and values close the body.
  EXPECT_EQ(playersFile->GetSize() - playersFile->GetPosition(), 5 * 6);

  const Bytes data = LobbyScenario::PlayerDataBody(knobs);
  Player player;
  ASSERT_TRUE(player.Read(IntrusivePtr<BaseFile>(FileOf(Bytes(data.begin() + 1, data.end())).get())));
  // The autobattle credit set at the top travels as counter 3 of the own player's record.
  EXPECT_EQ(player.counters[3], 7);
}

}  // namespace
}  // namespace qlx::test
