/*
 * Tests the commands for the lobby's game list (402), a joined game (403) and the start of a
 * battle (505). Bodies are built with the test peer's writers and reach the client by Push, which
 * goes through the connection and dispatcher, or by Handle, which calls the registered handler
 * directly and gives its answer. The results are read from the fake lobby set, the recorded screen
 * and battle calls, the chat queue and the log. Those records add up within a test, so they are
 * cleared between steps.
 */
#include "client/net/handlers/GameCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/settings/UserConfig.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/PreGamePlayerSlots.h"
#include "tests/client/net/handlers/HandlerFixture.h"
#include "tools/testpeer/PeerRecords.h"

namespace qlx::test {
namespace {

// One game of a 402 body. The creator travels in the header's title, and an empty text in a change
// list means that the game is gone.
struct Entry {
  int64_t id;
  // With 0x0021 a new game is announced as an attack; with 0x0001 alone it is not announced.
  uint16_t options;
  std::string creator;
  std::u16string text;
  int8_t teamCount = 2;
  // Sent as a byte after the header and found again in localFlagA.
  bool extra = false;
};

// Layout: a byte for full list or changes, a 16-bit count, then a header and the extra byte per
// game. The count is taken from the entries, so a body cut afterwards still promises all of them.
Bytes GameList(bool full, const std::vector<Entry>& entries) {
  WireWriter writer;
  writer.U8(full ? 1 : 0).U16(static_cast<uint16_t>(entries.size()));
  for (const Entry& entry : entries) {
    GameParamsHeader header;
    header.id = entry.id;
    header.options = entry.options;
    header.title = entry.creator;
    header.text = entry.text;
    header.teamCount = entry.teamCount;
    testpeer::WriteGameParamsHeader(writer, header);
    writer.U8(entry.extra ? 1 : 0);
  }
  return writer.Get();
}

std::vector<int64_t> Ids(const GameParamsHeaderList& games) {
  std::vector<int64_t> ids;
  for (const auto& header : games.headers) ids.push_back(header->id);
  return ids;
}

// The lobby open with its game set; new-game notices on, no one ignored.
class GameCommands : public HandlerFixture {
 protected:
  void SetUp() override {
    HandlerFixture::SetUp();
    screens_->lobbyGames = MakeIntrusive<GameParamsHeaderList>();
    Settings().notifyNewGame = true;
    // The switch for ignoring games created by players on the ignore list; it has no effect until
    // a test fills that list.
    Settings().ignoreFlags[3] = true;
  }
  static UserConfigSettings& Settings() { return UserConfig::Instance().GetSettings(); }
  GameParamsHeaderList& Games() { return *screens_->lobbyGames; }
};

TEST_F(GameCommands, GameListWithoutALobbyOrBodyIsNotProcessed) {
  const Bytes body = GameList(true, {{1, 0, "Bravo2", u"duel"}});
  screens_->lobbyGames = nullptr;
  EXPECT_FALSE(Handle(402, body));
  // Games() dereferences the set, so it has to exist again before the checks below.
  screens_->lobbyGames = MakeIntrusive<GameParamsHeaderList>();
  EXPECT_FALSE(Handle(402, {}));
  EXPECT_EQ(log_->CountLines("Recieved game list unprocessed"), 2u);
  EXPECT_TRUE(Games().headers.empty());
  EXPECT_EQ(screens_->calls, Calls{});
}

TEST_F(GameCommands, FullListReplacesTheSetInTheLobbysOrderWithoutNotices) {
  Push(402,
       GameList(true,
                {{5, 0x0001, "Bravo2", u"a"}, {6, 0, "Carol3", u"b", 2, true}, {7, 0x0002, "Dan4", u"c"}}));
  // The set keeps its own order, not that of the wire: 5, 6, 7 arrive and 7, 6, 5 are held.
  EXPECT_EQ(Ids(Games()), (std::vector<int64_t>{7, 6, 5}));
  EXPECT_EQ(Games().Find(6)->localFlagA, 1);
  EXPECT_EQ(Games().Find(5)->localFlagA, 0);
  // Game 6 has options 0 and would be announced if it came as a change, but a full list stays
  // silent even with notices on.
  EXPECT_EQ(Queued(), std::vector<std::string>{});
  EXPECT_EQ(screens_->calls, Calls{"UpdateGameList"});
  Push(402, GameList(true, {}));
  EXPECT_TRUE(Games().headers.empty());
}

TEST_F(GameCommands, ChangesRemoveUpdateInPlaceAndAnnounceNewGames) {
  Push(402, GameList(true, {{5, 0, "Bravo2", u"a"}, {6, 0, "Carol3", u"b"}}));
  const IntrusivePtr<GameParamsHeader> kept = Games().Find(5);
  MessageList::Instance().Clear();
  // Three cases in one body: 6 is removed by its empty text, 99 is unknown so its removal does
  // nothing, and 5 is updated.
  Push(402, GameList(false, {{6, 0, "Carol3", u""}, {99, 0, "", u""}, {5, 0x0001, "Bravo2", u"a", 4}}));
  EXPECT_EQ(Ids(Games()), std::vector<int64_t>{5});
  // The update must write into the existing header, so that pointers held elsewhere see the new
  // values.
  EXPECT_EQ(Games().Find(5), kept);
  EXPECT_EQ(kept->options, 0x0001);
  EXPECT_EQ(kept->teamCount, 4);
  EXPECT_EQ(Queued(), std::vector<std::string>{});
  Push(402, GameList(false, {{8, 0, "Dan4", u"new one"}}));
  EXPECT_EQ(Ids(Games()), (std::vector<int64_t>{8, 5}));
  EXPECT_EQ(Queued(), std::vector<std::string>{"/$sd: $hierarchy.msg.newgame|#{:nick|Dan4}|new one"});
}

// Attacks are announced even with notices off, ordinary games only with them on. An ignored
// creator silences both kinds while the ignore switch is on.
TEST_F(GameCommands, NewGamesAreAnnouncedByKindSettingAndIgnoreList) {
  auto ignored = MakeIntrusive<PlayerTagSortedBlock>();
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = "Eve5";
  ignored->Insert(tag);
  Client().SetPlayerList(GameClient::kIgnoreList, ignored);
  const struct {
    const char* name;
    uint16_t options;
    const char* creator;
    bool notify;
    bool ignoreCreate;
    std::string notice;  // empty: none
  } cases[] = {
      {"attack, notices off", 0x0021, "Bravo2", false, true,
       "/$sd: $hierarchy.attack.start|#{:nick|Bravo2}|#{:nick|Alpha1}"},
      {"ordinary, notices on", 0, "Bravo2", true, true,
       "/$sd: $hierarchy.msg.newgame|#{:nick|Bravo2}|Alpha1"},
      {"ordinary, notices off", 0, "Bravo2", false, true, ""},
      {"started, not an attack", 0x0001, "Bravo2", true, true, ""},
      {"ignored creator", 0, "Eve5", true, true, ""},
      {"ignored attacker", 0x0021, "Eve5", true, true, ""},
      {"ignored creator, ignoring off", 0, "Eve5", true, false,
       "/$sd: $hierarchy.msg.newgame|#{:nick|Eve5}|Alpha1"},
  };
  int64_t id = 100;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Settings().notifyNewGame = row.notify;
    Settings().ignoreFlags[3] = row.ignoreCreate;
    MessageList::Instance().Clear();
    // Each row needs a fresh id, because a game already in the set would be updated without a
    // notice.
    EXPECT_TRUE(Handle(402, GameList(false, {{++id, row.options, row.creator, u"Alpha1"}})));
    EXPECT_EQ(Queued(),
              row.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.notice});
  }
}

