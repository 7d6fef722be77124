/*
 * Runs the pre-game screen with its real layout and checks what it shows and which requests it
 * sends. The fixture signs in "Alpha1" as host of a two-team room, installs a fake battle that
 * receives the game header, and records outgoing requests as hex text. A test opens a room from
 * the prepared header and slots, clicks its parts or calls its handlers, and plays the server by
 * changing the slots and calling UpdateGameType. Settings edits wait for frames to pass before
 * they are sent, so tests of them run idle frames by hand.
 */
#include "client/lobby/PreGameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/gui/MusicSwitcher.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Every request the game client hands on, as "<id>: <body hex>".
class RoomRequests : public OutgoingObserver {
 public:
  // Traffic to other servers is skipped, so the tests can compare the complete list of game
  // requests.
  void OnSend(Server server, const DataGram& message) override {
    if (server != Server::kGame) return;
    std::string text = std::to_string(message.id) + ":";
    if (message.body) {
      const uint8_t* data = message.body->GetData();
      // Each byte adds a space and two digits, so message 407 with the bytes 5 and 2 reads "407:
      // 05 02". A message without a body stays at "407:".
      for (int32_t i = 0; i < message.body->GetSize(); ++i) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        text += ' ';
        // High half first: 0x72 becomes "72".
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
      }
    }
    sent.push_back(text);
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& line : sent) ids.push_back(line.substr(0, line.find(':')));
    return ids;
  }
  std::vector<std::string> sent;
};

class PreGameScreenFixture : public PopupFixture {
 protected:
  // Everything a room reads has to stand before Room is called: texts, fake battle, observer,
  // signed-in player and current area. The player's nick equals the header's title, which makes
  // the player the host.
  void SetUp() override {
    PopupFixture::SetUp();
    texts_ = std::make_unique<ScopedTokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"Screen.PreGame.countnotready", u"NOTREADY %d"},
                                                 {u"Screen.PreGame.teamnumber", u"TEAM %d"},
                                                 {u"Screen.PreGame.teamlevel", u" LEVELS %d"},
                                                 {u"Screen.NewGame.teamcount0", u"EACH ALONE"},
                                                 {u"Screen.NewGame.teamcount", u"%d TEAMS"}});
    battle_ = FakeBattle::Install();
    requests_ = std::make_shared<RoomRequests>();
    OutgoingObserver::Set(requests_);
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kPlayerReceived);
    player_ = MakeIntrusive<Player>(0, "Alpha1");
    player_->level = 5;
    player_->area = 1;
    client.SetPlayer(player_);
    area_ = MakeIntrusive<LocationArea>();
    area_->id = 1;
    area_->maxPlayersInGame = 10;
    area_->maxTeamsInGame = 5;
    // One settings entry for each of the game types 1 to 3, so the type can be edited as well as
    // shown.
    for (int32_t type = 1; type <= 3; ++type) {
      area_->settings.emplace_back();
      area_->settings.back().gameType = type;
    }
    client.SetCurrentArea(area_);
    header_.id = 77;
    header_.title = "Alpha1";
    header_.gameType = 1;
    header_.teamCount = 2;
    header_.turnTime = 60;
    // Ready host in team 1 and an unready guest in team 2, with different markers so that neither
    // is flagged as suspicious.
    Take(0, "Alpha1", true, 10);
    Take(5, "Bravo2", false, 11);
  }
  // The observer is detached first, so requests sent while things close are no longer recorded.
  // The fixed texts go last and stay installed while the base takes the screens down.
  void TearDown() override {
    OutgoingObserver::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    GameClient::Instance().SetCurrentArea(nullptr);
    PopupFixture::TearDown();
    texts_.reset();
  }

  // Writes to the fixture's slots. For a room that is already open, a test passes the change on
  // with UpdateGameType, as a new state from the server would come.
  void Take(int32_t slot, const std::string& nick, bool ready, uint32_t marker, uint8_t level = 5) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    tag->level = level;
    slots_.states[static_cast<size_t>(slot)] = 1;
    slots_.tags[static_cast<size_t>(slot)] = tag;
    slots_.ready[static_cast<size_t>(slot)] = ready;
    slots_.values[static_cast<size_t>(slot)] = marker;
  }

  // The layout can be replaced so that a test can open a room whose file does not exist.
  IntrusivePtr<PreGameScreen> Room(const std::string& layout = PreGameScreen::kLayout) {
    auto room = MakeIntrusive<PreGameScreen>(header_, slots_, layout);
    GUIManager::Instance().PushScreen(room, 0, true);
    return room;
  }

  // Walks a path one name at a time, each looked up below the part found before: "slot5/kickbtn"
  // finds slot5 under the root, then the kickbtn inside it. This tells apart parts that bear the
  // same name in several slots. The result is null as soon as one name is not found.
  static IntrusivePtr<GUIComponent> Part(const IntrusivePtr<PreGameScreen>& room, const std::string& path) {
    IntrusivePtr<GUIComponent> at = room->GetRoot();
    size_t from = 0;
    while (at && from <= path.size()) {
      const size_t slash = path.find('/', from);
      at = at->FindComponent(path.substr(from, slash - from), true);
      // Needed before the step below: without a slash the position is npos, and adding 1 would
      // wrap to 0 and start the path again.
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    return at;
  }

  std::unique_ptr<ScopedTokenLocalizer> texts_;
  std::shared_ptr<FakeBattle> battle_;
  std::shared_ptr<RoomRequests> requests_;
  IntrusivePtr<Player> player_;
  IntrusivePtr<LocationArea> area_;
  GameParamsHeader header_;
  PreGamePlayerSlots slots_;
};

