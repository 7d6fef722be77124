/*
 * Holds the checks that the battle handlers share before they apply a command: a body that exists,
 * a body that read whole, a battle that runs. The first two log a warning under the handler's
 * name.
 */
#include "client/net/handlers/BattleBody.h"

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

MemoryFile* BattleBodyOf(const IntrusivePtr<DataGram>& message, std::string_view handler) {
  if (message && message->body) return message->body.get();
  LogLine(LogLevel::Warning) << handler << ": no body";
  return nullptr;
}

bool IsBattleBodyCut(const MemoryFile& body, std::string_view handler) {
  if (!body.HasReadError()) return false;
  LogLine(LogLevel::Warning) << handler << ": the body is cut short";
  return true;
}

bool IsBattleRunning() { return BattlePortRegistry::Get().IsRunning(); }

}  // namespace qlx
