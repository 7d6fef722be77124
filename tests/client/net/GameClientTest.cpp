/*
 * Exercises GameClient, the one shared object behind a game session, against a test peer and
 * recording fakes for the screens, the battle and the log. Requests are checked in the peer's
 * journal, while replies travel through the connection's queue and the client's task to
 * ProcessDatagram, so tests pump tasks until a state, log line or call appears. Some tests skip
 * the network and call ProcessDatagram or the chat members directly. The client and the handler
 * record outlive a single test, so leftovers must be cleared before anything is compared.
 */
#include "client/net/GameClient.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/NetClient.h"
#include "client/net/SocketClient.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/MessageManager.h"
#include "client/settings/UserConfig.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/FileTime.h"
#include "game/model/ClanData.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/Unit.h"
#include "platform/ProcessList.h"
#include "platform/TcpSocket.h"
#include "tests/client/net/RequestFixture.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/ClosedLoopbackPort.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using Knobs = testpeer::SignInScenario::Knobs;
using Calls = std::vector<std::string>;

// What the test handlers saw, in order.
std::vector<std::string>& Handled() {
  // Handlers are registered as plain function pointers and have no test object to write to, so the
  // record is a static that lives for the whole process. GameClientTest::SetUp empties it before
  // each test.
  static std::vector<std::string> handled;
  return handled;
}

bool RecordingHandler(const IntrusivePtr<DataGram>& message) {
  Handled().push_back(std::to_string(message->id));
  return true;
}

// The enter request's body: "tester01", the hash, "Alpha1", 52 and settings version 7.
constexpr char kEnterBodyHex[] =
    "08 00 74 65 73 74 65 72 30 31 20 00 32 46 32 36 42 31 35 44 35 46 33 45 41 32 31 35 37 44 34 45 39 41 "
    "30 "
    "37 42 37 41 46 39 39 33 45 06 00 41 6C 70 68 61 31 34 00 00 00 07 00 00 00";

class GameClientTest : public RequestFixture {
 protected:
  void SetUp() override {
    SignInFixture::SetUp();
    Handled().clear();
  }

  GameClient& Client() { return GameClient::Instance(); }

  // Logs in and enters the game server with Alpha1; waits for the client state.
  void Enter(int32_t state = GameClient::kEntered) {
    // The enter reply arrives only while tasks run, hence the pumping. A failed ASSERT in this
    // helper returns from Enter alone, so the calling test carries on after it.
    LogIn();
    Client().EnterGameServerByNick("Alpha1", 1);
    ASSERT_TRUE(PumpTasksUntil([&] { return Client().GetState() == state; }));
  }

  // Enters, waits for the reply to be handled and answers the game connection's id at the peer.
  int32_t EnterAndFindConnection() {
    // The journal also holds the login request, so the entry is picked by its listener name. The 0
    // at the end means that no enter request was recorded, and a caller can test for it before
    // pushing to the connection.
    Enter();
    for (const auto& entry : Peer().Journal()) {
      if (entry.listener == "game") return entry.connection;
    }
    return 0;
  }
};

TEST_F(GameClientTest, EnteringConnectsAndSendsTheEnterRequest) {
  LogIn();
  // Drops the lines written by the login, so the ones checked below can only come from entering.
  log_->lines.clear();
  Client().EnterGameServerByNick("Alpha1", 1);
  const std::string port = std::to_string(scenario_->GamePort());
  EXPECT_TRUE(log_->HasLine("Entering GameServer: 127.0.0.1:" + port + " by nick: Alpha1"));
  EXPECT_TRUE(log_->HasLine(" --> command: 13, size: 62"));
  ASSERT_TRUE(Client().GetConnection());
  EXPECT_EQ(Client().GetConnection()->GetConnection()->GetTimeout(), 120000);
  EXPECT_EQ(Client().GetConnection()->GetConnection()->GetKeepAliveInterval(), 60000);
  ASSERT_TRUE(Client().GetTask());
  EXPECT_EQ(Client().GetTask()->GetName(), "GameClient");
  EXPECT_EQ(Client().GetTask()->GetInterval(), 10u);
  EXPECT_EQ(Client().GetLoginData().chosenNick, "Alpha1");
  EXPECT_EQ(Client().GetLoginData().serverSlot, 1);
  // The login request is journal entry 0 and the enter request entry 1. The peer records it some
  // time after the call returns, so reading entry 1 without this wait could run past the end of
  // the journal.
  ASSERT_TRUE(PumpTasksUntil([&] { return Peer().Journal().size() == 2; }));
  const auto request = Peer().Journal()[1];
  EXPECT_EQ(request.listener, "game");
  EXPECT_EQ(request.IdText(), "13");
  EXPECT_EQ(request.wireFlags, 0x07);
  EXPECT_EQ(request.bodyHex, kEnterBodyHex);
  // The same 62 as in the log line above: the expected body is 60 bytes long and the command id
  // adds two.
  EXPECT_EQ(Client().GetSentBytes(), 62);
}

// Three ways to fail before a session exists: a slot that the login reply did not list, a direct
// Connect to a port where nobody listens, and a listed server whose port is closed. In each case
// the checks look for the matching log line and for what must stay unset.
TEST_F(GameClientTest, AnUnknownSlotOrARefusedConnectEntersNothing) {
  LogIn();
  Client().EnterGameServerByNick("Alpha1", 2);
  EXPECT_TRUE(log_->HasLine("EnterGameServerByNick(): GameServer not found!"));
  EXPECT_FALSE(Client().GetConnection());

  const test::ClosedLoopbackPort closed;
  const uint16_t port = closed.Port();
  EXPECT_FALSE(Client().Connect("127.0.0.1", port));
  EXPECT_TRUE(log_->HasLine("GameClient: cannot connect to 127.0.0.1:" + std::to_string(port)));
  EXPECT_FALSE(Client().GetConnection());
  EXPECT_FALSE(Client().GetTask());

  // The game server is reached at the authorization host: here a closed port.
  AutorizationClient::Instance().SetHost("127.0.0.1");
  // Slot 1 is the entry at index 0 of the server list. Redirecting its port lets the lookup by
  // slot succeed, so the failure below comes from connecting and not from the search.
  Client().GetLoginData().servers.GetAt(0)->port = port;
  log_->lines.clear();
  Client().EnterGameServerByNick("Alpha1", 1);
  EXPECT_TRUE(log_->HasLine("Unable to connect GameServer"));
  // The nick is stored only when the connection was made; a failed attempt leaves it empty,
  // whereas the successful one in the first test stores "Alpha1".
  EXPECT_EQ(Client().GetLoginData().chosenNick, "");
}