class PreGameScreenTest : public PreGameScreenFixture {};
class PreGameScreenSettings : public PreGameScreenFixture {};

TEST_F(PreGameScreenTest, TheRealLayoutShowsTheHostsRoom) {
  const auto room = Room();
  ASSERT_TRUE(room->IsLoaded());
  for (const char* name : {"slot0/teamtitle", "slot5/teamtitle", "slot5/kickbtn", "slot5/infobtn",
                           "gametypebtn1", "teamcountbtn0", "teamcountbtn9", "readybutton/readyhint",
                           "startbutton/starthint", "banbutton/hint", "balancetitle/balanceselector",
                           "turntimevalue", "levelvalue", "gametypeswitch", "teamcountselector"}) {
    EXPECT_TRUE(Part(room, name)) << name;
  }
  EXPECT_TRUE(Part(room, "slot0/teamtitle")->IsVisible());
  EXPECT_TRUE(Part(room, "slot5/teamtitle")->IsVisible());
  EXPECT_FALSE(Part(room, "slot1/teamtitle")->IsVisible());
  EXPECT_TRUE(Part(room, "slot5/kickbtn")->IsVisible());
  EXPECT_FALSE(Part(room, "slot0/kickbtn")->IsVisible());
  // Bravo2 in slot 5 is the one player not ready, which also keeps the start button disabled.
  EXPECT_EQ(Part(room, "notreadymsg")->GetCaption(), u"NOTREADY 1");
  // Two patterns joined: the team number, then the sum of its levels, here Bravo2's 5 alone.
  EXPECT_EQ(Part(room, "slot5/teamtitle")->GetCaption(), u"TEAM 2 LEVELS 5");
  EXPECT_FALSE(Part(room, "startbutton")->IsEnabled());
  // The header's 60 seconds, shown as minutes and seconds.
  EXPECT_EQ(Part(room, "turntimevalue")->GetCaption(), u"01:00");
  // The area allows five teams, and tile 4 stands for five, so tile 5 is the first one hidden.
  EXPECT_TRUE(Part(room, "teamcountbtn4")->IsVisible());
  EXPECT_FALSE(Part(room, "teamcountbtn5")->IsVisible());
  // The team count in force is disabled; the others are the host's.
  EXPECT_FALSE(Part(room, "teamcountbtn1")->IsEnabled());
  EXPECT_TRUE(Part(room, "teamcountbtn2")->IsEnabled());
  // Tile 0 carries the team count it would set: ten, one for each of the area's ten players.
  EXPECT_EQ(Part(room, "teamcountbtn0")->GetTag(), 10);
  EXPECT_EQ(battle_->gameHeader.id, 77);
  // Opening a room hands the header to the battle but asks nothing of the server.
  EXPECT_TRUE(requests_->sent.empty());
}

