/*
 * Runs each libFuzzer input through ParseXml and drops the result.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/XmlFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::ParseXml(data, size);
  return 0;
}