TEST_F(GameClientTest, AnAcceptedEnterStoresTheAccountAndSynchronisesTime) {
  // Has to exist before Enter, because the entering sound is played while the reply is being
  // handled.
  RecordingSoundPlayer sounds;
  // The exact local time at which the reply is handled is unknown, so it is bracketed. The offset
  // is server time minus local time, and the local time lies between before and after, which gives
  // server - after <= offset <= server - before. File time counts units of 100 ns, so the extra
  // second is the 10000000 at the end of the server value.
  const auto before = static_cast<int64_t>(GetFileTimeNow(true));
  Enter();
  const auto after = static_cast<int64_t>(GetFileTimeNow(true));
  EXPECT_TRUE(log_->HasLine("* Entered to GameServer"));
  const AccountInfo& account = Client().GetAccount();
  EXPECT_EQ(account.flags, 1);
  EXPECT_EQ(account.value1, 77);
  EXPECT_EQ(account.webHash, "W3bH4sh-fixture-0001");
  EXPECT_EQ(account.nick, "Alpha1");
  EXPECT_EQ(account.text1, "a");
  EXPECT_EQ(account.text2, "");
  EXPECT_EQ(account.text3, "c");
  EXPECT_EQ(account.accountDate, 132369120000000000);
  EXPECT_EQ(account.value2, 5u);
  EXPECT_EQ(account.warning, "");
  const PlayerLockList& locks = Client().GetAccountLocks();
  EXPECT_EQ(locks.total, 1500);
  ASSERT_EQ(locks.locks.size(), 1u);
  EXPECT_EQ(locks.locks[0]->reference1, 1);
  EXPECT_EQ(locks.locks[0]->reference2, 2);
  EXPECT_EQ(locks.locks[0]->until, 132369984000000000);
  EXPECT_EQ(locks.locks[0]->since, 132354432000000000);
  EXPECT_EQ(locks.locks[0]->kind, 1);
  EXPECT_EQ(locks.locks[0]->cost, 500);
  EXPECT_EQ(locks.locks[0]->text, u"fixture lock");
  // Server time 2024-01-01 00:00 plus one second, against the local time of the reply.
  ASSERT_TRUE(Client().GetTimeSynchronizer());
  const int64_t offset = Client().GetTimeSynchronizer()->GetOffset();
  EXPECT_LE(offset, 133485408010000000 - before);
  EXPECT_GE(offset, 133485408010000000 - after);
  EXPECT_EQ(ModelHooksRegistry::Get().ServerTimeOffset(), offset);
  EXPECT_EQ(sounds.played, (std::vector<std::string>{"/sound/player_enter_game.ogg"}));
  EXPECT_EQ(UserConfig::Instance().GetFileName(), u"Alpha1.cfg");
  // ShowLoginNickList was called by the login itself, as the list is not cleared before entering.
  // Closing the login screen and refreshing the main menu are the two calls that the accepted
  // reply adds.
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginNickList", "CloseLoginScreen", "RefreshMainMenu"}));
}

// Each row sets the status byte of the peer's reply and logs in afresh. Status 17 with the login
// screen closed still calls ShowLoginMessage and adds a popup with the same text; with the screen
// open there is no popup. A refusal must leave the state at 0 and create no time synchronizer.
TEST_F(GameClientTest, RefusedEntersShowTheirTextOnTheLoginScreenOrInAPopup) {
  const struct {
    uint8_t status;
    bool loginOpen;
    Calls calls;
  } cases[] = {
      {17, true, {"ShowLoginMessage($hierarchy.msg.loginerr_version, 7)"}},
      {17,
       false,
       {"ShowLoginMessage($hierarchy.msg.loginerr_version, 7)",
        "ShowMessagePopup($hierarchy.msg.loginerr_version, true, true)"}},
      {6, true, {"ShowLoginMessage($hierarchy.loader_rid_27, 0)"}},
  };
  for (const auto& row : cases) {
    Knobs knobs;
    knobs.enterStatus = row.status;
    SetKnobs(knobs);
    LogIn();
    screens_->calls.clear();
    screens_->loginOpen = row.loginOpen;
    // Counted after the login, so a longer journal at the end of the row proves that the enter
    // request reached the peer and that the refusal was its answer, not a local failure.
    const size_t requests = Peer().Journal().size();
    Client().EnterGameServerByNick("Alpha1", 1);
    ASSERT_TRUE(PumpTasksUntil([&] { return !screens_->calls.empty(); }));
    EXPECT_EQ(screens_->calls, row.calls) << int(row.status);
    EXPECT_EQ(Client().GetState(), 0);
    EXPECT_FALSE(Client().GetTimeSynchronizer());
    EXPECT_GT(Peer().Journal().size(), requests);
    // Restores the open login screen before the next row logs in again.
    screens_->loginOpen = true;
  }
}

// A reply that parses completely but has one byte left over is treated differently from a short
// one: the account and its locks are already stored, yet the steps that complete the entry are not
// taken. The connection stays open. Enter() cannot be used here because the state it waits for is
// never reached, so the test waits for the log line instead.
TEST_F(GameClientTest, ATrailingByteKeepsTheRecordsButNotTheEntry) {
  Knobs knobs;
  knobs.trailingByte = true;
  SetKnobs(knobs);
  LogIn();
  Client().EnterGameServerByNick("Alpha1", 1);
  ASSERT_TRUE(PumpTasksUntil([&] { return log_->HasLineWith(":---->>>"); }));
  EXPECT_TRUE(log_->HasLine(":---->>>  Stream has unprocessed data: 1"));
  EXPECT_EQ(Client().GetState(), 0);
  EXPECT_EQ(Client().GetAccount().nick, "Alpha1");
  EXPECT_EQ(Client().GetAccountLocks().total, 1500);
  EXPECT_FALSE(Client().GetTimeSynchronizer());
  EXPECT_TRUE(Client().IsConnected());
  EXPECT_FALSE(log_->HasLine("* Entered to GameServer"));
}

