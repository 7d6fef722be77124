/*
 * Checks how BattleSession::Start turns a received start body into a running battle, and what
 * remains when it cannot. StartBody writes the body, FileOf wraps it as a file, and StartWith
 * hands it to the battle port and calls Start. The tests then read the session, the recorded
 * sounds, popups and log lines, and the battle log game.txt. Session, game client, message list
 * and registries are shared between tests, so the fixture fills them before each test and clears
 * the session and ports afterwards. The last test enters through SwitchToGameScreen, which leaves
 * the start itself to the transition's action.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/SwitchToGameScreen.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualUnit.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/GameClientHooks.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParams.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "tests/client/battle/FaceFixture.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::battle_session_start_test {
namespace {

// The check value of setting 1's map from seed 12345 with options 0x00C0 (the golden mapgen dump).
constexpr uint32_t kGoldenCheck = 34765403;
// The signed-in player. A roster entry with this id is what Start treats as the own side.
constexpr int64_t kOwnId = 77;

// A battle start body written field by field through the peer's record writers.
struct StartBody {
  // The default roster has two players on different teams and two units, 7701 of the own player
  // and 8801 of the enemy.
  testpeer::Roster roster = testpeer::Roster::Default();
  uint16_t flags = 0x00C0;
  std::string title = "Alpha1";
  uint16_t settingId = 1;
  std::vector<int64_t> hotItems;
  // Start does not insist on a match with the map it builds: the log test sends 99 and the battle
  // still starts.
  uint32_t checksum = kGoldenCheck;
  // Milliseconds since the battle began; above 0 for a player who rejoins.
  int64_t elapsed = 0;

  // The body has no field names or offsets, so the order of the writes is the format: parameters,
  // players, units, hot items, checksum, elapsed time. Each list is preceded by its 16-bit count.
  // A field moved or left out here shifts everything after it.
  testpeer::Bytes Build() const {
    GameParams params;
    params.id = 7001;
    params.options = flags;
    params.gameType = 1;
    std::set<int8_t> teams;
    for (const auto& player : roster.players) teams.insert(player.team);
    // Counts different teams, not players: teams 1, 2, 1 give 2.
    params.teamCount = static_cast<int8_t>(teams.size());
    params.turnTime = 60;
    params.title = title;
    params.mapSettingId = settingId;
    params.seed = 12345;
    testpeer::WireWriter writer;
    testpeer::WriteGameParams(writer, params);
    writer.U16(0);
    writer.I16(static_cast<int16_t>(roster.players.size()));
    for (const auto& player : roster.players) {
      // The writer takes a PlayerItem, which wraps a Player record, so a short-lived record is
      // filled from the roster entry first.
      auto record = MakeIntrusive<Player>();
      record->id = player.id;
      record->nick = player.nick;
      record->unitIds = player.unitIds;
      PlayerItem item(record);
      item.team = player.team;
      item.colour = player.colour;
      item.timeLeft = 60000;
      item.status = player.status;
      testpeer::WritePlayerItem(writer, item);
    }
    writer.U16(static_cast<uint16_t>(roster.units.size()));
    for (const auto& unit : roster.units) {
      Unit record(unit.id, unit.owner);
      record.name = unit.name;
      UnitBattleState state;
      state.hitPoints = unit.hitPoints;
      state.moveActionPoints = unit.movePoints;
      state.commonActionPoints = unit.commonPoints;
      // A unit whose owner is not in the roster is written with team 0.
      const auto* owner = roster.FindPlayer(unit.owner);
      testpeer::WriteBattleUnit(writer, 1, 0, state, owner ? owner->team : 0, record);
    }
    writer.U16(static_cast<uint16_t>(hotItems.size()));
    for (int64_t id : hotItems) writer.I64(id);
    writer.U32(checksum);
    writer.I64(elapsed);
    return writer.Get();
  }
};

// Writing leaves the position at the end, so the file is rewound; otherwise Start would find
// nothing to read. Empty bytes give an empty file, which is a different case from having no file.
IntrusivePtr<MemoryFile> FileOf(const testpeer::Bytes& bytes) {
  auto file = MakeIntrusive<MemoryFile>();
  if (!bytes.empty()) file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  file->Seek(0, BaseFile::kSeekBegin);
  return file;
}

// A file that cannot be opened reads as empty text, so a check that some text is absent needs
// another one that finds text in the same file.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The signed-in player 77 "Alpha1" with its three team units and their containers, the real battle map
// view port, a recording screen port and a test storage folder.
class BattleSessionStartTest : public FaceFixture {
 protected:
  void SetUp() override {
    FaceFixture::SetUp();
    log = AttachRecordingLog();
    storage = UseTestStorageFolder();
    // Start moves an existing game.txt to game_old.txt, so logs left by an earlier run would show
    // up in the checks.
    std::filesystem::remove(storage / "game.txt");
    std::filesystem::remove(storage / "game_old.txt");
    // Both ports have to be registered before a start: StartWith passes the body through the
    // battle port, and the units get their VisualUnit through the view port.
    BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
    BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
    screens = FakeScreens::Install();
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwnId;
    player->unitIds = {7701, 7702, 7703};
    player->statistics[0] = 500;
    client.SetPlayer(player);
    // Slots 0 to 2 hold units 7701 to 7703, matching unitIds above. The start looks up an own
    // unit's record and container by its slot.
    for (int32_t slot = 0; slot < 3; ++slot) {
      client.SetTeamUnit(slot, MakeIntrusive<Unit>(7701 + slot, kOwnId));
      client.SetUnitContainer(slot, MakeIntrusive<GameContainer>(kOwnId, 10));
    }
    // A start runs with the client paused, as SwitchToGameScreen leaves it, and Start lifts the
    // pause whether it succeeds or fails.
    client.SetPaused(true);
  }
  void TearDown() override {
    // The session lets go of its battle while both ports are still registered. The visual map is
    // dropped by hand as well, so that it does not live on in the singleton.
    BattleSession::Instance().Reset();
    BattleSession::Instance().visualMap = nullptr;
    BattlePortRegistry::Set(nullptr);
    BattleViewRegistry::Set(nullptr);
    FaceFixture::TearDown();
  }

  // The data has to be set anew for each start, since the session does not keep the body after it
  // has been read.
  bool StartWith(const testpeer::Bytes& bytes) {
    BattlePortRegistry::Get().SetStartData(FileOf(bytes));
    return BattleSession::Instance().Start();
  }
  static BattleSession& Session() { return BattleSession::Instance(); }
  // Takes every message in the list as UTF-8, whatever its kind. The list is not emptied here, so
  // a test that compares several starts has to clear it in between.
  static std::vector<std::string> SystemLines() {
    std::vector<std::string> lines;
    for (const auto& message : MessageList::Instance().GetMessages())
      lines.push_back(WideToUtf8(message->text));
    return lines;
  }
  // The popups shown since the last call.
  std::vector<std::string> Popups() {
    std::vector<std::string> popups;
    for (const std::string& call : screens->calls)
      if (call.starts_with("ShowMessagePopup(")) popups.push_back(call);
    // Drops all recorded calls, not only the popups, so other screen calls have to be read before
    // this.
    screens->calls.clear();
    return popups;
  }
  // The name has to match as a whole, path and extension included.
  bool Played(const std::string& sound) const {
    for (const std::string& name : sounds->played)
      if (name == sound) return true;
    return false;
  }

  std::shared_ptr<RecordingLogTarget> log;
  std::filesystem::path storage;
  std::shared_ptr<FakeScreens> screens;
};

using BattleSessionStart = BattleSessionStartTest;

TEST_F(BattleSessionStart, TheFixtureBuildsTheBattle) {
  StartBody body;
  body.hotItems = {4242};
  ASSERT_TRUE(StartWith(body.Build()));
  BattleSession& session = Session();
  // The body is released once it has been read.
  EXPECT_FALSE(session.startBody);
  EXPECT_TRUE(session.battleRunning);
  EXPECT_EQ(session.gameParams.id, 7001);
  EXPECT_EQ(session.gameParams.mapSettingId, 1);
  EXPECT_EQ(session.gameParams.seed, 12345);
  ASSERT_TRUE(session.turnManager);
  EXPECT_EQ(session.turnManager->GetPlayers().size(), 2u);
  EXPECT_FALSE(session.isSpectator);
  EXPECT_TRUE(session.freeForAll);  // no team byte comes twice
  EXPECT_EQ(session.ownTeam, 1);
  EXPECT_EQ(session.mapCrc, kGoldenCheck);
  ASSERT_TRUE(session.visualMap);
  EXPECT_EQ(session.visualMap->GetCheckValue(), kGoldenCheck);
  EXPECT_TRUE(session.mapObjectManager);
  EXPECT_TRUE(session.markManager);
  EXPECT_TRUE(session.trapManager);
  ASSERT_TRUE(session.selectNode);
  EXPECT_EQ(session.selectNode->GetLayer(), 4);
  EXPECT_TRUE(session.fogDirty);
  EXPECT_TRUE(session.fogNode);
  EXPECT_TRUE(session.fogNode2);
  EXPECT_TRUE(session.visibilityMatrix);
  EXPECT_TRUE(Played("/sound/combatstarted.ogg"));
  EXPECT_EQ(session.gameScreen, GUIManager::Instance().FindScreen("GameScreen"));
  EXPECT_FALSE(session.leavePopupPending);

  ASSERT_TRUE(session.unitManager);
  const auto& units = session.unitManager->GetUnits();
  // The player owns three units, but only those listed in the body take part: 7701 and the enemy's
  // 8801.
  ASSERT_EQ(units.size(), 2u);
  struct Expected {
    int64_t id;
    int32_t relation;
    int64_t teamColour;
    const char* owner;
  };
  // The colour is held in 64 bits, so -1 stays distinct from every 32-bit colour; 0xFFFFFFFF would
  // be 4294967295. The order is that of the units in the body.
  const Expected expected[] = {{7701, 0, -1, "Alpha1"}, {8801, 2, 0xFF2C95FE, "Enemy9"}};
  for (size_t i = 0; i < units.size(); ++i) {
    const GameUnit& unit = *units[i];
    EXPECT_EQ(unit.GetUnitId(), expected[i].id);
    EXPECT_EQ(unit.GetRelation(), expected[i].relation) << expected[i].id;
    // After the start no unit has a place on the map yet; (-1, -1) stands for no cell.
    EXPECT_EQ(unit.GetCell(), CellPoint(-1, -1)) << expected[i].id;
    // The dynamic cast also proves that the real view port made the figure.
    auto* visual = dynamic_cast<VisualUnit*>(unit.GetVisual().get());
    ASSERT_NE(visual, nullptr) << expected[i].id;
    EXPECT_EQ(visual->GetTeamColor(), expected[i].teamColour) << expected[i].id;
    EXPECT_EQ(WideToUtf8(visual->GetText()), expected[i].owner) << expected[i].id;
  }
  // The own unit shares the game client's container and record of its slot; the other gets its own.
  GameClient& client = GameClient::Instance();
  EXPECT_EQ(units[0]->GetContainer(), client.GetUnitContainer(0));
  EXPECT_EQ(units[0]->GetUnit(), client.GetTeamUnit(0));
  ASSERT_TRUE(units[1]->GetContainer());
  EXPECT_NE(units[1]->GetContainer(), client.GetUnitContainer(0));

  // Hot items answer through the model hooks until the battle ends.
  GameClientHooks hooks;
  EXPECT_TRUE(hooks.IsMarkedInBattle(4242));
  EXPECT_FALSE(hooks.IsMarkedInBattle(4243));
  // The hooks object holds no copy of the marks: the same object answers differently once the
  // session is reset.
  session.Reset();
  EXPECT_FALSE(hooks.IsMarkedInBattle(4242));
}

TEST_F(BattleSessionStart, TheBattleLogTakesTheProcessLogUntilReset) {
  LogLine(LogLevel::Info) << "before the battle";
  ASSERT_TRUE(StartWith(StartBody().Build()));
  LogLine(LogLevel::Info) << "during the first battle";
  const std::string first = FileText(storage / "game.txt");
  // The last full header begins where the first "GameID" does, so there is just one header. Both
  // searches would also agree if the text were missing, hence the next check.
  EXPECT_EQ(first.rfind("GameID: 7001, seed: 12345, crc: 34765403"), first.find("GameID"));
  EXPECT_NE(first.find("GameID: 7001, seed: 12345, crc: 34765403"), std::string::npos);
  EXPECT_NE(first.find("during the first battle"), std::string::npos);
  // During a battle, lines go to game.txt instead of the process log, not to both.
  EXPECT_FALSE(log->HasLine("during the first battle"));
  EXPECT_FALSE(log->HasLineWith("GameID: 7001"));

  StartBody second;
  // A value the built map cannot have makes the second header differ from the first and shows that
  // the header prints the received checksum.
  second.checksum = 99;
  ASSERT_TRUE(StartWith(second.Build()));
  // The second start comes without a Reset in between, and still the first battle's log moves to
  // game_old.txt and game.txt begins anew.
  EXPECT_NE(FileText(storage / "game_old.txt").find("during the first battle"), std::string::npos);
  EXPECT_NE(FileText(storage / "game.txt").find("GameID: 7001, seed: 12345, crc: 99"), std::string::npos);
  EXPECT_EQ(FileText(storage / "game.txt").find("during the first battle"), std::string::npos);

  Session().Reset();
  LogLine(LogLevel::Info) << "after the battle";
  // Reset gives the log back to the target that was attached before the battle.
  EXPECT_TRUE(log->HasLine("after the battle"));
  EXPECT_EQ(FileText(storage / "game.txt").find("after the battle"), std::string::npos);
  // Only the owner may have rights on the log: a mode of 0600 passes, 0644 does not.
  EXPECT_EQ(std::filesystem::status(storage / "game.txt").permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(BattleSessionStart, TeamsDecideFreeForAll) {
  struct Case {
    const char* what;
    std::vector<int8_t> teams;
    bool freeForAll;
  };
  // One team number that occurs twice is enough to end free-for-all, even with a third player
  // alone on team 2.
  const Case cases[] = {{"four teams", {1, 2, 3, 4}, true}, {"two players on team 1", {1, 2, 1}, false}};
  for (const Case& c : cases) {
    StartBody body;
    body.roster.players.clear();
    for (size_t i = 0; i < c.teams.size(); ++i) {
      // The first player is the own one; the others get ids 91, 92 and so on, with units 9001,
      // 9002 and so on, so no id occurs twice.
      const int64_t id = i == 0 ? kOwnId : 90 + int64_t(i);
      body.roster.players.push_back({id,
                                     i == 0 ? "Alpha1" : "P" + std::to_string(i),
                                     c.teams[i],
                                     int8_t(i),
                                     0,
                                     1,
                                     0,
                                     {i == 0 ? 7701 : 9000 + int64_t(i), 0, 0}});
    }
    // Only the own unit is sent. The units the other players list are not in the body, and the
    // start accepts that.
    body.roster.units = {{7701, kOwnId, "Ash", 0}};
    ASSERT_TRUE(StartWith(body.Build())) << c.what;
    EXPECT_EQ(Session().freeForAll, c.freeForAll) << c.what;
  }
}

TEST_F(BattleSessionStart, TheSpectatorHearsNothingAndSeesTeamColours) {
  StartBody body;
  // Players[0] is the own entry; its status 3 makes the signed-in player a spectator.
  body.roster.players[0].status = 3;
  // Flags and title are those of the "may not leave" case in the next test, where the message is
  // posted.
  body.flags = 0x00E0;
  body.title = "Bravo2";
  ASSERT_TRUE(StartWith(body.Build()));
  EXPECT_TRUE(Session().isSpectator);
  EXPECT_FALSE(Played("/sound/combatstarted.ogg"));
  for (const std::string& line : SystemLines()) EXPECT_NE(line, "$hierarchy.attack.cannotevade");
}

TEST_F(BattleSessionStart, AttackBattlesOfferTheLeaveOnlyAtTheStart) {
  GameClient::Instance().GetPlayer()->attackValue1 = 1;
  struct Case {
    const char* what;
    uint16_t flags;
    int64_t elapsed;
    bool offer;
    bool cannotEvade;
    // The expected distance in milliseconds between the receipt of the start and the beginning of
    // the battle.
    int64_t startAgo;
  };
  // 0x02E0 and 0x00E0 differ only in bit 0x0200, which allows leaving. With the bit set, the offer
  // comes only when no time has passed; after 40 s there is neither an offer nor a message.
  // Without it the message is posted instead.
  const Case cases[] = {
      {"may leave, fresh", 0x02E0, 0, true, false, 0},
      {"may leave, rejoined after 40 s", 0x02E0, 40000, false, false, 40000},
      {"may not leave", 0x00E0, 0, false, true, 0},
      {"a negative elapsed time counts as none", 0x02E0, -50000, true, false, 0},
  };
  for (const Case& c : cases) {
    // The list is shared, so a message from an earlier case would otherwise be counted for this
    // one.
    MessageList::Instance().Clear();
    StartBody body;
    body.flags = c.flags;
    body.title = "Bravo2";
    body.elapsed = c.elapsed;
    ASSERT_TRUE(StartWith(body.Build())) << c.what;
    BattleSession& session = Session();
    EXPECT_EQ(session.leavePopupPending, c.offer) << c.what;
    // The start time is worked back from the receipt: 40000 ms elapsed puts it 40000 ms earlier,
    // while -50000 is taken as 0 and must not put it in the future.
    EXPECT_EQ(session.startReceivedTime - session.battleStartTime, c.startAgo) << c.what;
    const std::vector<std::string> lines = SystemLines();
    const bool posted = std::find(lines.begin(), lines.end(), "$hierarchy.attack.cannotevade") != lines.end();
    EXPECT_EQ(posted, c.cannotEvade) << c.what;
  }
}

TEST_F(BattleSessionStart, AStartThatCannotBeBuiltStopsCleanly) {
  const testpeer::Bytes whole = StartBody().Build();
  StartBody unknown;
  unknown.settingId = 99;
  struct Case {
    std::string what;
    // Without a value the port gets a null file, unlike the cut at 0, which gives an empty one.
    std::optional<testpeer::Bytes> body;
    // The setting id expected in the popup, or null where only the text before it is compared,
    // since a cut may fall before or after the id is read.
    const char* setting;
  };
  std::vector<Case> cases = {{"no body", std::nullopt, "0"}, {"setting 99", unknown.Build(), "99"}};
  // Every cut of the body, at each field boundary and inside the fields.
  for (size_t size = 0; size < whole.size(); size += size < 40 ? 1 : 7)
    cases.push_back({"cut at " + std::to_string(size),
                     testpeer::Bytes(whole.begin(), whole.begin() + long(size)), nullptr});
  // Beyond 40 bytes the cuts go in steps of 7 and can miss the last byte, so the body that lacks
  // just its final byte is added here.
  cases.push_back({"cut at " + std::to_string(whole.size() - 1),
                   testpeer::Bytes(whole.begin(), whole.end() - 1), nullptr});
  for (const Case& c : cases) {
    // The log keeps growing over the cases, so each one is measured against the count before it: a
    // failed start writes exactly one such line.
    const size_t failuresBefore = log->CountLinesWith("BattleSession::Start: ");
    // Set again for each case, because the failed start before it has lifted the pause.
    GameClient::Instance().SetPaused(true);
    if (c.body) {
      BattlePortRegistry::Get().SetStartData(FileOf(*c.body));
    } else {
      BattlePortRegistry::Get().SetStartData(nullptr);
    }
    EXPECT_FALSE(Session().Start()) << c.what;
    EXPECT_EQ(log->CountLinesWith("BattleSession::Start: "), failuresBefore + 1) << c.what;
    // A failed start must leave nothing half built: no running battle, no game screen in the
    // session or the GUI manager, and no paused client, which would otherwise stay stuck.
    EXPECT_FALSE(Session().battleRunning) << c.what;
    EXPECT_FALSE(Session().gameScreen) << c.what;
    EXPECT_FALSE(GUIManager::Instance().FindScreen("GameScreen")) << c.what;
    EXPECT_FALSE(GameClient::Instance().IsPaused()) << c.what;
    const std::vector<std::string> popups = Popups();
    ASSERT_EQ(popups.size(), 1u) << c.what;
    const std::string expected = "ShowMessagePopup(Battle start failed.\nSetting id: ";
    // With position 0, rfind compares only at the beginning, so this is a prefix test.
    EXPECT_EQ(popups[0].rfind(expected, 0), 0u) << c.what;
    if (c.setting != nullptr) {
      // Without a body no setting has been read, so the popup shows 0; an unknown setting shows
      // the id that was sent, 99.
      EXPECT_EQ(popups[0], expected + c.setting + ", true, true)");
    }
  }
}

TEST_F(BattleSessionStart, TheSwitchClosesTheRoomPausesAndStartsInTheTransition) {
  auto room = MakeIntrusive<TestScreen>();
  room->SetName("PreGameScreen");
  GUIManager::Instance().PushScreen(room, 0, true);
  // Cleared first, so that the pause seen below can only come from the switch.
  GameClient::Instance().SetPaused(false);
  BattlePortRegistry::Get().SetStartData(FileOf(StartBody().Build()));
  SwitchToGameScreen();
  EXPECT_TRUE(GameClient::Instance().IsPaused());
  // The switch itself starts nothing. The data waits in the battle port until the transition runs
  // its action.
  EXPECT_FALSE(Session().battleRunning);
  const IntrusivePtr<Screen> top = GUIManager::Instance().GetTopScreen();
  auto* transition = dynamic_cast<TransitionScreen*>(top.get());
  ASSERT_NE(transition, nullptr);
  // Runs the action by hand instead of playing the transition. It uses the start data set above,
  // and the successful start lifts the pause.
  SwitchToGameAction().perform();
  EXPECT_TRUE(Session().battleRunning);
  EXPECT_FALSE(GameClient::Instance().IsPaused());
}

}  // namespace
}  // namespace qlx::test::battle_session_start_test
