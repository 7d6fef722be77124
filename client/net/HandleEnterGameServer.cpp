/*
 * Turns the enter reply into a running session or into an error text for the player. The body is
 * read front to back into local objects, and the client's account and locks are replaced only
 * after every read has succeeded. State, clock, per-nick settings and chat history are then set
 * before the screens change.
 */
#include "client/net/HandleEnterGameServer.h"

#include "client/net/AccountInfo.h"
#include "client/net/AuthErrorText.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/TimeSynchronizer.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "game/model/PlayerLockList.h"

namespace qlx {

namespace {

constexpr uint8_t kVersionMismatch = 17;
constexpr int32_t kRelaunchPage = 7;
// Server time counts in units of 100 ns, so one second is 10,000,000 of them.
constexpr int64_t kOneSecond = 10000000;

}  // namespace

bool HandleEnterGameServer(const IntrusivePtr<DataGram>& message) {
  if (!message || !message->body) {
    LogLine(LogLevel::Warning) << "HandleEnterGameServer: no body";
    return false;
  }
  MemoryFile& body = *message->body;
  uint8_t status = 0;
  body >> status;
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (status != 0) {
    const std::u16string text = AuthErrorText(status);
    // The popup is the fallback for when the login screen does not take the message.
    if (!screens.ShowLoginMessage(text, status == kVersionMismatch ? kRelaunchPage : 0)) {
      screens.ShowMessagePopup(text, true, true);
    }
    return false;
  }
  AccountInfo account;
  PlayerLockList locks;
  int64_t serverTime = 0;
  // Both names refer to one object with one read position, so the records continue right after the
  // status byte and the time follows the locks.
  const IntrusivePtr<BaseFile> stream(message->body.get());
  const bool read = account.Read(stream) && locks.Read(stream);
  if (read) body >> serverTime;
  // A failed record skips the time; a body that ends inside the time is caught by HasReadError.
  if (!read || body.HasReadError()) {
    LogLine(LogLevel::Error) << "HandleEnterGameServer: the reply is cut short";
    account.Clear();
    return false;
  }
  GameClient& client = GameClient::Instance();
  client.GetAccount() = account;
  client.GetAccountLocks() = locks;
  account.Clear();
  if (!CheckHandlerEnd(*message)) return false;
  LogLine(LogLevel::Info) << "* Entered to GameServer";
  client.SetState(GameClient::kEntered);
  // The synchroniser refuses an implausible time; the second is added only where it cannot overflow.
  const int64_t leadTime =
      serverTime <= TimeSynchronizer::kLatestServerTime ? serverTime + kOneSecond : serverTime;
  client.SetTimeSynchronizer(MakeIntrusive<TimeSynchronizer>(leadTime));
  SoundPlayerRegistry::Get().play("/sound/player_enter_game.ogg");
  // The file is named after the nick just stored, so this must follow the account's assignment.
  UserConfig::Instance().Load(client.GetAccount().nick + ".cfg");
  // Another nickname's chat history is not shown.
  if (client.GetAccount().nick != client.GetLastPlayerNick()) client.GetMessageManager().ClearChannels();
  screens.CloseLoginScreen();
  screens.RefreshMainMenu();
  return true;
}

}  // namespace qlx
