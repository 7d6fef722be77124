/*
 * Runs each libFuzzer input through LoadNodeFile and ignores its answer.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/NodeFileFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::LoadNodeFile(data, size);
  return 0;
}
