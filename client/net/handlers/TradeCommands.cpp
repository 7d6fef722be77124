/*
 * Drives the trade screen from the trade commands. Command 302 opens the screen, and the other
 * handlers act only while it is open and no battle runs, which IsTrading tests before the body is
 * looked at. Containers and proposals are read completely and checked for leftover bytes before
 * they reach GameClient or the screen. The progress of the trade is kept as a state number in the
 * screen: an update sets it, and a result reads it and then resets it.
 */
#include "client/net/handlers/TradeCommands.h"

#include <string>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/net/handlers/HandlerSupport.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerTag.h"

namespace qlx {

namespace {

constexpr const char* kTradeScreen = "TradeScreen";
constexpr int32_t kIdleState = 0;
// This state is only tested here, never set; states 3 and 0 are the ones these handlers set.
constexpr int32_t kAgreedState = 2;
constexpr int32_t kChangedState = 3;

// No battle runs and the trade screen is open.
bool IsTrading() { return !BattlePortRegistry::Get().IsRunning() && IsScreenOpen(kTradeScreen); }

// For the commands without a body: any byte makes the message malformed.
bool HasNoBody(const IntrusivePtr<DataGram>& message) { return !message || CheckHandlerEnd(*message); }

}  // namespace

void RegisterTradeCommands(CommandHandlers& table) {
  table.Register(302, &HandleTradeStarted);
  table.Register(303, &HandleTradeContainer);
  table.Register(307, &HandleTradeUpdate);
  table.Register(308, &HandleTradeExchanged);
  table.Register(309, &HandleTradeRefused);
  table.Register(310, &HandleTradeProposal);
}

bool HandleTradeStarted(const IntrusivePtr<DataGram>& message) {
  if (BattlePortRegistry::Get().IsRunning()) return false;
  if (!HasBody(message, "HandleTradeStarted")) return false;
  std::string nick;
  *message->body >> nick;
  // The nick is checked before the end of the message, so a text cut short never reaches the
  // screen.
  if (message->body->HasReadError()) {
    LogLine(LogLevel::Warning) << "HandleTradeStarted: the message is cut short";
    return false;
  }
  if (!CheckHandlerEnd(*message)) return false;
  ScreenPortRegistry::Get().SwitchToTradeScreen(nick);
  return true;
}

bool HandleTradeContainer(const IntrusivePtr<DataGram>& message) {
  if (!IsTrading() || !HasBody(message, "HandleTradeContainer")) return false;
  auto container = MakeIntrusive<GameContainer>();
  if (!container->Read(StreamOf(*message))) {
    LogLine(LogLevel::Warning) << "HandleTradeContainer: the container is unreadable";
    return false;
  }
  if (!CheckHandlerEnd(*message)) return false;
  GameClient& client = GameClient::Instance();
  // The owner id decides which held container is replaced. FindTeamUnit gives a negative number
  // for an owner outside the team, and the container then goes to the screen alone.
  if (client.IsOwnPlayer(container->ownerId)) {
    client.SetStorage(container);
  } else if (const int32_t unit = client.FindTeamUnit(container->ownerId); unit >= 0) {
    client.SetUnitContainer(unit, container);
  }
  // The answer is the screen's, but the storage or unit container has been replaced by then, and a
  // false does not undo that.
  return ScreenPortRegistry::Get().SetTradeOwnContainer(container);
}

bool HandleTradeUpdate(const IntrusivePtr<DataGram>& message) {
  if (!IsTrading() || !HasNoBody(message)) return false;
  ScreenPortRegistry::Get().SetTradeState(kChangedState);
  return true;
}

bool HandleTradeResult(const IntrusivePtr<DataGram>& message, bool exchanged) {
  if (!IsTrading() || !HasNoBody(message)) return false;
  ScreenPort& screens = ScreenPortRegistry::Get();
  // Has to be read before the reset at the end, which would otherwise hide whether there is a
  // result to announce.
  const int32_t state = screens.GetTradeState();
  // In other states the result is silent. A second 308 in a row, for example, finds state 0, so
  // sound and chat line are not repeated.
  if (state == kAgreedState || state == kChangedState) {
    SoundPlayerRegistry::Get().play(exchanged ? "/sound/exchange_complete.ogg"
                                              : "/sound/exchange_failed.ogg");
    PostSystemMessage(ChatChannelKeys[kChatActive], exchanged
                                                        ? u"$hierarchy.Screen.Trade.MsgStuffExchanged"
                                                        : u"$hierarchy.Screen.Trade.MsgOpponentDisagree");
  }
  screens.SetTradeState(kIdleState);
  return true;
}

bool HandleTradeExchanged(const IntrusivePtr<DataGram>& message) { return HandleTradeResult(message, true); }

bool HandleTradeRefused(const IntrusivePtr<DataGram>& message) { return HandleTradeResult(message, false); }

bool HandleTradeProposal(const IntrusivePtr<DataGram>& message) {
  if (!IsTrading() || !HasBody(message, "HandleTradeProposal")) return false;
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  auto partner = MakeIntrusive<PlayerTag>();
  int16_t value = 0;
  auto offer = MakeIntrusive<GameContainer>();
  bool read = partner->Read(stream, false);
  if (read) *stream >> value;
  // The parts lie in the order tag, value, container. The && chain stops at the first failure, so
  // the container is not read from a stream that has already failed.
  read = read && !stream->HasReadError() && offer->Read(stream);
  if (!read) {
    LogLine(LogLevel::Warning) << "HandleTradeProposal: the proposal is unreadable";
    return false;
  }
  if (!CheckHandlerEnd(*message)) return false;
  // Handed over only when all three parts are read, so the screen never gets a partner without the
  // matching offer.
  ScreenPortRegistry::Get().OnTradeProposal(partner, offer, value);
  return true;
}

}  // namespace qlx
