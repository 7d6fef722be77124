/*
 * Feeds message bodies to the handlers found by id in the global handler table and checks what
 * reaches the rest of the client. A body comes from a recorded hex file, sometimes patched, or is
 * assembled field by field. Each test then looks at the handler's answer, the ordered call list of
 * the fake battle or screens, the changed model fields, or the bytes still unread. The unread
 * count and the log line about leftover data show how far a handler got before it gave up. Several
 * tests loop over cases on one shared battle, so recorded state has to be cleared or overwritten
 * between cases.
 */
#include "client/net/handlers/BattleCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/LastGameRecord.h"
#include "client/net/chat/MSGData.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/PlayerTag.h"
#include "tests/client/net/handlers/BattleHandlerFixture.h"

namespace qlx::test {
namespace {

// Adds the two helpers that the flag count tests share: one flattens the global chat queue into
// comparable strings, the other builds a body for id 525 holding a single entry.
class BattleCommands : public BattleHandlerFixture {
 protected:
  // The chat lines posted, as "<key>: <text>".
  static std::vector<std::string> ChatLines() {
    std::vector<std::string> lines;
    for (const auto& message : MessageList::Instance().GetMessages()) {
      // The sender precedes the key, so an expected line that starts with "|: " has both an empty
      // sender and an empty key.
      lines.push_back(message->sender + "|" + message->key + ": " + WideToUtf8(message->text));
    }
    return lines;
  }

