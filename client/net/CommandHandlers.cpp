#include "client/net/CommandHandlers.h"

#include "client/net/HandleEnterGameServer.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

CommandHandlers& CommandHandlers::Instance() { return Singleton<CommandHandlers>::Instance(); }

CommandHandlers::CommandHandlers() { Register(13, &HandleEnterGameServer); }

void CommandHandlers::Register(int16_t id, CommandHandler handler) {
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
