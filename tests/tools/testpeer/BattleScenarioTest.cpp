/*
 * Plays the game client against a battle scenario's server: it sends numbered requests over a raw
 * connection and compares the answers, mostly byte for byte, with stored fixtures or hand-built
 * payloads. A 401 or 404 opens a game, 409 starts it, 505 and 512 bring the battle and the first
 * turn, and 513 ends a turn. Variants and knobs are set before the client sends its first request.
 * Expected payloads must be taken before the next step, or they would be counted as its answer. A
 * refused request shows up only in the failure list, so those tests wait on the list or send a
 * further request whose answer must come first.
 */
#include "tools/testpeer/BattleScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/PreGameRoom.h"
#include "engine/core/files/MemoryFile.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapSetting.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PlayerTag.h"
#include "game/model/PreGamePlayerSlots.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/UnitDirection.h"
#include "game/model/UnitStats.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tests/tools/testpeer/PlayerDataSquad.h"
#include "tools/mapgen_dump/MapDump.h"
#include "tools/testpeer/BattleStartBody.h"
#include "tools/testpeer/DecorationsVariant.h"
#include "tools/testpeer/ExchangeVariant.h"
#include "tools/testpeer/PanelsKnob.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/PlayScenario.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/RoundTripVariant.h"
#include "tools/testpeer/StartVariant.h"
#include "tools/testpeer/TutorialVariant.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Bytes;
using testpeer::Roster;

// Turns of player 77 and of player 88: the player, 60000 ms, 0, the battle's 600000 ms left.
const Bytes kTurnOf77 = {0x00, 0x02, 0x4D, 0, 0,    0,    0,    0, 0, 0, 0x60, 0xEA,
                         0,    0,    0,    0, 0xC0, 0x27, 0x09, 0, 0, 0, 0,    0};
// Differs from the other turn in byte 2 alone, the low byte of the player's id: 0x58 is 88, 0x4D
// is 77. Bytes 14 and 15 are the zero that becomes 2 under the danger knob, and the last eight
// hold the time left, 0x0927C0 being 600000.
const Bytes kTurnOf88 = {0x00, 0x02, 0x58, 0, 0,    0,    0,    0, 0, 0, 0x60, 0xEA,
                         0,    0,    0,    0, 0xC0, 0x27, 0x09, 0, 0, 0, 0,    0};

// The game's id takes eight bytes and a string follows it. The tests join 7001, the id that the
// scenario's own header carries.
Bytes JoinBody(int64_t game) {
  testpeer::WireWriter body;
  body.I64(game).Str("");
  return body.Get();
}

// A created game's request (401) as the New game page sends it: the header's fields with the typed name,
// then the extra text, map setting 1 and seed 99.
Bytes CreateBody(const std::u16string& name) {
  // The fields have no tags, so their order and widths are the format: one wrong width would shift
  // all that follows, the typed name included. The name is the one wide string, while the
  // creator's nick is a narrow one.
  testpeer::WireWriter body;
  body.I64(0).U16(0x00C0).U8(1).U8(2).I16(60).U8(1).U8(50).I16(0).Str("Alpha1").WStr(name).U8(0).I16(-1);
  body.Str("").U16(1).I32(99);
  return body.Get();
}

