/*
 * Runs each libFuzzer input through LoadLayout, whose answer is dropped.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/LayoutFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::LoadLayout(data, size);
  return 0;
}
