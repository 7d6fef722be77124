#pragma once

#include <cstdint>

namespace qlx {

// What one update of the loader does besides changing its state.
enum class LoaderStep {
  kNothing,
  kPreload,            // sounds and game data
  kShowAuthorization,  // the awaited login's message
  kStart,              // cursor, volumes, menu music, the intro
  kGiveUp,             // volumes, then the main menu without the intro
};

struct LoaderDecision {
  int32_t state = 0;
  LoaderStep step = LoaderStep::kNothing;

  bool operator==(const LoaderDecision&) const = default;
};

// The loader's next state and step for one update: framesLeft is the frame countdown after this update's
// decrement, elapsedMs the time since the loader was built; loginComplete and loginStatus describe the
// login given on the command line (status 255: not answered yet).
LoaderDecision NextLoaderStep(int32_t state, int64_t framesLeft, int64_t elapsedMs, bool loginComplete,
                              uint8_t loginStatus);

}  // namespace qlx