// The first tile is one player a team (the area's ten): its picture shows lone figures and no number, which
// would read as ten teams; the others are numbered with their team count.
TEST_F(PreGameScreenTest, TeamCountTilesNumberTeamsButNotTheOnePlayerATeamTile) {
  const auto room = Room();
  // Past the first tile the number is the index plus one, so teamcountbtn4 reads 5. The hint uses
  // the same number, while tile 0 has a text of its own.
  const struct {
    const char* name;
    const char16_t* caption;
    const char16_t* hint;
  } cases[] = {{"teamcountbtn0", u"", u"EACH ALONE"},
               {"teamcountbtn1", u"2", u"2 TEAMS"},
               {"teamcountbtn4", u"5", u"5 TEAMS"}};
  for (const auto& one : cases) {
    const IntrusivePtr<GUIComponent> tile = Part(room, one.name);
    ASSERT_TRUE(tile) << one.name;
    EXPECT_EQ(tile->GetCaption(), one.caption) << one.name;
    EXPECT_EQ(tile->GetHint(), one.hint) << one.name;
  }
}

TEST_F(PreGameScreenTest, ConstructionClearsAutoCombatAndRecreatesTheBattleChannels) {
  GameClient& client = GameClient::Instance();
  MessageManager& chat = client.GetMessageManager();
  chat.CreateChannel(ChatChannelKeys[kChatBattleTeam], true, false);
  // Holding on to the old channel keeps its memory in use, so a new channel cannot land at the
  // same address and spoil the comparison below. The pointer may also be null, as just the team
  // channel was created here.
  const IntrusivePtr<MsgChannelData> stale = chat.FindChannel(ChatChannelKeys[kChatBattleAll]);
  const auto room = Room();
  EXPECT_FALSE(client.IsAutoCombat());
  EXPECT_TRUE(requests_->sent.empty());
  const IntrusivePtr<MsgChannelData> common = chat.FindChannel(ChatChannelKeys[kChatBattleAll]);
  ASSERT_TRUE(common);
  // The room must replace a channel left from an earlier battle rather than go on using it.
  EXPECT_NE(common, stale);
  EXPECT_TRUE(chat.FindChannel(ChatChannelKeys[kChatBattleTeam]));
  EXPECT_EQ(chat.GetActiveChannel(), common);
  // The log and the screen's part have different static types, so both are compared as pointers to
  // their common base.
  EXPECT_EQ(static_cast<GUIBaseObject*>(chat.GetLog().get()), room->GetBaseObject("messagelist").get());
}

TEST_F(PreGameScreenTest, MusicGoesToCombatAndBackUnlessABattleRuns) {
  auto mixer = InstallFakeMixer();
  SoundManager::Instance().load_profiles("/sound/preload.xml");
  // The two rounds differ in whether a battle runs when the room goes: without one the menu music
  // returns, with one the combat music has to play on.
  for (const bool running : {false, true}) {
    MusicSwitcher::Instance().SwitchMusic("/sound/menumusic.xml");
    battle_->running = running;
    {
      auto room = Room();
      ASSERT_TRUE(MusicSwitcher::Instance().GetCurrentPlaylist());
      EXPECT_EQ(MusicSwitcher::Instance().GetCurrentPlaylist()->name(), "/sound/combatmusic.xml");
      GUIManager::Instance().PopScreen(room);
      // The test's own pointer would keep the popped room alive. It is cleared and the task
      // manager runs once, so the room is gone before the music is checked.
      room = nullptr;
      Core::Instance().GetTaskManager().Run();
    }
    EXPECT_EQ(MusicSwitcher::Instance().GetCurrentPlaylist()->name(),
              running ? "/sound/combatmusic.xml" : "/sound/menumusic.xml");
  }
  // The sound manager was set up with this test's fake mixer, so it is destroyed here while the
  // mixer still exists.
  SoundManager::Destroy();
}

TEST_F(PreGameScreenTest, TheDestructorDetachesOnlyItsOwnChat) {
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  {
    // The plain case: the room that owns the panel goes, and the chat is left without a log.
    auto room = Room();
    GUIManager::Instance().PopScreen(room);
    room = nullptr;
    Core::Instance().GetTaskManager().Run();
  }
  EXPECT_FALSE(chat.GetLog());
  auto first = Room();
  const auto log = chat.GetLog();
  {
    // A second room that is no longer attached leaves the panel alone.
    auto second = MakeIntrusive<PreGameScreen>(header_, slots_);
    // Gives the panel back to the first room's log, so the second room is destroyed while the
    // attached log is not its own. A destructor that detached without comparing would leave the
    // first room without chat output.
    chat.AttachPanel(nullptr, log, nullptr);
    second = nullptr;
  }
  EXPECT_EQ(chat.GetLog(), log);
}

