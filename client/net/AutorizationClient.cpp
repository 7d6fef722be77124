/*
 * Carries out one exchange with the authorization server at a time. A request method builds a
 * message for Send, which drops the previous connection, opens a new one and starts the polling
 * task. The task pops the reply, and ProcessDatagram ends the exchange before passing it to the
 * login or nick handler. The handlers update the login data held by GameClient first and then tell
 * the screen port what to show.
 */
#include "client/net/AutorizationClient.h"

#include <vector>

#include "client/net/AccountNickHolder.h"
#include "client/net/AuthErrorText.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/GameServerList.h"
#include "client/net/LoginData.h"
#include "client/net/NetClient.h"
#include "client/net/NetDatagram.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/ScreenPort.h"
#include "client/net/SocketClient.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/builtin_settings.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextLocalizer.h"
#include "platform/SecureWipe.h"

namespace qlx {

namespace {

// Replies carry the same command number as their request, and ProcessDatagram dispatches on it.
constexpr int16_t kLoginCommand = 7;
constexpr int16_t kNickCommand = 15;
constexpr uint8_t kCreateNick = 2;
constexpr uint8_t kDeleteNick = 3;
constexpr uint8_t kMergeAccount = 4;
// Start value of reply fields. A field that is absent from the stream keeps it and so counts as a
// failure, where a start value of 0 would read as success.
constexpr uint8_t kMissing = 255;
// Pages passed along with a failure text: 0 after a failed login, connection or request status, 2
// after a refused new nick, 3 after other nick failures.
constexpr int32_t kLoginPage = 0;
constexpr int32_t kNewNickPage = 2;
constexpr int32_t kNickListPage = 3;

// A nick request: login, hash, then the sub-command.
IntrusivePtr<DataGram> NickRequest(uint8_t sub) {
  const LoginData& data = GameClient::Instance().GetLoginData();
  auto message = MakeIntrusive<DataGram>(kNickCommand);
  // The callers append their own fields after the sub-command, so this order is part of the
  // message format.
  message->Body() << data.login << data.GetPasswordHash() << sub;
  return message;
}

}  // namespace

AutorizationClient::CTask::CTask() : Task("AutorizationClient") {}

void AutorizationClient::CTask::Execute() { AutorizationClient::Instance().PollReply(); }

AutorizationClient& AutorizationClient::Instance() { return Singleton<AutorizationClient>::Instance(); }

AutorizationClient::AutorizationClient() : host_(builtin::kAuthServerHost), port_(builtin::kAuthServerPort) {}

AutorizationClient::~AutorizationClient() {
  if (task_) {
    // The task reaches the client through Instance(), so it must not stay scheduled after the
    // client is gone. Peek allows for a Core that no longer exists at exit.
    if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(task_);
  }
}

bool AutorizationClient::Login(const std::string& login, const std::string& passwordHash) {
  auto message = MakeIntrusive<DataGram>(kLoginCommand);
  message->Body() << login << passwordHash << static_cast<uint8_t>(1) << std::string() << std::string();
  // The result only tells whether the request went out; the server's verdict arrives later in
  // HandleLogin. It is kept in a variable so that the body is wiped after a failed send too.
  const bool sent = Send(message);
  platform::SecureWipe(message->body->GetData(), static_cast<size_t>(message->body->GetSize()));
  return sent;
}

bool AutorizationClient::CreateNick(const std::string& nick, bool gender) {
  IntrusivePtr<DataGram> message = NickRequest(kCreateNick);
  message->Body() << nick << gender;
  return Send(message);
}

bool AutorizationClient::DeleteNick(const std::string& nick) {
  IntrusivePtr<DataGram> message = NickRequest(kDeleteNick);
  message->Body() << nick;
  return Send(message);
}

// Taken by value: the wipe below reaches these copies, not strings the caller still holds.
bool AutorizationClient::MergeAccount(std::string secondLogin, std::string secondPassword) {
  IntrusivePtr<DataGram> message = NickRequest(kMergeAccount);
  message->Body() << secondLogin << secondPassword;
  const bool sent = Send(message);
  platform::SecureWipe(message->body->GetData(), static_cast<size_t>(message->body->GetSize()));
  platform::SecureWipe(secondLogin);
  platform::SecureWipe(secondPassword);
  return sent;
}

bool AutorizationClient::Send(const IntrusivePtr<DataGram>& message) {
  if (!message) return false;
  // Observers hear of the request before the connection is tried, so also of one that then cannot
  // be sent.
  OutgoingObserver::Notify(OutgoingObserver::Server::kAuthorization, *message);
  // Dropping the old connection first keeps a late reply to the previous request from being taken
  // as the answer to this one.
  Disconnect();
  if (!Connect()) return false;
  IntrusivePtr<MemoryFile> payload = DataGram::WritePayload(message);
  const bool sent = connection_->GetConnection()->Send(
      std::make_shared<NetDatagram>(payload),
      NetDatagram::kChecksum | NetDatagram::kCompressed | NetDatagram::kScrambled);
  // The payload copy held the request's secrets.
  platform::SecureWipe(payload->GetData(), static_cast<size_t>(payload->GetSize()));
  return sent;
}

bool AutorizationClient::Connect() {
  if (!connection_ || connection_->IsClosed()) {
    connection_ = std::make_shared<SocketClient>(host_, port_, false);
    // A failed attempt shows as a connection that is closed right after its construction.
    if (connection_->IsClosed()) {
      LogLine(LogLevel::Error) << "Cannot connect to AutorizationServer: " << host_ << ":"
                               << static_cast<int32_t>(port_);
      connection_.reset();
      ScreenPortRegistry::Get().ShowLoginMessage(Localize(u"$hierarchy.loader_rid_25"), kLoginPage);
      return false;
    }
  }
  // The task starts only once a connection exists, and the check keeps a second one from being
  // scheduled beside it.
  if (!task_) {
    task_ = MakeIntrusive<CTask>();
    Core::Instance().GetTaskManager().AddTask(task_, kTaskInterval);
  }
  return true;
}

// Does nothing when there is neither a task nor a connection, so Send can call it before the first
// request.
void AutorizationClient::Disconnect() {
  if (task_) Core::Instance().GetTaskManager().RemoveTask(task_);
  // Also a connection the server closed: its socket and pump go now.
  if (connection_ && connection_->GetConnection()) connection_->Close();
  task_.reset();
}

void AutorizationClient::PollReply() {
  if (!connection_ || !connection_->GetConnection()) return;
  // At most one datagram is taken per run; when none has arrived, the next run looks again.
  const std::shared_ptr<NetDatagram> datagram = connection_->GetConnection()->PopDatagram();
  if (!datagram) return;
  ProcessDatagram(DataGram::FromNetDatagram(datagram->payload));
}

void AutorizationClient::ProcessDatagram(const IntrusivePtr<DataGram>& message) {
  // Comes before the handlers: a new request started while one of them runs would otherwise lose
  // its connection here. It also ends the exchange when the reply could not be decoded.
  Disconnect();
  if (!message) return;
  if (message->id == kLoginCommand) {
    HandleLogin(message);
  } else if (message->id == kNickCommand) {
    HandleNickReply(message);
  } else {
    LogLine(LogLevel::Warning) << "AutorizationClient: unprocessed command: "
                               << static_cast<int32_t>(message->id);
  }
}

void AutorizationClient::ShowFailure(const std::u16string& text, int32_t returnPage) {
  if (!ScreenPortRegistry::Get().ShowLoginMessage(text, returnPage)) {
    LogLine(LogLevel::Error) << "AutorizationClient: " << text;
  }
}

void AutorizationClient::HandleLogin(const IntrusivePtr<DataGram>& message) {
  if (!message->body) {
    LogLine(LogLevel::Warning) << "AutorizationClient: login reply without body";
    return;
  }
  MemoryFile& body = *message->body;
  // A second reference to the same body, so the lists are read from where the fields above ended.
  const IntrusivePtr<BaseFile> stream(message->body.get());
  uint8_t status = kMissing;
  body >> status;
  LoginData& data = GameClient::Instance().GetLoginData();
  // A missing status stays 255 and is shown as "Unknown error: -1". The nicks and servers of an
  // earlier login stay in place.
  if (status != 0) {
    data.loginStatus = status;
    ShowFailure(AuthErrorText(status), kLoginPage);
    return;
  }
  bool accountFlag = false;
  body >> accountFlag;
  auto nicks = MakeIntrusive<AccountNickHolder>();
  GameServerList servers;
  // The lists are read in stream order into locals, so a reply cut short leaves the login data
  // untouched.
  if (body.HasReadError() || !nicks->Read(stream) || !servers.Read(stream)) {
    LogLine(LogLevel::Error) << "AutorizationClient: the login reply is cut short";
    return;
  }
  data.loginStatus = 0;
  data.accountFlag = accountFlag;
  data.nicks = nicks;
  data.servers = servers;
  LogLine(LogLevel::Info) << "Authorization success. Nick count: " << nicks->GetCount()
                          << ", server count: " << servers.GetCount();
  ScreenPortRegistry::Get().ShowLoginNickList();
}

void AutorizationClient::HandleNickReply(const IntrusivePtr<DataGram>& message) {
  uint8_t status = kMissing;
  uint8_t sub = kMissing;
  uint8_t result = kMissing;
  auto nicks = MakeIntrusive<AccountNickHolder>();
  std::vector<std::string> suggestions;
  if (message->body) {
    MemoryFile& body = *message->body;
    const IntrusivePtr<BaseFile> stream(message->body.get());
    // A missing field reads as 255: the stream leaves it as it was.
    body >> status;
    // Only status 0 is followed by a sub-command and its own result: status judges the request as
    // a whole, result the nick operation.
    if (status == 0) {
      body >> sub >> result;
      if (result == 0 && !nicks->Read(stream)) {
        LogLine(LogLevel::Error) << "AutorizationClient: the nick list is cut short";
        // Turns a truncated success into a failure, so the partial list never replaces the stored
        // one.
        result = kMissing;
      }
      if (result != 0 && sub == kCreateNick) {
        uint16_t count = 0;
        body >> count;
        // The count is only an upper bound; the loop ends at the first short read, and a nick read
        // in part is not kept.
        for (uint16_t i = 0; i < count && !body.HasReadError(); ++i) {
          std::string nick;
          body >> nick;
          if (!body.HasReadError()) suggestions.push_back(std::move(nick));
        }
      }
    }
  }
  if (status != 0) {
    ShowFailure(AuthErrorText(status), kLoginPage);
    return;
  }
  LoginData& data = GameClient::Instance().GetLoginData();
  ScreenPort& screens = ScreenPortRegistry::Get();
  const std::u16string text = AuthErrorText(result);
  if (result == 0) {
    data.nicks = nicks;
    // A single nick after a creation leaves nothing to choose, so it is selected and the nick list
    // is skipped.
    if (sub == kCreateNick && nicks->GetCount() == 1) {
      data.chosenNick = nicks->GetAt(0)->nick;
      screens.ShowLoginServerList();
    } else {
      screens.ShowLoginNickList();
    }
    return;
  }
  if (sub == kCreateNick) {
    // The first suggestion replaces the refused nick in the login data; without suggestions
    // newNick stays as it was.
    if (!suggestions.empty()) data.newNick = suggestions.front();
    ShowFailure(text, kNewNickPage);
    return;
  }
  // Reached for deletions, merges and sub-commands not known here.
  ShowFailure(text, kNickListPage);
}

}  // namespace qlx