TEST_F(GameClientTest, ACutEnterReplyAppliesNothing) {
  // Every cut of the accepted reply (after its status byte) is refused whole.
  const testpeer::Bytes reply = testpeer::SignInScenario::EnterReplyBody("Alpha1");
  // Size 1 is the status byte alone and the last round lacks only the final byte. The payload
  // begins with 0x0D 0x00, the command id 13 with its low byte first, as FromNetDatagram expects
  // it.
  for (size_t size = 1; size < reply.size(); ++size) {
    std::vector<uint8_t> payload = {0x0D, 0x00};
    payload.insert(payload.end(), reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(size));
    log_->lines.clear();
    Client().ProcessDatagram(DataGram::FromNetDatagram(FileOf(payload)));
    EXPECT_TRUE(log_->HasLine("HandleEnterGameServer: the reply is cut short")) << size;
    EXPECT_EQ(Client().GetState(), 0) << size;
    // The same client takes every cut in turn, so a nick or lock stored by any one of them would
    // also fail the rounds after it. The handler must therefore read the whole reply before it
    // stores a part of it.
    EXPECT_EQ(Client().GetAccount().nick, "") << size;
    EXPECT_TRUE(Client().GetAccountLocks().locks.empty()) << size;
    EXPECT_FALSE(Client().GetTimeSynchronizer()) << size;
  }
  // Hostile counts and lengths over a few bytes.
  for (const std::vector<uint8_t>& payload :
       {std::vector<uint8_t>{0x0D, 0x00, 0x00, 0x01, 0x00},
        std::vector<uint8_t>{0x0D, 0x00, 0x00, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xFF, 'x'}}) {
    Client().ProcessDatagram(DataGram::FromNetDatagram(FileOf(payload)));
    EXPECT_EQ(Client().GetState(), 0);
    EXPECT_EQ(Client().GetAccount().webHash, "");
  }
  // No body at all.
  Client().ProcessDatagram(MakeIntrusive<DataGram>(static_cast<int16_t>(13)));
  EXPECT_TRUE(log_->HasLine("HandleEnterGameServer: no body"));
  // The calls are never cleared in this test, so the check covers all the replies above: none of
  // them brought up a message.
  EXPECT_TRUE(screens_->calls.empty());
}

// The peer accepts the entry but answers with a nick that contains path separators. Enter still
// asks for "Alpha1", so the file name below shows that the settings file is named after the nick
// in the reply. Each slash is written as %2F, which turns the nick into one plain file name inside
// the storage folder.
TEST_F(GameClientTest, AHostileNickNamesNoFileOutsideTheStorageFolder) {
  Knobs knobs;
  knobs.accountNick = "../../x";
  SetKnobs(knobs);
  Enter();
  UserConfig::Instance().Save();
  EXPECT_TRUE(std::filesystem::exists(storage_ / "..%2F..%2Fx.cfg"));
  EXPECT_FALSE(std::filesystem::exists(storage_ / ".." / ".." / "x.cfg"));
  EXPECT_FALSE(std::filesystem::exists(storage_.parent_path() / "x.cfg"));
}

// While a battle runs, ids 500 to 528 go to the battle's queue instead of their handlers; 499 and
// 529 are the neighbours just outside that range. Id 502 is queued and also pauses the client. Id
// 505 appears twice, once without a battle, where its handler is called, and once with one, where
// it is queued.
TEST_F(GameClientTest, TheDispatcherRoutesByBattleStateAndId) {
  CommandHandlers::Instance().Register(499, &RecordingHandler);
  CommandHandlers::Instance().Register(529, &RecordingHandler);
  CommandHandlers::Instance().Register(505, &RecordingHandler);
  const struct {
    bool running;
    int16_t id;
    std::vector<int16_t> queued;
    std::vector<std::string> handled;
    bool paused;
  } cases[] = {
      {true, 500, {500}, {}, false},   {true, 528, {528}, {}, false},   {true, 502, {502}, {}, true},
      {true, 499, {}, {"499"}, false}, {true, 529, {}, {"529"}, false}, {false, 505, {}, {"505"}, false},
      {true, 505, {505}, {}, false},   {true, 103, {}, {}, false},
  };
  for (const auto& row : cases) {
    // Every row starts unpaused with empty records, since the 502 row leaves the client paused and
    // the rows share one client.
    battle_->running = row.running;
    battle_->queued.clear();
    Handled().clear();
    Client().SetPaused(false);
    log_->lines.clear();
    Client().ProcessDatagram(MakeIntrusive<DataGram>(row.id, FileOf(std::vector<uint8_t>{1, 2, 3})));
    EXPECT_EQ(battle_->queued, row.queued) << row.id;
    EXPECT_EQ(Handled(), row.handled) << row.id;
    EXPECT_EQ(Client().IsPaused(), row.paused) << row.id;
    EXPECT_EQ(log_->Texts(),
              (std::vector<std::string>{" <-- event: " + std::to_string(row.id) + ", size: 3"}))
        << row.id;
  }
  // An id without a handler is logged twice, first as an event like any other and then as unknown.
  // Id 103 above gave only the event line, so it does have a handler.
  log_->lines.clear();
  Client().ProcessDatagram(MakeIntrusive<DataGram>(static_cast<int16_t>(9999)));
  EXPECT_EQ(log_->Texts(),
            (std::vector<std::string>{" <-- event: 9999, size: 0", "Client: unknown command: 9999"}));
  Client().ProcessDatagram(nullptr);
  // Eight rows with a body of 3 bytes each make 24. The message 9999 has no body and the null one
  // is ignored, so neither adds to the total.
  EXPECT_EQ(Client().GetTotalBodyBytes(), 24);
}

