/*
 * Hands each input to ReadByteStream and drops its answer, so a read error counts as a normal
 * outcome.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/ByteStreamFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::ReadByteStream(data, size);
  return 0;
}
