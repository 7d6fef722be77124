#include "client/lobby/OnOptionsButton.h"

#include "engine/core/log/LogLine.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

void OnOptionsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  LogLine(LogLevel::Warning) << "OnOptionsButton: no options screen yet";
}

}  // namespace qlx
