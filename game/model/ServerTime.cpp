#include "game/model/ServerTime.h"

#include <cstdint>

#include "engine/core/tasks/FileTime.h"
#include "game/model/ModelHooks.h"

namespace qlx {

int64_t ToLocalTime(int64_t serverTime) {
  if (serverTime == 0) return 0;
  // A time from outside near either end of the range saturates instead of overflowing.
  int64_t local = 0;
  if (__builtin_sub_overflow(serverTime, ModelHooksRegistry::Get().ServerTimeOffset(), &local))
    return serverTime < 0 ? INT64_MIN : INT64_MAX;
  return local;
}

int64_t ToServerTime(int64_t localTime) {
  if (localTime == 0) return 0;
  int64_t server = 0;
  if (__builtin_add_overflow(localTime, ModelHooksRegistry::Get().ServerTimeOffset(), &server))
    return localTime < 0 ? INT64_MIN : INT64_MAX;
  return server;
}

int64_t ServerNow() {
  return static_cast<int64_t>(GetFileTimeNow(true)) + ModelHooksRegistry::Get().ServerTimeOffset();
}

}  // namespace qlx
