/*
 * Runs the sign-in client against a scripted test peer over loopback. SetKnobs shapes the peer's
 * reply before a login, LogIn or Login sends the request, and pumping the tasks lets the client's
 * polling task read the answer. The outcome then shows in three places: the LoginData held by
 * GameClient, the calls recorded by the fake screens, and the log lines. The client and the login
 * data are singletons and the fakes last for a whole test, so tests that loop clear the recorded
 * calls or lines between rows. The last two tests need no connection and hand messages straight to
 * ProcessDatagram.
 */
#include "client/net/AutorizationClient.h"

#include <gtest/gtest.h>

#include "client/net/DataGram.h"
#include "client/net/NetClient.h"
#include "client/net/SocketClient.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/ClosedLoopbackPort.h"
#include "tests/support/MemoryFileOf.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using Knobs = testpeer::SignInScenario::Knobs;

using Calls = std::vector<std::string>;

class AutorizationClientTest : public SignInFixture {
 protected:
  // Waits until the fake screens took the number of calls.
  bool WaitForCalls(size_t count) {
    // The count is a minimum, not an exact number, so callers compare the whole list afterwards to
    // catch a surplus call. The result is false if the pump gives up first, hence the ASSERT_TRUE
    // around it.
    return PumpTasksUntil([&] { return screens_->calls.size() >= count; });
  }
  LoginData& Data() { return GameClient::Instance().GetLoginData(); }
};

TEST_F(AutorizationClientTest, LoginSendsCommand7AndFillsTheLoginData) {
  LogIn();
  const auto journal = Peer().Journal();
  // This has to be an ASSERT, because the lines below index journal[0] and would read past the end
  // of an empty journal.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].listener, "auth");
  EXPECT_EQ(journal[0].IdText(), "7");
  EXPECT_EQ(journal[0].wireFlags, 0x05);
  EXPECT_EQ(journal[0].length, 51);
  EXPECT_TRUE(log_->HasLine("Authorization success. Nick count: 2, server count: 1"));
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginNickList"}));
  EXPECT_EQ(Data().loginStatus, 0);
  EXPECT_TRUE(Data().accountFlag);
  ASSERT_EQ(Data().nicks->GetCount(), 2);
  EXPECT_EQ(Data().nicks->GetAt(1)->nick, "Bravo2");
  ASSERT_EQ(Data().servers.GetCount(), 1);
  EXPECT_EQ(Data().servers.GetAt(0)->host, "127.0.0.2");
  EXPECT_EQ(Data().servers.GetAt(0)->port, scenario_->GamePort());
  EXPECT_EQ(Data().servers.GetAt(0)->name, "Local");
  // The reply closed the connection and the poll.
  EXPECT_TRUE(AutorizationClient::Instance().GetConnection()->IsClosed());
  EXPECT_FALSE(AutorizationClient::Instance().GetTask());
}

TEST_F(AutorizationClientTest, TheTaskPollsEvery200Ms) {
  UseAccount();
  // A true result only means that the request is under way; the status arrives later through the
  // task. The task must therefore be fetched before pumping, since a processed reply removes it.
  ASSERT_TRUE(AutorizationClient::Instance().Login(Data().login, Data().GetPasswordHash()));
  const auto task = AutorizationClient::Instance().GetTask();
  ASSERT_TRUE(task);
  EXPECT_EQ(task->GetName(), "AutorizationClient");
  EXPECT_EQ(task->GetInterval(), 200u);
  ASSERT_TRUE(PumpTasksUntil([&] { return Data().loginStatus == 0; }));
}

TEST_F(AutorizationClientTest, RefusedLoginsShowTheStatusTextOrLogIt) {
  // Status 17 has a text of its own, status 5 falls back to the generic text with its number, and
  // status 6 is tried with the login screen closed, which adds a log line.
  const struct {
    uint8_t status;
    bool loginOpen;
    Calls calls;
    const char* errorLine;
  } cases[] = {
      {17, true, {"ShowLoginMessage($hierarchy.msg.loginerr_version, 0)"}, nullptr},
      {5, true, {"ShowLoginMessage(Unknown error: 5, 0)"}, nullptr},
      {6,
       false,
       {"ShowLoginMessage($hierarchy.loader_rid_27, 0)"},
       "AutorizationClient: $hierarchy.loader_rid_27"},
  };
  for (const auto& row : cases) {
    Knobs knobs;
    knobs.loginStatus = row.status;
    SetKnobs(knobs);
    screens_->calls.clear();
    // The fake returns this flag from ShowLoginMessage after recording the call. That is why the
    // closed case still lists the call and also expects the text in the log.
    screens_->loginOpen = row.loginOpen;
    log_->lines.clear();
    LogIn();
    EXPECT_EQ(Data().loginStatus, row.status);
    EXPECT_EQ(screens_->calls, row.calls) << int(row.status);
    EXPECT_EQ(Data().nicks->GetCount(), 0);
    if (row.errorLine != nullptr) {
      EXPECT_TRUE(log_->HasLine(row.errorLine)) << testing::PrintToString(log_->Texts());
    } else {
      EXPECT_FALSE(log_->HasLineWith("AutorizationClient: "));
    }
  }
}

