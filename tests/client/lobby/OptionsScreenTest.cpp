/*
 * Drives the options screen through its real layout and component clicks, then checks captions,
 * the global configuration, the nick settings and the screen stack. A test prepares the
 * configuration first, because the screen takes its values when it opens, then pushes the screen
 * and clicks a part of an option or a page button. Closing takes script frames, so tests run
 * frames before they look at what follows a close. The selected page, the configuration and the
 * display mode bounds are global state that the fixture or the test sets itself.
 */
#include "client/lobby/OptionsScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "client/lobby/CreditsScreen.h"
#include "client/lobby/OnOptionsButton.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/ScreenResolution.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "platform/Environment.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace qlx::test::options_screen_test {
namespace {

namespace fs = std::filesystem;

// Gives each test a fake mixer, fake screens, a storage folder and known volumes. The helpers
// reach an option by number through the component name "option" plus that number.
class OptionsScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    mixer = InstallFakeMixer();
    screens = FakeScreens::Install();
    // The storage folder must exist and be registered before a button saves, since `SavedConfig`
    // reads the file from this same path.
    storage = fs::path(*platform::GetEnv("HOME")) / "storage";
    fs::create_directories(storage);
    Core::Instance().SetStorageFolder(Utf8ToWide(storage.string() + "/"));
    // The page is static and outlives a screen, so a test that selects another page would
    // otherwise decide where the next one opens.
    OptionsScreen::SetCurrentPage(0);
    Config& config = Config::Instance();
    // 0.5 opens at bar index 7, leaving room to step both ways, while 0 opens at the lower end.
    config.soundvolume = 0.5f;
    config.musicvolume = 0.0f;
  }
  void TearDown() override {
    PopupFixture::TearDown();
    // One test narrows the bounds until no display mode is left; without this reset later tests
    // would find an empty mode list.
    ScreenResolution::ResetBoundsForTest();
  }

  IntrusivePtr<OptionsScreen> PushOptions() {
    auto options = MakeIntrusive<OptionsScreen>();
    GUIManager::Instance().PushScreen(options, 0, true);
    // Runs one script frame so that the pushed screen has been processed before the test uses it.
    script->Idle();
    return options;
  }
  // Returns null when the layout has no component for the option. `Click` reports that as a
  // failure, but `Value` dereferences the result, so use `Value` only for options whose value
  // label exists.
  static IntrusivePtr<GUIComponent> OptionPart(const OptionsScreen& screen, int32_t number,
                                               const char* part) {
    const IntrusivePtr<GUIComponent> option = screen.GetComponent("option" + std::to_string(number));
    return option ? option->FindComponent(part, true) : nullptr;
  }
  static std::u16string Value(const OptionsScreen& screen, int32_t number) {
    return OptionPart(screen, number, "value")->GetCaption();
  }
  static void Click(const IntrusivePtr<GUIComponent>& component) {
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test goes on after a failed click.
    ASSERT_TRUE(component);
    component->FireClick(true);
  }
  // Frames until no options screen is on the stack (at most 100).
  void RunUntilClosed() {
    // The limit keeps a screen that never closes from hanging the run; the check after the loop
    // then reports it.
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(OptionsScreen::kName); ++i)
      script->Idle();
    EXPECT_FALSE(GUIManager::Instance().FindScreen(OptionsScreen::kName));
  }
  // A missing file gives an empty string, so a search for a saved element fails instead of
  // throwing.
  std::string SavedConfig() const {
    std::ifstream stream(storage / "config.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  std::shared_ptr<FakeMixer> mixer;
  // Keeps the names of the calls made to the fake screens, in order, for tests to compare.
  std::shared_ptr<FakeScreens> screens;
  fs::path storage;
};

TEST_F(OptionsScreenTest, OpensOnTheFirstPageWithTheStoredValues) {
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  ASSERT_TRUE(options->IsLoaded());
  EXPECT_EQ(options->GetName(), "OptionsScreen");
  EXPECT_EQ(Value(*options, 1), u".......|........");
  EXPECT_EQ(Value(*options, 2), u"|...............");
  EXPECT_EQ(Value(*options, 4), u"No");
  // This is the caption of a flag that is on; when it is off, only the first part, "#{checkbox}",
  // is left.
  EXPECT_EQ(Value(*options, 11), u"#{checkbox}#{<-32}#{btn_ok}");
  EXPECT_TRUE(options->GetComponent("page1")->IsVisible());
  EXPECT_FALSE(options->GetComponent("page2")->IsVisible());
  // The tab of the page on show is disabled, and the other tab stays clickable.
  EXPECT_FALSE(options->GetComponent("tab1")->IsEnabled());
  EXPECT_TRUE(options->GetComponent("tab2")->IsEnabled());
  EXPECT_FALSE(options->GetWarning()->IsVisible());
  // 1 to 17, 30 and 31, in that order.
  std::vector<int32_t> numbers;
  for (const OptionsScreen::Option& option : options->GetOptions()) numbers.push_back(option.number);
  EXPECT_EQ(numbers,
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 30, 31}));
}

