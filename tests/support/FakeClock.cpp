#include "tests/support/FakeClock.h"

namespace qlx::test {

uint64_t FakeClock::Counter() {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(ms_) * frequency_ / 1000);
}

void FakeClock::Delay(uint32_t ms) {
  delays.push_back(ms);
  ms_ += ms;
}

std::shared_ptr<FakeClock> InstallFakeClock() {
  auto clock = std::make_shared<FakeClock>();
  SetClockForTest(clock);
  return clock;
}

}  // namespace qlx::test