// The 401 is sent without a body and is still answered, while the 404 has to name its game. Both
// get a 403, but with different contents, hence the two fixtures.
TEST(BattleScenario, CreatingOrJoiningAGameAnswersTheJoinedGame) {
  const struct {
    uint16_t id;
    Bytes body;
    const char* fixture;
  } cases[] = {{401, {}, "battle-403.hex"}, {404, JoinBody(7001), "battle-403-listed.hex"}};
  for (const auto& one : cases) {
    BattleScenario scenario;
    RawClient client(scenario.GamePort());
    client.Send(GameRequest(one.id, one.body));
    EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{Command(403, ReadHexFixture(one.fixture))})
        << one.id;
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

// The room names the game as its creator typed it, with the room knob or without.
TEST(BattleScenario, ACreatedGamesRoomCarriesItsTypedName) {
  // The name must survive on both paths, since the knob changes which room the 403 describes.
  for (const bool withRoom : {false, true}) {
    BattleScenario scenario;
    BattleScenario::BattleKnobs knobs;
    knobs.room = withRoom;
    scenario.SetKnobs(knobs);
    RawClient client(scenario.GamePort());
    client.Send(GameRequest(401, CreateBody(u"Night raid")));
    const std::vector<Bytes> room = NextPayloads(client, 1);
    ASSERT_EQ(room.size(), 1u);
    ASSERT_GE(room[0].size(), 2u);
    GameParamsHeader header;
    // Reading starts after the two id bytes. The header comes first in the body, so the slots
    // behind it need not be read to get at the name.
    ASSERT_TRUE(header.Read(IntrusivePtr<BaseFile>(FileOf(Bytes(room[0].begin() + 2, room[0].end())).get())));
    EXPECT_EQ(header.text, u"Night raid") << withRoom;
    EXPECT_EQ(header.title, "Alpha1") << withRoom;
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

// The base variant's created game as its host sees it in an area of ten places: "Alpha1" in team 1,
// "Enemy9" in team 2, each with its own marker, both ready, so Start is enabled.
TEST(BattleScenario, ACreatedGameSeatsEachPlayerInItsOwnTeamAndLetsTheHostStart) {
  BattleScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(401));
  const std::vector<Bytes> room = NextPayloads(client, 1);
  ASSERT_EQ(room.size(), 1u);
  ASSERT_GE(room[0].size(), 2u);
  // One stream serves both reads: the slots begin where the header ends.
  const IntrusivePtr<BaseFile> stream(FileOf(Bytes(room[0].begin() + 2, room[0].end())).get());
  GameParamsHeader header;
  PreGamePlayerSlots slots;
  ASSERT_TRUE(header.Read(stream));
  ASSERT_TRUE(slots.Read(stream));
  PreGameRoom host;
  // The nick passed here tells the room which player is looking at it, and the host and Start
  // checks below depend on that.
  host.Apply(header, slots, 10, "Alpha1");
  // Players of one machine would carry one marker and be marked.
  EXPECT_FALSE(host.Refresh({}, "").suspicious);
  EXPECT_TRUE(host.IsHost());
  // Three entries let the team numbers 1 and 2 index the array directly; entry 0 stays empty.
  std::vector<std::string> teams[3];
  for (size_t team = 1; team <= 2; ++team) {
    for (const IntrusivePtr<PlayerTag>& player : host.Teams()[team].players)
      teams[team].push_back(player->nick);
  }
  EXPECT_EQ(teams[1], std::vector<std::string>{"Alpha1"});
  EXPECT_EQ(teams[2], std::vector<std::string>{"Enemy9"});
  EXPECT_TRUE(host.Buttons().startEnabled);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// The 505 is checked twice: against the stored bytes, and by computing its map checksum again with
// the generator. The second check would catch a fixture that no longer fits the map code.
TEST(BattleScenario, StartSendsTheBattleStartAndTheFirstTurn) {
  BattleScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  const std::vector<Bytes> received = NextPayloads(client, 2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], Command(505, ReadHexFixture("start-505.hex")));
  EXPECT_EQ(received[1], kTurnOf77);

  // The checksum (before the 8 bytes of elapsed time) is the generated map's.
  const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(1);
  ASSERT_TRUE(setting);
  const std::string dump = DumpGeneratedMap(*setting, 12345, 0x00C0);
  const size_t check = dump.find("\ncheck ");
  // The search string is seven characters long with its line break, so seven past the match is the
  // first digit. Without this check a missing line would make the offset wrap around.
  ASSERT_NE(check, std::string::npos);
  const uint32_t expected = static_cast<uint32_t>(std::stoul(dump.substr(check + 7)));
  const Bytes& body = received[0];
  ASSERT_GE(body.size(), 12u);
  // The body ends with four checksum bytes and eight of elapsed time, so the checksum starts
  // twelve bytes before the end. The size check above keeps this subtraction from going below
  // zero.
  const size_t at = body.size() - 12;
  // Each byte is widened to unsigned 32 bits before the shift; as a plain int, a top byte of 0x80
  // or more would be shifted into the sign bit.
  EXPECT_EQ(uint32_t{body[at]} | uint32_t{body[at + 1]} << 8 | uint32_t{body[at + 2]} << 16 |
                uint32_t{body[at + 3]} << 24,
            expected);
  EXPECT_TRUE(scenario.CheckFailures().empty());
}

TEST(BattleScenario, BattleStartRefusesSeedZeroAndAnUnknownSetting) {
  EXPECT_FALSE(testpeer::BattleStartBody(Roster::Default(), 1, 0, 0x00C0));
  EXPECT_FALSE(testpeer::BattleStartBody(Roster::Default(), 999, 12345, 0x00C0));
  // The same roster and options with a known setting and a nonzero seed succeed, so the two
  // refusals above come from the one argument each of them changes.
  EXPECT_TRUE(testpeer::BattleStartBody(Roster::Default(), 1, 12345, 0x00C0));
}

TEST(BattleScenario, EndOfTurnPassesTheTurnAndBringsItBackAfterTheGap) {
  BattleScenario scenario;
  BattleScenario::BattleKnobs knobs;
  knobs.turnGapMs = 50;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  ASSERT_EQ(NextPayloads(client, 2).size(), 2u);
  // The second round proves that the turn really came back: had the peer only sent the 512 without
  // taking note of it, the next 513 would be refused.
  for (int round = 0; round < 2; ++round) {
    client.Send(GameRequest(513));
    EXPECT_EQ(NextPayloads(client, 2), (std::vector<Bytes>{kTurnOf88, kTurnOf77})) << round;
  }
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(BattleScenario, EndOfTurnOutOfTurnIsAFailure) {
  BattleScenario scenario;
  BattleScenario::BattleKnobs knobs;
  // Ten minutes is far longer than the test runs, so the turn cannot come back between the two
  // requests and the second one is sure to be out of turn.
  knobs.turnGapMs = 600000;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  ASSERT_EQ(NextPayloads(client, 2).size(), 2u);
  client.Send(GameRequest(513));
  EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{kTurnOf88});
  client.Send(GameRequest(513));
  // The refused request has no payload to wait for, and the server notes it while the test runs
  // on, so the list is polled.
  ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs));
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"513: not the player's turn"});
}

