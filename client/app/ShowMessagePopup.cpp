/*
 * Shows a text in an information popup, after logging it if asked, and can hand the popup a close
 * callback that exits to the loader.
 */
#include "client/app/ShowMessagePopup.h"

#include "client/app/LoaderRelaunchPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/ShowInfoPopup.h"

namespace qlx {

namespace {

void RelaunchOnClose(const IntrusivePtr<GUIScreen>&) { LoaderRelaunchRegistry::Get().ExitToLoader(); }

}  // namespace

void ShowMessagePopup(const std::u16string& text, bool logIt, bool relaunch) {
  if (logIt) LogLine(LogLevel::Warning) << WideToUtf8(text);
  // Without relaunch the callback is null, so closing triggers no exit.
  ShowInfoPopup(text, 1, relaunch ? &RelaunchOnClose : nullptr);
}

}  // namespace qlx
