/*
 * Runs each fuzz input through CheckUserConfig and aborts when saving is unstable.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/fuzz/UserConfigFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Worked out once; the added slash ends the folder as CheckUserConfig requires.
  static const std::u16string folder =
      qlx::Utf8ToWide(qlx::platform::GetEnv("TMPDIR").value_or("/tmp") + "/");
  if (!qlx::fuzz::CheckUserConfig(data, size, folder).stable) std::abort();
  return 0;
}