// A line to a battle channel comes back to its sender on that channel under the first player's nick, as the
// server shows every line said there; a location line and a command come back as nothing (the game created
// next is answered first).
TEST(BattleScenario, ALineToABattleChannelComesBackToItsSender) {
  // Answer to the 401 sent right after each line. Where it is the first payload to arrive, the
  // line itself was not answered.
  const Bytes kCreated = Command(403, ReadHexFixture("battle-403.hex"));
  // A line's body is a channel and a text, each led by a two-byte length; the text's length counts
  // characters of two bytes, so "hi" has length 2 and four bytes. The answer starts with 0xCC,
  // 0x00, which is 204, and puts the sender's nick before the same channel and text.
  const struct {
    const char* what;
    Bytes body;
    std::vector<Bytes> answers;
  } cases[] = {
      {"to all",
       {0x03, 0x00, '$', 'b', 'c', 0x02, 0x00, 'h', 0x00, 'i', 0x00},
       {{0xCC, 0x00, 0x06, 0x00, 'A',  'l',  'p', 'h',  'a', '1', 0x03,
         0x00, '$',  'b',  'c',  0x02, 0x00, 'h', 0x00, 'i', 0x00},
        kCreated}},
      {"to the team",
       {0x03, 0x00, '$', 'b', 't', 0x02, 0x00, 'y', 0x00, 'o', 0x00},
       {{0xCC, 0x00, 0x06, 0x00, 'A',  'l',  'p', 'h',  'a', '1', 0x03,
         0x00, '$',  'b',  't',  0x02, 0x00, 'y', 0x00, 'o', 0x00},
        kCreated}},
      {"to the location", {0x00, 0x00, 0x02, 0x00, 'h', 0x00, 'i', 0x00}, {kCreated}},
      {"a command to all",
       {0x03, 0x00, '$', 'b', 'c', 0x03, 0x00, '/', 0x00, 'o', 0x00, 'k', 0x00},
       {kCreated}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    BattleScenario scenario;
    RawClient client(scenario.GamePort());
    client.Send(GameRequest(204, one.body));
    client.Send(GameRequest(401));
    // The number of payloads taken differs by case: two when the line comes back before the 403,
    // one when only the 403 is due.
    EXPECT_EQ(NextPayloads(client, one.answers.size()), one.answers);
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

TEST(BattleScenario, StartAtOnceFollowsTheLobbyWithoutRequests) {
  BattleScenario scenario;
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  // The setter is overloaded by knob type, so the lobby's and the battle's knobs are set by
  // separate calls and neither replaces the other.
  scenario.SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  scenario.SetKnobs(battle);
  LobbyClient client(scenario, "Alpha1");
  const std::vector<Bytes> received = client.Next(9);
  ASSERT_EQ(received.size(), 9u);
  std::vector<uint16_t> ids;
  for (const Bytes& payload : received) ids.push_back(static_cast<uint16_t>(payload[0] | payload[1] << 8));
  // The order matters as much as the contents: the lobby's payloads come first, then the room, the
  // battle start and the turn, which is why indexes 6, 7 and 8 are compared in full below.
  EXPECT_EQ(ids, (std::vector<uint16_t>{104, 105, 201, 205, 402, 204, 403, 505, 512}));
  EXPECT_EQ(received[6], Command(403, ReadHexFixture("battle-403.hex")));
  EXPECT_EQ(received[7], Command(505, ReadHexFixture("start-505.hex")));
  EXPECT_EQ(received[8], kTurnOf77);
}

TEST(BattleScenario, AVariantReplacesTheRoster) {
  BattleScenario scenario;
  // Adding a variant only stores the function; the roster changes when the variant is used, as the
  // nick after switching to "base" shows.
  scenario.AddVariant("zulu", [](BattleScenario& variant) {
    Roster roster = Roster::Default();
    roster.players[1].nick = "Zulu5";
    roster.seed = 777;
    variant.SetRoster(roster);
  });
  EXPECT_FALSE(scenario.UseVariant("nope"));
  EXPECT_TRUE(scenario.UseVariant("base"));
  EXPECT_EQ(scenario.GetRoster().players[1].nick, "Enemy9");
  ASSERT_TRUE(scenario.UseVariant("zulu"));
  EXPECT_EQ(scenario.GetRoster().seed, 777);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(401));
  const std::vector<Bytes> received = NextPayloads(client, 1);
  ASSERT_EQ(received.size(), 1u);
  const Bytes body(received[0].begin() + 2, received[0].end());
  const IntrusivePtr<BaseFile> stream(FileOf(body).get());
  GameParamsHeader header;
  PreGamePlayerSlots slots;
  ASSERT_TRUE(header.Read(stream));
  ASSERT_TRUE(slots.Read(stream));
  // The new roster changes a nick and the seed but leaves the game's id as it was.
  EXPECT_EQ(header.id, 7001);
  // The second player sits in team 2's first slot.
  ASSERT_TRUE(slots.tags[5]);
  EXPECT_EQ(slots.tags[5]->nick, "Zulu5");
}

// The round trip's unit places on setting 1, seed 12345: 7701 of team 1 at (17, 16), 8801 of team 2 at (2,
// 2), both facing 7 with view radius 8.
const Bytes kRoundTripPlaces = {
    0xFF, 0x01, 0x02, 0x00,                                            // 511, two records
    0x04, 0x00, 0x11, 0x00, 0x10, 0x00, 0x15, 0x1E, 0, 0, 0, 0, 0, 0,  // unit 7701
    0x01, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07,                    //
    0x04, 0x00, 0x02, 0x00, 0x02, 0x00, 0x61, 0x22, 0, 0, 0, 0, 0, 0,  // unit 8801
    0x02, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07};

// The cell goes out as two single bytes, so only coordinates from 0 to 255 survive the casts; the
// cells used here are well inside that.
Bytes StepBody(int64_t unit, uint8_t count, int16_t x, int16_t y) {
  testpeer::WireWriter body;
  body.I64(unit).U8(0xFF).U8(count).U8(static_cast<uint8_t>(x)).U8(static_cast<uint8_t>(y));
  return body.Get();
}

// The places arrive as the second payload, before the turn. The start variant sends the same bytes
// after the turn, so the two tests together pin down that difference.
TEST(BattleScenario, RoundTripPlacesTheUnitsBetweenTheStartAndTheFirstTurn) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(BattleScenario::kRoundTripVariant));
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  const std::vector<Bytes> received = NextPayloads(client, 3);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], Command(505, ReadHexFixture("start-505.hex")));
  EXPECT_EQ(received[1], kRoundTripPlaces);
  EXPECT_EQ(received[2], kTurnOf77);
  // The helper must name the same cells that the place record above carries as bytes, 0x11 and
  // 0x10 being 17 and 16.
  EXPECT_EQ(testpeer::RoundTripUnitCells(Roster::Default()), (std::vector<CellPoint>{{17, 16}, {2, 2}}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(BattleScenario, RoundTripAnswersAStepToAFreeNeighbourWithThePlaceAndThePoints) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(BattleScenario::kRoundTripVariant));
  const std::optional<CellPoint> step = testpeer::RoundTripStepCell(Roster::Default());
  ASSERT_TRUE(step);
  // The larger of the two distances is exactly 1 for the eight cells around (17, 16). It is 0 for
  // the cell itself and 2 or more farther out.
  EXPECT_EQ(std::max(std::abs(step->x - 17), std::abs(step->y - 16)), 1);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  ASSERT_EQ(NextPayloads(client, 3).size(), 3u);
  client.Send(GameRequest(509, StepBody(7701, 1, step->x, step->y)));
  const std::vector<Bytes> received = NextPayloads(client, 2);
  ASSERT_EQ(received.size(), 2u);
  // One record in the layout of the start's places: the new cell, the unit, its team 1 and view
  // radius 8.
  testpeer::WireWriter place;
  place.U16(511).I16(1).U8(4).U8(0).I16(step->x).I16(step->y).I64(7701).U8(1).F32(8.0f).U8(1).U8(1);
  // The unit ends up facing the way it stepped, so the direction is worked out from the new cell
  // less the old one.
  place.U8(static_cast<uint8_t>(
      DirectionOfCellOffset(static_cast<int16_t>(step->x - 17), static_cast<int16_t>(step->y - 16))));
  EXPECT_EQ(received[0], place.Get());
  // The id 0xFB, 0x01 is 507 and the unit 0x15, 0x1E is 7701. This must follow the place, not come
  // before it.
  EXPECT_EQ(received[1], (Bytes{0xFB, 0x01, 0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x02, 0x05, 0xFF}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(BattleScenario, RoundTripReportsAStepThatIsNoFreeNeighbour) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(BattleScenario::kRoundTripVariant));
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  ASSERT_EQ(NextPayloads(client, 3).size(), 3u);
  // The cell is two columns from the unit at (17, 16), so it is refused whether or not it is free.
  client.Send(GameRequest(509, StepBody(7701, 1, 19, 16)));
  ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs));
  EXPECT_EQ(scenario.CheckFailures(),
            std::vector<std::string>{"509.step: (19, 16) is no free neighbour of (17, 16)"});
}

