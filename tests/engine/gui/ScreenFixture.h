#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "tests/engine/gui/FrameScript.h"
#include "tests/engine/gui/GuiFixture.h"
#include "tests/support/FakeInput.h"

namespace qlx::test {

// Screens on the real stack and scheduler, fed by a fake input through a frame script.
class ScreenFixture : public GuiFixture {
 protected:
  static constexpr const char* kStack = "/-gui/test/stack.xml";
  static constexpr const char* kModal = "/-gui/test/modal.xml";

  void SetUp() override {
    GuiFixture::SetUp();
    input = InstallFakeInput();
    GUIManager::Instance();
    script = std::make_unique<FrameScript>(clock, input);
    // Key combinations change the debug level; the settings are saved when the test ends.
    debugInfo_ = Config::Instance().debuginfo;
  }

  void TearDown() override {
    script.reset();
    Config::Instance().debuginfo = debugInfo_;
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    // Drops the popped screens while the renderer still exists.
    Core::Instance().GetTaskManager().Run();
    GuiFixture::TearDown();
  }

  // A screen read from the layout, pushed on top with the input mode.
  IntrusivePtr<TestScreen> Push(const std::string& path, int32_t mode = 0) {
    auto pushed = MakeIntrusive<TestScreen>();
    EXPECT_TRUE(pushed->Load(path)) << path;
    pushed->SetInputMode(mode);
    GUIManager::Instance().PushScreen(pushed, 0, true);
    return pushed;
  }

  static IntrusivePtr<GUIComponent> In(const IntrusivePtr<TestScreen>& on, const std::string& name) {
    return on->GetRoot()->FindComponent(name, true);
  }
  static GameMouse& Mouse() { return *GUIManager::Instance().GetGameMouse(); }

  std::shared_ptr<FakeInput> input;
  std::unique_ptr<FrameScript> script;

 private:
  int32_t debugInfo_ = 0;
};

}  // namespace qlx::test
