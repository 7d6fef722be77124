#pragma once

#include <cstdint>

#include "engine/core/system/Settings.h"

namespace qlx {

// The values the framing functions depend on; tests and the fuzzer pin them, everyone else takes the
// current settings.
struct FramingParams {
  uint8_t scrambleKey = builtin::kScrambleKey;
  uint16_t checksumMultiplier = builtin::kChecksumMultiplier;
  int32_t maxDatagramSize = builtin::kMaxDatagramSize;
  int64_t inflateCap = builtin::kInflateCap;
};

// The built-in key and multiplier with the process-wide size limit and inflate cap.
FramingParams CurrentFramingParams();

// The largest length field the parser accepts; start-up stores it.
int32_t GetMaxDatagramSize();
void SetMaxDatagramSize(int32_t size);

}  // namespace qlx