  static Bytes FlagBody(int64_t player, int16_t count, int16_t goal, bool announce) {
    // The leading two bytes are the number of entries, here 1. One entry takes 13 bytes: player 8,
    // count 2, goal 2 and the announce byte, which makes the body 15 bytes long.
    return Join({Le(1, 2), Le(player, 8), Le(count, 2), Le(goal, 2), Le(announce ? 1 : 0, 1)});
  }
};

// The arguments in the expected call texts pin the order in which fields are read, since swapped
// fields would swap the numbers. Id 512 also fixes that the rest time is set before the turn
// changes.
TEST_F(BattleCommands, PassFieldsInBodyOrderAndAnswerWhatTheBattleAnswers) {
  const struct {
    int16_t id;
    Calls calls;
  } cases[] = {
      {501, {"OnPlayerQuit(77)"}},
      {503, {"SetPlayerFlags(77, 4)"}},
      {504, {"SetPlayerStatus(88, 2)"}},
      {512, {"SetGameRestTime(600000)", "OnTurnChanged(77, 60000, 0)"}},
  };
  // Running both answers shows that the handler passes on the battle's result instead of returning
  // a constant; the calls must be the same either way.
  for (const bool answer : {true, false}) {
    for (const auto& one : cases) {
      battle->calls.clear();
      battle->answer = answer;
      EXPECT_EQ(Run(one.id, Fixture(std::to_string(one.id) + ".hex")), answer) << one.id;
      EXPECT_EQ(battle->calls, one.calls) << one.id;
    }
  }
  EXPECT_FALSE(HasUnprocessedLine());
}

// The running check has to come before the first read: the answer is false and the unread size
// still equals the whole body.
TEST_F(BattleCommands, WithoutARunningBattleReadNothing) {
  battle->running = false;
  for (const int16_t id : {501, 503, 504, 512, 513, 525, 526, 527}) {
    const Bytes body = Fixture(std::to_string(id) + ".hex");
    // The message is built here rather than through Run because its read position is needed after
    // the handler returns.
    const IntrusivePtr<DataGram> message = Message(id, body);
    EXPECT_FALSE(CommandHandlers::Instance().Find(id)(message)) << id;
    EXPECT_EQ(message->UnreadSize(), static_cast<int32_t>(body.size())) << id;
  }
  EXPECT_TRUE(battle->calls.empty()) << testing::PrintToString(battle->calls);
  // Nothing in the setup assigns these two fields, so -1 is their starting value and proves that
  // neither was touched.
  EXPECT_EQ(alpha->capturedFlags, -1);
  EXPECT_EQ(battle->usedClanBonus, -1);
}

// The end of the body is checked before either call is made, so one extra byte suppresses both the
// rest time and the turn change.
TEST_F(BattleCommands, TurnWithALeftoverByteCallsNeither) {
  Bytes body = Fixture("512.hex");
  body.push_back(0xEE);
  EXPECT_FALSE(Run(512, body));
  EXPECT_TRUE(battle->calls.empty()) << testing::PrintToString(battle->calls);
  EXPECT_TRUE(log->HasLine(":---->>>  Stream has unprocessed data: 1"));
}

TEST_F(BattleCommands, PlayerOutOfTheOwnPlayerClosesTheOverlaysAndTheRoute) {
  alpha->timeLeft = 30000;
  enemy->timeLeft = 20000;
  EXPECT_TRUE(Run(513, Fixture("513.hex")));
  // The order is part of the expectation: overlays close first, then the pending action is
  // dropped, then the route preview is hidden.
  EXPECT_EQ(battle->calls, (Calls{"CloseOverlayScreens", "ClearPendingAction", "ShowRoutePreview(false)"}));
  EXPECT_EQ(alpha->timeLeft, 0);
  EXPECT_EQ(enemy->timeLeft, 20000);
}

TEST_F(BattleCommands, PlayerOutOfAnotherPlayerOnlyEndsItsTurnTime) {
  alpha->timeLeft = 30000;
  enemy->timeLeft = 20000;
  // The body of id 513 is nothing but the eight-byte player id. For a player other than the own
  // one, the turn time drops to 0 and the battle gets no call.
  EXPECT_TRUE(Run(513, Le(kEnemyPlayer, 8)));
  EXPECT_TRUE(battle->calls.empty()) << testing::PrintToString(battle->calls);
  EXPECT_EQ(alpha->timeLeft, 30000);
  EXPECT_EQ(enemy->timeLeft, 0);
}

// A chat line needs the announce byte, a stored count other than -1 and a new count above the
// stored one. Its last part is the growth, not the total: 1 to 3 gives "|2" and 11 to 12 gives
// "|1". The banner appears when such a growth reaches or passes the goal, as 5 does with a goal of
// 4, while 3 to 3 with a goal of 3 shows none.
TEST_F(BattleCommands, FlagCountsAnnounceOnlyAGrowthOfAKnownCount) {
  const struct {
    const char* name;
    int64_t player;
    int16_t stored;
    int16_t count;
    int16_t goal;
    bool announce;
    std::vector<std::string> chat;
    Calls banners;
  } cases[] = {
      {"own 1 to 3", 77, 1, 3, 12, true, {"|: $hierarchy.msg.yougotflag|2"}, {}},
      {"announce clear", 77, 1, 3, 12, false, {}, {}},
      {"never set", 77, -1, 3, 12, true, {}, {}},
      {"no growth", 77, 3, 3, 3, true, {}, {}},
      {"other player", 88, 0, 1, 12, true, {"|: $hierarchy.msg.gotflag|#{!0xFF2C95FE}Enemy9#{!}|1"}, {}},
      {"own goal",
       77,
       11,
       12,
       12,
       true,
       {"|: $hierarchy.msg.yougotflag|1"},
       {"ShowBanner(#{!0xFF00FF00}Alpha1#{!} wins!)"}},
      {"other goal",
       88,
       2,
       5,
       4,
       true,
       {"|: $hierarchy.msg.gotflag|#{!0xFF2C95FE}Enemy9#{!}|3"},
       {"ShowBanner(#{!0xFF2C95FE}Enemy9#{!} wins!)"}},
  };
  for (const auto& one : cases) {
    // The chat queue is a singleton and the recorders live for the whole test, so without these
    // resets a case would also see the output of the one before it.
    MessageList::Instance().Clear();
    sounds->played.clear();
    battle->calls.clear();
    const IntrusivePtr<PlayerItem> item = one.player == kOwnPlayer ? alpha : enemy;
    item->capturedFlags = one.stored;
    EXPECT_TRUE(Run(525, FlagBody(one.player, one.count, one.goal, one.announce))) << one.name;
    EXPECT_EQ(ChatLines(), one.chat) << one.name;
    // The sound is tied to the chat line: exactly one counter sound when a line was posted, none
    // when the case stays silent.
    EXPECT_EQ(sounds->played,
              one.chat.empty() ? std::vector<std::string>{} : std::vector<std::string>{"/sound/counter.ogg"})
        << one.name;
    EXPECT_EQ(battle->calls, one.banners) << one.name;
    // Count and goal are stored in the silent cases too; the announce byte and the growth decide
    // only what is shown.
    EXPECT_EQ(item->capturedFlags, one.count) << one.name;
    EXPECT_EQ(item->flagsNeeded, one.goal) << one.name;
  }
}

// The first message lifts the count from 10 to 12 and meets the goal. The second finds 12 already
// stored, so there is no growth and neither a banner nor a chat line follows.
TEST_F(BattleCommands, FlagGoalShowsTheBannerOnceAndARepeatNone) {
  alpha->capturedFlags = 10;
  EXPECT_TRUE(Run(525, FlagBody(kOwnPlayer, 12, 12, true)));
  EXPECT_TRUE(Run(525, FlagBody(kOwnPlayer, 12, 12, true)));
  EXPECT_EQ(battle->calls, (Calls{"ShowBanner(#{!0xFF00FF00}Alpha1#{!} wins!)"}));
  EXPECT_EQ(MessageList::Instance().Size(), 1u);
}

TEST_F(BattleCommands, FlagCountOfAnUnknownPlayerIsSkipped) {
  // Two entries, the first for a player who is not in the battle. Its remaining fields must still
  // be consumed, otherwise the second entry would be read from the wrong offset and the own count
  // would not become 2.
  const Bytes body = Join({Le(2, 2), Le(4242, 8), Le(5, 2), Le(12, 2), Le(1, 1), Le(kOwnPlayer, 8), Le(2, 2),
                           Le(12, 2), Le(0, 1)});
  EXPECT_TRUE(Run(525, body));
  EXPECT_EQ(alpha->capturedFlags, 2);
  EXPECT_TRUE(MessageList::Instance().GetMessages().empty());
}

// The chat text uses "|" to separate its parts and "#{" to open markup, and a nick is free text.
// The "|" before "$a" becomes a broken bar and the whole "#{...}" section disappears, both in the
// chat line and in the banner.
TEST_F(BattleCommands, AnotherPlayersNickCannotSplitTheMessageOrCarryMarkup) {
  enemy->player->nick = "x|$a#{:www|y}";
  enemy->colour = 40;
  enemy->capturedFlags = 0;
  EXPECT_TRUE(Run(525, FlagBody(kEnemyPlayer, 12, 12, true)));
  ASSERT_EQ(MessageList::Instance().Size(), 1u);
  const std::string text = WideToUtf8(MessageList::Instance().GetMessages().front()->text);
  const std::string prefix = "$hierarchy.msg.gotflag|";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  // Cuts from the prefix up to the last separator, so a "|" surviving inside the nick would stay
  // in this part and fail the comparison below.
  const std::string nickPart = text.substr(prefix.size(), text.rfind('|') - prefix.size());
  EXPECT_EQ(text.substr(text.rfind('|')), "|12");
  // Out of the colour table the nick is white; nothing of it splits the message into a part of its own (a
  // part "$a" would be localised) or links.
  EXPECT_EQ(nickPart, "#{!0xFFFFFFFF}x\u00A6$a#{!}");
  ASSERT_EQ(battle->calls.size(), 1u);
  EXPECT_EQ(battle->calls[0], "ShowBanner(#{!0xFFFFFFFF}x\u00A6$a#{!} wins!)");
}

// Unlike the turn message, entries are stored while they are read, before the end of the body is
// checked. The handler answers false, yet the own count has already moved from 1 to 3.
TEST_F(BattleCommands, FlagCountsWithLeftoverBytesKeepWhatTheyStored) {
  Bytes body = Fixture("525.hex");
  body.push_back(0xEE);
  alpha->capturedFlags = 1;
  EXPECT_FALSE(Run(525, body));
  EXPECT_EQ(alpha->capturedFlags, 3);
  EXPECT_TRUE(log->HasLine(":---->>>  Stream has unprocessed data: 1"));
}

TEST_F(BattleCommands, MapMarkOfAnUnknownPlayerLeavesTheCellUnread) {
  const IntrusivePtr<DataGram> message = Message(526, Join({Le(4242, 8), Le(5, 2), Le(6, 2)}));
  EXPECT_FALSE(CommandHandlers::Instance().Find(526)(message));
  // Only the eight-byte id was read; the two coordinates of two bytes each remain. The handler
  // returns before the check for leftover data, hence no log line.
  EXPECT_EQ(message->UnreadSize(), 4);
  EXPECT_FALSE(HasUnprocessedLine());
  EXPECT_TRUE(battle->calls.empty());
}

TEST_F(BattleCommands, MapMarkOfAKnownPlayerStoresTheCellAndRedrawsTheMark) {
  EXPECT_TRUE(Run(526, Fixture("526.hex")));
  EXPECT_EQ(enemy->mapMark, (CellPoint{5, 6}));
  EXPECT_EQ(battle->calls, (Calls{"UpdatePlayerMark(88)"}));
}

// The cell is stored as it is read, but the redraw waits for the end check. One extra byte
// therefore leaves the new cell in the model without an UpdatePlayerMark call.
TEST_F(BattleCommands, MapMarkWithALeftoverByteKeepsTheCellButDoesNotRedraw) {
  Bytes body = Fixture("526.hex");
  body.push_back(0xEE);
  EXPECT_FALSE(Run(526, body));
  EXPECT_EQ(enemy->mapMark, (CellPoint{5, 6}));
  EXPECT_TRUE(battle->calls.empty());
}

// The marker overwrites the low eight bits and keeps the upper ones: 0x1234 with marker 5 gives
// 0x1205, and -1 with marker 5 gives 0xFFFFFF05. Marker 255 on -1 changes nothing, because those
// bits are already set.
TEST_F(BattleCommands, ClanBonusMarkerReplacesTheLowByte) {
  const struct {
    int32_t stored;
    uint8_t marker;
    int32_t expected;
  } cases[] = {{-1, 255, -1}, {-1, 5, static_cast<int32_t>(0xFFFFFF05u)}, {0x1234, 5, 0x1205}};
  for (const auto& one : cases) {
    battle->usedClanBonus = one.stored;
    Bytes body = Fixture("527.hex");
    // The marker byte directly follows the eight-byte player id.
    body[8] = one.marker;
    EXPECT_TRUE(Run(527, body)) << one.stored;
    EXPECT_EQ(battle->usedClanBonus, one.expected) << one.stored;
  }
  EXPECT_EQ(alpha->clanFeatures.pairs[3], (ClanFeatures::Pair{2, 10}));
}

TEST_F(BattleCommands, ClanBonusOfAnUnknownPlayerChangesNothing) {
  const Bytes fixture = Fixture("527.hex");
  Bytes body = Le(4242, 8);
  // Replaces the player id and keeps the rest of the recorded body, so the unknown player is the
  // sole difference from a body that is accepted.
  body.insert(body.end(), fixture.begin() + 8, fixture.end());
  const IntrusivePtr<DataGram> message = Message(527, body);
  EXPECT_FALSE(CommandHandlers::Instance().Find(527)(message));
  EXPECT_EQ(battle->usedClanBonus, -1);
  EXPECT_EQ(message->UnreadSize(), static_cast<int32_t>(fixture.size() - 8));
  EXPECT_FALSE(HasUnprocessedLine());
  EXPECT_TRUE(battle->calls.empty());
}

// The selected unit's panel is refreshed first, then each living own unit gets its hint. 7702 is
// dead and 8801 belongs to the enemy, so both are passed over although they are in the unit list.
TEST_F(BattleCommands, ClanBonusShowsTheSelectedUnitAndTheOwnUnitsDangerHints) {
  auto second = AddUnit(7703, kOwnPlayer, 40);
  battle->units =
      MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{ownUnit, deadUnit, enemyUnit, second});
  battle->selectedUnitId = kOwnUnit;
  battle->dangerZoneDepth = 3;
  EXPECT_TRUE(Run(527, Fixture("527.hex")));
  EXPECT_EQ(battle->calls, (Calls{"SetCurrentUnit(7701)", "ShowDangerousZoneHint(7701, true)",
                                  "ShowDangerousZoneHint(7703, true)"}));

