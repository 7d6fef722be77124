/*
 * Answers with the name stored in the singleton once one is set, even an empty one, and otherwise
 * asks the platform on each call.
 */
#include "engine/gui/locale/SystemLocaleName.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "platform/MachineInfo.h"

namespace qlx {

std::string SystemLocaleName::Get() {
  const SystemLocaleName* seam = Singleton<SystemLocaleName>::Peek();
  if (seam != nullptr && seam->name_) return *seam->name_;
  return platform::GetMessagesLocale();
}

void SystemLocaleName::SetForTest(std::string name) {
  Singleton<SystemLocaleName>::Instance().name_ = std::move(name);
}

}  // namespace qlx
