#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/screen/PopupScreen.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test {

// The popup layout paths start-up sets: the sample layouts under data/-gui.
inline void UseSamplePopupLayouts() {
  PopupLayoutPaths::Set(PopupScreen::kKindConfirm, "/-gui/confirmscreen.xml");
  PopupLayoutPaths::Set(PopupScreen::kKindInfo, "/-gui/infoscreen.xml");
  PopupLayoutPaths::Set(PopupScreen::kKindInput, "/-gui/inputscreen.xml");
}

// Popups on the real stack, with the layout paths start-up sets.
class PopupFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    UseSamplePopupLayouts();
  }

  static bool GameTimerPaused() { return Core::Instance().GetGameTimer()->IsPaused(); }

  // Warning lines that contain the text.
  int32_t WarningsWith(const std::string& text) const {
    int32_t count = 0;
    for (const auto& line : log->lines) {
      if (line.level == 2 && line.text.find(text) != std::string::npos) ++count;
    }
    return count;
  }

  // A left click on the point (screen-centred pixels): pointer over it, pressed, released.
  void Click(int32_t x, int32_t y) { script->Run({Frame(x, y), Frame(x, y, true), Frame(x, y)}); }
};

}  // namespace qlx::test
