#include "game/model/ServerTime.h"

#include "engine/core/tasks/FileTime.h"
#include "game/model/ModelHooks.h"

namespace qlx {

int64_t ToLocalTime(int64_t serverTime) {
  if (serverTime == 0) return 0;
  return serverTime - ModelHooksRegistry::Get().ServerTimeOffset();
}

int64_t ServerNow() {
  return static_cast<int64_t>(GetFileTimeNow(true)) + ModelHooksRegistry::Get().ServerTimeOffset();
}

}  // namespace qlx
