/*
 * The loader screen is run frame by frame from preload to its fade into the intro or the main
 * menu. Without a login it starts the intro after two seconds; with one it shows a message and
 * waits for the status, and after thirty seconds without an answer it goes to the menu and skips
 * the intro. The fixture replaces the mixer, the texts and the configured volumes, and the tests
 * read the loader's state after each step. A login must be set before the loader reaches its
 * check.
 */
#include "client/lobby/LoaderScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/gui/MusicSwitcher.h"
#include "client/lobby/IntroScreen.h"
#include "client/lobby/MainMenuScreen.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/system/Config.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/ScreenFixture.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::loader_screen_test {
namespace {

class LoaderScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    mixer = InstallFakeMixer();
    IntroScreen::SetIntroFinished(false);
    Config& config = Config::Instance();
    // The configuration is shared and outlives the test, so the old volumes are kept for TearDown.
    savedVolumes = {config.soundvolume, config.musicvolume};
    // The two volumes differ, so a mix-up of the sound and music groups would show.
    config.soundvolume = 0.25f;
    config.musicvolume = 0.75f;
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"authorization", u"Signing in"}}));
  }

  // The configuration is saved when the test ends.
  void TearDown() override {
    // The volumes go back before the base class tears down, so that the test's values are not the
    // ones saved.
    Config::Instance().soundvolume = savedVolumes.first;
    Config::Instance().musicvolume = savedVolumes.second;
    ScreenFixture::TearDown();
  }

  // An empty function leaves the loader to its own preload. A given one, even a lambda that does
  // nothing, takes its place.
  IntrusivePtr<LoaderScreen> PushLoader(std::function<void()> preload = {}) {
    auto loader = MakeIntrusive<LoaderScreen>(std::move(preload));
    GUIManager::Instance().PushScreen(loader, 0, true);
    return loader;
  }

  static bool TransitionStacked() {
    for (const auto& screen : GUIManager::Instance().GetScreenList()) {
      if (dynamic_cast<const TransitionScreen*>(screen.get()) != nullptr) return true;
    }
    return false;
  }

  // Frames of 16 ms until the loader's state changes; the frames run.
  int32_t FramesUntilStateLeaves(const LoaderScreen& loader, int32_t state, int32_t limit) {
    int32_t frames = 0;
    // A result equal to the limit can mean that the state never changed, so callers check the
    // state afterwards.
    while (loader.GetState() == state && frames < limit) {
      script->Idle();
      ++frames;
    }
    return frames;
  }

  static IntrusivePtr<IntroScreen> TopIntro() {
    // Null while no intro is on the stack; after a start that lasts until the fade has brought it.
    return DynamicPointerCast<IntroScreen>(GUIManager::Instance().FindScreen(IntroScreen::kName));
  }

  static void ExpectPlayerVolumes() {
    SoundManager& sound = SoundManager::Instance();
    // Reads the groups' actual volumes, which must have reached the values set in SetUp.
    EXPECT_FLOAT_EQ(sound.group_volume(SoundManager::kSoundGroup), 0.25f);
    EXPECT_FLOAT_EQ(sound.group_volume(SoundManager::kMusicGroup), 0.75f);
  }

  static void SignInFromCommandLine() {
    LoginData& data = GameClient::Instance().GetLoginData();
    // With both the name and the hash set, the loader takes the waiting path instead of the two
    // second one.
    data.login = "tester01";
    data.SetPasswordHash("0123456789ABCDEF0123456789ABCDEF");
  }

  std::shared_ptr<FakeMixer> mixer;
  std::pair<float, float> savedVolumes;
};

TEST_F(LoaderScreenTest, BuildsItsPictureSetsTheButtonSoundsAndHidesTheCursor) {
  const IntrusivePtr<LoaderScreen> loader = PushLoader();
  ASSERT_TRUE(loader->IsLoaded());
  EXPECT_EQ(loader->GetName(), "LoaderScreen");
  ASSERT_TRUE(loader->GetMessage());
  EXPECT_EQ(loader->GetMessage()->GetName(), "message");
  const ComponentGlobals& globals = ComponentGlobals::Instance();
  EXPECT_EQ(globals.buttonOverSound, "/sound/mouseover.ogg");
  EXPECT_EQ(globals.buttonOutSound, "");
  EXPECT_EQ(globals.buttonClickSound, "/sound/mouseclick.ogg");
  EXPECT_FALSE(Mouse().IsVisible());
  EXPECT_EQ(loader->GetState(), LoaderScreen::kPreload);
}

TEST_F(LoaderScreenTest, WithoutALoginItPreloadsThenStartsTheIntroAfterTwoSeconds) {
  // With 16 ms frames the twentieth starts at 304 ms; the nineteenth starts at 288, still too
  // early for the preload.
  const IntrusivePtr<LoaderScreen> loader = PushLoader();
  // Frames of 16 ms: the first update at or past 300 ms preloads.
  EXPECT_EQ(FramesUntilStateLeaves(*loader, LoaderScreen::kPreload, 100), 20);
  EXPECT_TRUE(log->HasLine("Preload started"));
  EXPECT_TRUE(log->HasLine("Sound preloaded"));
  EXPECT_TRUE(log->HasLine("Preload succeeded."));
  EXPECT_EQ(loader->GetState(), LoaderScreen::kCheckLogin);
  FramesUntilStateLeaves(*loader, LoaderScreen::kCheckLogin, 200);
  EXPECT_EQ(loader->GetState(), LoaderScreen::kStarted);
  EXPECT_GT(script->Elapsed(), 2000);
  // A frame that starts at exactly 2000 ms is not past the limit. The next one starts at 2016 and
  // ends at 2032, which gives the upper bound.
  EXPECT_LE(script->Elapsed(), 2032);
  EXPECT_TRUE(Mouse().IsVisible());
  ExpectPlayerVolumes();
  ASSERT_TRUE(MusicSwitcher::Instance().GetCurrentPlaylist());
  // The state changes as soon as the fade is stacked; the intro itself appears some frames later.
  EXPECT_TRUE(TransitionStacked());
  script->Idle(40);
  ASSERT_TRUE(TopIntro());
  EXPECT_EQ(TopIntro()->GetIndex(), 0);
  EXPECT_FALSE(FindMainMenuScreen());
  EXPECT_TRUE(log->HasLine("Intro screen N 0 created"));
}