TEST_F(OptionsScreenTest, AVolumeStepTakesEffectAtOnceAndStopsAtTheEnds) {
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  // From 0.5 the bar opens at index 7, so one step gives index 8 and stores 8/15, not 0.5 plus a
  // fifteenth. The new value must reach both the configuration and the sound manager without the
  // screen being closed.
  Click(OptionPart(*options, 1, "incbutton"));
  EXPECT_EQ(Value(*options, 1), u"........|.......");
  EXPECT_FLOAT_EQ(Config::Instance().soundvolume, 8.0f / 15.0f);
  EXPECT_FLOAT_EQ(SoundManager::Instance().group_volume(SoundManager::kSoundGroup), 8.0f / 15.0f);
  // The value label counts as an increase.
  Click(OptionPart(*options, 1, "value"));
  EXPECT_FLOAT_EQ(Config::Instance().soundvolume, 9.0f / 15.0f);
  // Music starts at index 0, so a decrease must stay there and not wrap to full volume.
  Click(OptionPart(*options, 2, "decbutton"));
  EXPECT_EQ(Value(*options, 2), u"|...............");
  EXPECT_FLOAT_EQ(Config::Instance().musicvolume, 0.0f);
  EXPECT_FLOAT_EQ(SoundManager::Instance().group_volume(SoundManager::kMusicGroup), 0.0f);
}

// The stored value is out of range until the first step replaces it. For 5.0 the bar opens at 15
// and stays there, storing 1; for -1 and NaN it opens at 0 and steps to 1/15. NaN fails both range
// comparisons, so these checks also prove that it is gone.
TEST_F(OptionsScreenTest, HandEditedVolumesOpenWithinTheBar) {
  const struct {
    float volume;
    std::u16string bar;
  } cases[] = {
      {5.0f, u"...............|"},
      {-1.0f, u"|..............."},
      {std::numeric_limits<float>::quiet_NaN(), u"|..............."},
  };
  for (const auto& c : cases) {
    Config::Instance().soundvolume = c.volume;
    const IntrusivePtr<OptionsScreen> options = PushOptions();
    EXPECT_EQ(Value(*options, 1), c.bar) << c.volume;
    Click(OptionPart(*options, 1, "incbutton"));
    EXPECT_GE(Config::Instance().soundvolume, 0.0f);
    EXPECT_LE(Config::Instance().soundvolume, 1.0f);
  }
}

TEST_F(OptionsScreenTest, AFlagWrapsBothWaysAndEditsTheNickSettings) {
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  // Set before the screen opens, because the option's current value is taken from the setting at
  // that moment.
  settings.ignoreFlags[0] = true;
  settings.fastUnitMovement = true;
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  // The flags are on the second page; a hidden page takes no clicks.
  Click(OptionPart(*options, 11, "incbutton"));
  EXPECT_TRUE(settings.ignoreFlags[0]);
  options->SelectPage(1);
  // A flag has two values, so an increase from on wraps to off. The decreases below then go from
  // off round to on, and from on to off.
  Click(OptionPart(*options, 11, "incbutton"));
  EXPECT_FALSE(settings.ignoreFlags[0]);
  EXPECT_EQ(Value(*options, 11), u"#{checkbox}");
  Click(OptionPart(*options, 11, "decbutton"));
  EXPECT_TRUE(settings.ignoreFlags[0]);
  Click(OptionPart(*options, 11, "decbutton"));
  EXPECT_FALSE(settings.ignoreFlags[0]);
  options->SelectPage(2);
  Click(OptionPart(*options, 30, "incbutton"));
  EXPECT_FALSE(settings.fastUnitMovement);
}

// An option's record exists independently of its component. The step therefore still changes the
// setting when the layout shows nothing for that number.
TEST_F(OptionsScreenTest, WithoutAComponentOptionTwelveKeepsItsRecord) {
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  settings.ignoreFlags[1] = true;
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  EXPECT_FALSE(options->GetComponent("option12"));
  ASSERT_NE(options->FindOption(12), nullptr);
  EXPECT_EQ(options->FindOption(12)->current, 1);
  options->OnOptionButton(12);
  EXPECT_FALSE(settings.ignoreFlags[1]);
  // No record at all: nothing happens.
  options->OnOptionButton(20);
  options->OnOptionButton(-25);
  EXPECT_EQ(options->FindOption(20), nullptr);
}

