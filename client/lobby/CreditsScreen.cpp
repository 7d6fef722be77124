/*
 * Loads the credits layout and binds its buttons by component name to static handlers, which find
 * the screen through the clicked component instead of keeping a pointer to it. The language button
 * resolves the folder against the current directory, logs the result and passes it to
 * OpenLocalFolder.
 */
#include "client/lobby/CreditsScreen.h"

#include <filesystem>
#include <system_error>

#include "engine/core/files/DataFolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"

namespace qlx {

CreditsScreen::CreditsScreen() {
  SetName(kName);
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "CreditsScreen::CreditsScreen: cannot load " << kLayout;
    // Without the layout there are no named buttons to bind.
    return;
  }
  // Loading a layout can replace the name, so it is set again afterwards.
  SetName(kName);
  SetHandler("okbutton", kEventClick, &CreditsScreen::OnCloseButton);
  SetHandler("cancelbutton", kEventClick, &CreditsScreen::OnCloseButton);
  SetHandler("lngbutton", kEventDoubleClick, &CreditsScreen::OnLanguageButton);
}

CreditsScreen::~CreditsScreen() = default;

std::u16string CreditsScreen::LanguageFolder() {
  std::error_code error;
  // The error_code overload keeps a failing lookup from throwing; it then gives an empty path, and
  // so an empty result.
  const std::filesystem::path folder =
      std::filesystem::absolute(std::filesystem::path(kDataFolderName) / "language", error);
  return Utf8ToWide(folder.string());
}

void CreditsScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The stack releases the screen once it has left.
  if (GUIScreen* screen = sender ? sender->GetScreen() : nullptr) screen->Close(nullptr);
}

void CreditsScreen::OnLanguageButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const std::u16string folder = LanguageFolder();
  LogLine(LogLevel::Info) << "Language path is: " << folder;
  OpenLocalFolder(folder);
}

}  // namespace qlx