TEST_F(PreGameScreenTest, TheSwitchPausesAndTheFirstUpdateResumes) {
  GameClient& client = GameClient::Instance();
  // The switch does not open the room at once. The client is paused straight away and the screen
  // turns up some frames later.
  SwitchToPreGameScreen(header_, slots_);
  EXPECT_TRUE(client.IsPaused());
  // Frames while the window is inactive get no input pass; the room still resumes the client.
  Core::Instance().SetActive(false);
  // Both loops stop after 200 frames, so a room that never opens fails the test instead of hanging
  // it.
  for (int32_t i = 0; i < 200 && !GUIManager::Instance().FindScreen(PreGameScreen::kName); ++i)
    script->Idle();
  ASSERT_TRUE(GUIManager::Instance().FindScreen(PreGameScreen::kName));
  for (int32_t i = 0; i < 200 && client.IsPaused(); ++i) script->Idle();
  EXPECT_FALSE(client.IsPaused());
  // The core is shared between tests, so the active state is put back.
  Core::Instance().SetActive(true);
}

TEST_F(PreGameScreenTest, AMissingLayoutLeavesOnceAndLaterStatesAreHarmless) {
  const auto room = Room("/-gui/no-such-room.xml");
  EXPECT_FALSE(room->IsLoaded());
  script->Idle(3);
  // The server may still send states, and handlers may still run, before a room without a layout
  // is gone. These calls must neither crash nor add requests.
  room->UpdateGameType(header_, slots_);
  room->OnSlotClick(5);
  room->OnReady();
  script->Idle(2);
  // One leave request in spite of several frames and calls: the room has to remember that it has
  // already asked to leave.
  EXPECT_EQ(requests_->sent, (std::vector<std::string>{"501: 00"}));
  // The error is counted, not just looked for, since a message repeated on each frame would also
  // be wrong.
  int32_t errors = 0;
  for (const auto& line : log->lines) {
    if (line.text.find("PreGameScreen: cannot load") != std::string::npos) ++errors;
  }
  EXPECT_EQ(errors, 1);
}

TEST_F(PreGameScreenTest, ReadyTwiceSendsOneRequestUntilTheNextState) {
  // Signs the client in as the player in slot 5. The title still names Alpha1, so this room is
  // seen by a guest, who gets the ready button in place of the start.
  player_->nick = "Bravo2";
  GameClient::Instance().SetPlayer(player_);
  const auto room = Room();
  const auto ready = Part(room, "readybutton");
  ASSERT_TRUE(ready);
  EXPECT_TRUE(ready->IsVisible());
  EXPECT_FALSE(Part(room, "startbutton")->IsVisible());
  EXPECT_TRUE(ready->IsEnabled());
  EXPECT_TRUE(Part(room, "readybutton/readyhint")->IsVisible());
  // The second click falls while the first request is unanswered. The button is disabled until the
  // next state, so one request goes out.
  ready->FireClick(true);
  ready->FireClick(true);
  EXPECT_EQ(requests_->sent, (std::vector<std::string>{"503: 02"}));
  EXPECT_FALSE(ready->IsEnabled());
  EXPECT_FALSE(Part(room, "equipbtn")->IsEnabled());
  // Plays the server's answer. It frees the button again, while the equipment stays locked because
  // the player is now ready.
  slots_.ready[5] = true;
  room->UpdateGameType(header_, slots_);
  EXPECT_TRUE(ready->IsEnabled());
  EXPECT_FALSE(Part(room, "equipbtn")->IsEnabled());
  EXPECT_FALSE(Part(room, "readybutton/readyhint")->IsVisible());
  ready->FireClick(true);
  // With the ready mark set, the same click takes it back: the body is 00 where the first click
  // sent 02.
  EXPECT_EQ(requests_->sent.back(), "503: 00");
}