TEST_F(GameClientTest, OneMessagePerRunAndNoneWhilePaused) {
  CommandHandlers::Instance().Register(499, &RecordingHandler);
  const int32_t connection = EnterAndFindConnection();
  ASSERT_NE(connection, 0);
  const auto task = Client().GetTask();
  // Taken out of the task manager, the client's task runs only when Execute is called below, while
  // pumping still lets the connection receive. Left in, it would handle the messages during the
  // wait and the queue would never be seen holding three. The local pointer keeps the task alive
  // after its removal.
  Core::Instance().GetTaskManager().RemoveTask(task);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Peer().Push(connection, 499, {}));
  const auto net = Client().GetConnection()->GetConnection();
  ASSERT_TRUE(PumpTasksUntil([&] { return net->GetPendingStats().queuedDatagrams == 3; }));
  Client().SetPaused(true);
  // Four runs for three messages: the paused one takes nothing from the queue, and each of the
  // others takes exactly one. The pause delays messages but does not drop them.
  task->Execute();
  EXPECT_TRUE(Handled().empty());
  Client().SetPaused(false);
  task->Execute();
  EXPECT_EQ(Handled(), (std::vector<std::string>{"499"}));
  task->Execute();
  task->Execute();
  EXPECT_EQ(Handled(), (std::vector<std::string>{"499", "499", "499"}));
  EXPECT_GT(battle_->updates, 0);
}

// The peer sends a message and closes straight after it, so the loss may be noticed while that
// message is still queued. It must be handled before the session ends. Ending means resetting the
// battle, saving the settings, dropping the task, setting exit reason 6 and showing the main menu.
TEST_F(GameClientTest, ALostConnectionHandlesWhatCameFirstThenGoesToTheMainMenu) {
  CommandHandlers::Instance().Register(499, &RecordingHandler);
  const int32_t connection = EnterAndFindConnection();
  screens_->calls.clear();
  ASSERT_TRUE(Peer().Push(connection, 499, {}));
  Peer().CloseAfter(connection, 0);
  ASSERT_TRUE(PumpTasksUntil([&] { return !screens_->calls.empty(); }));
  EXPECT_EQ(Handled(), (std::vector<std::string>{"499"}));
  EXPECT_EQ(screens_->calls, (Calls{"ShowMainMenu"}));
  EXPECT_EQ(battle_->calls, (Calls{"Reset", "ClearPacketQueue"}));
  EXPECT_EQ(Client().GetExitReason(), 6);
  EXPECT_EQ(Client().GetState(), 0);
  EXPECT_FALSE(Client().GetTask());
  EXPECT_TRUE(log_->HasLineWith("* UserConfig saved to "));
}

// The counterpart of the test before. A paused client takes nothing from its queue, so waiting for
// the queue to empty would hold the session open for as long as the pause lasts. The queued 499 is
// given up instead, and ending the session also lifts the pause.
TEST_F(GameClientTest, ALostConnectionWhilePausedEndsAtOnce) {
  CommandHandlers::Instance().Register(499, &RecordingHandler);
  const int32_t connection = EnterAndFindConnection();
  screens_->calls.clear();
  Client().SetPaused(true);
  ASSERT_TRUE(Peer().Push(connection, 499, {}));
  Peer().CloseAfter(connection, 0);
  ASSERT_TRUE(PumpTasksUntil([&] { return !screens_->calls.empty(); }));
  EXPECT_TRUE(Handled().empty());
  EXPECT_EQ(screens_->calls, (Calls{"ShowMainMenu"}));
  EXPECT_EQ(Client().GetExitReason(), 6);
  EXPECT_FALSE(Client().IsPaused());
}

TEST_F(GameClientTest, DisconnectSendsTheLogoutOnceAndClosesTheConnection) {
  const int32_t connection = EnterAndFindConnection();
  const auto task = Client().GetTask();
  // The connection has already carried the enter request, so the logout is measured as growth from
  // here and compared as the last ten bytes received.
  const size_t before = Peer().ReceivedSize(connection);
  Client().Disconnect();
  ASSERT_TRUE(PumpTasksUntil([&] { return Peer().ReceivedSize(connection) >= before + 10; }));
  const testpeer::Bytes received = Peer().Received(connection);
  // The wait ends at ten or more bytes; this check then demands exactly ten. It is fatal because
  // the iterators below step back ten bytes from the end.
  ASSERT_EQ(received.size(), before + 10);
  EXPECT_EQ(testpeer::Bytes(received.end() - 10, received.end()),
            (testpeer::Bytes{0x12, 0x05, 0x02, 0x00, 0x00, 0x00, 0x5E, 0x3B, 0x36, 0x5C}));
  EXPECT_EQ(Client().GetState(), 0);
  EXPECT_FALSE(Client().GetTask());
  // The local pointer still holds the task that the client has let go of, which makes it possible
  // to ask whether it was ended and not merely forgotten.
  EXPECT_FALSE(task->IsAlive());
  EXPECT_FALSE(Client().IsConnected());
  Client().Disconnect();
  EXPECT_EQ(Peer().ReceivedSize(connection), before + 10);
  log_->lines.clear();
  EXPECT_FALSE(Client().Send(MakeIntrusive<DataGram>(static_cast<int16_t>(106))));
  // The only line: Send finds the missing connection before it writes its usual line about the
  // command going out.
  EXPECT_EQ(log_->Texts(), (std::vector<std::string>{"Cannot send data: game is not connected to server"}));
}

// Leaving for the loader ends the session, starts the configured program as a separate process and
// shuts the core down with exit code 0. The stub stands in for the loader, and the process list
// shows that it was really started.
TEST_F(GameClientTest, ExitToLoaderStartsTheLoaderAndShutsDown) {
  const std::string stub = platform::GetEnv("QLX_BINARY_DIR").value_or("build") + "/tests/loaderstub";
  Client().SetLoaderPath(stub);
  Client().ExitToLoader();
  EXPECT_TRUE(log_->HasLine("* Core shutdown"));
  EXPECT_TRUE(log_->HasLine("Launch marlek: 0"));
  EXPECT_EQ(Core::Instance().GetExitCode(), 0);
  EXPECT_EQ(battle_->calls, (Calls{"Reset", "ClearPacketQueue"}));
  const int32_t pid = Client().GetLoaderProcessId();
  ASSERT_GT(pid, 0);
  bool running = false;
  for (const auto& process : platform::ListUserProcesses()) {
    // Id and executable name must both match, so another process that happens to have a similar
    // path does not count.
    running = running || (process.id == pid && process.executable.find("loaderstub") != std::string::npos);
  }
  EXPECT_TRUE(running);
  // The stub is a process of its own and is still running at this point, so the test ends it
  // instead of leaving it behind.
  EXPECT_TRUE(platform::KillUserProcess(pid));
}