TEST_F(OptionsScreenTest, OpeningWarnsOfNoOptionTheLayoutLeavesOut) {
  // The sample layout has no option 12 and none of 18 to 29.
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  ASSERT_TRUE(options->IsLoaded());
  // Leaving out a whole option is allowed, so looking for it must not log a warning, either from
  // the screen or from the component lookup.
  EXPECT_EQ(WarningsWith("option"), 0);
  EXPECT_EQ(WarningsWith("component not found"), 0);
}

TEST_F(OptionsScreenTest, AnOptionMissingAPartIsWarnedOfOnce) {
  // The layout is looked up relative to the working folder, so this must come before the screen is
  // created. The file is complete by then, because the temporary stream closes at the end of its
  // statement.
  const ScopedWorkingFolder work;
  fs::create_directories(work.Path() / "data" / "-gui");
  std::ofstream(work.Path() / "data" / "-gui" / "optionsscreen.xml", std::ios::binary)
      << "<screen><name>OptionsScreen</name><rootcomponent><name>root</name>"
         "<component><name>option7</name>"
         "<component><name>decbutton</name></component><component><name>incbutton</name></component>"
         "</component>"
         "<component><name>option8</name><component><name>decbutton</name></component>"
         "<component><name>incbutton</name></component><component><name>value</name></component>"
         "</component></rootcomponent></screen>";
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  ASSERT_TRUE(options->IsLoaded());
  // option7 lacks its value label and is warned of. The wider search on the next line also counts
  // 1, which shows that the complete option8 and the options absent from this layout add nothing.
  EXPECT_EQ(WarningsWith("OptionsScreen::OptionsScreen: option7 has no value"), 1);
  EXPECT_EQ(WarningsWith("OptionsScreen::OptionsScreen: option"), 1);
  EXPECT_EQ(WarningsWith("component not found: option"), 0);
}

TEST_F(OptionsScreenTest, TheOptionsButtonOpensOneScreenWhileOneIsOpen) {
  // Counts the screens on the stack by name, since finding one by name could not tell one from
  // two.
  const auto countOptions = [] {
    int32_t count = 0;
    for (const auto& screen : GUIManager::Instance().GetScreenList())
      count += screen->GetName() == OptionsScreen::kName ? 1 : 0;
    return count;
  };
  OnOptionsButton(nullptr, 0, 0);
  script->Idle();
  OnOptionsButton(nullptr, 0, 0);
  script->Idle();
  EXPECT_EQ(countOptions(), 1);
  const IntrusivePtr<GUIScreen> options =
      DynamicPointerCast<GUIScreen>(GUIManager::Instance().FindScreen(OptionsScreen::kName));
  ASSERT_TRUE(options);
  Click(options->GetRoot()->FindComponent("okbutton", true));
  RunUntilClosed();
  // Opening again after the close shows that the button is blocked only while a screen is on the
  // stack, not for good.
  OnOptionsButton(nullptr, 0, 0);
  script->Idle();
  EXPECT_EQ(countOptions(), 1);
}

TEST_F(OptionsScreenTest, AWindowSizeIsStoredWithTheWarningAndNoResize) {
  Config& config = Config::Instance();
  const std::vector<DisplayMode>& modes = ScreenResolution::Instance().GetModes();
  ASSERT_FALSE(modes.empty());
  // A size of 1 by 1 matches no listed mode, so the option falls back to index 0 while the
  // configuration keeps the odd size until a step is made.
  config.windowwidth = 1;
  config.windowheight = 1;
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  ASSERT_NE(options->FindOption(6), nullptr);
  EXPECT_EQ(options->FindOption(6)->current, 0);
  Click(OptionPart(*options, 6, "incbutton"));
  // The mode is read from the option's index after the click, so the test holds however many modes
  // there are; with a single mode the step wraps back to it.
  const DisplayMode& chosen = modes[static_cast<size_t>(options->FindOption(6)->current)];
  EXPECT_EQ(config.windowwidth, chosen.width);
  EXPECT_EQ(config.windowheight, chosen.height);
  EXPECT_TRUE(options->GetWarning()->IsVisible());
}