  // Another player's bonus, or no danger zone: the panels only.
  for (const int16_t depth : {int16_t{3}, int16_t{0}}) {
    battle->calls.clear();
    battle->dangerZoneDepth = depth;
    Bytes body = Fixture("527.hex");
    // Each pass removes one condition: depth 3 runs with the enemy's id, depth 0 keeps the own id.
    // Patching one byte is enough because both ids fit in the lowest byte of the little-endian
    // field.
    if (depth != 0) body[0] = static_cast<uint8_t>(kEnemyPlayer);
    EXPECT_TRUE(Run(527, body)) << depth;
    EXPECT_EQ(battle->calls, (Calls{"SetCurrentUnit(7701)"})) << depth;
  }
}

TEST_F(BattleCommands, GameResultFillsTheRecordsAndSwitchesToTheResults) {
  // A row left from an earlier result. Exactly two rows afterwards prove that the list is replaced
  // and not appended to.
  GameResultList::Instance().rows.push_back(MakeIntrusive<GameResultItem>());
  EXPECT_TRUE(Run(502, Fixture("502.hex")));
  const GameResultSummary& summary = LastGameRecord::Instance().summary;
  EXPECT_EQ(summary.unitsKilled, 2);
  EXPECT_EQ(summary.unitsLost, 1);
  EXPECT_EQ(summary.damageTaken, 120);
  EXPECT_EQ(summary.damageGiven, 250);
  EXPECT_EQ(summary.outcome, 1);
  EXPECT_EQ(summary.experience, 40);
  EXPECT_EQ(summary.elapsed, 600000);
  EXPECT_EQ(summary.expModifiers, 0x0005);
  EXPECT_EQ(summary.money, 15);
  const auto& rows = GameResultList::Instance().rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->tag->nick, "Alpha1");
  EXPECT_EQ(rows[0]->score, 5);
  EXPECT_EQ(rows[0]->rawExperience, 40);
  EXPECT_EQ(rows[1]->tag->nick, "Enemy9");
  EXPECT_EQ(rows[1]->tag->level, 1);
  EXPECT_EQ(rows[1]->rawExperience, 16);
  EXPECT_EQ(screens->calls, (Calls{"SwitchToGameFinishScreen"}));
}