// An empty path and two relative ones are all treated as no loader configured. The missing "Launch
// marlek" line and the process id of 0 show that no start was even tried.
TEST_F(GameClientTest, ExitToLoaderWithoutALoaderStartsNothing) {
  const struct { const char* path; } cases[] = {{""}, {"loaderstub"}, {"tests/loaderstub"}};
  for (const auto& row : cases) {
    Client().SetLoaderPath(row.path);
    log_->lines.clear();
    Client().ExitToLoader();
    EXPECT_EQ(Client().GetLoaderProcessId(), 0) << row.path;
    EXPECT_TRUE(log_->HasLine("GameClient::ExitToLoader: no loader configured")) << row.path;
    EXPECT_FALSE(log_->HasLineWith("Launch marlek")) << row.path;
  }
}

TEST_F(GameClientTest, WindowAttentionFlashesAtTheNextRunThenAtItsInterval) {
  auto clock = InstallFakeClock();
  Core::Instance().GetSystemTimer()->Start(true);
  clock->Advance(5000);
  Core::Instance().GetSystemTimer()->Update();
  // A task of the test's own, run by hand, so no flash can come from a run that the test did not
  // ask for.
  GameClient::GCTask task;
  const auto runAt = [&](uint64_t advance) {
    clock->Advance(advance);
    // The timer takes over the clock's time only in Update, so advancing the clock alone would
    // leave the task with the old time.
    Core::Instance().GetSystemTimer()->Update();
    task.Execute();
  };
  Client().SetWindowAttention(true);
  runAt(0);
  EXPECT_EQ(screens_->calls, (Calls{"FlashWindow"}));
  // The interval has to be exceeded, not just reached: 1100 after the first flash nothing happens,
  // and 1 later, at 1101, the second one comes.
  runAt(1100);
  EXPECT_EQ(screens_->calls.size(), 1u);
  runAt(1);
  EXPECT_EQ(screens_->calls.size(), 2u);
  Client().SetWindowAttention(true);  // no change: the interval goes on
  // Had the repeated call started the attention anew, this run would flash at once, as the first
  // one did. Exactly 1100 after the second flash is still too early.
  runAt(1100);
  EXPECT_EQ(screens_->calls.size(), 2u);
  Client().SetWindowAttention(false);
  runAt(5000);
  EXPECT_EQ(screens_->calls.size(), 2u);
}

// No login takes place, so these are the values that the shared client holds right after the
// fixture's SetUp.
TEST_F(GameClientTest, BusyUntilAndPausedStartCleared) {
  EXPECT_FALSE(Client().IsBusy());
  EXPECT_FALSE(Client().IsPaused());
  EXPECT_FALSE(Client().IsConnected());
  EXPECT_EQ(Client().GetState(), 0);
  EXPECT_EQ(Client().GetExitReason(), 0);
}

// The chat members of the game client, without a connection.
class GameClientChatTest : public testing::Test {
 protected:
  void SetUp() override {
    log = AttachRecordingLog();
    // Channel serials come from a counter that outlives the test; restarting it lets the tests
    // expect fixed serials.
    MsgChannelData::ResetSerialForTest();
  }
  static GameClient& Client() { return GameClient::Instance(); }
  static MessageManager& Chat() { return GameClient::Instance().GetMessageManager(); }
  static std::vector<std::string> ChannelNames() {
    std::vector<std::string> names;
    // Names are taken in channel order, so comparing the result checks the order as well as the
    // presence of the channels.
    for (const auto& channel : Chat().GetChannels()) names.push_back(channel->name);
    return names;
  }
  static IntrusivePtr<PlayerTagSortedBlock> List(std::initializer_list<const char*> nicks) {
    auto list = MakeIntrusive<PlayerTagSortedBlock>();
    for (const char* nick : nicks) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = nick;
      list->Insert(tag);
    }
    return list;
  }

  std::shared_ptr<RecordingLogTarget> log;
};

using GameClientChat = GameClientChatTest;

// The cases show three independent rules. "$m" exists for a player with one of the flags 0x08,
// 0x40 or 0x80, but not for 0x0104. "$t" needs an area other than 0 and a level of at least 4:
// level 4 in area 12 has it, level 3 in the same area does not. "$c$" followed by the clan id
// needs a clan id other than 0.
TEST_F(GameClientChat, SpecialChannelsExistExactlyWhileTheOwnPlayerQualifies) {
  struct Case {
    uint16_t flags;
    int16_t area;
    int16_t level;
    int16_t clan;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0x0000, 12, 5, 45, {"$t", "$c$45"}},    {0x0008, 0, 5, 0, {"$m"}}, {0x0040, 12, 4, 0, {"$m", "$t"}},
      {0x0080, 12, 3, 45, {"$m", "$c$45"}},    {0x0000, 12, 3, 0, {}},    {0x0104, 7, 50, 0, {"$t"}},
      {0x00C8, 1, 4, 1, {"$m", "$t", "$c$1"}},
  };
  auto player = MakeIntrusive<Player>(0, "Owner1");
  Client().SetPlayer(player);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.area << " " << c.level << " " << c.clan);
    // From all three, in the order of the checks.
    Chat().ClearChannels();
    MsgChannelData::ResetSerialForTest();
    player->flags = 0x08;
    player->area = 9;
    player->level = 9;
    // Uses the clan of the case where there is one, because the id is part of the channel's name.
    // With clan 9 first and 45 later, "$c$45" would be a new channel and break the serial check
    // below.
    player->clanId = c.clan != 0 ? c.clan : 9;
    Client().UpdateChatChannels();
    ASSERT_EQ(Chat().GetChannels().size(), 3u);
    EXPECT_EQ(Chat().GetChannels()[0]->name, "$m");
    EXPECT_EQ(Chat().GetChannels()[1]->name, "$t");
    EXPECT_EQ(Chat().GetChannels()[2]->serial, 3);
    player->flags = c.flags;
    player->area = c.area;
    player->level = c.level;
    player->clanId = c.clan;
    Client().UpdateChatChannels();
    EXPECT_EQ(ChannelNames(), c.names);
    // Kept channels are not made again.
    for (const auto& channel : Chat().GetChannels()) EXPECT_LE(channel->serial, 3);
  }
  // Without an own player no rule can hold, so the update removes the channels that are left.
  Client().SetPlayer(nullptr);
  Client().UpdateChatChannels();
  EXPECT_TRUE(Chat().GetChannels().empty());
}