TEST(BattleScenario, RoundTripEndsTheTurnWithTheResultAndThePlayerList) {
  for (const bool cut : {false, true}) {
    BattleScenario scenario;
    testpeer::RoundTripKnobs knobs;
    knobs.cutResult = cut;
    // Adding under the name of the built-in variant takes its place, so the call below uses these
    // knobs.
    scenario.AddVariant(BattleScenario::kRoundTripVariant, testpeer::RoundTripVariant(knobs));
    ASSERT_TRUE(scenario.UseVariant(BattleScenario::kRoundTripVariant));
    RawClient client(scenario.GamePort());
    client.Send(GameRequest(409));
    ASSERT_EQ(NextPayloads(client, 3).size(), 3u);
    client.Send(GameRequest(513));
    const std::vector<Bytes> received = NextPayloads(client, 2);
    ASSERT_EQ(received.size(), 2u);
    Bytes result = Command(502, testpeer::RoundTripResultBody(Roster::Default()));
    // The expected payload is shortened in the same way as the one sent: the last three bytes are
    // missing, while the id and the beginning stay whole.
    if (cut) result.resize(result.size() - 3);
    EXPECT_EQ(received[0], result) << cut;
    // The 201 follows even when the result was cut, so a client that cannot read the result still
    // gets the payload after it.
    EXPECT_EQ(received[1][0] | received[1][1] << 8, 201) << cut;
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

TEST(BattleScenario, RoundTripResultReadsAsTheClientReadsIt) {
  const Bytes body = testpeer::RoundTripResultBody(Roster::Default());
  // Summary: 1 killed, 0 lost, 0 taken, 100 given, reserved, won, reserved, 30 experience, 60000 ms,
  // reserved, no modifiers, 10 money, reserved; then 2 rows.
  const Bytes summary = {0x01, 0x00, 0x00, 0x00,                                // 1 killed, 0 lost
                         0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,        // 0 taken, 100 given
                         0x00, 0x00, 0x00, 0x00, 0x01, 0x00,                    // reserved, won, reserved
                         0x1E, 0x00, 0x00, 0x00,                                // 30 experience
                         0x60, 0xEA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // 60000 ms
                         0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00,  // modifiers, money 10
                         0x02, 0x00};
  ASSERT_GE(body.size(), summary.size());
  EXPECT_EQ(Bytes(body.begin(), body.begin() + summary.size()), summary);
  // The first row starts right behind the 41 bytes of the summary. It holds the nick with its
  // length, level 3, and at the end 0x1E, the same 30 experience as in the summary.
  const Bytes alpha = {0x06, 0, 'A', 'l', 'p', 'h', 'a', '1', 0x03, 0, 0, 0, 0, 0, 0x01, 0, 0x1E, 0, 0, 0};
  EXPECT_EQ(Bytes(body.begin() + summary.size(), body.begin() + summary.size() + alpha.size()), alpha);
}

// The start variant with the knobs, through the start request: the 505, the first 512 and the 511 after it.
std::vector<Bytes> StartVariantRun(const testpeer::StartKnobs& knobs,
                                   BattleScenario::BattleKnobs battle = {}) {
  BattleScenario scenario;
  scenario.AddVariant(testpeer::kStartVariant, testpeer::StartVariant(knobs));
  // An ASSERT returns without a value and so cannot stand in a function that returns one. A
  // failure here is recorded and the run goes on, so callers check the number of payloads
  // themselves.
  EXPECT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
  scenario.SetKnobs(battle);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  std::vector<Bytes> received = NextPayloads(client, 3);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  return received;
}

// The map checksum of setting 1, seed 12345 under the flags, from the generator's dump.
uint32_t DumpedCheckValue(uint16_t flags) {
  const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(1);
  // Both failures, an unknown setting and a dump without a checksum line, give 0 instead of ending
  // the test here.
  if (!setting) return 0;
  const std::string dump = DumpGeneratedMap(*setting, 12345, flags);
  const size_t check = dump.find("\ncheck ");
  return check == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(dump.substr(check + 7)));
}

// Overwrites four bytes in place, low byte first: 34765404 is 0x02127A5C and becomes 5C, 7A, 12,
// 02. The caller must leave room for four bytes from the offset on, as nothing is checked here.
void PutU32(Bytes& body, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) body[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(BattleScenario, StartVariantPlacesTheUnitsRightAfterTheFirstTurn) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  const std::vector<Bytes> received = NextPayloads(client, 3);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], Command(505, ReadHexFixture("start-505.hex")));
  EXPECT_EQ(received[1], kTurnOf77);
  EXPECT_EQ(received[2], kRoundTripPlaces);
  // One place record only: the next datagram is the turn an end of turn asks for.
  client.Send(GameRequest(513));
  // A second 511 left in the queue would be taken here in place of the turn.
  EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{kTurnOf88});
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(BattleScenario, StartVariantKnobsChangeOnlyTheirFieldsOfTheBattleStart) {
  const Bytes base = ReadHexFixture("start-505.hex");
  // Guards the fixed offsets used below, the highest of which is 50, and the subtraction of 12.
  ASSERT_GT(base.size(), 60u);
  const size_t check = base.size() - 12;
  // Makes sure that the spectator case really changes something: the byte has to be 0 before it is
  // set to 3.
  ASSERT_EQ(base[50], 0x00);  // P1's connection status

  Bytes wrongChecksum = base;
  PutU32(wrongChecksum, check, 34765404);  // the golden dump's check 34765403, plus one
  Bytes spectator = base;
  spectator[50] = 0x03;
  Bytes attack = base;
  // The options lie behind the game's eight-byte id, low byte first.
  attack[8] = 0x20;  // options 0x0220
  attack[9] = 0x02;
  const char title[] = "Bravo2";
  // The text starts at byte 20, after 18 bytes of header fields and a two-byte length. The new
  // nick has six letters like the old one, so nothing behind it moves, and the terminating zero is
  // not copied.
  for (size_t i = 0; i < 6; ++i) attack[20 + i] = static_cast<uint8_t>(title[i]);
  // Other options give another map, so the checksum has to be computed again for 0x0220; the base
  // start's value would not match.
  PutU32(attack, check, DumpedCheckValue(0x0220));
  // 40000 is 0x9C40, written low byte first into the eight bytes of elapsed time that end the
  // body.
  const Bytes elapsed40000 = {0x40, 0x9C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  std::copy(elapsed40000.begin(), elapsed40000.end(), attack.end() - 8);

  // The three flags stand in the order wrong checksum, spectator, attack, and each case sets one.
  // The expected bodies are references to the locals above, which outlive the table.
  const struct {
    const char* name;
    testpeer::StartKnobs knobs;
    const Bytes& expected;
  } cases[] = {
      {"wrongChecksum", {true, false, false}, wrongChecksum},
      {"spectator", {false, true, false}, spectator},
      {"attack", {false, false, true}, attack},
  };
  for (const auto& one : cases) {
    const std::vector<Bytes> received = StartVariantRun(one.knobs);
    ASSERT_EQ(received.size(), 3u) << one.name;
    EXPECT_EQ(received[0], Command(505, one.expected)) << one.name;
    EXPECT_EQ(received[1], kTurnOf77) << one.name;
    EXPECT_EQ(received[2][0] | received[2][1] << 8, 511) << one.name;
  }
}

TEST(BattleScenario, TurnsKnobCountsTheBattleTimeDown) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
  BattleScenario::BattleKnobs knobs;
  knobs.turns = true;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  const std::vector<Bytes> received = NextPayloads(client, 3);
  ASSERT_EQ(received.size(), 3u);
  // Player 77, 60000 ms, 0, 1200000 ms left.
  const Bytes firstTurn = {0x00, 0x02, 0x4D, 0, 0,    0,    0,    0, 0, 0, 0x60, 0xEA,
                           0,    0,    0,    0, 0x80, 0x4F, 0x12, 0, 0, 0, 0,    0};
  EXPECT_EQ(received[1], firstTurn);

  client.Send(GameRequest(513));
  const std::vector<Bytes> turns = NextPayloads(client, 2);
  ASSERT_EQ(turns.size(), 2u);
  // The time left sits in bytes 16 to 23, low byte first. Each byte is widened to 64 bits before
  // the shift, because shifts of up to 56 are too wide for an int.
  const auto restOf = [](const Bytes& payload) {
    int64_t rest = 0;
    for (size_t i = 0; i < 8; ++i) rest |= int64_t{payload[16 + i]} << (8 * i);
    return rest;
  };
  for (size_t i = 0; i < 2; ++i) {
    // Must stand before the bytes are split, since the first 16 and the last 8 are both read
    // without another check.
    ASSERT_EQ(turns[i].size(), 24u);
    // The player, the full turn time and counter 0 as always.
    const Bytes head(turns[i].begin(), turns[i].begin() + 16);
    const Bytes expected = i == 0 ? Bytes{0x00, 0x02, 0x58, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0, 0}
                                  : Bytes{0x00, 0x02, 0x4D, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0, 0};
    EXPECT_EQ(head, expected) << i;
  }
  // The rest less the time since the start: P2's turn no more than the start's, P1's back at least the
  // 1500 ms gap later.
  EXPECT_LE(restOf(turns[0]), 1200000);
  EXPECT_GT(restOf(turns[0]), 0);
  // The knob for the gap is left alone here, so its default of 1500 ms must show in the time left.
  // With 1199990 on the other player's turn, the returned one may carry at most 1198490.
  EXPECT_LE(restOf(turns[1]), restOf(turns[0]) - 1500);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(BattleScenario, TurnBackOnCueWaitsForTheCueWithTheBandDepthAndTheQuit) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
  BattleScenario::BattleKnobs knobs;
  knobs.turnGapMs = 0;
  knobs.danger = true;
  // Together with the gap of 0, this shows that the cue alone returns the turn: if the gap still
  // counted, the turn would come back at once.
  knobs.turnBackOnCue = true;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  ASSERT_EQ(NextPayloads(client, 4).size(), 4u);
  // A cue before the turn ended is a failure and gives nothing.
  client.Send(ChatRequest(u"/testpeer turnback"));
  client.Send(GameRequest(513));
  const std::vector<Bytes> ended = NextPayloads(client, 1);
  ASSERT_EQ(ended.size(), 1u);
  const Bytes turnOf88 = {0x00, 0x02, 0x58, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0x02, 0x00};
  // The first 16 bytes cover the id, the player, the turn time and the depth of 2 in the last two.
  // The time left behind them is not compared.
  EXPECT_EQ(Bytes(ended[0].begin(), ended[0].begin() + 16), turnOf88);
  // The list can be read without waiting, because the cue went out before the 513 and that request
  // has already been answered.
  EXPECT_EQ(scenario.CheckFailures(),
            std::vector<std::string>{"204.cue: turnback outside the other player's turn"});

  // A gap of 0 would have given the turn back at once: only the cue does.
  client.Send(ChatRequest(u"/testpeer turnback"));
  const std::vector<Bytes> back = NextPayloads(client, 2);
  ASSERT_EQ(back.size(), 2u);
  const Bytes turnOf77 = {0x00, 0x02, 0x4D, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0x02, 0x00};
  ASSERT_EQ(back[0].size(), 24u);
  EXPECT_EQ(Bytes(back[0].begin(), back[0].begin() + 16), turnOf77);
  // The id 0xF5, 0x01 is 501, here sent by the server with player 88 as the one who quits.
  EXPECT_EQ(back[1], (Bytes{0xF5, 0x01, 0x58, 0, 0, 0, 0, 0, 0, 0}));
  // Still the one failure from the early cue, so the second cue was accepted.
  EXPECT_EQ(scenario.CheckFailures().size(), 1u);
}

