#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The credits, opened from the options: OK and cancel close it, a double click on "lngbutton" opens the
// language folder.
class CreditsScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "CreditsScreen";
  static constexpr const char* kLayout = "/-gui/creditsscreen.xml";

  CreditsScreen();
  ~CreditsScreen() override;

  // The absolute path of the data folder's "language" folder.
  static std::u16string LanguageFolder();

  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnLanguageButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
};

}  // namespace qlx