TEST_F(PreGameScreenTest, TheEquipButtonOpensTheStorageForUnitZero) {
  GameClient& client = GameClient::Instance();
  // Each unit gets a container with the same id, 7001 to 7003, so the storage screen has a full
  // team to work on.
  for (int32_t i = 0; i < 3; ++i) {
    client.SetTeamUnit(i, MakeIntrusive<Unit>(7001 + i, 0));
    client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
  }
  client.SetStorage(MakeIntrusive<GameContainer>(77, 8));
  const auto room = Room();
  ASSERT_TRUE(Part(room, "equipbtn")->IsEnabled());
  Part(room, "equipbtn")->FireClick(true);
  const auto* storage = dynamic_cast<UnitStorageScreen*>(GUIManager::Instance().GetTopScreen().get());
  // The cast gives null when another screen is on top, so the test stops here instead of reading
  // through it.
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->GetUnitIndex(), 0);
  GUIManager::Instance().PopAllScreens();
  // The storage screen keeps state outside its instances, which would otherwise reach later tests.
  UnitStorageScreen::ResetStateForTest();
}

TEST_F(PreGameScreenTest, SlotClicksBecomeRequests) {
  // Adds a second guest to drag and a closed slot to open, beside the host in slot 0 and Bravo2 in
  // slot 5.
  Take(9, "Charlie3", false, 12);
  slots_.states[7] = -1;
  const auto room = Room();
  room->OnSlotPressed(5);
  EXPECT_EQ(room->Room().Picked(), 5);
  EXPECT_TRUE(room->DragVisual());
  room->OnSlotReleased(5);  // the pressed slot: the pick stays
  EXPECT_EQ(room->Room().Picked(), 5);
  // With 5 picked, the press on a free slot already sends the move, "407: 05 02". The release on
  // slot 2 that follows must not send it again.
  room->OnSlotPressed(2);
  EXPECT_EQ(room->Room().Picked(), -1);
  EXPECT_FALSE(room->DragVisual());
  room->OnSlotReleased(2);
  // The other way to move: press on 9, let go on 3. This time the release sends the request, "407:
  // 09 03".
  room->OnSlotPressed(9);
  room->OnSlotReleased(3);  // dropped on another slot
  // Slot 7 is closed, so the right click asks to open it, and the body ends in 01.
  room->OnSlotRightClick(7);
  // A move changes nothing locally until the server sends a new state, so slot 5 still holds
  // Bravo2 after the requests above.
  Part(room, "slot5/kickbtn")->FireClick(true);
  room->OnSlotPressed(5);
  room->OnBan();
  // The body of 406 is a two-byte length with the low byte first, the nick's bytes and a last
  // byte: 06 00 stands for the six letters of Bravo2. The kick ends in 00 and the ban in 01.
  EXPECT_EQ(requests_->sent,
            (std::vector<std::string>{"407: 05 02", "407: 09 03", "408: 07 01",
                                      "406: 06 00 42 72 61 76 6F 32 00", "406: 06 00 42 72 61 76 6F 32 01"}));
}

TEST_F(PreGameScreenTest, ANewStateWithAnotherPlayerInThePickedSlotDropsThePick) {
  const auto room = Room();
  room->OnSlotPressed(5);
  ASSERT_TRUE(room->DragVisual());
  // The slot stays taken and only its player changes, so a check of the slot state alone would
  // miss it. Pick and drag picture have to go together.
  slots_.tags[5] = MakeIntrusive<PlayerTag>();
  slots_.tags[5]->nick = "Delta4";
  room->UpdateGameType(header_, slots_);
  EXPECT_EQ(room->Room().Picked(), -1);
  EXPECT_FALSE(room->DragVisual());
}

TEST_F(PreGameScreenTest, ARightReleaseDropsThePick) {
  const auto room = Room();
  script->Idle();
  room->OnSlotPressed(5);
  ASSERT_EQ(room->Room().Picked(), 5);
  // One frame with the right button held, then one without it, which is the release that drops the
  // pick.
  script->Run({Frame(0, 0, false, true), Frame(0, 0)});
  EXPECT_EQ(room->Room().Picked(), -1);
  // Letting go of a pick is local and sends nothing.
  EXPECT_TRUE(requests_->sent.empty());
}

