/*
 * Tests whether a handler has consumed its message, by the count of unread bytes, and logs what is
 * left.
 */
#include "client/net/handlers/HandlerEnd.h"

#include "client/net/DataGram.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool CheckHandlerEnd(const DataGram& message) {
  const int32_t left = message.UnreadSize();
  if (left <= 0) return true;
  LogLine(LogLevel::Warning) << ":---->>>  Stream has unprocessed data: " << left;
  return false;
}

}  // namespace qlx
