#include <cstddef>
#include <cstdint>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/locale/SystemLocaleName.h"
#include "platform/Environment.h"
#include "tests/fuzz/ChatExpandFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The sample language from the source root; its configuration is saved to a scratch folder.
  static const bool loaded = [] {
    qlx::SystemLocaleName::SetForTest("C");
    qlx::Core::Instance().SetStorageFolder(
        qlx::Utf8ToWide(qlx::platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    qlx::LocaleManager::Instance();
    return true;
  }();
  (void)loaded;
  qlx::fuzz::RunChatExpand(data, size);
  return 0;
}