TEST_F(PreGameScreenTest, SuspiciousMarkersJoinSoundAndIgnoredPlayers) {
  RecordingSoundPlayer sounds;
  // Pest repeats Bravo2's marker 11, so slots 5 and 6 are both flagged while the host's 10 stays
  // unique.
  Take(6, "Pest", false, 11);
  auto ignored = MakeIntrusive<PlayerTagSortedBlock>();
  auto pest = MakeIntrusive<PlayerTag>();
  pest->nick = "Pest";
  ignored->Insert(pest);
  GameClient::Instance().SetPlayerList(GameClient::kIgnoreList, ignored);
  for (const bool ignoreJoins : {true, false}) {
    // The setting decides whether ignored players are removed for the host. Without it, being on
    // the ignore list sends nothing.
    UserConfig::Instance().GetSettings().ignoreFlags[4] = ignoreJoins;
    requests_->sent.clear();
    sounds.played.clear();
    const auto room = Room();
    EXPECT_TRUE(Part(room, "sign_suspicious")->IsVisible());
    EXPECT_EQ(room->Room().PlayerAt(5)->flags & 1, 1);
    EXPECT_EQ(room->Room().PlayerAt(6)->flags & 1, 1);
    EXPECT_EQ(room->Room().PlayerAt(0)->flags & 1, 0);
    // The same state a second time: Pest is still there, so the kick is asked again and two equal
    // requests are expected. Nobody is new, so the join sound still counts one.
    room->UpdateGameType(header_, slots_);
    const std::vector<std::string> kicks(2, "406: 04 00 50 65 73 74 01");
    EXPECT_EQ(requests_->sent, ignoreJoins ? kicks : std::vector<std::string>{});
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "/sound/enter_combat.ogg"), 1);
    GUIManager::Instance().PopScreen(room);
  }
}

// Runs no frames between the edits, so it sees their immediate effect: the user's defaults and the
// battle's header change at once, while the request is still waiting to be sent.
TEST_F(PreGameScreenSettings, EditsWriteTheDefaultsAndTheHeader) {
  const auto room = Room();
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  room->EditGameType(2);
  EXPECT_EQ(settings.gameType, 2);
  EXPECT_EQ(battle_->gameHeader.gameType, 2);
  room->EditTurnTime(1);
  // One step is 20 seconds: 1 goes up from 60 to 80, and 0 goes back down.
  EXPECT_EQ(settings.timeout, 80);
  room->EditTurnTime(0);
  EXPECT_EQ(settings.timeout, 60);
  // A host of level 5 keeps the minimum at 2 or above.
  room->EditLevel(-2);
  EXPECT_EQ(settings.levelMax, 49);
  EXPECT_EQ(settings.levelMin, 2);
  room->EditLevel(1);
  // One step up from the minimum of 2, written to the defaults and the header alike.
  EXPECT_EQ(settings.levelMin, 3);
  EXPECT_EQ(battle_->gameHeader.levelMin, 3);
  room->EditBalance(1);
  // Bit 0x8000 is expected just where the room offers the balance choice: 0x8000 & 0xFFFF leaves
  // the bit, 0x8000 & 0 leaves nothing.
  EXPECT_EQ(battle_->gameHeader.options & 0x8000, 0x8000 & (room->Conditions().balanceShown ? 0xFFFF : 0));
  room->EditTeamCount(3);
  EXPECT_EQ(battle_->gameHeader.teamCount, 3);
  // A new team count clears the balance bit, whichever way the edit before left it.
  EXPECT_EQ(battle_->gameHeader.options & 0x8000, 0);
  EXPECT_TRUE(requests_->sent.empty());
}

TEST_F(PreGameScreenSettings, EachEditClearsTheOthersReadyAtOnce) {
  slots_.ready[5] = true;
  const auto room = Room();
  EXPECT_TRUE(room->Room().Slots().ready[5]);
  room->EditTurnTime(1);
  // Changed settings need the others' consent again, so Bravo2's mark goes before the server has
  // answered. The host, who made the change, stays ready, which leaves one player not ready.
  EXPECT_FALSE(room->Room().Slots().ready[5]);
  EXPECT_TRUE(room->Room().Slots().ready[0]);
  EXPECT_EQ(room->Room().NotReady(), 1);
}

