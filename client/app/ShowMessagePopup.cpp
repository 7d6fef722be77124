#include "client/app/ShowMessagePopup.h"

#include "client/app/LoaderRelaunchPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"

namespace qlx {

namespace {

void RelaunchOnClose(const IntrusivePtr<GUIScreen>&) { LoaderRelaunchRegistry::Get().ExitToLoader(); }

}  // namespace

void ShowMessagePopup(const std::u16string& text, bool logIt, bool relaunch) {
  if (logIt) LogLine(LogLevel::Warning) << WideToUtf8(text);
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo);
  popup->SetMessage(text, 1, 0);
  if (relaunch) {
    popup->SetYesCallback(&RelaunchOnClose);
    popup->SetNoCallback(&RelaunchOnClose);
  }
  GUIManager::Instance().PushScreen(popup, 0, true);
}

}  // namespace qlx
