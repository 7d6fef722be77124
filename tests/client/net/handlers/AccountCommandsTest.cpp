/*
 * Feeds account messages to the handlers and checks the client state, the recorded screen calls
 * and the requests sent back. The helpers at the top write message bodies byte by byte, some
 * through the test peer's own writers. Push or Handle then delivers a body, where Handle also
 * gives the handler's answer, so refusals are checked through it. A recurring rule is that a body
 * is read completely before it is applied: one that is cut short must leave the state as it was
 * and cause no screen call. Expected request lists end with a marker, which shows that nothing
 * else was sent before it.
 */
#include "client/net/handlers/AccountCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/net/HandleEnterGameServer.h"
#include "client/net/PlayerCardData.h"
#include "client/net/chat/MessageManager.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/Screen.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/ServerTime.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitStats.h"
#include "tests/client/net/handlers/HandlerFixture.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeClock.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerRecords.h"

namespace qlx::test {
namespace {

using testpeer::LobbyScenario;

// One minute in file time units of 100 ns: 60 * 10000000.
constexpr int64_t kMinuteTicks = 600000000;

// The account has a player when both nicks passed on are the same; with "Bravo2" the body
// describes an account without one.
Bytes AccountState(bool hasPlayer, uint8_t flags) {
  LobbyScenario::LobbyKnobs knobs;
  knobs.accountFlags = flags;
  return LobbyScenario::AccountStateBody(hasPlayer ? "Alpha1" : "Bravo2", "Alpha1", knobs);
}

Player PlayerRecord(int16_t level, const std::string& nick = "Alpha1") {
  Player player;
  player.id = 5001;
  player.nick = nick;
  player.level = level;
  player.area = 1;
  player.unitIds = {7001, 7002, 7003};
  player.times = {};
  // Derived from the level, so a test can tell which record the awards came from: level 4 gives 40
  // and level 6 gives 60.
  player.awards.counters[2] = static_cast<uint16_t>(level * 10);
  return player;
}

// Mask, then the masked parts: the player, units 7001-7003 and containers whose capacity names them.
Bytes PlayerData(uint8_t mask, const Player& player) {
  WireWriter writer;
  writer.U8(mask);
  if ((mask & 0x01) != 0) testpeer::WritePlayer(writer, player);
  if ((mask & 0x02) != 0) testpeer::WriteGameContainer(writer, GameContainer(5001, 100));
  // Unit and container bits alternate in the mask, but the body holds all units first and the
  // containers after them. That is why there are two tables and two loops instead of one pass over
  // the bits.
  constexpr std::pair<int, int> kUnits[] = {{0x04, 7001}, {0x10, 7002}, {0x40, 7003}};
  constexpr std::pair<int, int> kContainers[] = {{0x08, 10}, {0x20, 11}, {0x80, 12}};
  for (const auto& [bit, id] : kUnits) {
    if ((mask & bit) != 0) testpeer::WriteUnit(writer, Unit(id, 5001));
  }
  for (const auto& [bit, capacity] : kContainers) {
    if ((mask & bit) != 0)
      testpeer::WriteGameContainer(writer, GameContainer(0, static_cast<int16_t>(capacity)));
  }
  return writer.Get();
}

Bytes Ban(int64_t end, const std::u16string& reason) {
  WireWriter writer;
  // The leading 2 makes the status a ban; without the end time and reason that follow it, the
  // reader refuses the body.
  writer.U8(2).I64(end).WStr(reason);
  return writer.Get();
}

Bytes MoneyBody(int32_t money, int8_t attack1, int8_t attack2, uint8_t flags = 3) {
  WireWriter writer;
  // The handler files these values in order: the money in statistics[9], then 20, 30 and 40 in
  // statistics[10] to [12], and the 6 in counters[3]. The two attack counts are bytes.
  writer.U8(flags).I32(money).I32(20).I32(30).I32(40).I16(6).U8(static_cast<uint8_t>(attack1));
  writer.U8(static_cast<uint8_t>(attack2)).I64(0);
  return writer.Get();
}

using AccountCommands = HandlerFixture;

// The enter request goes out at once when there is a player, no lock and a pending enter. In the
// other cases the main menu is refreshed, and also switched to if it is not open yet. The pending
// mark is used up by the request alone, so a locked account keeps it.
TEST_F(AccountCommands, AccountStateEntersAtOnceOnlyWithAPlayerNoLockAndAPendingEnter) {
  const struct {
    bool hasPlayer;
    bool locked;
    bool pending;
    bool mainMenuOpen;
    bool sends103;
    Calls calls;
  } cases[] = {
      {true, false, true, false, true, {}},
      {true, true, true, true, false, {"RefreshMainMenu"}},
      {true, true, true, false, false, {"RefreshMainMenu", "SwitchToMainMenuScreen"}},
      {true, false, false, true, false, {"RefreshMainMenu"}},
      {false, false, true, false, false, {"RefreshMainMenu", "SwitchToMainMenuScreen"}},
      {false, true, false, true, false, {"RefreshMainMenu"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << row.hasPlayer << row.locked << row.pending << row.mainMenuOpen);
    screens_->calls.clear();
    screens_->mainMenuOpen = row.mainMenuOpen;
    Client().SetPendingEnter(row.pending);
    const size_t mark = Mark();
    // Bit 0x04 is the lock, so 0x05 is the locked form of 0x01.
    Push(104, AccountState(row.hasPlayer, row.locked ? 0x05 : 0x01));
    EXPECT_EQ(screens_->calls, row.calls);
    EXPECT_EQ(Client().IsPendingEnter(), row.pending && !row.sends103);
    EXPECT_EQ((Client().GetAccount().flags & 0x04) != 0, row.locked);
    const LoginData& login = Client().GetLoginData();
    EXPECT_EQ(login.playerId, row.hasPlayer ? 77 : 0);
    EXPECT_EQ(login.playerLevel, row.hasPlayer ? 3 : 0);
    EXPECT_EQ(login.deletionCountdown, -1);
    std::vector<std::string> expected;
    // 4D is 77, the player id from the account state, written as eight bytes with the lowest
    // first.
    if (row.sends103) expected.push_back("103: 4D 00 00 00 00 00 00 00 08 07 06 05 04 03 02 01 00");
    expected.push_back(std::string("103: ") + kMarkerBodyHex);
    EXPECT_EQ(RequestsUpToMarker(mark), expected);
  }
}

TEST_F(AccountCommands, AccountStateCutShortOrWithoutBodyAppliesNothing) {
  // A value the body does not contain, so any partial application would show.
  Client().GetLoginData().playerId = 9;
  const Bytes body = AccountState(true, 0x01);
  for (const Bytes& cut : CutsOf(body)) {
    EXPECT_FALSE(Handle(104, cut)) << cut.size();
  }
  EXPECT_EQ(Client().GetLoginData().playerId, 9);
  EXPECT_EQ(screens_->calls, Calls{});
  // The complete body is accepted, so the refusals above come from the missing bytes.
  EXPECT_TRUE(Handle(104, body));
}

// Mask 0x05 brings the player and the first unit, 0x80 just the third container, and 0xFF all
// parts. What the mask leaves out keeps its value: under 0x80 the player stays at level 2.
TEST_F(AccountCommands, PlayerDataReadsOnlyTheMaskedParts) {
  const struct {
    uint8_t mask;
    bool player;
    bool storage;
    std::array<int64_t, 3> unitIds;
    std::array<int16_t, 3> capacities;  // -1: no container
  } cases[] = {
      {0x05, true, false, {7001, 0, 0}, {-1, -1, -1}},
      {0x80, false, false, {0, 0, 0}, {-1, -1, 12}},
      {0xFF, true, true, {7001, 7002, 7003}, {10, 11, 12}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.mask));
    // Clears the units, containers and storage of the previous row, which would otherwise look as
    // if they had come with this mask.
    Client().ResetPlayerState();
    auto before = MakeIntrusive<Player>(0, "Before");
    before->level = 2;
    Client().SetPlayer(before);
    Push(105, PlayerData(row.mask, PlayerRecord(9)));
    EXPECT_EQ(Client().GetState(), GameClient::kPlayerReceived);
    EXPECT_EQ(Client().GetPlayer()->level, row.player ? 9 : 2);
    EXPECT_EQ(static_cast<bool>(Client().GetStorage()), row.storage);
    for (int32_t i = 0; i < 3; ++i) {
      // A slot without data still holds a unit, with id 0, so it can be read without a null check.
      // A container may be missing, as the next lines allow for.
      EXPECT_EQ(Client().GetTeamUnit(i)->unitId, row.unitIds[static_cast<size_t>(i)]) << i;
      const IntrusivePtr<GameContainer> container = Client().GetUnitContainer(i);
      EXPECT_EQ(container ? container->capacity : -1, row.capacities[static_cast<size_t>(i)]) << i;
    }
  }
}

// Before a new player record replaces the old one, the old level and awards are kept as the
// previous ones. With no player yet, the first record serves as its own predecessor: level 4 gives
// previous 4, then 6 gives 4 and 7 gives 6.
TEST_F(AccountCommands, PlayerDataKeepsThePreviousLevelAndAwardsAndRefreshesTheScreens) {
  Client().SetPlayer(nullptr);
  Push(105, PlayerData(0x01, PlayerRecord(4)));
  EXPECT_EQ(Client().GetPreviousLevel(), 4);
  EXPECT_EQ(Client().GetPreviousAwards().counters[2], 40);
  EXPECT_EQ(screens_->calls, (Calls{"UpdatePlayerCard", "ReloadPerkScreen(-1)", "RebindStorageScreen"}));
  Push(105, PlayerData(0x01, PlayerRecord(6)));
  EXPECT_EQ(Client().GetPlayer()->level, 6);
  EXPECT_EQ(Client().GetPreviousLevel(), 4);
  Push(105, PlayerData(0x01, PlayerRecord(7)));
  EXPECT_EQ(Client().GetPreviousLevel(), 6);
  EXPECT_EQ(Client().GetPreviousAwards().counters[2], 60);
  // Without a player record nothing moves.
  Push(105, PlayerData(0x04, PlayerRecord(8)));
  EXPECT_EQ(Client().GetPreviousLevel(), 6);

  // Resetting the player state also drops the blockpost and the remembered level and awards.
  Client().SetBlockpost(MakeIntrusive<BlockpostInfo>());
  Client().ResetPlayerState();
  EXPECT_FALSE(Client().GetBlockpost());
  EXPECT_EQ(Client().GetPreviousLevel(), 0);
  EXPECT_EQ(Client().GetPreviousAwards().counters[2], 0);
}

TEST_F(AccountCommands, PlayerDataMarksAWarDeserterWhoseTimeLiesAhead) {
  // 36000000000 ticks are one hour. A time one hour ahead sets the flag; one in the past does not,
  // and neither does a stamp of zero.
  const struct {
    int64_t offset;
    bool deserter;
  } cases[] = {{36000000000, true}, {-36000000000, false}, {0, false}};
  for (const auto& row : cases) {
    Player record = PlayerRecord(5);
    // Zero is written as it is instead of being added to the present, so this row tests an empty
    // stamp and not the current moment.
    record.times[4] = row.offset == 0 ? 0 : ServerNow() + row.offset;
    Push(105, PlayerData(0x01, record));
    EXPECT_EQ((Client().GetPlayer()->flags & Player::kFlagWarDeserter) != 0, row.deserter) << row.offset;
  }
}

TEST_F(AccountCommands, PlayerDataStoresTheNickForTheChatAndASecondEnterKeepsTheChannels) {
  Push(105, PlayerData(0x01, PlayerRecord(5)));
  EXPECT_EQ(Client().GetLastPlayerNick(), "Alpha1");
  EXPECT_EQ(Client().GetMessageManager().GetOwnNick(), "Alpha1");
  // The nick from the player record is what lets the chat recognise the player's own lines.
  const MSGData own("Alpha1", "", u"hello", 0);
  EXPECT_TRUE(own.IsFromSelf(Client().GetMessageManager().GetOwnNick()));
  Client().GetMessageManager().CreateChannel("Bravo2", false, false);
  const size_t channels = Client().GetMessageManager().GetChannels().size();
  // A second enter reply for the same nick must leave the open conversations in place.
  ASSERT_TRUE(HandleEnterGameServer(MessageOf(13, testpeer::SignInScenario::EnterReplyBody("Alpha1"))));
  EXPECT_EQ(Client().GetMessageManager().GetChannels().size(), channels);
  EXPECT_TRUE(Client().GetMessageManager().FindChannel("Bravo2"));
}

TEST_F(AccountCommands, PlayerDataCutShortAppliesNoPart) {
  auto before = MakeIntrusive<Player>(0, "Before");
  Client().SetPlayer(before);
  // With all parts in the body, the cuts also fall inside later parts, after a complete player has
  // been read. Even then the old player object stays in place and the state does not advance.
  const Bytes body = PlayerData(0xFF, PlayerRecord(9));
  for (const Bytes& cut : CutsOf(body)) EXPECT_FALSE(Handle(105, cut)) << cut.size();
  EXPECT_EQ(Client().GetPlayer(), before);
  EXPECT_EQ(Client().GetPlayer()->nick, "Before");
  EXPECT_FALSE(Client().GetStorage());
  EXPECT_EQ(Client().GetTeamUnit(0)->unitId, 0);
  EXPECT_EQ(Client().GetState(), GameClient::kEntered);
  EXPECT_EQ(screens_->calls, Calls{});
}

TEST_F(AccountCommands, LocationStatusEndsTheSessionWithTheExitReason) {
  const struct {
    Bytes body;
    int32_t reason;
  } cases[] = {{{1}, 1}, {{3}, 3}, {{4}, 4}, {{9}, 9}, {{}, 0}};
  for (const auto& row : cases) {
    // Each row ends the session, so the next one needs a new sign-in before it can show another
    // disconnect.
    if (!Client().IsConnected()) SignIn();
    screens_->calls.clear();
    EXPECT_TRUE(Handle(106, row.body));
    // The reason is the status byte itself, and an empty body counts as 0.
    EXPECT_EQ(Client().GetExitReason(), row.reason);
    EXPECT_FALSE(Client().IsConnected());
    EXPECT_EQ(screens_->calls, Calls{"ShowMainMenu"});
  }
}

TEST_F(AccountCommands, BanShowsItsLengthAndTheStrippedReasonInFont0) {
  auto clock = InstallFakeClock();
  // The clock stands still, so the remaining time is exact and cannot lose a minute while the rows
  // run.
  clock->SetFileTime(133485408000000000ull, 0);
  const int64_t now = ServerNow();
  const struct {
    // The value -1 means a ban without end; others are points in time. An end 90 minutes ahead
    // reads as 1 h 30 min, and one already past as 0 h 0 min. The reason loses its links but keeps
    // its text.
    int64_t end;
    std::u16string reason;
    std::string text;
  } cases[] = {
      {-1, u"", "You cannot play now.\n\n#{!0xFFE04000}Banned forever#{!}"},
      {now + 90 * kMinuteTicks, u"", "\n#{!0xFFE04000}Banned for 1 h 30 min#{!}"},
      {now - kMinuteTicks, u"", "\n#{!0xFFE04000}Banned for 0 h 0 min#{!}"},
      {INT64_MIN + 1, u"", "\n#{!0xFFE04000}Banned for 0 h 0 min#{!}"},  // no overflow
      {now + 61 * kMinuteTicks, u"see #{:www|http://bad.example}here",
       "\n#{!0xFFE04000}Banned for 1 h 1 min#{!}\n#[*0]#[!0x66000000]see here\n"},
  };
  for (const auto& row : cases) {
    screens_->calls.clear();
    EXPECT_TRUE(Handle(106, Ban(row.end, row.reason)));
    // The endless ban alone carries the marks at its start and end; the timed rows begin directly
    // with a line break.
    const std::string start = row.end == -1 ? "#[@1]" : "";
    EXPECT_EQ(screens_->calls,
              Calls{"ShowInfoPopup(" + start + row.text + (row.end == -1 ? "#[@2]" : "") + ", 0)"});
  }
  // Showing the ban does not end the session by itself; that happens when the popup is closed.
  EXPECT_TRUE(Client().IsConnected());
  // Two bytes after the status are too few for the eight of the end time.
  EXPECT_FALSE(Handle(106, Bytes{2, 1, 2}));
}

TEST_F(AccountCommands, ClosingTheBanPopupExitsToTheLoader) {
  Client().SetLoaderPath("");
  EXPECT_TRUE(Handle(106, Ban(-1, u"")));
  ASSERT_NE(screens_->infoClosed, nullptr);
  // Calls the stored callback as closing the popup would. It leads to the loader exit, which here
  // logs that none is configured, and the connection is gone afterwards.
  screens_->infoClosed(nullptr);
  EXPECT_TRUE(Logged("GameClient::ExitToLoader: no loader configured"));
  EXPECT_FALSE(Client().IsConnected());
}

Bytes CardBody(uint8_t away, uint8_t country) {
  WireWriter writer;
  testpeer::WritePlayer(writer, PlayerRecord(12, "Bravo2"));
  for (int64_t id : {8001, 8002, 8003}) {
    testpeer::WriteUnit(writer, Unit(id, 6001));
    // Follows directly behind each unit, so it has to be written inside the loop for the reader to
    // stay in step.
    writer.U16(0).U16(0).U16(0);  // the summary: no weapons, no armour
  }
  writer.U8(1).WStr(u"duel").U8(0).U8(away).U8(country);
  return writer.Get();
}

// A bare screen that has nothing but a name, enough to put a given screen on top of the stack
// without its real class.
class NamedScreen : public Screen {
 public:
  explicit NamedScreen(const std::string& name) { SetName(name); }
};

void OpenNamed(const char* name) {
  GUIManager::Instance().PushScreen(MakeIntrusive<NamedScreen>(name), 0, true);
}

TEST_F(AccountCommands, PlayerCardIsShownUnlessAPopupLikeScreenIsOnTop) {
  UseSamplePopupLayouts();
  const Bytes body = CardBody(1, 7);
  // Reads the body once without the handler. Since the handler answers false for a bad body as
  // well as for a covering screen, a mistake in CardBody could otherwise pass for the refusal that
  // the table expects.
  ASSERT_TRUE(PlayerCardData().Read(IntrusivePtr<BaseFile>(MessageOf(107, body)->body.get())))
      << "the hand-written card body does not fit the reader";
  EXPECT_TRUE(Handle(107, body));
  ASSERT_TRUE(screens_->shownCard);
  EXPECT_EQ(screens_->shownCard->player->nick, "Bravo2");
  EXPECT_EQ(screens_->shownCard->player->away, 1);
  EXPECT_EQ(screens_->shownCard->player->country, 7);
  EXPECT_EQ(screens_->shownCard->units[2]->unitId, 8003);
  EXPECT_EQ(screens_->shownCard->combatName, u"duel");
  struct Case {
    const char* what;
    // A captureless lambda converts to this pointer, so each row can carry its own way of opening
    // screens.
    void (*open)();
    bool shows;
  };
  const Case cases[] = {
      {"approval", [] { OpenNamed("ApproveScreen"); }, false},
      {"information popup", [] { ShowInfoPopup(u"Saved.", 1); }, false},
      {"question",
       [] { ShowQuestionPopup(u"Add Bravo2 to your friends list?", "PlayerInfoScreen", nullptr); }, false},
      {"clan screen", [] { OpenNamed("ClanInfoScreen"); }, false},
      {"location", [] { OpenNamed("LocationScreen"); }, true},
      {"popup under the location",
       [] {
         ShowInfoPopup(u"Saved.", 1);
         // The location covers the popup, and the card is shown: the topmost screen decides, not
         // what lies beneath it.
         OpenNamed("LocationScreen");
       },
       true},
  };
  for (const Case& c : cases) {
    screens_->calls.clear();
    c.open();
    // The refusing rows must not depend on a top screen that carries this name.
    EXPECT_NE(GUIManager::Instance().GetTopScreen()->GetName(), "PopupScreen") << c.what;
    EXPECT_EQ(Handle(107, body), c.shows) << c.what;
    EXPECT_EQ(screens_->calls, c.shows ? Calls{"ShowPlayerCard"} : Calls{}) << c.what;
    // Empties the stack, as a popup left over would block the card in the next row.
    GUIManager::Instance().PopAllScreens();
  }
  Bytes longer = body;
  // One byte too many refuses the card as well, although no popup is open any more.
  longer.push_back(0);
  screens_->calls.clear();
  EXPECT_FALSE(Handle(107, longer));
  EXPECT_TRUE(Logged(":---->>>  Stream has unprocessed data: 1"));
  EXPECT_EQ(screens_->calls, Calls{});
}

TEST_F(AccountCommands, MoneyChangedAnnouncesTheIncreaseOnlyOutsideTheShopAndStorage) {
  // Held across the messages: the handler changes this same object, so its fields can be read
  // directly afterwards.
  const IntrusivePtr<Player> player = Client().GetPlayer();
  player->statistics[9] = 100;
  player->statistics[10] = 20;
  // The money rises from 100 to 150, hence the sound and the message about 50 coins.
  Push(108, MoneyBody(150, 0, 0));
  EXPECT_EQ(sounds_->played, std::vector<std::string>{"/sound/counter.ogg"});
  EXPECT_EQ(Queued(), std::vector<std::string>{"/$sd: Your account was charged with 50 coins."});
  EXPECT_EQ(player->statistics[11], 30);
  EXPECT_EQ(player->statistics[12], 40);
  EXPECT_EQ(player->counters[3], 6);
  EXPECT_EQ(Client().GetAccount().flags, 3);

  MessageList::Instance().Clear();
  sounds_->played.clear();
  screens_->shopOrStorageOpen = true;
  // Another rise, from 150 to 170, with the shop or storage open: the sound stays but the message
  // is left out.
  Push(108, MoneyBody(170, 0, 0));
  EXPECT_EQ(sounds_->played, std::vector<std::string>{"/sound/counter.ogg"});
  EXPECT_EQ(Queued(), std::vector<std::string>{});

  sounds_->played.clear();
  screens_->lobbyOpen = true;
  screens_->calls.clear();
  // The money falls from 170 to 160, so there is no sound. The attack counts are announced even
  // though the shop or storage is still open, and the panels are updated.
  Push(108, MoneyBody(160, 2, 1));
  EXPECT_EQ(sounds_->played, std::vector<std::string>{});
  EXPECT_EQ(Queued(), std::vector<std::string>{"/$sd: You can now attack: 2 and 1."});
  EXPECT_EQ(screens_->calls, (Calls{"RefreshShopBonuses", "UpdateStorageMoney", "UpdateRandomGamePanel",
                                    "UpdateClanBonusPanel"}));
}

TEST_F(AccountCommands, MoneyChangedWithoutAPlayerOrCutShortAppliesNothing) {
  const Bytes body = MoneyBody(150, 1, 1);
  Client().GetPlayer()->statistics[9] = 5;
  for (const Bytes& cut : CutsOf(body)) EXPECT_FALSE(Handle(108, cut)) << cut.size();
  EXPECT_EQ(Client().GetPlayer()->statistics[9], 5);
  Client().SetPlayer(nullptr);
  EXPECT_FALSE(Handle(108, body));
  // The body carries flags 3, so the 1 shows that the account was not touched before the missing
  // player was noticed.
  EXPECT_EQ(Client().GetAccount().flags, 1);
  EXPECT_EQ(Queued(), std::vector<std::string>{});
}

TEST_F(AccountCommands, UnitDataReplacesAKnownUnitAndSetsItsContainerCapacity) {
  Client().SetTeamUnit(1, MakeIntrusive<Unit>(7002, 5001));
  // Starts with capacity 1, so a change by the handler can be seen.
  Client().SetUnitContainer(1, MakeIntrusive<GameContainer>(7002, 1));
  WireWriter unknown;
  testpeer::WriteUnit(unknown, Unit(9999, 5001));
  // Unit 9999 is in none of the team's slots, so it is refused and the container keeps its
  // capacity.
  EXPECT_FALSE(Handle(110, unknown.Get()));
  EXPECT_EQ(Client().GetUnitContainer(1)->capacity, 1);

  Unit unit(7002, 5001);
  unit.name = "Birch";
  WireWriter known;
  testpeer::WriteUnit(known, unit);
  EXPECT_TRUE(Handle(110, known.Get()));
  EXPECT_EQ(Client().GetTeamUnit(1)->name, "Birch");
  UnitStats stats;
  // The expected capacity is worked out from the stats of the new unit and the player's level, the
  // same inputs the handler has.
  ComputeUnitStats(*Client().GetTeamUnit(1)->stats, stats, Client().GetPlayer()->level);
  EXPECT_EQ(Client().GetUnitContainer(1)->capacity, stats.GetRounded(1));
  // The 1 is the slot in which the unit was found.
  EXPECT_EQ(screens_->calls, (Calls{"UpdatePlayerCard", "ReloadPerkScreen(1)"}));

  Client().SetPlayer(nullptr);
  // A body that was accepted before is refused once there is no player.
  EXPECT_FALSE(Handle(110, known.Get()));
  EXPECT_FALSE(Handle(110, {}));
}

TEST_F(AccountCommands, ConfirmProbeIsAnsweredWithAnEmptyConfirm) {
  const size_t mark = Mark();
  Push(129, {});
  // The answer has the same id as the probe and no bytes, and the marker right behind it shows
  // that it was sent once.
  EXPECT_EQ(RequestsUpToMarker(mark),
            (std::vector<std::string>{"129: ", std::string("103: ") + kMarkerBodyHex}));
}

}  // namespace
}  // namespace qlx::test