// A scenario with the room knob.
struct RoomScenario {
  // The member is built before this body runs, so the knob is in place before a test can ask for
  // the port and connect.
  RoomScenario() {
    BattleScenario::BattleKnobs knobs;
    knobs.room = true;
    scenario.SetKnobs(knobs);
  }
  BattleScenario scenario;
};

// The whole body of a 503 is one state byte: 0 is not ready, 2 is ready, and a 1 is refused by the
// room.
Bytes ReadyBody(uint8_t state) { return {state}; }

// Returned by pointer so that the table of battles below can hold these next to a scenario of a
// derived class. An unknown variant fails the test but still gives a scenario.
std::unique_ptr<BattleScenario> VariantScenario(const char* variant) {
  auto scenario = std::make_unique<BattleScenario>();
  EXPECT_TRUE(scenario->UseVariant(variant)) << variant;
  return scenario;
}

// A scenario with the start variant and the one knob on.
std::unique_ptr<BattleScenario> KnobScenario(bool BattleScenario::BattleKnobs::*knob) {
  // The knob is passed as a pointer to the member, so one function can switch on any of the flags.
  // The other knobs keep their defaults, as the whole set is replaced.
  std::unique_ptr<BattleScenario> scenario = VariantScenario(testpeer::kStartVariant);
  BattleScenario::BattleKnobs knobs;
  knobs.*knob = true;
  scenario->SetKnobs(knobs);
  return scenario;
}

