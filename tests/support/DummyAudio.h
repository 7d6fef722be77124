#pragma once

#include "platform/Environment.h"

namespace qlx::test {

// Makes SDL open its dummy audio driver (plays in real time without a device) unless the run chose one.
inline void UseDummyAudioDriver() {
  if (!qlx::platform::GetEnv("SDL_AUDIODRIVER").has_value())
    qlx::platform::SetEnv("SDL_AUDIODRIVER", "dummy");
}

}  // namespace qlx::test
