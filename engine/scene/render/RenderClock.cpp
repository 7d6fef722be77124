#include "engine/scene/render/RenderClock.h"

#include "engine/core/Clock.h"

namespace qlx {

int64_t RenderClock::Now() { return static_cast<int64_t>(GetClock().Ticks()); }

}  // namespace qlx