TEST_F(AutorizationClientTest, CreatingTheOnlyNickChoosesItAndGoesToTheServerList) {
  // The call recorded by this login is left in the list, so the wait below asks for two: the nick
  // list from the login and the server list from the creation.
  LogIn(testpeer::SignInScenario::kEmptyLogin);
  EXPECT_EQ(Data().nicks->GetCount(), 0);
  ASSERT_TRUE(AutorizationClient::Instance().CreateNick("Charlie3", true));
  ASSERT_TRUE(WaitForCalls(2));
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginNickList", "ShowLoginServerList"}));
  EXPECT_EQ(Data().chosenNick, "Charlie3");
  ASSERT_EQ(Data().nicks->GetCount(), 1);
  EXPECT_TRUE(Data().nicks->IsShortForm());
  EXPECT_EQ(Data().nicks->GetAt(0)->flags, 1);
}

TEST_F(AutorizationClientTest, NickRepliesLeadToTheirPages) {
  // The login gives two nicks, so a count of 2 means that the list was left alone. Only the
  // accepted deletion of Bravo2 brings it down to 1.
  const struct {
    const char* request;
    const char* nick;
    const char* call;
    int32_t nickCount;
    const char* newNick;  // a refused creation leaves the server's first suggestion
  } cases[] = {
      {"create", "Alpha1", "ShowLoginMessage($hierarchy.msg.loginerr_nickused, 2)", 2, "Alpha12"},
      {"delete", "Alpha1", "ShowLoginMessage($hierarchy.msg.loginerr_nicknotempty, 3)", 2, ""},
      {"delete", "Bravo2", "ShowLoginNickList", 1, ""},
  };
  for (const auto& row : cases) {
    // Logging in again gives each row a fresh exchange; its call is then cleared so that
    // WaitForCalls(1) can only be satisfied by the nick reply.
    LogIn();
    screens_->calls.clear();
    AutorizationClient& client = AutorizationClient::Instance();
    // Both methods return whether the request went out. Even the creation that the server refuses
    // must return true here, as the refusal comes with the reply.
    ASSERT_TRUE(std::string(row.request) == "create" ? client.CreateNick(row.nick, false)
                                                     : client.DeleteNick(row.nick));
    ASSERT_TRUE(WaitForCalls(1)) << row.request << " " << row.nick;
    EXPECT_EQ(screens_->calls, (Calls{row.call})) << row.request << " " << row.nick;
    EXPECT_EQ(Data().nicks->GetCount(), row.nickCount) << row.request << " " << row.nick;
    EXPECT_EQ(Data().newNick, row.newNick) << row.request << " " << row.nick;
  }
}

TEST_F(AutorizationClientTest, MergeSendsTheSecondPasswordAsTyped) {
  LogIn();
  screens_->calls.clear();
  ASSERT_TRUE(AutorizationClient::Instance().MergeAccount(testpeer::SignInScenario::kMergeLogin,
                                                          testpeer::SignInScenario::kMergePassword));
  ASSERT_TRUE(WaitForCalls(1));
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginNickList"}));
  const auto journal = Peer().Journal();
  // Entry 0 is the login and entry 1 the merge.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].IdText(), "15");
  // The scenario's checks (run at tear-down) compared the password field byte for byte.
}

TEST_F(AutorizationClientTest, ARefusedConnectIsLoggedAndShown) {
  const test::ClosedLoopbackPort closed;
  const uint16_t port = closed.Port();
  // The port must be set before Login, which connects at once and names this port in its log line.
  AutorizationClient::Instance().SetPort(port);
  UseAccount();
  // The failure is known when Login returns, so nothing is pumped, and neither a connection nor a
  // task may be left behind.
  EXPECT_FALSE(AutorizationClient::Instance().Login(Data().login, Data().GetPasswordHash()));
  EXPECT_TRUE(log_->HasLine("Cannot connect to AutorizationServer: 127.0.0.1:" + std::to_string(port)));
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginMessage($hierarchy.loader_rid_25, 0)"}));
  EXPECT_FALSE(AutorizationClient::Instance().GetConnection());
  EXPECT_FALSE(AutorizationClient::Instance().GetTask());
}

