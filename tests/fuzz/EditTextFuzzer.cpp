/*
 * Aborts when RunEditText names a fault, so the input is reported as a crash.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/EditTextFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!qlx::fuzz::RunEditText(data, size).empty()) std::abort();
  return 0;
}
