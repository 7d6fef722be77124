#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/style/GUISoundPort.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {

// Knows a few whole-text keys of the sample language; any other text comes back as it is.
class TableLocalizer : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view text) override {
    static const std::map<std::u16string, std::u16string> kTexts = {
        {u"$hierarchy.ok", u"OK"},
        {u"$hierarchy.cancel", u"Cancel"},
        {u"$hierarchy.yes", u"Yes"},
        {u"$hierarchy.no", u"No"},
        {u"$hierarchy.test.line1", u"First line"},
        {u"$hierarchy.msg.noonetoreply", u"[SYSTEM] No one to reply to"},
    };
    const auto found = kTexts.find(std::u16string(text));
    return found != kTexts.end() ? found->second : std::u16string(text);
  }
};

// Records what would play.
class PlayedSounds : public GUISoundPort {
 public:
  bool Play(const std::string& sound) override {
    played.push_back(sound);
    return true;
  }
  std::vector<std::string> played;
};

// Layouts read headless: the sample style repository (panels, compounds, sound aliases), the block font
// (8 × 16) in slots 0 and 1, a table localizer, a recording play hook and a manual clock.
class GuiFixture : public TextFixture {
 protected:
  static constexpr const char* kBasic = "/-gui/test/basic.xml";

  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    Font::Load(0, kBlockFont);
    Font::Load(1, kBlockFont);
    TextLocalizerRegistry::Set(std::make_shared<TableLocalizer>());
    sounds = std::make_shared<PlayedSounds>();
    GUISoundRegistry::Set(sounds);
  }

  void TearDown() override {
    screen.reset();
    TextFixture::TearDown();
  }

  // A new screen with the layout read from the file.
  TestScreen& LoadFile(const std::string& path = kBasic) {
    screen = MakeIntrusive<TestScreen>();
    loaded = screen->Load(path);
    return *screen;
  }
  TestScreen& LoadText(std::string_view xml) {
    screen = MakeIntrusive<TestScreen>();
    loaded = screen->LoadText(xml);
    return *screen;
  }

  IntrusivePtr<GUIComponent> Find(const std::string& name) const {
    return screen->GetRoot()->FindComponent(name, true);
  }

  // A layout whose root holds the given component elements.
  static std::string Layout(std::string_view components) {
    return std::string(
               "<screen><name>t</name><rootcomponent><name>root</name>"
               "<event><name>create</name><node><mesh width=\"10\" height=\"10\"/></node></event>") +
           std::string(components) + "</rootcomponent></screen>";
  }

  std::shared_ptr<PlayedSounds> sounds;
  IntrusivePtr<TestScreen> screen;
  bool loaded = false;
};

}  // namespace qlx::test
