#pragma once

#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/locale/SystemLocaleName.h"
#include "platform/Environment.h"

namespace qlx::test {

// The sample English language file, chosen for the locale "C"; the configuration is saved into the
// test's own folder.
inline void UseSampleLanguage() {
  SystemLocaleName::SetForTest("C");
  Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
  LocaleManager::Instance();
}

}  // namespace qlx::test
