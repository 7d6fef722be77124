#include "client/net/NetTime.h"

#include "engine/core/Clock.h"

namespace qlx {

int64_t NetNowMs() {
  Clock& clock = GetClock();
  const uint64_t counter = clock.Counter();
  const uint64_t frequency = clock.Frequency();
  if (frequency == 0) return 0;
  return static_cast<int64_t>(counter / frequency * 1000 + counter % frequency * 1000 / frequency);
}

}  // namespace qlx
