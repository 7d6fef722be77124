/*
 * Fills a map from command id to handler function during construction and answers lookups from it.
 * A later registration of an id replaces the earlier one, so the order of the constructor's calls
 * decides which handler wins if two groups claim the same id.
 */
#include "client/net/CommandHandlers.h"

#include "client/net/HandleEnterGameServer.h"
#include "client/net/handlers/AccountCommands.h"
#include "client/net/handlers/BattleCommands.h"
#include "client/net/handlers/BattleItemCommands.h"
#include "client/net/handlers/ClanCommands.h"
#include "client/net/handlers/GameCommands.h"
#include "client/net/handlers/LobbyCommands.h"
#include "client/net/handlers/ShopCommands.h"
#include "client/net/handlers/TradeCommands.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

CommandHandlers& CommandHandlers::Instance() { return Singleton<CommandHandlers>::Instance(); }

CommandHandlers::CommandHandlers() {
  Register(13, &HandleEnterGameServer);
  RegisterAccountCommands(*this);
  RegisterLobbyCommands(*this);
  RegisterGameCommands(*this);
  RegisterShopCommands(*this);
  RegisterClanCommands(*this);
  RegisterTradeCommands(*this);
  RegisterBattleCommands(*this);
  RegisterBattleItemCommands(*this);
}

void CommandHandlers::Register(int16_t id, CommandHandler handler) {
  // A null handler removes the row instead of being stored, so a null from Find means only that
  // the id has no handler.
  if (handler == nullptr) {
    handlers_.erase(id);
    return;
  }
  handlers_[id] = handler;
}

CommandHandler CommandHandlers::Find(int16_t id) const {
  const auto found = handlers_.find(id);
  return found != handlers_.end() ? found->second : nullptr;
}

}  // namespace qlx
