/*
 * Runs each input through ReadDump and ignores whether it parsed, so a rejected dump is a normal
 * outcome.
 */
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/CrashDumpFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qlx::fuzz::ReadDump(data, size);
  return 0;
}