// IsFriend answers 1 for a friend, 2 for an ignored player and 0 for neither. "Both1" is on both
// lists, written differently on each, and gets 1: the friend list is asked first. Kind 0 has no
// list here, and -1 and 4 are outside the four kinds; all three must answer false.
TEST_F(GameClientChat, PlayerListsAnswerByNickIgnoringCase) {
  Client().SetPlayerList(GameClient::kFriendList, List({"Friend1", "Both1"}));
  Client().SetPlayerList(GameClient::kIgnoreList, List({"Pest1", "both1"}));
  struct Case {
    const char* nick;
    int32_t relation;
    bool inFriends;
    bool inIgnored;
  };
  const Case cases[] = {
      {"Friend1", 1, true, false}, {"FRIEND1", 1, true, false}, {"Pest1", 2, false, true},
      {"pest1", 2, false, true},   {"Both1", 1, true, true},    {"Other1", 0, false, false},
      {"", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nick);
    EXPECT_EQ(Client().IsFriend(c.nick), c.relation);
    EXPECT_EQ(Client().IsInPlayerList(1, c.nick), c.inFriends);
    EXPECT_EQ(Client().IsInPlayerList(2, c.nick), c.inIgnored);
    EXPECT_FALSE(Client().IsInPlayerList(0, c.nick));
    EXPECT_FALSE(Client().IsInPlayerList(-1, c.nick));
    EXPECT_FALSE(Client().IsInPlayerList(4, c.nick));
  }
}

TEST_F(GameClientChat, ResettingThePlayerStateDropsListsAreaAndClanTagsButKeepsTheChat) {
  for (int32_t kind = 0; kind < 4; ++kind) EXPECT_TRUE(Client().IsPlayerListChanged(kind));
  for (int32_t kind = 0; kind < 4; ++kind) {
    Client().SetPlayerList(kind, List({"Other1"}));
    // Clears the changed marks, which are set at the start, so that finding them set again after
    // the reset proves that the reset did it.
    Client().SetPlayerListChanged(kind, false);
  }
  Client().SetCurrentArea(MakeIntrusive<LocationArea>());
  Client().SetClanTags(MakeIntrusive<ClanTagBlock>());
  Client().SetPlayer(MakeIntrusive<Player>(0, "Owner1"));
  Chat().CreateChannel("$t", false, false);
  EXPECT_EQ(ModelHooksRegistry::Get().ClanTags(), Client().GetClanTags());
  Client().ResetPlayerState();
  for (int32_t kind = 0; kind < 4; ++kind) {
    EXPECT_FALSE(Client().GetPlayerList(kind));
    EXPECT_TRUE(Client().IsPlayerListChanged(kind));
  }
  // A kind out of range answers false, while the four real kinds answer true at this point.
  EXPECT_FALSE(Client().IsPlayerListChanged(4));
  EXPECT_FALSE(Client().GetCurrentArea());
  EXPECT_FALSE(Client().GetClanTags());
  EXPECT_FALSE(ModelHooksRegistry::Get().ClanTags());
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"$t"}));
}

// The model reads the own player through hooks that ask the client at the moment of the call:
// without a player the flags and the clan id are 0, and they follow as soon as one is set. The
// sample text comes back from the expansion unchanged.
TEST_F(GameClientChat, TheModelAsksTheOwnPlayerAndTheChatExpansion) {
  EXPECT_EQ(ModelHooksRegistry::Get().PlayerFlags(), 0u);
  EXPECT_EQ(ModelHooksRegistry::Get().PlayerClanId(), 0);
  auto player = MakeIntrusive<Player>(0, "Owner1");
  player->flags = 0x0148;
  player->clanId = 45;
  Client().SetPlayer(player);
  EXPECT_EQ(ModelHooksRegistry::Get().PlayerFlags(), 0x0148u);
  EXPECT_EQ(ModelHooksRegistry::Get().PlayerClanId(), 45);
  EXPECT_EQ(ModelHooksRegistry::Get().ExpandMessageText(u"plain|extra"), u"plain|extra");
}

// Enter always uses "Alpha1". With the same last nick the "$t" channel made beforehand survives;
// after "Bravo2" the chat is cleared, so one player does not see the channels of another.
TEST_F(GameClientTest, EnteringWithAnotherNickClearsTheChatTheSameNickKeepsIt) {
  for (const char* last : {"Alpha1", "Bravo2"}) {
    SCOPED_TRACE(last);
    // In the second round the client is still in the session of the first. Without leaving it, the
    // state that Enter waits for would already be there before the new reply had been handled.
    Client().Disconnect();
    Client().SetLastPlayerNick(last);
    Client().GetMessageManager().ClearChannels();
    Client().GetMessageManager().CreateChannel("$t", false, false);
    Enter();
    EXPECT_EQ(Client().GetMessageManager().GetChannels().size(), std::string(last) == "Alpha1" ? 1u : 0u);
  }
}

TEST_F(GameClientTest, AHighDebugLevelPostsEveryReceivedCommandOnTheLocationChannel) {
  // The level goes back into the configuration whatever happens.
  struct Restore {
    // The old level is read when restore is created, so it has to be declared before the loop
    // changes the setting. The destructor also runs when a failed ASSERT leaves the test early.
    int32_t saved = Config::Instance().debuginfo;
    ~Restore() { Config::Instance().debuginfo = saved; }
  } restore;
  for (const int32_t level : {1, 2}) {
    SCOPED_TRACE(level);
    Config::Instance().debuginfo = level;
    Client().Disconnect();
    // The list is emptied after the disconnect and right before entering, so what it holds
    // afterwards was posted while entering. At level 1 that is nothing, at level 2 one message for
    // the reply 13.
    MessageList::Instance().Clear();
    Enter();
    if (level == 1) {
      EXPECT_FALSE(MessageList::Instance().HasMessages());
      continue;
    }
    ASSERT_EQ(MessageList::Instance().Size(), 1u);
    const auto message = MessageList::Instance().GetMessages().front();
    EXPECT_EQ(message->sender, "");
    EXPECT_EQ(message->key, "");
    EXPECT_EQ(message->text, u"* received: 13: 142 / 284");
  }
}