TEST(BattleScenario, RoomKnobMakesTheCreatorTheHostAndTheJoinerAGuest) {
  // The same two requests as in the test without the knob, but the room's answers depend on who
  // opened it, so each has a fixture of its own.
  const struct {
    uint16_t id;
    Bytes body;
    const char* fixture;
  } cases[] = {{401, {}, "room-403-host.hex"}, {404, JoinBody(7001), "room-403-guest.hex"}};
  for (const auto& one : cases) {
    RoomScenario room;
    RawClient client(room.scenario.GamePort());
    client.Send(GameRequest(one.id, one.body));
    EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{Command(403, ReadHexFixture(one.fixture))})
        << one.id;
    EXPECT_TRUE(room.scenario.CheckFailures().empty())
        << testing::PrintToString(room.scenario.CheckFailures());
  }
}

TEST(BattleScenario, RoomKnobStartsTheBattleOnTheGuestsReadyOrTheHostsStart) {
  {
    RoomScenario room;
    RawClient client(room.scenario.GamePort());
    client.Send(GameRequest(404, JoinBody(7001)));
    ASSERT_EQ(NextPayloads(client, 1).size(), 1u);
    // Not ready: the room again as it was.
    client.Send(GameRequest(503, ReadyBody(0)));
    EXPECT_EQ(NextPayloads(client, 1),
              std::vector<Bytes>{Command(403, ReadHexFixture("room-403-guest.hex"))});
    client.Send(GameRequest(503, ReadyBody(2)));
    // The guest's ready brings three payloads: the room with the new state, then the battle
    // without any 409.
    const std::vector<Bytes> started = NextPayloads(client, 3);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0], Command(403, ReadHexFixture("room-403-guest-ready.hex")));
    EXPECT_EQ(started[1], Command(505, ReadHexFixture("start-505.hex")));
    EXPECT_EQ(started[2], kTurnOf77);
    EXPECT_TRUE(room.scenario.CheckFailures().empty())
        << testing::PrintToString(room.scenario.CheckFailures());
  }
  {
    RoomScenario room;
    RawClient client(room.scenario.GamePort());
    client.Send(GameRequest(401));
    ASSERT_EQ(NextPayloads(client, 1).size(), 1u);
    client.Send(GameRequest(409));
    // The host's start sends no new room first, so the battle start is the first payload here.
    const std::vector<Bytes> started = NextPayloads(client, 2);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], Command(505, ReadHexFixture("start-505.hex")));
    EXPECT_EQ(started[1], kTurnOf77);
    EXPECT_TRUE(room.scenario.CheckFailures().empty())
        << testing::PrintToString(room.scenario.CheckFailures());
  }
}

TEST(BattleScenario, RoomKnobRefusesARequestOutOfItsPlace) {
  // Each request is well formed for some other position, or is cut short. The 503 belongs to a
  // guest and the 405 and 409 to a host, so the same body is tried both without a room and in the
  // wrong role.
  const struct {
    uint16_t open;  // 0: no room
    uint16_t id;
    Bytes body;
    std::string failure;
  } cases[] = {
      {0, 503, ReadyBody(2), "503: the own player is no guest in a room"},
      {401, 503, ReadyBody(2), "503: the own player is no guest in a room"},
      {404, 503, ReadyBody(1), "503.state: 1; expected 0 or 2"},
      {404, 503, {}, "503: body ends early"},
      {404, 409, {}, "409: the own player hosts no room"},
      {0, 409, {}, "409: the own player hosts no room"},
      {404, 405, ReadHexFixture("room-405-turn-120.hex"), "405: the own player hosts no room"},
      {0, 405, ReadHexFixture("room-405-turn-120.hex"), "405: the own player hosts no room"},
      {401, 405, {0x59, 0x1B, 0, 0}, "405: body ends early"},
  };
  for (const auto& one : cases) {
    RoomScenario room;
    RawClient client(room.scenario.GamePort());
    if (one.open != 0) {
      // Opening by 404 makes the player a guest and needs the game's id; opening by 401 makes the
      // player the host and needs no body.
      client.Send(GameRequest(one.open, one.open == 404 ? JoinBody(7001) : Bytes{}));
      ASSERT_EQ(NextPayloads(client, 1).size(), 1u) << one.failure;
    }
    client.Send(GameRequest(one.id, one.body));
    // Without a room a leave has no answer to compare, so those cases rely on the failure list
    // alone.
    if (one.open != 0) {
      // Leaving the room after it: its answer comes first, so the refused request had none.
      client.Send(GameRequest(501, {0}));
      EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{Command(201, ReadHexFixture("lobby-201.hex"))})
          << one.failure;
    }
    ASSERT_TRUE(
        room.scenario.Peer().WaitUntil([&] { return !room.scenario.CheckFailures().empty(); }, kRawLimitMs));
    const std::vector<std::string> failures = room.scenario.CheckFailures();
    // Exactly one entry: a request refused for its place must not also be reported for its
    // contents. The check also makes sure that there is a first entry to compare.
    ASSERT_EQ(failures.size(), 1u) << one.failure << testing::PrintToString(failures);
    EXPECT_EQ(failures.front(), one.failure);
  }
}