TEST_F(AutorizationClientTest, ASecondRequestClosesTheFirstWhoseReplyIsNeverRead) {
  Knobs knobs;
  knobs.holdFirstLogin = true;
  SetKnobs(knobs);
  UseAccount().ResetSession();
  AutorizationClient& client = AutorizationClient::Instance();
  ASSERT_TRUE(client.Login(Data().login, Data().GetPasswordHash()));
  // Pumping until the peer has journaled the request makes sure that it is this login, and not the
  // second one, whose answer is held.
  ASSERT_TRUE(PumpTasksUntil([&] { return Peer().Journal().size() == 1; }));
  // The client replaces its connection in the next Login, so the old one has to be kept here to
  // check that it was closed.
  const auto first = client.GetConnection();
  // With the log emptied, the last two lines can only come from the second Login: first the close
  // of the old socket, then the new connection.
  log_->lines.clear();
  ASSERT_TRUE(client.Login(Data().login, Data().GetPasswordHash()));
  EXPECT_TRUE(first->IsClosed());
  const auto texts = log_->Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "* Socket closed manually.");
  // A result of 0 from rfind with start 0 means that the text begins with this prefix; the port
  // after it varies.
  EXPECT_EQ(texts.back().rfind("* Connection established: 127.0.0.1:", 0), 0u);
  // The first answer is still held at this point, so the status that ends this wait belongs to the
  // second login.
  ASSERT_TRUE(PumpTasksUntil([&] { return Data().loginStatus != LoginData::kNoStatus; }));
  // The held answer (status 6) goes to the first connection, which is gone.
  scenario_->ReleaseHeld();
  // The predicate is never true, so the pump runs to its limit of 300 and gives the late answer
  // time to do damage. Its result is expected to be false and is ignored.
  PumpTasksUntil([] { return false; }, 300);
  EXPECT_EQ(Data().loginStatus, 0);
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginNickList"}));
}

TEST_F(AutorizationClientTest, AReplyIsProcessedWhenTheServerClosesRightAfterIt) {
  Knobs knobs;
  knobs.closeAfterReply = true;
  SetKnobs(knobs);
  LogIn();
  EXPECT_EQ(Data().loginStatus, 0);
  EXPECT_EQ(screens_->calls, (Calls{"ShowLoginNickList"}));
}

TEST_F(AutorizationClientTest, BodylessAndCutLoginRepliesKeepStatus255) {
  for (const bool noBody : {true, false}) {
    Knobs knobs;
    knobs.noBody = noBody;
    // Here a body does arrive but ends after 20 bytes, which leads to a different log line than no
    // body at all.
    if (!noBody) knobs.cutBodyAfter = 20;
    SetKnobs(knobs);
    UseAccount().ResetSession();
    log_->lines.clear();
    ASSERT_TRUE(AutorizationClient::Instance().Login(Data().login, Data().GetPasswordHash()));
    // A broken reply calls no screen, so the end of the task is the signal that it was processed.
    ASSERT_TRUE(PumpTasksUntil([&] { return !AutorizationClient::Instance().GetTask(); }));
    EXPECT_EQ(Data().loginStatus, 255);
    EXPECT_EQ(Data().nicks->GetCount(), 0);
    EXPECT_EQ(Data().servers.GetCount(), 0);
    EXPECT_TRUE(screens_->calls.empty());
    EXPECT_TRUE(log_->HasLine(noBody ? "AutorizationClient: login reply without body"
                                     : "AutorizationClient: the login reply is cut short"))
        << testing::PrintToString(log_->Texts());
  }
}

TEST_F(AutorizationClientTest, NickRepliesReadMissingFieldsAs255) {
  // Each payload starts with the id 15, low byte first, followed by status, sub-command and
  // result. A missing one reads as 255, and the message prints it as -1, the same bits taken as a
  // signed byte.
  const struct {
    std::vector<uint8_t> payload;
    const char* call;
  } cases[] = {
      // No body: status 255.
      {{0x0F, 0x00}, "ShowLoginMessage(Unknown error: -1, 0)"},
      // Status 0 only: sub-command and result 255.
      {{0x0F, 0x00, 0x00}, "ShowLoginMessage(Unknown error: -1, 3)"},
      // A creation accepted with a nick list of 65535 nicks over no bytes: result 255 on the new-nick page.
      {{0x0F, 0x00, 0x00, 0x02, 0x00, 0x01, 0xFF, 0xFF}, "ShowLoginMessage(Unknown error: -1, 2)"},
      // A refused creation whose suggestions are cut: no suggestion.
      {{0x0F, 0x00, 0x00, 0x02, 0x01, 0x05, 0x00, 0x03, 0x00, 'a'},
       "ShowLoginMessage($hierarchy.msg.loginerr_nickused, 2)"},
  };
  for (const auto& row : cases) {
    screens_->calls.clear();
    // The marker and the fresh, empty holder show that a broken reply neither overwrites the
    // suggestion nor adds nicks, whatever an earlier row did.
    Data().newNick = "mine";
    Data().nicks = MakeIntrusive<AccountNickHolder>();
    AutorizationClient::Instance().ProcessDatagram(DataGram::FromNetDatagram(FileOf(row.payload)));
    EXPECT_EQ(screens_->calls, (Calls{row.call}));
    EXPECT_EQ(Data().newNick, "mine");
    EXPECT_EQ(Data().nicks->GetCount(), 0);
  }
}

TEST_F(AutorizationClientTest, AnUnknownReplyIsLogged) {
  AutorizationClient::Instance().ProcessDatagram(MakeIntrusive<DataGram>(static_cast<int16_t>(99)));
  EXPECT_TRUE(log_->HasLine("AutorizationClient: unprocessed command: 99"));
  EXPECT_TRUE(screens_->calls.empty());
}

}  // namespace
