/*
 * Points the storage folder at TMPDIR, or at /tmp when that is unset, once per process. Each input
 * then runs through RunChatInput, which aborts on a broken contract.
 */
#include <cstddef>
#include <cstdint>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/fuzz/ChatInputFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Files the client saves go to a scratch folder.
  static const bool ready = [] {
    qlx::Core::Instance().SetStorageFolder(
        qlx::Utf8ToWide(qlx::platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    return true;
  }();
  (void)ready;
  qlx::fuzz::RunChatInput(data, size);
  return 0;
}
