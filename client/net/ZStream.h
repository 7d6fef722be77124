#pragma once

#include <cstdint>

#include "engine/core/system/Settings.h"

namespace qlx {

class MemoryFile;

// zlib over memory files. Both rewind source and destination first and append all output to the
// destination; 0 on success, non-zero on failure.
int32_t DeflateStream(MemoryFile* source, MemoryFile* destination, int32_t level);
// Fails, with the destination holding what came so far, once the output would pass maxOutput bytes or
// the stream ends before zlib reports its end.
int32_t InflateStream(MemoryFile* source, MemoryFile* destination, int64_t maxOutput = builtin::kInflateCap);
// InflateStream over size bytes that lie in memory, each output byte exclusive-or the key (0: as is).
// A destination without reserved room gets the first kInflateStackRoom bytes through a buffer on the
// stack, copied over in one pass: a short output then takes no more of the heap than its own size.
int32_t InflateBytes(const uint8_t* bytes, int32_t size, MemoryFile* destination,
                     int64_t maxOutput = builtin::kInflateCap, uint8_t key = 0);
constexpr int32_t kInflateStackRoom = 4096;

}  // namespace qlx
