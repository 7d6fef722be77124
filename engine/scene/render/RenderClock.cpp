#include "engine/scene/render/RenderClock.h"

#include "engine/core/Core.h"
#include "engine/core/Timer.h"

namespace qlx {

int64_t RenderClock::Now() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

}  // namespace qlx
