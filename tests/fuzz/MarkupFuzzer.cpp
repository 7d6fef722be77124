/*
 * Runs each libFuzzer input through RunMarkup, which aborts on broken invariants.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/MarkupFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::RunMarkup(data, size);
  return 0;
}
