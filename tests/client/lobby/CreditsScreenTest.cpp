/*
 * The credits screen is pushed without a fade and driven through its buttons: a double click on
 * the language button opens the language folder, and ok or cancel closes the screen. Two tests
 * switch to a scratch working folder, because layouts and the language folder are looked up
 * relative to it. What that folder contains decides whether the screen can load.
 */
#include "client/lobby/CreditsScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace qlx::test::credits_screen_test {
namespace {

namespace fs = std::filesystem;

class CreditsScreenTest : public PopupFixture {
 protected:
  IntrusivePtr<CreditsScreen> PushCredits() {
    auto credits = MakeIntrusive<CreditsScreen>();
    GUIManager::Instance().PushScreen(credits, 0, true);
    script->Idle();
    return credits;
  }
  void RunUntilClosed() {
    // The limit of 100 frames ends the loop if the screen never closes; the caller's check then
    // fails instead of hanging.
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(CreditsScreen::kName); ++i)
      script->Idle();
  }
};

TEST_F(CreditsScreenTest, ADoubleClickOnTheLanguageButtonOpensTheLanguageFolder) {
  const ScopedWorkingFolder work;
  const fs::path language = work.Path() / "data" / "language";
  fs::create_directories(language);
  // The screen needs its layout, textures and fonts from the source tree, so these are linked in.
  // The language folder is a real, empty one, so the expected path lies in the scratch folder.
  for (const char* part : {"-gui", "texture", "font"})
    fs::create_directory_symlink(SourceRoot() / "data" / part, work.Path() / "data" / part);
  const IntrusivePtr<CreditsScreen> credits = PushCredits();
  ASSERT_TRUE(credits->IsLoaded());
  EXPECT_EQ(credits->GetName(), "CreditsScreen");
  const FakeOpener opener(work.Path());
  const IntrusivePtr<GUIComponent> button = credits->GetComponent("lngbutton");
  ASSERT_TRUE(button);
  button->FireClick(true);
  // A single click must not open the folder.
  EXPECT_FALSE(opener.Opened());
  button->HandleEvent(kEventDoubleClick, GUIComponent::kNoPoint, GUIComponent::kNoPoint);
  EXPECT_EQ(opener.WaitForOpener(), "1\n[" + language.string() + "]\n");
  EXPECT_TRUE(log->HasLine("Language path is: " + language.string()));
  EXPECT_EQ(CreditsScreen::LanguageFolder(), Utf8ToWide(language.string()));
}

TEST_F(CreditsScreenTest, OkAndCancelCloseTheScreen) {
  for (const char* name : {"okbutton", "cancelbutton"}) {
    const IntrusivePtr<CreditsScreen> credits = PushCredits();
    credits->GetComponent(name)->FireClick(true);
    // The first screen must be gone before the second is pushed, since both are found by the same
    // name.
    RunUntilClosed();
    EXPECT_FALSE(GUIManager::Instance().FindScreen(CreditsScreen::kName)) << name;
  }
}

TEST_F(CreditsScreenTest, AMissingLayoutLeavesNoHandlers) {
  // Nothing is linked into this folder, so the layout can't be found.
  const ScopedWorkingFolder work;
  const IntrusivePtr<CreditsScreen> credits = PushCredits();
  EXPECT_FALSE(credits->IsLoaded());
  EXPECT_FALSE(credits->GetComponent("okbutton"));
  EXPECT_TRUE(log->HasLineWith("CreditsScreen::CreditsScreen: cannot load /-gui/creditsscreen.xml"));
}

}  // namespace
}  // namespace qlx::test::credits_screen_test
