#pragma once

#include <cstdint>
#include <map>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class DataGram;

// A handler of one game-server command: true when the command was applied.
using CommandHandler = bool (*)(const IntrusivePtr<DataGram>& message);

// The game client's table of command ids and their handlers. Reset with the singletons.
class CommandHandlers {
 public:
  static CommandHandlers& Instance();

  // Holds the handlers of the commands the client knows.
  CommandHandlers();

  // Adds or replaces the row of the id.
  void Register(int16_t id, CommandHandler handler);
  // The handler of the id, or null.
  CommandHandler Find(int16_t id) const;

 private:
  std::map<int16_t, CommandHandler> handlers_;
};

}  // namespace qlx