TEST(BattleScenario, RoomKnobAnswersLeavingTheRoomWithTheLobbyOnce) {
  RoomScenario room;
  RawClient client(room.scenario.GamePort());
  client.Send(GameRequest(404, JoinBody(7001)));
  ASSERT_EQ(NextPayloads(client, 1).size(), 1u);
  client.Send(GameRequest(501, {0}));
  // Leaving gives two payloads, the 201 and then the 402. Both are taken here so that the 403
  // further down is the next to arrive.
  EXPECT_EQ(NextPayloads(client, 2), (std::vector<Bytes>{Command(201, ReadHexFixture("lobby-201.hex")),
                                                         Command(402, ReadHexFixture("lobby-402.hex"))}));
  // Out of the room a leave is only recorded: the join after it is answered first.
  client.Send(GameRequest(501, {0}));
  client.Send(GameRequest(401));
  EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{Command(403, ReadHexFixture("room-403-host.hex"))});
  EXPECT_TRUE(room.scenario.CheckFailures().empty()) << testing::PrintToString(room.scenario.CheckFailures());
}

TEST(BattleScenario, LastTurnKnobEndsTheBattleWithTheResultAfterTheOtherPlayersTurn) {
  BattleScenario scenario;
  BattleScenario::BattleKnobs knobs;
  knobs.lastTurn = true;
  // The gap still applies before the end: the other player's turn is announced first, and the
  // result takes the place of the turn that would have come back.
  knobs.turnGapMs = 50;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  ASSERT_EQ(NextPayloads(client, 2).size(), 2u);
  client.Send(GameRequest(513));
  const std::vector<Bytes> ended = NextPayloads(client, 4);
  ASSERT_EQ(ended.size(), 4u);
  EXPECT_EQ(ended[0], kTurnOf88);
  // The body is the one that the round trip variant sends, built from the default roster, so both
  // ways of ending a battle share one result.
  EXPECT_EQ(ended[1], Command(502, testpeer::RoundTripResultBody(Roster::Default())));
  EXPECT_EQ(ended[2], Command(201, ReadHexFixture("lobby-201.hex")));
  EXPECT_EQ(ended[3], Command(402, ReadHexFixture("lobby-402.hex")));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  // No turn comes back: a later end of turn is out of turn.
  client.Send(GameRequest(513));
  ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs));
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"513: not the player's turn"});
}

// The result of "Alpha1" (level 3) leaving "Enemy9" (level 1): a loss (outcome 2) with nothing killed, lost,
// taken, given or won in 60000 ms; two rows without score or experience.
const Bytes kLeaveResult = {
    0xF6, 0x01,                                            // 502
    0x00, 0x00, 0x00, 0x00,                                // 0 killed, 0 lost
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // 0 taken, 0 given
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00,                    // reserved, lost, reserved
    0x00, 0x00, 0x00, 0x00,                                // 0 experience
    0x60, 0xEA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // 60000 ms
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // reserved, modifiers, money 0, reserved
    0x02, 0x00,                                            // two rows
    0x06, 0x00, 'A',  'l',  'p',  'h',  'a',  '1',  0x03, 0x00, 0x00, 0x00, 0x00, 0x00,  // Alpha1, level 3
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                                  // 0, 0, 0
    0x06, 0x00, 'E',  'n',  'e',  'm',  'y',  '9',  0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // Enemy9, level 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00};                                                 // 0, 0, 0

// A server ends the battle for the player who leaves it: the result, then the lobby; no turn comes back. The
// same with and without the room knob (the play scenario's battle has it).
TEST(BattleScenario, LeavingTheRunningBattleEndsItWithTheResultAndTheLobby) {
  for (const bool room : {false, true}) {
    SCOPED_TRACE(room);
    BattleScenario scenario;
    BattleScenario::BattleKnobs knobs;
    knobs.room = room;
    knobs.turnGapMs = 50;
    scenario.SetKnobs(knobs);
    RawClient client(scenario.GamePort());
    // With the knob the start is accepted from a host only, so the room has to be created first;
    // without it the 409 starts the battle directly.
    if (room) {
      client.Send(GameRequest(401));
      ASSERT_EQ(NextPayloads(client, 1).size(), 1u);
    }
    client.Send(GameRequest(409));
    ASSERT_EQ(NextPayloads(client, 2).size(), 2u);
    client.Send(GameRequest(501, {0x01}));
    // The result must come before the lobby's two payloads, and it is the loss described above,
    // not the win of the round trip.
    EXPECT_EQ(NextPayloads(client, 3),
              (std::vector<Bytes>{kLeaveResult, Command(201, ReadHexFixture("lobby-201.hex")),
                                  Command(402, ReadHexFixture("lobby-402.hex"))}));
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
    // Left once, a leave is only recorded and no turn is the player's: the create after it is answered first.
    client.Send(GameRequest(501, {0x01}));
    client.Send(GameRequest(513));
    client.Send(GameRequest(401));
    EXPECT_EQ(NextPayloads(client, 1).size(), 1u);
    ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs));
    // A single entry means that the late 513 was refused and the second leave added nothing.
    EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"513: not the player's turn"});
  }
}

TEST(BattleScenario, ALeaveBeforeTheBattleIsOnlyRecorded) {
  BattleScenario scenario;
  RawClient client(scenario.GamePort());
  // The leave is well formed but there is no battle to end, so the 403 below must be the first
  // payload.
  client.Send(GameRequest(501, {0x00}));
  client.Send(GameRequest(401));
  EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{Command(403, ReadHexFixture("battle-403.hex"))});
  client.Send(GameRequest(501));
  client.Send(GameRequest(401));
  EXPECT_EQ(NextPayloads(client, 1).size(), 1u);
  // The leave without its byte is reported but not answered. As the 401 after it has been answered
  // by now, the list needs no waiting.
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"501: body ends early"});
}