// A notice uses bars between its parts, a dollar sign before language keys and #{...} for tags, so
// names and texts from other players must not bring their own. Names lose such characters, as
// "Bad}y" becomes "Bady". In the text the tag is dropped, the bar turns into a broken bar and a
// space is put before the leading dollar sign.
TEST_F(GameCommands, OutsideTextInANoticeIsNeutralised) {
  EXPECT_TRUE(Handle(402, GameList(false, {{1, 0, "Ev|l#{:www|x}", u"$a|b #{:www|http://x}"}})));
  EXPECT_TRUE(Handle(402, GameList(false, {{2, 0x0021, "Bad}y", u"Vic|tim}"}})));
  EXPECT_EQ(Queued(),
            (std::vector<std::string>{"/$sd: $hierarchy.msg.newgame|#{:nick|Evl}| $a¦b ",
                                      "/$sd: $hierarchy.attack.start|#{:nick|Bady}|#{:nick|Victim}"}));
}

// Entries are applied one at a time, so a body that fails halfway leaves the earlier changes in
// place and the screen must still be refreshed.
TEST_F(GameCommands, ACutEntryOrLeftoverBytesStillRefreshAChangedList) {
  Push(402, GameList(true, {{5, 0, "Bravo2", u"a"}}));
  screens_->calls.clear();
  Bytes cut = GameList(false, {{6, 0, "Carol3", u"b"}, {7, 0, "Dan4", u"c"}});
  // Takes the extra byte and the end of the header from game 7; game 6 before it is complete and
  // stays added.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(Handle(402, cut));
  EXPECT_EQ(Ids(Games()), (std::vector<int64_t>{6, 5}));
  EXPECT_EQ(screens_->calls, Calls{"UpdateGameList"});

  screens_->calls.clear();
  Bytes longer = GameList(false, {{6, 0, "Carol3", u""}});
  longer.push_back(0);
  EXPECT_FALSE(Handle(402, longer));
  EXPECT_TRUE(Logged(":---->>>  Stream has unprocessed data: 1"));
  EXPECT_EQ(Ids(Games()), std::vector<int64_t>{5});
  EXPECT_EQ(screens_->calls, Calls{"UpdateGameList"});

  screens_->calls.clear();
  // No entry can be read from the two bytes after the count, so nothing changes and no refresh is
  // due.
  EXPECT_FALSE(Handle(402, Bytes{0, 0xFF, 0xFF, 1, 2}));
  EXPECT_EQ(Ids(Games()), std::vector<int64_t>{5});
  EXPECT_EQ(screens_->calls, Calls{});
}

