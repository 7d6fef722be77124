/*
 * Takes the time from the task core's system timer, as a signed value.
 */
#include "engine/scene/render/RenderClock.h"

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"

namespace qlx {

int64_t RenderClock::Now() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

}  // namespace qlx
