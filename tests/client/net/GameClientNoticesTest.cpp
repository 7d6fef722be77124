/*
 * Checks the notices the game client queues for the chat, the away level it keeps and the requests
 * it sends with them. Tests put the client into a state, move a fake clock, call one of its notify
 * or update methods and take the queue with TakeNotices. Timer milliseconds pace the checks and
 * repeats, while the file time in 100 ns ticks tells how far ahead a start is. GameClientNotices
 * works without a connection; GameClientNoticesAtPeer signs in first and also compares the
 * requests that reach the peer. Client, message queue and settings are singletons, so tests reset
 * them between table rows and clear the queue at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/NetClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/SocketClient.h"
#include "client/net/chat/ExpandMessageText.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/MessageManager.h"
#include "client/settings/UserConfig.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanBattleTag.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/Tournament.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/net/RequestFixture.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/FakeClock.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using NoticeLines = std::vector<std::string>;

// 2026-12-15 09:50:00 and 08:00:00 (UTC file times): the sample outpost (area 5) starts at 10:00.
constexpr uint64_t kTenToTen = 134418018000000000;
// 110 minutes before the other time, so 66000000000 ticks less, and exactly two hours before the
// outpost's start.
constexpr uint64_t kEightOClock = 134417952000000000;
// 3600 s of 10000000 ticks each.
constexpr int64_t kHourTicks = 36000000000;
constexpr int64_t kMinuteTicks = 600000000;

// The queued notices as "<key>: <text>", taken off the queue.
NoticeLines TakeNotices() {
  NoticeLines lines;
  for (const IntrusivePtr<MSGData>& message : MessageList::Instance().GetMessages()) {
    // Notices come from the game and not from a player, so they carry no sender.
    EXPECT_TRUE(message->sender.empty());
    lines.push_back(message->key + ": " + WideToUtf8(message->text));
  }
  // Emptying the queue makes the next call return just what was posted after this one.
  MessageList::Instance().Clear();
  return lines;
}

// The fields of a player tag that the list merge reads.
struct NoticeTag {
  // The defaults describe a level 5 player in a location, with no place, battle title, flags or
  // clan, so {"Bravo1"} alone is a complete row. Level 0 turns a row into a removal.
  NoticeTag(const char* nick, uint8_t level = 5, int32_t state = PlayerTag::kStateLocation,
            int16_t place = -1, std::u16string title = u"", uint16_t flags = 0, int16_t clan = 0,
            int8_t role = 0)
      : nick(nick),
        level(level),
        state(state),
        place(place),
        title(std::move(title)),
        flags(flags),
        clan(clan),
        role(role) {}
  // Only the pointer is kept, so the text must outlive the row; the tests pass string literals.
  const char* nick;
  uint8_t level;
  int32_t state;
  int16_t place;
  std::u16string title;
  uint16_t flags;
  int16_t clan;
  int8_t role;
};

IntrusivePtr<PlayerTagSortedBlock> TagList(std::initializer_list<NoticeTag> rows) {
  auto list = MakeIntrusive<PlayerTagSortedBlock>();
  for (const NoticeTag& row : rows) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = row.nick;
    tag->level = row.level;
    tag->locationState = row.state;
    tag->placeId = row.place;
    tag->placeText = row.title;
    tag->flags = row.flags;
    tag->clanId = row.clan;
    tag->clanRole = row.role;
    // A refused row would leave the list short and make a later expectation fail for the wrong
    // reason, so it is reported here with its nick.
    EXPECT_TRUE(list->Insert(tag)) << row.nick;
  }
  return list;
}

// The system timer moved by hand.
class NoticeClock {
 public:
  NoticeClock() {
    // The timer may have counted ticks of the real clock already: keep their rate.
    const uint64_t frequency = GetClock().Frequency();
    clock_ = InstallFakeClock();
    clock_->SetFrequency(frequency);
    Core::Instance().GetSystemTimer()->Start(true);
    Core::Instance().GetSystemTimer()->Update();
  }
  // Moves the clock and then updates the timer, so that Now() and the code under test see the
  // step. The file time moves along too, which is why tests that need a fixed time of day set it
  // again after each step.
  void Advance(uint64_t ms) {
    clock_->Advance(ms);
    Core::Instance().GetSystemTimer()->Update();
  }
  // Lets the timer reach at least ms.
  void AtLeast(uint64_t ms) {
    // Never turns the clock back: at 400 a call with 1000 advances by 600, at 5000 it does
    // nothing. The comparison also keeps the unsigned subtraction from wrapping.
    const uint64_t now = Now();
    if (now < ms) Advance(ms - now);
  }
  static uint64_t Now() { return Core::Instance().GetSystemTimer()->GetTime(); }
  // Local file time now (no local offset).
  void SetFileTime(uint64_t fileTime) { clock_->SetFileTime(fileTime, 0); }

 private:
  std::shared_ptr<FakeClock> clock_;
};

// The game client in state 2 with the own player "Owner1" (level 25), fake screens and battle, the sample
// language and locations, and a clock that moves only when told; no connection.
class GameClientNotices : public testing::Test {
 protected:
  void SetUp() override {
    UseSampleLanguage();
    // The lobby starts closed; tests that need it open set lobbyOpen themselves.
    screens = FakeScreens::Install(false);
    battle = FakeBattle::Install();
    player = MakeIntrusive<Player>(0, "Owner1");
    player->level = 25;
    Client().SetPlayer(player);
    // In the other states tried below the away level does not move and the tournament reminder
    // stays silent, so the tests start from this one.
    Client().SetState(GameClient::kPlayerReceived);
  }
  void TearDown() override { MessageList::Instance().Clear(); }

  static GameClient& Client() { return GameClient::Instance(); }
  static IntrusivePtr<LocationArea> Outpost() { return LocationManager::Instance().Find(5, false); }

  // Built with the fixture and therefore before SetUp, so the player and the state are already set
  // up on the fake clock.
  NoticeClock time;
  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
  IntrusivePtr<Player> player;
};

TEST_F(GameClientNotices, AwayUnfocusedCountsFromTheFocusChange) {
  time.AtLeast(1000);
  // The 300000 ms count from here. At exactly 300000 the player is still present and one
  // millisecond more gives level 1, although the input time is refreshed before each check.
  Core::Instance().SetActive(false);
  time.Advance(300000);
  UpdateCachedTime();  // input keeps coming while the window is in the background
  Client().UpdateAwayState();
  EXPECT_EQ(Client().GetAwayLevel(), 0);
  time.Advance(1);
  UpdateCachedTime();
  Client().UpdateAwayState();
  EXPECT_EQ(Client().GetAwayLevel(), 1);
  // 900001 ms after the focus change the level goes on to 2.
  time.Advance(600000);
  UpdateCachedTime();
  Client().UpdateAwayState();
  EXPECT_EQ(Client().GetAwayLevel(), 2);
  // The focus comes back: present again, the input time refreshed.
  time.Advance(5000);
  Core::Instance().SetActive(true);
  Client().UpdateAwayState();
  EXPECT_EQ(Client().GetAwayLevel(), 0);
  // The last input was noted 5000 ms earlier, so equal times show that coming back counts as input
  // itself.
  EXPECT_EQ(GetCachedTime(), NoticeClock::Now());
}

TEST_F(GameClientNotices, AwayFocusedWithRecentInputStaysPresentAndOtherStatesNeverMove) {
  time.AtLeast(1000);
  UpdateCachedTime();
  // With the window focused the count runs from the last input. 900001 ms would be enough for
  // away, but the input noted just before the check brings the count back to 0.
  time.Advance(900001);
  UpdateCachedTime();
  Client().UpdateAwayState();
  EXPECT_EQ(Client().GetAwayLevel(), 0);
  for (int32_t state : {GameClient::kNotEntered, GameClient::kEntered}) {
    Client().SetState(state);
    // Long enough for level 1 in state 2, and the idle time adds up over both rows, so the level
    // stays 0 because of the state alone.
    time.Advance(300001);
    Client().UpdateAwayState();
    EXPECT_EQ(Client().GetAwayLevel(), 0) << state;
  }
}

TEST_F(GameClientNotices, OutpostStartTimeOnlyWithTheLobbyOpenThenNotWithin61000Ms) {
  // The start time is for a player who stands in the outpost's area.
  player->area = 5;
  time.AtLeast(100000);
  time.SetFileTime(kTenToTen);
  // The call with the closed lobby still counts as a check. If it did not, the open lobby would
  // bring the notice 4999 ms later, where none is expected.
  Client().NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{});
  // Within 5000 ms of the last check nothing is looked at.
  screens->lobbyOpen = true;
  time.Advance(4999);
  // The step moved the file time as well; setting it back keeps the start exactly ten minutes
  // ahead.
  time.SetFileTime(kTenToTen);
  Client().NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{});
  time.Advance(1);
  time.SetFileTime(kTenToTen);
  screens->calls.clear();
  Client().NotifyBlockposts();
  // The minutes shown are the whole minutes left plus one: 10 minutes ahead gives 0 h 11 min, and
  // two hours ahead, further down, gives 2 h 1 min.
  EXPECT_EQ(TakeNotices(), NoticeLines{"$sd: $hierarchy.blockpost.regnotify3|0|11"});
  EXPECT_EQ(screens->calls, NoticeLines{"UpdateBlockpostPanel"});
  // Exactly 61000 ms after the notice the pause still holds. This silent call starts the 5000 ms
  // between checks anew, hence the further 5000 ms before the next try.
  time.Advance(61000);
  Client().NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{});
  time.Advance(5000);
  time.SetFileTime(kEightOClock);
  screens->calls.clear();
  Client().NotifyBlockposts();
  // Two hours ahead: no panel refresh, and a present player stays.
  EXPECT_EQ(TakeNotices(), NoticeLines{"$sd: $hierarchy.blockpost.regnotify3|2|1"});
  EXPECT_EQ(screens->calls, NoticeLines{});
  EXPECT_EQ(ExpandMessageText(u"$hierarchy.blockpost.regnotify3|2|1"), u"Outpost battle here in 2 h 1 min.");
}

TEST_F(GameClientNotices, ClanOutpostNoticeForTheFirstOutpostWithinReach) {
  // The start is 600 s after kTenToTen, which is just within reach; one second earlier it is 601 s
  // away and nothing is posted. The clan that owns the area gets regnotify2, another clan gets
  // regnotify1, also when the owner is 0. Level 20 is enough and 19 is not. In the text A~5 names
  // area 5 and expands to its name.
  const struct {
    int16_t clan;
    uint16_t owner;
    int16_t level;
    uint64_t fileTime;
    NoticeLines notices;
  } cases[] = {
      {45, 45, 25, kTenToTen, {"$c: $hierarchy.blockpost.regnotify2|A~5"}},
      {45, 46, 25, kTenToTen, {"$c: $hierarchy.blockpost.regnotify1|A~5"}},
      {45, 0, 20, kTenToTen, {"$c: $hierarchy.blockpost.regnotify1|A~5"}},
      // 601 s ahead, below the area's level, no clan.
      {45, 45, 25, kTenToTen - 10000000, {}},
      {45, 45, 19, kTenToTen, {}},
      {0, 45, 25, kTenToTen, {}},
  };
  time.AtLeast(100000);
  for (const auto& row : cases) {
    // Without the reset the pause after the first row's notice would silence the rows that follow.
    // The reset also drops the state and the player, so both are set again.
    Client().ResetPlayerState();
    Client().SetState(GameClient::kPlayerReceived);
    Client().SetPlayer(player);
    player->clanId = row.clan;
    player->level = row.level;
    Outpost()->ownerClanId = row.owner;
    // Keeps at least 5000 ms between the checks of two rows. The file time has to be set after the
    // step, which would otherwise shift it.
    time.Advance(5000);
    time.SetFileTime(row.fileTime);
    Client().NotifyBlockposts();
    EXPECT_EQ(TakeNotices(), row.notices) << row.clan << " " << row.owner << " " << row.level;
  }
  EXPECT_EQ(ExpandMessageText(u"$hierarchy.blockpost.regnotify2|A~5"),
            u"Your clan holds Northern Outpost: its outpost battle starts soon.");
}

TEST_F(GameClientNotices, ClanOutpostNoticeComesAgain600000MsAfterItsNextTime) {
  // The clan is all this notice needs; the player's area is not set here.
  player->clanId = 45;
  time.AtLeast(100000);
  time.SetFileTime(kTenToTen);
  Client().NotifyBlockposts();
  EXPECT_EQ(TakeNotices().size(), 1u);
  // The next time is 2000 ms after the notice.
  time.Advance(601999);
  time.SetFileTime(kTenToTen);
  Client().NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{});
  // The silent call was a check too, so the next one has to wait 5000 ms even though the notice is
  // due after 1 ms.
  time.Advance(5000);
  time.SetFileTime(kTenToTen);
  Client().NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{"$c: $hierarchy.blockpost.regnotify1|A~5"});
}

TEST_F(GameClientNotices, TournamentHourlyThenEveryTenMinutes) {
  // Set once only: the steps below carry the file time along, so the start draws nearer as the
  // timer runs.
  time.SetFileTime(kTenToTen);
  auto tournament = MakeIntrusive<Tournament>();
  tournament->settings.state = 3;
  tournament->settings.startTime = static_cast<int64_t>(kTenToTen) + 3 * kHourTicks;
  Client().SetTournament(tournament);
  // Down to one hour before the start a notice comes each 3600000 ms, and one millisecond less
  // gives none. Within the last hour 600000 ms are enough: 0:40:0 is followed by 0:30:0 and
  // 0:20:0. The text changes from open to closing soon at 0:30:0. The moment of the start still
  // gets its 0:0:0, and after it nothing is posted.
  const struct {
    uint64_t advanceMs;
    NoticeLines notices;
  } steps[] = {
      {0, {"$sd: The tournament starts in 3:0:0. Registration is open."}},
      {3599999, {}},
      {1, {"$sd: The tournament starts in 2:0:0. Registration is open."}},
      {3599999, {}},
      {1, {"$sd: The tournament starts in 1:0:0. Registration is open."}},
      {1200000, {"$sd: The tournament starts in 0:40:0. Registration is open."}},
      {599999, {}},
      {1, {"$sd: The tournament starts in 0:30:0. Registration closes soon."}},
      {600000, {"$sd: The tournament starts in 0:20:0. Registration closes soon."}},
      {1200000, {"$sd: The tournament starts in 0:0:0. Registration closes soon."}},
      {600001, {}},
      {3600000, {}},
  };
  uint64_t elapsed = 0;
  for (const auto& step : steps) {
    time.Advance(step.advanceMs);
    // The sum of the steps just tells in a failure message which moment went wrong.
    elapsed += step.advanceMs;
    Client().NotifyTournament();
    EXPECT_EQ(TakeNotices(), step.notices) << elapsed;
  }
}

TEST_F(GameClientNotices, TournamentTimeSplitAndWhenItStaysSilent) {
  time.SetFileTime(kTenToTen);
  // 75000000 ticks are 7.5 s; the notice shows 2:5:7, so the fraction is cut off and not rounded.
  const int64_t start = static_cast<int64_t>(kTenToTen) + 2 * kHourTicks + 5 * kMinuteTicks + 75000000;
  // The first row is the plain case and the others change it. Bit 0x04 of the game flags silences
  // the notice, but only while a battle runs: without a battle it has no effect, and the other
  // bits in 0x0B do not matter. Tournament state 2, a start time of 0 and client state 1 each
  // silence it too.
  const struct {
    int32_t clientState;
    uint16_t tournamentState;
    int64_t startTime;
    bool running;
    uint16_t gameFlags;
    NoticeLines notices;
  } cases[] = {
      {2, 3, start, false, 0, {"$sd: The tournament starts in 2:5:7. Registration is open."}},
      {2, 3, start, false, 4, {"$sd: The tournament starts in 2:5:7. Registration is open."}},
      {2, 3, start, true, 0x0B, {"$sd: The tournament starts in 2:5:7. Registration is open."}},
      {2, 3, start, true, 0x04, {}},
      {2, 2, start, false, 0, {}},
      {2, 3, 0, false, 0, {}},
      {1, 3, start, false, 0, {}},
  };
  for (const auto& row : cases) {
    // No time passes between the rows, so the hourly pause has to be cleared for each. The
    // tournament is set after the reset because the reset puts a new one in its place.
    Client().ResetPlayerState();
    Client().SetState(row.clientState);
    auto tournament = MakeIntrusive<Tournament>();
    tournament->settings.state = row.tournamentState;
    tournament->settings.startTime = row.startTime;
    Client().SetTournament(tournament);
    battle->running = row.running;
    battle->gameFlags = row.gameFlags;
    Client().NotifyTournament();
    EXPECT_EQ(TakeNotices(), row.notices)
        << row.clientState << " " << row.tournamentState << " " << row.running << " " << row.gameFlags;
  }
}

TEST_F(GameClientNotices, PlayerListsStoreTheFirstSilentlyThenPostAddsAndRemovals) {
  const struct {
    int32_t kind;
    NoticeLines notices;
  } cases[] = {
      {0, {}},
      {1,
       {"$sd: $hierarchy.msg.friendlist_del|#{:nick|BRAVO1}",
        "$sd: $hierarchy.msg.friendlist_add|#{:nick|Charlie1}"}},
      {2,
       {"$sd: $hierarchy.msg.ignorelist_del|#{:nick|BRAVO1}",
        "$sd: $hierarchy.msg.ignorelist_add|#{:nick|Charlie1}"}},
      {3,
       {"$c: $hierarchy.msg.event_clan_leave|#{:nick|BRAVO1}",
        "$c: $hierarchy.msg.event_clan_join|#{:nick|Charlie1}"}},
  };
  for (const auto& row : cases) {
    // There is no earlier list to compare with, so its entries are not news.
    Client().UpdatePlayerList(row.kind, TagList({{"Bravo1"}}));
    EXPECT_EQ(TakeNotices(), NoticeLines{}) << row.kind;
    // The first list has set flags already; clearing them makes the checks below speak for the
    // second update.
    for (int32_t kind = 0; kind < GameClient::kPlayerListCount; ++kind)
      Client().SetPlayerListChanged(kind, false);
    // A removal has level 0; the stored nick is found in any letter case, the link shows the received one.
    Client().UpdatePlayerList(row.kind, TagList({{"BRAVO1", 0}, {"Charlie1", 7}}));
    EXPECT_EQ(TakeNotices(), row.notices) << row.kind;
    const IntrusivePtr<PlayerTagSortedBlock> stored = Client().GetPlayerList(row.kind);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Size(), 1u);
    EXPECT_TRUE(stored->FindByNick("Charlie1"));
    EXPECT_TRUE(Client().IsPlayerListChanged(row.kind));
    // A change of entries in one of the lists also marks list 0 as changed.
    EXPECT_TRUE(Client().IsPlayerListChanged(0));
  }
  // An update that changes no entry sets only its own kind's flag.
  for (int32_t kind = 0; kind < GameClient::kPlayerListCount; ++kind)
    Client().SetPlayerListChanged(kind, false);
  // Charlie1 with level 7 is already stored from the loop above, so no entry is added or removed.
  Client().UpdatePlayerList(2, TagList({{"Charlie1", 7}}));
  EXPECT_TRUE(Client().IsPlayerListChanged(2));
  EXPECT_FALSE(Client().IsPlayerListChanged(0));
  EXPECT_FALSE(Client().IsPlayerListChanged(1));
}

TEST_F(GameClientNotices, FriendChanges) {
  constexpr uint16_t kInvisible = PlayerTag::kFlagInvisible;
  // Each row stores one tag and then sends a changed one. State 4 is offline and state 1 is in a
  // battle, whose title is the last part of the notice; on leaving, the title comes from the
  // stored tag. An invisible friend's area and battle stay hidden, but going offline is still
  // posted. For a friend with 0x0040 the area is shown if the own flags hold 0x0040 too; 0x0008 is
  // not enough. An unknown place and a lower level post nothing.
  const struct {
    const char* what;
    uint16_t ownFlags;
    NoticeTag before;
    NoticeTag after;
    NoticeLines notices;
  } cases[] = {
      {"offline",
       0,
       {"Bravo1"},
       {"Bravo1", 5, 4},
       {"$sd: $hierarchy.msg.event_offline|#{friend16}|#{:nick|Bravo1}"}},
      {"invisible offline",
       0,
       {"Bravo1", 5, 0, -1, u"", kInvisible},
       {"Bravo1", 5, 4, -1, u"", kInvisible},
       {"$sd: $hierarchy.msg.event_offline|#{friend16}|#{:nick|Bravo1}"}},
      {"online and level up",
       0,
       {"Bravo1", 5, 4},
       {"Bravo1", 6, 0},
       {"$sd: $hierarchy.msg.event_online|#{friend16}|#{:nick|Bravo1}",
        "$sd: $hierarchy.msg.event_levelup|#{friend16}|#{:nick|Bravo1}|6"}},
      {"area",
       0,
       {"Bravo1", 5, 0, 1},
       {"Bravo1", 5, 0, 5},
       {"$sd: $hierarchy.msg.event_location|#{friend16}|#{:nick|Bravo1}|Northern Outpost"}},
      {"invisible area", 0, {"Bravo1", 5, 0, 1, u"", kInvisible}, {"Bravo1", 5, 0, 5, u"", kInvisible}, {}},
      {"invisible area to a lower moderator",
       0x0008,
       {"Bravo1", 5, 0, 1, u"", 0x0040 | kInvisible},
       {"Bravo1", 5, 0, 5, u"", 0x0040 | kInvisible},
       {}},
      {"invisible area to a moderator",
       0x0040,
       {"Bravo1", 5, 0, 1, u"", 0x0040 | kInvisible},
       {"Bravo1", 5, 0, 5, u"", 0x0040 | kInvisible},
       {"$sd: $hierarchy.msg.event_location|#{friend16}|#{:nick|Bravo1}|Northern Outpost"}},
      {"unknown area", 0, {"Bravo1", 5, 0, 1}, {"Bravo1", 5, 0, 77}, {}},
      {"into a battle",
       0,
       {"Bravo1", 5, 0, 1},
       {"Bravo1", 5, 1, 1, u"Duel"},
       {"$sd: $hierarchy.msg.event_ingame|#{friend16}|#{:nick|Bravo1}|Duel"}},
      {"out of a battle",
       0,
       {"Bravo1", 5, 1, 1, u"Duel"},
       {"Bravo1", 5, 0, 1},
       {"$sd: $hierarchy.msg.event_outgame|#{friend16}|#{:nick|Bravo1}|Duel"}},
      {"invisible into a battle",
       0,
       {"Bravo1", 5, 0, 1, u"", kInvisible},
       {"Bravo1", 5, 1, 1, u"Duel", kInvisible},
       {}},
      {"level down to 1", 0, {"Bravo1", 2}, {"Bravo1", 1}, {}},
  };
  for (const auto& row : cases) {
    // Drops the stored list. Otherwise the tag of the previous row would be compared with this
    // row's first one and post a notice of its own.
    Client().ResetPlayerState();
    Client().SetState(GameClient::kPlayerReceived);
    player->flags = row.ownFlags;
    Client().SetPlayer(player);
    // Stored without a notice, so what is queued afterwards comes from the second update.
    Client().UpdatePlayerList(GameClient::kFriendList, TagList({row.before}));
    Client().UpdatePlayerList(GameClient::kFriendList, TagList({row.after}));
    EXPECT_EQ(TakeNotices(), row.notices) << row.what;
  }
}

TEST_F(GameClientNotices, FriendOptionsSwitchTheirNoticesOff) {
  auto& notify = UserConfig::Instance().GetSettings().friendNotifications;
  // Each row makes a change that would post one notice with the options on: option 0 going
  // offline, 1 a new area, 2 joining a battle, 3 a level gained.
  const struct {
    size_t option;
    NoticeTag before;
    NoticeTag after;
  } cases[] = {
      {0, {"Bravo1", 5, 0}, {"Bravo1", 5, 4}},
      {1, {"Bravo1", 5, 0, 1}, {"Bravo1", 5, 0, 5}},
      {2, {"Bravo1", 5, 0, 1}, {"Bravo1", 5, 1, 1, u"Duel"}},
      {3, {"Bravo1", 5}, {"Bravo1", 6}},
  };
  for (const auto& row : cases) {
    // Sets the whole array, so the option switched off by the previous row is on again and one
    // option at a time is tested.
    notify = {true, true, true, true};
    notify[row.option] = false;
    Client().ResetPlayerState();
    Client().SetState(GameClient::kPlayerReceived);
    Client().SetPlayer(player);
    Client().UpdatePlayerList(GameClient::kFriendList, TagList({row.before}));
    Client().UpdatePlayerList(GameClient::kFriendList, TagList({row.after}));
    EXPECT_EQ(TakeNotices(), NoticeLines{}) << row.option;
  }
  // The settings are shared by the whole process; later tests expect the notices to be on.
  notify = {true, true, true, true};
}

TEST_F(GameClientNotices, OwnTagGivesFlagsAndClanAndClanChangesArePosted) {
  // Clan data, a battle tag and a diplomacy record are put in so that leaving the clan has
  // something to drop. The check after the first update shows that joining keeps the clan data.
  Client().SetClanData(MakeIntrusive<ClanData>());
  Client().GetClanBattleTags()->tags.push_back(MakeIntrusive<ClanBattleTag>());
  Client().GetClanDiplomacy()->Set(MakeIntrusive<ClanDiplomacyTag>(9, 1, 0));
  // The own player is "Owner1", so the tag is matched in any letter case. Its flags, clan and role
  // go over to the player, and the clan and $m channels appear.
  Client().UpdatePlayerList(GameClient::kClanList, TagList({{"owner1", 25, 0, -1, u"", 0x0008, 45, 2},
                                                            {"Bravo1", 9, 0, -1, u"", 0, 45, 0}}));
  EXPECT_EQ(player->flags, 0x0008);
  EXPECT_EQ(player->clanId, 45);
  EXPECT_EQ(player->clanRole, 2);
  MessageManager& chat = Client().GetMessageManager();
  EXPECT_TRUE(chat.FindChannel("$m"));
  EXPECT_TRUE(chat.FindChannel("$c"));
  EXPECT_TRUE(Client().GetClanData());
  // Only the role of Bravo1 differs from the stored tag, which gives the new-rank notice. The own
  // tag is not in this update and the own clan stays.
  Client().UpdatePlayerList(GameClient::kClanList, TagList({{"Bravo1", 9, 0, -1, u"", 0, 45, 3}}));
  EXPECT_EQ(TakeNotices(),
            NoticeLines{"$c: $hierarchy.clan.newprevilege|#{:nick|Bravo1}|$hierarchy.clan.clanstatus3"});
  EXPECT_EQ(ExpandMessageText(u"$hierarchy.clan.newprevilege|#{:nick|Bravo1}|$hierarchy.clan.clanstatus3"),
            u"#{:nick|Bravo1} is now diplomat.");
  // Leaving the clan: the clan data, records and list go, and so does the clan channel.
  Client().UpdatePlayerList(GameClient::kClanList, TagList({{"Owner1", 0}}));
  EXPECT_EQ(TakeNotices(), NoticeLines{"$c: $hierarchy.msg.event_clan_leave|#{:nick|Owner1}"});
  EXPECT_EQ(player->clanId, 0);
  EXPECT_EQ(player->flags, 0);
  EXPECT_FALSE(Client().GetClanData());
  EXPECT_TRUE(Client().GetClanBattleTags()->tags.empty());
  EXPECT_TRUE(Client().GetClanDiplomacy()->tags.empty());
  // The list is dropped as a whole, together with the entry of Bravo1.
  EXPECT_FALSE(Client().GetPlayerList(GameClient::kClanList));
  EXPECT_FALSE(chat.FindChannel("$c"));
  EXPECT_FALSE(chat.FindChannel("$m"));
}

TEST_F(GameClientNotices, AListWithoutTheOwnNickLeavesThePlayerAlone) {
  player->flags = 0x0020;
  player->clanId = 45;
  // Flags, clan and role of another member must not reach the own player.
  Client().UpdatePlayerList(GameClient::kClanList, TagList({{"Bravo1", 9, 0, -1, u"", 0x0080, 46, 7}}));
  EXPECT_EQ(player->flags, 0x0020);
  EXPECT_EQ(player->clanId, 45);
  // Kinds 7 and -1, the latter without a list, are ignored and post nothing.
  Client().UpdatePlayerList(7, TagList({{"Bravo1"}}));
  Client().UpdatePlayerList(-1, nullptr);
  EXPECT_EQ(TakeNotices(), NoticeLines{});
}

TEST_F(GameClientNotices, HostileSplicesStayOnePlainPart) {
  // The stored tag has no battle, so the next update counts as joining one. Its title holds the
  // marks that build a notice: | between the parts, $ before a text key and #{ } around a link.
  // Each | becomes U+00A6 and the link is taken out, so the title stays a single part and its $
  // key is not expanded.
  Client().UpdatePlayerList(GameClient::kFriendList, TagList({{"Bravo1", 5, 0, 1}}));
  Client().UpdatePlayerList(
      GameClient::kFriendList,
      TagList({{"Bravo1", 5, 1, 1, u"x|$hierarchy.msg.antiflood|#{:www|http://e.invalid}"}}));
  const NoticeLines notices = TakeNotices();
  // The text is read by index below, so the test has to stop here if the count is wrong.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(
      notices[0],
      "$sd: $hierarchy.msg.event_ingame|#{friend16}|#{:nick|Bravo1}|x\u00A6$hierarchy.msg.antiflood\u00A6");
  // Cuts off "$sd: ", the five characters that TakeNotices puts before the text.
  EXPECT_EQ(ExpandMessageText(Utf8ToWide(notices[0].substr(5))),
            u"#{friend16} #{:nick|Bravo1} joined the battle x\u00A6$hierarchy.msg.antiflood\u00A6.");
  // In a nick } and | are dropped, since they would end the link or the part: "a}b|c" becomes
  // "abc". The title of the battle just left comes from the stored tag and is cleaned in the same
  // way.
  Client().UpdatePlayerList(GameClient::kFriendList, TagList({{"Bravo1", 5, 0, 1}, {"a}b|c"}}));
  EXPECT_EQ(
      TakeNotices(),
      (NoticeLines{
          "$sd: $hierarchy.msg.friendlist_add|#{:nick|abc}",
          "$sd: "
          "$hierarchy.msg.event_outgame|#{friend16}|#{:nick|Bravo1}|x\u00A6$hierarchy.msg.antiflood\u00A6"}));
  EXPECT_EQ(ExpandMessageText(u"$hierarchy.msg.friendlist_add|#{:nick|abc}"),
            u"#{:nick|abc} is now on your friends list.");
}

TEST_F(GameClientNotices, ResetClearsTheNoticeStateAndHostileClansAnswerTheModel) {
  // Two separate sets: only the hostile clans make the model hook answer yes, the marked ones do
  // not.
  Client().GetHostileClans().insert(7);
  Client().GetMarkedClans().insert(8);
  EXPECT_TRUE(ModelHooksRegistry::Get().IsEnemyClan(7));
  EXPECT_FALSE(ModelHooksRegistry::Get().IsEnemyClan(8));
  auto tournament = MakeIntrusive<Tournament>();
  tournament->settings.state = 3;
  Client().SetTournament(tournament);
  EXPECT_TRUE(Client().IsTournamentActive());
  Client().ResetPlayerState();
  EXPECT_FALSE(ModelHooksRegistry::Get().IsEnemyClan(7));
  EXPECT_TRUE(Client().GetMarkedClans().empty());
  EXPECT_FALSE(Client().IsTournamentActive());
  ASSERT_TRUE(Client().GetTournament());
  // The local pointer keeps the old tournament alive, so a different address proves that there is
  // a new one.
  EXPECT_NE(Client().GetTournament(), tournament);
  // After a reset these two blocks exist, so callers can use them without a null check.
  ASSERT_TRUE(Client().GetClanBattleTags());
  ASSERT_TRUE(Client().GetClanDiplomacy());
  EXPECT_EQ(Client().GetAwayLevel(), 0);
}

// Requests 116 and 201 at the peer.
class GameClientNoticesAtPeer : public RequestFixture {
 protected:
  void SetUp() override {
    RequestFixture::SetUp();
    UseSampleLanguage();
  }
  void TearDown() override {
    MessageList::Instance().Clear();
    RequestFixture::TearDown();
  }
  // Signs in, takes state 2 and moves the clock by hand from now on.
  void Start() {
    // Signing in comes before the fake clock, so the exchange with the peer still runs on the real
    // one.
    SignIn();
    // The connection's socket thread reads the same clock for its keep-alives and its timeout: moved
    // by minutes, it would drop the connection before the requests leave.
    ASSERT_TRUE(GameClient::Instance().GetConnection());
    NetClient& connection = *GameClient::Instance().GetConnection()->GetConnection();
    // With 0 the timeout and, on the next line, the keep-alives are off, so steps of several
    // minutes do not touch the connection.
    connection.SetTimeout(0);
    connection.SetKeepAliveInterval(0);
    GameClient::Instance().SetState(GameClient::kPlayerReceived);
    // Server time is local time here.
    GameClient::Instance().SetTimeSynchronizer(nullptr);
    time = std::make_unique<NoticeClock>();
  }
  // Built in Start and not with the fixture, because the clock may be replaced only after the
  // sign-in.
  std::unique_ptr<NoticeClock> time;
};

TEST_F(GameClientNoticesAtPeer, AwayLevelsReachThePeer) {
  Start();
  GameClient& client = GameClient::Instance();
  // Notes an input now, so the idle time starts at 0 and the limits below are exact.
  UpdateCachedTime();
  size_t mark = Mark();
  time->Advance(300000);
  client.UpdateAwayState();
  EXPECT_EQ(client.GetAwayLevel(), 0);
  time->Advance(1);
  client.UpdateAwayState();
  EXPECT_EQ(client.GetAwayLevel(), 1);
  // The body is the new level. The 103 marker closes the list, so the check also shows that the
  // call at exactly 300000 ms sent nothing.
  EXPECT_EQ(RequestsUpToMarker(mark), (NoticeLines{"116: 01", std::string("103: ") + kMarkerBodyHex}));
  // A key press: present again.
  UpdateCachedTime();
  mark = Mark();
  client.UpdateAwayState();
  EXPECT_EQ(client.GetAwayLevel(), 0);
  EXPECT_EQ(RequestsUpToMarker(mark), (NoticeLines{"116: 00", std::string("103: ") + kMarkerBodyHex}));
  // Long idle: one step per call.
  UpdateCachedTime();
  mark = Mark();
  // Far enough for level 2 at once, yet the first call gives 1 and the second 2, each with its own
  // request.
  time->Advance(900001);
  client.UpdateAwayState();
  EXPECT_EQ(client.GetAwayLevel(), 1);
  client.UpdateAwayState();
  EXPECT_EQ(client.GetAwayLevel(), 2);
  EXPECT_EQ(RequestsUpToMarker(mark),
            (NoticeLines{"116: 01", "116: 02", std::string("103: ") + kMarkerBodyHex}));
}

TEST_F(GameClientNoticesAtPeer, AnIdlePlayerLeavesTheOutpostAnHourAhead) {
  Start();
  GameClient& client = GameClient::Instance();
  client.GetPlayer()->area = 5;
  screens_->lobbyOpen = true;
  UpdateCachedTime();
  time->Advance(100000);
  time->SetFileTime(kEightOClock);
  size_t mark = Mark();
  // Present (the input was 100000 ms ago): the notice only.
  UpdateCachedTime();
  client.NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{"$sd: $hierarchy.blockpost.regnotify3|2|1"});
  EXPECT_EQ(RequestsUpToMarker(mark), (NoticeLines{std::string("103: ") + kMarkerBodyHex}));
  // Enough for away and also longer than the pause between two notices, so the same text comes
  // again.
  time->Advance(300001);
  time->SetFileTime(kEightOClock);
  mark = Mark();
  client.UpdateAwayState();
  // The move depends on the away level, so without level 1 the rest would test nothing.
  ASSERT_EQ(client.GetAwayLevel(), 1);
  // The away level was raised before this call, and that makes the difference to the first one:
  // the same two hours ahead now also send 201.
  client.NotifyBlockposts();
  EXPECT_EQ(TakeNotices(), NoticeLines{"$sd: $hierarchy.blockpost.regnotify3|2|1"});
  EXPECT_EQ(RequestsUpToMarker(mark),
            (NoticeLines{"116: 01", "201: 02 00", std::string("103: ") + kMarkerBodyHex}));
}

TEST_F(GameClientNoticesAtPeer, TheTaskRunsTournamentThenOutpostsThenAwayAfterDispatching) {
  Start();
  GameClient& client = GameClient::Instance();
  client.GetPlayer()->area = 5;
  screens_->lobbyOpen = true;
  auto tournament = MakeIntrusive<Tournament>();
  tournament->settings.state = 3;
  tournament->settings.startTime = static_cast<int64_t>(kEightOClock) + kHourTicks;
  client.SetTournament(tournament);
  UpdateCachedTime();
  // Idle long enough for level 1. If the away step ran before the outposts, the player would count
  // as away there and a 201 would be sent too.
  time->Advance(300001);
  time->SetFileTime(kEightOClock);
  screens_->calls.clear();
  // The recorder writes into the same list as the fake screens, so the request gets its place in
  // the order of the calls: after the dispatching.
  OutgoingObserver::Set(std::make_shared<SendCallRecorder>(screens_->calls));
  const int32_t updates = battle_->updates;
  GameClient::GCTask task;
  task.Execute();
  // The outposts ran while the player was still present: no move to the main area.
  EXPECT_EQ(client.GetAwayLevel(), 1);
  EXPECT_EQ(screens_->calls, (NoticeLines{"FlushStorageChanges", "LeaveShopWithoutBuying",
                                          "RevertAndClosePerkScreen", "IsTradeScreenOpen", "Send(116)"}));
  // The queue keeps the order of posting, so the tournament ran before the outposts. Its start is
  // one hour after the file time, hence 1:0:0.
  EXPECT_EQ(TakeNotices(), (NoticeLines{"$sd: The tournament starts in 1:0:0. Registration is open.",
                                        "$sd: $hierarchy.blockpost.regnotify3|2|1"}));
  EXPECT_EQ(battle_->updates, updates + 1);
  // The observer is global and writes into this test's call list, so it has to go before the
  // fixture does.
  OutgoingObserver::Set(nullptr);
}

}  // namespace