TEST_F(PreGameScreenSettings, ABurstOfEditsSendsOneRequestAfterTheLast) {
  const auto room = Room();
  script->Idle();
  room->EditTurnTime(1);
  // Five frames are shorter than the wait, so the first edit is still pending when the next one
  // comes and starts the wait anew.
  script->Idle(5);
  room->EditTurnTime(1);
  script->Idle(5);
  room->EditTurnTime(1);
  const int64_t last = room->PendingSettingsTime();
  // Zero means that no settings are waiting to be sent, so the loop below would check nothing if
  // it started from zero.
  ASSERT_NE(last, 0);
  // Goes frame by frame up to the moment the pending time is cleared. The request must not go out
  // in any frame before that.
  while (room->PendingSettingsTime() != 0) {
    EXPECT_TRUE(requests_->sent.empty());
    script->Idle();
  }
  ASSERT_EQ(requests_->sent.size(), 1u);
  EXPECT_EQ(requests_->sent[0].substr(0, 4), "405:");
  // Three steps of 20 from 60 give 120. That is the upper end, so the button for more time is now
  // disabled.
  EXPECT_EQ(battle_->gameHeader.turnTime, 120);
  EXPECT_FALSE(Part(room, "timeaddbtn")->IsEnabled());
  EXPECT_EQ(Part(room, "turntimevalue")->GetCaption(), u"02:00");
  // Further frames must not send the same settings again.
  script->Idle(30);
  EXPECT_EQ(requests_->sent.size(), 1u);
}

TEST_F(PreGameScreenTest, BadStatesLeaveTheRoomSafe) {
  const auto room = Room();
  // A copy, so the fixture's good slots remain for the last update. Slot 3 has an unknown state
  // and no tag, and all ten markers are equal, even in slots without a player.
  PreGamePlayerSlots odd = slots_;
  odd.states[3] = 2;
  for (int32_t slot = 0; slot < 10; ++slot) odd.values[static_cast<size_t>(slot)] = 4;
  for (const int8_t teams : {int8_t{0}, int8_t{-56}}) {
    GameParamsHeader header = header_;
    header.teamCount = teams;
    room->UpdateGameType(header, odd);
    room->OnSlotClick(3);
  }
  // The client holds the same area object, so the change reaches the room with the next update. An
  // area for zero players leaves no slot to show.
  area_->maxPlayersInGame = 0;
  room->UpdateGameType(header_, slots_);
  for (int32_t slot = 0; slot < 10; ++slot)
    EXPECT_FALSE(Part(room, "slot" + std::to_string(slot))->IsVisible());
  EXPECT_TRUE(requests_->sent.empty());
}

class PreGameScreenPort : public PreGameScreenFixture {
 protected:
  // The port registry is global, so the client port is removed before the client and the screens
  // are taken down.
  void TearDown() override {
    ScreenPortRegistry::Set(nullptr);
    PreGameScreenFixture::TearDown();
  }
};

TEST_F(PreGameScreenPort, TheClientPortOpensRefreshesAndFindsTheRoom) {
  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  ScreenPort& port = ScreenPortRegistry::Get();
  EXPECT_FALSE(port.IsPreGameScreenOpen());
  port.SwitchToPreGameScreen(MakeIntrusive<GameParamsHeader>(header_), slots_);
  // The port opens the room over several frames. The limit turns a room that never comes into a
  // failed check instead of an endless loop.
  for (int32_t i = 0; i < 200 && !port.IsPreGameScreenOpen(); ++i) script->Idle();
  ASSERT_TRUE(port.IsPreGameScreenOpen());
  IntrusivePtr<PreGameScreen> room(
      dynamic_cast<PreGameScreen*>(GUIManager::Instance().FindScreen(PreGameScreen::kName).get()));
  ASSERT_TRUE(room);
  Take(3, "Charlie3", true, 12);
  port.UpdatePreGameGameType(MakeIntrusive<GameParamsHeader>(header_), slots_);
  // Charlie3 joins Alpha1 and Bravo2, which shows that the port passed the new slots to the open
  // room and did not just accept the call.
  EXPECT_EQ(room->Room().PlayerCount(), 3);
  // Leaving every activity leaves the room.
  GameClient::Instance().CloseActivities(500);
  // Searches the list instead of comparing all of it, since the leave request matters here and not
  // what else was sent on the way.
  EXPECT_NE(std::find(requests_->sent.begin(), requests_->sent.end(), "501: 00"), requests_->sent.end());
}

}  // namespace
}  // namespace qlx::test