// Each battle's own units carry the skills their weapons ask for in the battle's record (the roster's skill),
// at the level of the lobby's player, their weapons being the items of the lobby's backpacks.
TEST(BattleScenario, EachOwnUnitMeetsWhatItsWeaponsAskInTheBattle) {
  // The table holds functions, not scenarios, so each server is created inside its own round of
  // the loop and gone before the next.
  const struct {
    const char* name;
    std::function<std::unique_ptr<BattleScenario>()> make;
  } cases[] = {
      {"base", [] { return VariantScenario(BattleScenario::kBaseVariant); }},
      {"start", [] { return VariantScenario(testpeer::kStartVariant); }},
      {"roundtrip", [] { return VariantScenario(BattleScenario::kRoundTripVariant); }},
      {"exchange", [] { return VariantScenario(testpeer::kExchangeVariant); }},
      {"decorations", [] { return VariantScenario(testpeer::kDecorationsVariant); }},
      {"panels", [] { return KnobScenario(&BattleScenario::BattleKnobs::panels); }},
      {"shots", [] { return KnobScenario(&BattleScenario::BattleKnobs::shots); }},
      {"play", [] { return std::unique_ptr<BattleScenario>(std::make_unique<testpeer::PlayScenario>()); }},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    const std::unique_ptr<BattleScenario> scenario = one.make();
    ASSERT_TRUE(scenario);
    const testpeer::LobbyScenario::LobbyKnobs lobby = scenario->GetLobbyKnobs();
    // The squad is read from the player data that these knobs produce, so the weapons checked are
    // the ones a client would have been given in the lobby.
    const std::optional<PlayerDataSquad> squad = ReadPlayerDataSquad(BattleScenario::PlayerDataBody(lobby));
    ASSERT_TRUE(squad);
    Roster roster = scenario->GetRoster();
    // No battle is started in this test, so the panels' roster is applied to the local copy.
    // Comparing with a string object compares the text; two character pointers would compare
    // addresses.
    if (one.name == std::string("panels")) testpeer::ApplyPanelsRoster(roster);
    size_t weapons = 0;
    for (const Roster::Unit& unit : roster.units) {
      // Only the units of the first player count, since the squad read above is that player's and
      // holds no weapons of the other side.
      if (unit.owner != roster.players.front().id) continue;
      StatManager record;
      // The roster keeps one skill value for a unit, and it is used for every skill of the record.
      record.skills.fill(unit.skill);
      UnitStats stats;
      ComputeUnitStats(record, stats, lobby.playerLevel);
      for (const int64_t id : {unit.weapon, unit.weapon2}) {
        // A weapon id of 0 means that the unit has nothing in that place, so a unit with one
        // weapon is checked once.
        if (id == 0) continue;
        IntrusivePtr<Stuff> weapon;
        for (const IntrusivePtr<GameContainer>& backpack : squad->backpacks) {
          // The roster does not say which backpack holds a weapon, so all are searched. Empty
          // entries are skipped and the first match is kept.
          if (!weapon && backpack) weapon = backpack->FindById(id);
        }
        ASSERT_TRUE(weapon) << id;
        EXPECT_TRUE(weapon->MeetsRequirements(&stats, lobby.playerLevel, false))
            << "unit " << unit.id << ", weapon " << id << " (" << weapon->prototypeId << ")";
        ++weapons;
      }
    }
    // Without this a roster with no armed unit of the player's would pass with nothing checked.
    EXPECT_GE(weapons, 1u);
  }
}

TEST(BattleScenario, DangerKnobAddsTheUnitsTheBandDepthAndTheQuit) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
  BattleScenario::BattleKnobs knobs;
  knobs.turnGapMs = 50;
  knobs.danger = true;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  // The start, the first turn, the variant's places and the places of every unit with the knob's.
  const std::vector<Bytes> received = NextPayloads(client, 4);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[1], kTurnOf77);
  for (size_t i = 2; i < 4; ++i) EXPECT_EQ(received[i][0] | received[i][1] << 8, 511) << i;
  // The second place record is longer because it also carries the units added by the knob.
  EXPECT_GT(received[3].size(), received[2].size());

  client.Send(GameRequest(513));
  const std::vector<Bytes> answer = NextPayloads(client, 3);
  ASSERT_EQ(answer.size(), 3u);
  // Both turns carry depth 2; then player 88 quits.
  const Bytes turnOf88 = {0x00, 0x02, 0x58, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0x02, 0x00};
  const Bytes turnOf77 = {0x00, 0x02, 0x4D, 0, 0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0, 0, 0x02, 0x00};
  ASSERT_EQ(answer[0].size(), 24u);
  ASSERT_EQ(answer[1].size(), 24u);
  EXPECT_EQ(Bytes(answer[0].begin(), answer[0].begin() + 16), turnOf88);
  EXPECT_EQ(Bytes(answer[1].begin(), answer[1].begin() + 16), turnOf77);
  // The quit comes after the turn is back with player 77, so the turn is not held by the player
  // who leaves.
  EXPECT_EQ(answer[2], (Bytes{0xF5, 0x01, 0x58, 0, 0, 0, 0, 0, 0, 0}));

  // Read after the start, the scenario's roster has grown from two units to four, the new ones at
  // the end; index 3 below is therefore unit 7703.
  Roster roster = scenario.GetRoster();
  std::vector<int64_t> units;
  for (const Roster::Unit& unit : roster.units) units.push_back(unit.id);
  EXPECT_EQ(units, (std::vector<int64_t>{7701, 8801, 7702, 7703}));
  EXPECT_EQ(roster.units[3].x, 0);
  EXPECT_EQ(roster.units[3].y, 5);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(BattleScenario, TutorialVariantStartsATutorialGameRightAfterTheLobbyAndPlacesItsUnits) {
  BattleScenario scenario;
  // Using the variant is enough to enter the lobby and start the battle, so the test sends no
  // request after signing in.
  ASSERT_TRUE(scenario.UseVariant(testpeer::kTutorialVariant));
  LobbyClient client(scenario, "Alpha1");
  const std::vector<Bytes> received = client.Next(10);
  ASSERT_EQ(received.size(), 10u);
  std::vector<uint16_t> ids;
  for (const Bytes& payload : received) ids.push_back(static_cast<uint16_t>(payload[0] | payload[1] << 8));
  EXPECT_EQ(ids, (std::vector<uint16_t>{104, 105, 201, 205, 402, 204, 403, 505, 512, 511}));
  // Index 7 is the 505 in the list of ids checked above. It is read as the client would read it,
  // behind the two id bytes.
  const Bytes& start = received[7];
  GameParams params;
  ASSERT_TRUE(params.Read(StreamOf(Bytes(start.begin() + 2, start.end()))));
  EXPECT_EQ(params.gameType, 0);
  EXPECT_EQ(params.mapSettingId, 3);
  const Roster roster = scenario.GetRoster();
  // Must stay an ASSERT, because the unit at index 3 is read next.
  ASSERT_EQ(roster.units.size(), 4u);
  EXPECT_EQ(roster.units[3].name, "manikin");
  EXPECT_EQ(received[8], kTurnOf77);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

}  // namespace
}  // namespace qlx::test
