/*
 * Runs each libFuzzer input through ParseStyleRepository and ignores its answer.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/StyleRepositoryFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::ParseStyleRepository(data, size);
  return 0;
}