TEST_F(LoaderScreenTest, ALongPreloadDelaysTheIntroUntilTheNextUpdate) {
  int32_t preloads = 0;
  const IntrusivePtr<LoaderScreen> loader = PushLoader([&] {
    ++preloads;
    // The clock jumps past the two second limit inside the preload. The loader still takes one
    // step per update, so it stops at the login check and starts in the next frame.
    clock->Advance(2500);
  });
  FramesUntilStateLeaves(*loader, LoaderScreen::kPreload, 100);
  EXPECT_EQ(preloads, 1);
  // The loader's own preload logs this line, so its absence shows that the given function ran
  // instead.
  EXPECT_FALSE(log->HasLine("Preload started"));
  EXPECT_EQ(loader->GetState(), LoaderScreen::kCheckLogin);
  script->Idle();
  EXPECT_EQ(loader->GetState(), LoaderScreen::kStarted);
  EXPECT_TRUE(TransitionStacked());
  EXPECT_EQ(preloads, 1);
}

TEST_F(LoaderScreenTest, TheFirstNineUpdatesDoNothingHoweverLongTheyTake) {
  const IntrusivePtr<LoaderScreen> loader = PushLoader();
  int32_t updates = 0;
  while (loader->GetState() == LoaderScreen::kPreload && updates < 20) {
    // Each update adds 500 ms, so the 300 ms are over from the start and just the count of updates
    // holds the preload back. It comes in the tenth.
    clock->Advance(500);
    script->Idle();
    ++updates;
  }
  EXPECT_EQ(updates, 10);
}

TEST_F(LoaderScreenTest, ALauncherLoginIsAwaitedWithItsMessage) {
  SignInFromCommandLine();
  LoginData& data = GameClient::Instance().GetLoginData();
  const IntrusivePtr<LoaderScreen> loader = PushLoader([] {});
  FramesUntilStateLeaves(*loader, LoaderScreen::kPreload, 100);
  // One update is enough: the wait for a login begins at once and not after two seconds.
  script->Idle();
  EXPECT_EQ(loader->GetState(), LoaderScreen::kWaitLogin);
  EXPECT_EQ(loader->GetMessage()->GetCaption(), u"Signing in");
  script->Idle(300);  // 5 s
  EXPECT_EQ(loader->GetState(), LoaderScreen::kWaitLogin);
  // Stands in for the server's reply. The two second limit is long past, so one update notices the
  // answer and the next one starts the intro.
  data.loginStatus = 0;
  script->Idle();
  EXPECT_EQ(loader->GetState(), LoaderScreen::kStart);
  script->Idle();
  EXPECT_EQ(loader->GetState(), LoaderScreen::kStarted);
  EXPECT_TRUE(TransitionStacked());
  script->Idle(40);
  EXPECT_TRUE(TopIntro());
}

TEST_F(LoaderScreenTest, AnUnansweredLoginGoesToTheMainMenuAfterThirtySecondsWithoutTheIntro) {
  SignInFromCommandLine();
  const IntrusivePtr<LoaderScreen> loader = PushLoader([] {});
  FramesUntilStateLeaves(*loader, LoaderScreen::kPreload, 100);
  FramesUntilStateLeaves(*loader, LoaderScreen::kCheckLogin, 10);
  // The limit of 3000 frames is 48 seconds, so the thirty second deadline comes first.
  EXPECT_GT(FramesUntilStateLeaves(*loader, LoaderScreen::kWaitLogin, 3000), 0);
  EXPECT_EQ(loader->GetState(), LoaderScreen::kGaveUp);
  EXPECT_GT(script->Elapsed(), 30000);
  EXPECT_LE(script->Elapsed(), 30032);
  // The cursor stays hidden when the loader gives up and is visible again once the menu is there.
  EXPECT_FALSE(Mouse().IsVisible());
  EXPECT_TRUE(TransitionStacked());
  // The menu plays at the player's volumes, without its music.
  ExpectPlayerVolumes();
  // Giving up sets the volumes but starts no playlist, unlike the normal start.
  EXPECT_FALSE(MusicSwitcher::Instance().GetCurrentPlaylist());
  script->Idle(40);
  EXPECT_TRUE(FindMainMenuScreen());
  EXPECT_TRUE(Mouse().IsVisible());
  EXPECT_FALSE(TopIntro());
  EXPECT_FALSE(log->HasLine("Intro screen N 0 created"));
  // The intro was skipped, not finished, so its flag stays false.
  EXPECT_FALSE(IntroScreen::IsIntroFinished());
}

}  // namespace
}  // namespace qlx::test::loader_screen_test