// Steps 1 and 3 to 9 in order on the fakes, with the requests sent among them: the trade is cancelled and
// the pre-game room left only outside a battle, the room only for a time other than 0.
TEST_F(GameClientTest, CloseActivitiesClosesInOrderAndAnswersWhetherNoBattleRuns) {
  // Time 0 is also the only one that calls LeaveShopWithoutBuying. The screen calls include the
  // questions asked: with a battle running, not even IsTradeScreenOpen is called, whatever the
  // row's flags say. The last field lists what the peer received, id and body.
  struct Row {
    bool running;
    int32_t ms;
    bool tradeOpen;
    bool preGameOpen;
    Calls calls;
    bool answer;
    std::vector<std::string> arrived;
  };
  const Row rows[] = {
      {false,
       0,
       true,
       true,
       Calls{"FlushStorageChanges", "CloseOverlayScreens", "LeaveShopWithoutBuying",
             "RevertAndClosePerkScreen", "IsTradeScreenOpen", "Send(305)"},
       true,
       {"305: "}},
      {false,
       500,
       true,
       true,
       Calls{"FlushStorageChanges", "CloseOverlayScreens", "RevertAndClosePerkScreen", "IsTradeScreenOpen",
             "Send(305)", "IsPreGameScreenOpen", "Send(501)"},
       true,
       {"305: ", "501: 00"}},
      {false,
       500,
       false,
       false,
       Calls{"FlushStorageChanges", "CloseOverlayScreens", "RevertAndClosePerkScreen", "IsTradeScreenOpen",
             "IsPreGameScreenOpen"},
       true,
       {}},
      {true,
       500,
       true,
       true,
       Calls{"FlushStorageChanges", "CloseOverlayScreens", "RevertAndClosePerkScreen"},
       false,
       {}},
      {true,
       0,
       true,
       true,
       Calls{"FlushStorageChanges", "CloseOverlayScreens", "LeaveShopWithoutBuying",
             "RevertAndClosePerkScreen"},
       false,
       {}},
  };
  SignIn();
  // The battle fake and the send observer write into the same list as the screens, so one
  // comparison checks the order across all of them.
  battle_->echo = &screens_->calls;
  OutgoingObserver::Set(std::make_shared<SendCallRecorder>(screens_->calls));
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "running " << row.running << ", ms " << row.ms << ", trade "
                                    << row.tradeOpen << ", pre-game " << row.preGameOpen);
    battle_->running = row.running;
    // Started long ago: a leave request is never held back here.
    battle_->startTime = -10000;
    screens_->tradeOpen = row.tradeOpen;
    screens_->preGameOpen = row.preGameOpen;
    screens_->calls.clear();
    const size_t mark = Mark();

    EXPECT_EQ(Client().CloseActivities(row.ms), row.answer);

    EXPECT_EQ(screens_->calls, row.calls);
    std::vector<std::string> expected = row.arrived;
    // The marker request 103 closes the list of arrived requests. Since the whole list is
    // compared, a request too many before the marker fails the row just like a missing one.
    expected.push_back(std::string("103: ") + kMarkerBodyHex);
    EXPECT_EQ(RequestsUpToMarker(mark), expected);
  }
  // The recorder writes into a list owned by the fixture, so it must not stay registered once the
  // test is over.
  OutgoingObserver::Set(nullptr);
}

// Appends "Send(<id>)" for each request, with " busy" while the client is busy.
class BusySendRecorder : public OutgoingObserver {
 public:
  explicit BusySendRecorder(Calls& calls) : calls_(calls) {}
  // Asks for the busy state at the very moment of sending, which shows whether the busy time was
  // set before or after the request went out.
  void OnSend(Server, const DataGram& message) override {
    calls_.push_back("Send(" + std::to_string(message.id) + ")" +
                     (GameClient::Instance().IsBusy() ? " busy" : ""));
  }

 private:
  Calls& calls_;
};

// The two expected requests differ in a single byte, the last but one: 31 for on and 30 for off.
constexpr char kAutoCombatOn[] =
    "204: 00 00 0D 00 2F 00 61 00 75 00 74 00 6F 00 63 00 6F 00 6D 00 62 00 61 00 74 00 20 00 31 00";
constexpr char kAutoCombatOff[] =
    "204: 00 00 0D 00 2F 00 61 00 75 00 74 00 6F 00 63 00 6F 00 6D 00 62 00 61 00 74 00 20 00 30 00";

// Switching auto combat sends a chat line, and chat lines are held back when they follow each
// other too quickly. A line that was held back must change neither the stored flag nor the panel.
// The rows build on each other: the third asks for on but keeps the off of the second, and the
// fifth asks for off but keeps the on of the fourth.
TEST_F(GameClientTest, AutoCombatIsStoredAndShownOnlyWhenItsCommandWent) {
  auto clock = InstallFakeClock();
  Core::Instance().GetSystemTimer()->Start(true);
  clock->Advance(100000);
  Core::Instance().GetSystemTimer()->Update();
  SignIn();
  OutgoingObserver::Set(std::make_shared<BusySendRecorder>(screens_->calls));
  const struct {
    bool on;
    bool lobbyOpen;
    bool flood;  // a line went just before
    bool sent;
    bool flag;
    Calls calls;
    std::vector<std::string> arrived;
  } rows[] = {
      {true, false, false, true, true, {"Send(204)"}, {kAutoCombatOn}},
      {false, true, false, true, false, {"Send(204)", "UpdateRandomGamePanel"}, {kAutoCombatOff}},
      {true, true, true, false, false, {}, {}},
      {true, true, false, true, true, {"Send(204)", "UpdateRandomGamePanel"}, {kAutoCombatOn}},
      {false, false, true, false, true, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "on " << row.on << ", lobby " << row.lobbyOpen << ", flood "
                                    << row.flood);
    // One second between the rows is enough for a line to be allowed again, as the second row
    // shows right after the first one sent its own. The flood rows undo this by setting the last
    // chat time to the current time.
    clock->Advance(1000);
    Core::Instance().GetSystemTimer()->Update();
    if (row.flood)
      Client().SetLastChatTime(static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()));
    screens_->lobbyOpen = row.lobbyOpen;
    screens_->calls.clear();
    const size_t mark = Mark();
    EXPECT_EQ(Client().SetAutoCombat(row.on), row.sent);
    EXPECT_EQ(Client().IsAutoCombat(), row.flag);
    // The panel is refreshed only while the lobby is open, and after the request has been sent.
    EXPECT_EQ(screens_->calls, row.calls);
    std::vector<std::string> expected = row.arrived;
    expected.push_back(std::string("103: ") + kMarkerBodyHex);
    EXPECT_EQ(RequestsUpToMarker(mark), expected);
    MessageList::Instance().Clear();
  }
  OutgoingObserver::Set(nullptr);
}