// Covers a body three bytes short, one with an extra byte and one cut after 41 bytes. In each case
// the rows and the summary stay untouched, so values must not be published before the whole body
// has been read.
TEST_F(BattleCommands, GameResultThatDoesNotReadWholeResumesDispatching) {
  const Bytes full = Fixture("502.hex");
  Bytes leftover = full;
  leftover.push_back(0xEE);
  const Bytes cases[] = {Bytes(full.begin(), full.end() - 3), leftover,
                         Bytes(full.begin(), full.begin() + 41)};
  for (const Bytes& body : cases) {
    // Pausing again for each body is needed because the previous pass ended with dispatching
    // resumed; otherwise the check below would hold without the handler doing anything.
    GameClient::Instance().SetPaused(true);
    log->lines.clear();
    EXPECT_FALSE(Run(502, body)) << body.size();
    EXPECT_FALSE(GameClient::Instance().IsPaused()) << body.size();
    EXPECT_TRUE(log->HasLine("HandleGameResult: result not shown")) << body.size();
    EXPECT_TRUE(screens->calls.empty()) << body.size();
    EXPECT_TRUE(GameResultList::Instance().rows.empty()) << body.size();
    EXPECT_EQ(LastGameRecord::Instance().summary.experience, 0) << body.size();
  }
}

}  // namespace
}  // namespace qlx::test