TEST_F(OptionsScreenTest, AnOptionWithoutValuesShowsNothingAndItsButtonsDoNothing) {
  // No mode fits a width of 9000 to 9001, which leaves the option with an empty value list. The
  // bounds must be set before the screen opens and builds that list.
  DisplayModeBounds none;
  none.min_width = 9000;
  none.max_width = 9001;
  ScreenResolution::SetBounds(none);
  Config& config = Config::Instance();
  config.windowwidth = 1111;
  config.windowheight = 777;
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  ASSERT_NE(options->FindOption(6), nullptr);
  EXPECT_TRUE(options->FindOption(6)->values.empty());
  EXPECT_EQ(Value(*options, 6), u"");
  Click(OptionPart(*options, 6, "incbutton"));
  Click(OptionPart(*options, 6, "decbutton"));
  // With no values there is no next index, so the stored size must survive both clicks and the
  // warning must stay hidden.
  EXPECT_EQ(config.windowwidth, 1111);
  EXPECT_EQ(config.windowheight, 777);
  EXPECT_FALSE(options->GetWarning()->IsVisible());
}

TEST_F(OptionsScreenTest, TheSelectedPageIsKeptForTheNextScreen) {
  EXPECT_EQ(OptionsScreen::GetCurrentPage(), 0);
  const IntrusivePtr<OptionsScreen> first = PushOptions();
  // Pages count from 0 while component names count from 1, so "tab2" selects page 1 and shows
  // "page2".
  Click(first->GetComponent("tab2"));
  EXPECT_EQ(OptionsScreen::GetCurrentPage(), 1);
  EXPECT_TRUE(first->GetComponent("page2")->IsVisible());
  EXPECT_FALSE(first->GetComponent("page1")->IsVisible());
  EXPECT_FALSE(first->GetComponent("tab2")->IsEnabled());
  EXPECT_TRUE(first->GetComponent("tab1")->IsEnabled());
  Click(first->GetComponent("okbutton"));
  RunUntilClosed();
  const IntrusivePtr<OptionsScreen> second = PushOptions();
  EXPECT_TRUE(second->GetComponent("page2")->IsVisible());
  EXPECT_FALSE(second->GetComponent("tab2")->IsEnabled());
}

TEST_F(OptionsScreenTest, OkAndCancelBothSaveTheConfiguration) {
  for (const char* button : {"okbutton", "cancelbutton"}) {
    // Both passes start without a file and from the same volume, so the second cannot pass on what
    // the first one saved.
    fs::remove(storage / "config.xml");
    Config::Instance().soundvolume = 0.5f;
    const IntrusivePtr<OptionsScreen> options = PushOptions();
    Click(OptionPart(*options, 1, "incbutton"));
    Click(options->GetComponent(button));
    // One step from 0.5 stores 8/15, written as 0.533333. The file is read before any further
    // frame runs, so the save has to happen in the click itself. Cancel does not undo the step.
    EXPECT_NE(SavedConfig().find("<soundvolume>0.533333</soundvolume>"), std::string::npos) << button;
    RunUntilClosed();
  }
}

TEST_F(OptionsScreenTest, CreditsCloseTheOptionsThenOpen) {
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  Click(options->GetComponent("creditsbutton"));
  // The credits must wait until the options have left the stack; right after the click they are
  // not there yet.
  EXPECT_FALSE(GUIManager::Instance().FindScreen(CreditsScreen::kName));
  RunUntilClosed();
  EXPECT_TRUE(GUIManager::Instance().FindScreen(CreditsScreen::kName));
  // Unlike OK and Cancel, this way out writes no configuration file.
  EXPECT_FALSE(fs::exists(storage / "config.xml"));
}

TEST_F(OptionsScreenTest, GoingResumesTheGameTimerAndRefreshesTheLobbyLists) {
  Core::Instance().GetGameTimer()->Start(false);
  {
    const IntrusivePtr<OptionsScreen> options = PushOptions();
    Click(options->GetComponent("cancelbutton"));
    RunUntilClosed();
    EXPECT_TRUE(screens->calls.empty());
  }
  script->Idle(2);
  EXPECT_FALSE(Core::Instance().GetGameTimer()->IsPaused());
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"RefreshLobbyLists"}));
}

TEST_F(OptionsScreenTest, AMissingLayoutGivesAnEmptyScreen) {
  // The temporary working folder holds no layout file, so loading fails.
  const ScopedWorkingFolder work;
  const IntrusivePtr<OptionsScreen> options = PushOptions();
  EXPECT_FALSE(options->IsLoaded());
  EXPECT_TRUE(options->GetOptions().empty());
  // These calls have no components or records to work on and must simply return.
  options->OnOptionButton(1);
  options->SelectPage(2);
}

}  // namespace
}  // namespace qlx::test::options_screen_test
