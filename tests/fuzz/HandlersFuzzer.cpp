/*
 * Sets a scratch storage folder once, from TMPDIR or else /tmp, then aborts whenever
 * CheckHandlerInput answers false. That function rebuilds the player, battle and lobby for each
 * non-empty input.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/fuzz/HandlersFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Settings a disconnect saves go to a scratch folder.
  static const bool stored = [] {
    qlx::Core::Instance().SetStorageFolder(
        qlx::Utf8ToWide(qlx::platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    return true;
  }();
  (void)stored;
  if (!qlx::fuzz::CheckHandlerInput(data, size)) std::abort();
  return 0;
}