Bytes JoinedGame() {
  GameParamsHeader header;
  header.id = 4242;
  header.title = "Bravo2";
  header.text = u"room";
  WireWriter writer;
  testpeer::WriteGameParamsHeader(writer, header);
  testpeer::WritePreGamePlayerSlots(writer, PreGamePlayerSlots());
  return writer.Get();
}

TEST_F(GameCommands, JoinedGameUpdatesAnOpenRoomOrSwitchesToOne) {
  for (const bool open : {true, false}) {
    // The fake's answer to the question whether the room is open, which decides between updating
    // it and switching to it.
    screens_->preGameOpen = open;
    screens_->calls.clear();
    Push(403, JoinedGame());
    EXPECT_EQ(screens_->calls,
              (Calls{"IsPreGameScreenOpen", open ? "UpdatePreGameGameType" : "SwitchToPreGameScreen"}));
    ASSERT_TRUE(screens_->shownHeader);
    EXPECT_EQ(screens_->shownHeader->id, 4242);
  }
  screens_->calls.clear();
  // A cut body must fail before the handler even asks about the room, so the call list stays
  // empty.
  for (const Bytes& cut : CutsOf(JoinedGame())) EXPECT_FALSE(Handle(403, cut)) << cut.size();
  EXPECT_EQ(screens_->calls, Calls{});
}

TEST_F(GameCommands, BattleStartKeepsTheBodyAndSwitchesToTheBattle) {
  Push(505, {1, 2, 3, 4, 5});
  EXPECT_EQ(battle_->calls, (Calls{"ClearPacketQueue", "SetStartData(5)"}));
  ASSERT_TRUE(battle_->startData);
  // The handler passes the body on unread, so the battle can parse it from the first byte.
  EXPECT_EQ(battle_->startData->GetPosition(), 0);
  EXPECT_EQ(Bytes(battle_->startData->GetData(), battle_->startData->GetData() + 5), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(screens_->calls, Calls{"SwitchToGameScreen"});
  EXPECT_TRUE(Logged("* Battle started"));

  battle_->calls.clear();
  screens_->calls.clear();
  // Logged searches all lines, so the first start's line would otherwise spoil the last check.
  log_->lines.clear();
  // Without a body the start is refused before the packet queue is cleared or the screen switched.
  EXPECT_FALSE(Handle(505, {}));
  EXPECT_EQ(battle_->calls, Calls{});
  EXPECT_EQ(screens_->calls, Calls{});
  EXPECT_FALSE(Logged("* Battle started"));
}

}  // namespace
}  // namespace qlx::test