TEST_F(GameClientTest, CloseActivitiesSwitchesAutoCombatOffOnceBusy) {
  auto clock = InstallFakeClock();
  Core::Instance().GetSystemTimer()->Start(true);
  clock->Advance(100000);
  Core::Instance().GetSystemTimer()->Update();
  SignIn();
  // Set before auto combat is switched on, so the arrived requests below contain both the on and
  // the off command.
  const size_t mark = Mark();
  ASSERT_TRUE(Client().SetAutoCombat(true));
  battle_->echo = &screens_->calls;
  // Lets the time between two chat lines pass; without it the off command would be held back and
  // auto combat would stay on.
  clock->Advance(1000);
  Core::Instance().GetSystemTimer()->Update();
  OutgoingObserver::Set(std::make_shared<BusySendRecorder>(screens_->calls));
  screens_->calls.clear();
  EXPECT_TRUE(Client().CloseActivities(500));
  EXPECT_FALSE(Client().IsAutoCombat());
  // " busy" on the first entry shows the order inside CloseActivities: the busy time is set, then
  // auto combat is switched off, and only then are the screens closed. The trade and the pre-game
  // room are asked about but not open, so no request follows.
  EXPECT_EQ(screens_->calls, (Calls{"Send(204) busy", "FlushStorageChanges", "CloseOverlayScreens",
                                    "RevertAndClosePerkScreen", "IsTradeScreenOpen", "IsPreGameScreenOpen"}));
  EXPECT_EQ(RequestsUpToMarker(mark),
            (std::vector<std::string>{kAutoCombatOn, kAutoCombatOff, std::string("103: ") + kMarkerBodyHex}));
  OutgoingObserver::Set(nullptr);
}

TEST_F(GameClientTest, CloseActivitiesKeepsTheClientBusyForTheTimeGiven) {
  // The timer's time moves only when it is updated, which does not happen in this test, so both
  // calls below count from the same now.
  const auto now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  Client().CloseActivities(1500);
  EXPECT_EQ(Client().GetBusyUntil(), now + 1500);
  EXPECT_TRUE(Client().IsBusy());
  Client().CloseActivities(0);
  // The later call replaces the end of the busy time even when that makes it shorter. An end equal
  // to the current time no longer counts as busy.
  EXPECT_EQ(Client().GetBusyUntil(), now);
  EXPECT_FALSE(Client().IsBusy());
}

// Player 5001 with units 7001, 7002 and an empty third slot; the team unit records in another order.
TEST_F(GameClientTest, OwnPlayerAndUnitQueries) {
  auto player = MakeIntrusive<Player>(0, "Alpha1");
  player->id = 5001;
  player->unitIds = {7001, 7002, 0};
  // The records are stored in the opposite order to the ids of the player, so 7001 must be found
  // at index 1. IsOwnUnit goes by the player's ids and FindTeamUnit by the records, which is why
  // 7001 is still found without a player but is no longer an own unit. Id 0 never matches,
  // although the empty third slot holds a 0.
  Client().SetTeamUnit(0, MakeIntrusive<Unit>(7002, 5001));
  Client().SetTeamUnit(1, MakeIntrusive<Unit>(7001, 5001));
  struct Row {
    bool withPlayer;
    int64_t id;
    bool ownPlayer;
    bool ownUnit;
    int32_t teamUnit;
  };
  const Row rows[] = {
      {true, 5001, true, false, -1},   {true, 5002, false, false, -1}, {true, 7001, false, true, 1},
      {true, 7002, false, true, 0},    {true, 7003, false, false, -1}, {true, 0, false, false, -1},
      {false, 5001, false, false, -1}, {false, 7001, false, false, 1}, {false, 0, false, false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "player " << row.withPlayer << ", id " << row.id);
    Client().SetPlayer(row.withPlayer ? player : nullptr);
    EXPECT_EQ(Client().IsOwnPlayer(row.id), row.ownPlayer);
    EXPECT_EQ(Client().IsOwnUnit(row.id), row.ownUnit);
    EXPECT_EQ(Client().FindTeamUnit(row.id), row.teamUnit);
  }
}

// The reset treats the slots differently: each unit is replaced by a blank one with id 0, so
// callers still get an object for a valid index, while the containers become null. Null for a unit
// is the answer only to an index outside the team, such as 3 or -1.
TEST_F(GameClientTest, ResetDropsThePlayerStorageClanAndUnits) {
  Client().SetPlayer(MakeIntrusive<Player>(0, "Alpha1"));
  Client().SetStorage(MakeIntrusive<GameContainer>(5001, 100));
  Client().SetClanData(MakeIntrusive<ClanData>());
  for (int32_t index = 0; index < GameClient::kTeamSize; ++index) {
    Client().SetTeamUnit(index, MakeIntrusive<Unit>(7001 + index, 5001));
    Client().SetUnitContainer(index, MakeIntrusive<GameContainer>(7001 + index, 20));
  }

  Client().ResetPlayerState();

  EXPECT_EQ(Client().GetPlayer(), nullptr);
  EXPECT_EQ(Client().GetStorage(), nullptr);
  EXPECT_EQ(Client().GetClanData(), nullptr);
  for (int32_t index = 0; index < GameClient::kTeamSize; ++index) {
    ASSERT_NE(Client().GetTeamUnit(index), nullptr);
    EXPECT_EQ(Client().GetTeamUnit(index)->unitId, 0);
    EXPECT_EQ(Client().GetUnitContainer(index), nullptr);
  }
  EXPECT_EQ(Client().GetTeamUnit(3), nullptr);
  EXPECT_EQ(Client().GetTeamUnit(-1), nullptr);
}

}  // namespace
