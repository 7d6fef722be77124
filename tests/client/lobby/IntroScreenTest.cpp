/*
 * The intro is a chain of pictures listed in data/intro.xml: each one, when its time is up or it
 * is skipped, asks for the next index, and an index past the list finishes the intro and brings
 * the main menu. The tests push a picture, note the script time, run frames of chosen input and
 * compare how long it stayed. Others write their own list into a scratch folder to check the
 * reader. The finished flag is static, so SetUp resets it before each test.
 */
#include "client/lobby/IntroScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/lobby/MainMenuScreen.h"
#include "client/lobby/ShowIntroScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "tests/engine/gui/ScreenFixture.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace qlx::test::intro_screen_test {
namespace {

// A frame's input pass sees the time its frame started at; the script's time is past the frame's end.
constexpr int64_t kLate = 2 * FrameScript::kFrameMs;

class IntroScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    mixer = InstallFakeMixer();
    IntroScreen::SetIntroFinished(false);
  }

  // The intro picture pushed at once (no fade), and the script time it was built at.
  IntrusivePtr<IntroScreen> PushIntro(int32_t index) {
    auto intro = MakeIntrusive<IntroScreen>(index);
    // Shown times are measured from here, so the time is taken right after the screen is built and
    // before a frame runs.
    builtAt = script->Elapsed();
    GUIManager::Instance().PushScreen(intro, 0, true);
    return intro;
  }

  // Frames of the given input until the picture has been shown for at least ms.
  void RunUntilShown(int64_t ms, const Frame& frame = Frame()) {
    while (script->Elapsed() - builtAt < ms) script->Run(frame);
  }
  // Frames until the screen asks for the next picture (at most 400); answers how long it was shown.
  int64_t ShownUntilDone(const IntroScreen& intro, const Frame& frame = Frame()) {
    // The limit of 400 frames of 16 ms is 6.4 seconds, well above the three and a half seconds a
    // picture stays by itself.
    for (int32_t i = 0; i < 400 && !intro.IsDone(); ++i) script->Run(frame);
    return script->Elapsed() - builtAt;
  }

  static int32_t Transitions() {
    int32_t count = 0;
    for (const auto& screen : GUIManager::Instance().GetScreenList()) {
      // Counts the fades on the stack, which shows whether a picture has asked for a successor,
      // and how often.
      if (dynamic_cast<const TransitionScreen*>(screen.get()) != nullptr) ++count;
    }
    return count;
  }

  static void WriteIntroList(const std::string& text) {
    // The path is relative, so a caller must be inside a ScopedWorkingFolder; otherwise the list
    // would land in the current data folder. The temporary stream closes at the end of its
    // statement, so the file is complete before it is read.
    std::filesystem::create_directories("data");
    std::ofstream("data/intro.xml") << text;
  }

  std::shared_ptr<FakeMixer> mixer;
  int64_t builtAt = 0;
};

TEST_F(IntroScreenTest, ReadIntroListCountsOnlyTheScreenEntries) {
  EXPECT_EQ(ReadIntroList(0), u"/-gui/intro/intro1.xml");
  EXPECT_EQ(ReadIntroList(1), u"/-gui/intro/intro2.xml");
  // The list has two entries. An index past the end or below zero gives an empty text and logs
  // nothing, since the list itself is fine.
  EXPECT_EQ(ReadIntroList(2), u"");
  EXPECT_EQ(ReadIntroList(-1), u"");
  EXPECT_FALSE(log->HasLine("Intro screens not specified"));
}

TEST_F(IntroScreenTest, ReadIntroListRefusesAWrongRootAndAMissingFile) {
  const ScopedWorkingFolder work;
  WriteIntroList("<outro><screen>/-gui/intro/intro1.xml</screen></outro>");
  EXPECT_EQ(ReadIntroList(0), u"");
  EXPECT_EQ(log->CountLines("Intro screens not specified"), 1u);
  // The root element is never closed, so the whole list is refused although its one entry is
  // complete.
  WriteIntroList("<intro><screen>/a.xml</screen>");
  EXPECT_EQ(ReadIntroList(0), u"");
  std::filesystem::remove("data/intro.xml");
  EXPECT_EQ(ReadIntroList(0), u"");
  // The count runs on through the test: one line each for the wrong root, the broken file and the
  // missing file.
  EXPECT_EQ(log->CountLines("Intro screens not specified"), 3u);
}

TEST_F(IntroScreenTest, ReadIntroListReadsAListOfTenThousandEntries) {
  const ScopedWorkingFolder work;
  std::string text = "<intro>";
  // The empty x element after each entry must not count; if it did, index 9999 would not name
  // /s9999.xml.
  for (int32_t i = 0; i < 10000; ++i) text += "<screen>/s" + std::to_string(i) + ".xml</screen><x/>";
  WriteIntroList(text + "</intro>");
  EXPECT_EQ(ReadIntroList(9999), u"/s9999.xml");
  EXPECT_EQ(ReadIntroList(10000), u"");
}

TEST_F(IntroScreenTest, AClickBeforeOneSecondDoesNothingAndAfterItMovesOn) {
  const IntrusivePtr<IntroScreen> intro = PushIntro(0);
  EXPECT_TRUE(intro->IsLoaded());
  EXPECT_EQ(intro->GetName(), "IntroScreen");
  EXPECT_TRUE(log->HasLine("Intro screen N 0 created"));
  RunUntilShown(900);
  // The press and release start soon after 900 ms and end before 1000. The button is up again by
  // then, so it can't act as a held one when the second has passed.
  script->Run({Frame(0, 0, true), Frame(0, 0)});
  EXPECT_FALSE(intro->IsDone());
  RunUntilShown(1100);
  script->Run(Frame(0, 0, true));
  EXPECT_TRUE(intro->IsDone());
  // One fade on the stack: the click asked for the next picture once.
  EXPECT_EQ(Transitions(), 1);
}

TEST_F(IntroScreenTest, WithoutInputAPictureStaysThreeAndAHalfSeconds) {
  IntrusivePtr<IntroScreen> intro = PushIntro(0);
  const int64_t shown = ShownUntilDone(*intro);
  // The limit itself is not enough, the time must be past it. The upper bound allows two frames,
  // since an update sees its frame's start while the script reads the time after its end.
  EXPECT_GT(shown, 3500);
  EXPECT_LE(shown, 3500 + kLate);
  // The test's own pointer would keep the old picture alive, and the line about its destruction
  // could not appear.
  intro.reset();
  // The fade brings the next picture.
  script->Idle(40);
  EXPECT_TRUE(log->HasLine("Intro screen N 1 created"));
  EXPECT_TRUE(log->HasLine("IntroScreen destroyed."));
}

TEST_F(IntroScreenTest, EachSkipKeyHeldFromTheStartSkipsJustAfterOneSecond) {
  for (int32_t key : {kKeySpace, kKeyReturn, kKeyEscape}) {
    const IntrusivePtr<IntroScreen> intro = PushIntro(0);
    // The key is down from the first frame and needs no new press: it is ignored for one second
    // and works as soon as that has passed.
    const int64_t shown = ShownUntilDone(*intro, Frame().Hold({key}));
    EXPECT_GT(shown, 1000) << key;
    EXPECT_LE(shown, 1000 + kLate) << key;
    // This also drops the fade that the skip started, so the next key begins with an empty stack.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(IntroScreenTest, ADoneScreenAsksForTheNextPictureOnce) {
  const IntrusivePtr<IntroScreen> intro = PushIntro(0);
  RunUntilShown(1100);
  // The button stays down for twenty frames after the picture is done. A screen that asked again
  // in each of them would create picture 1 more than once.
  script->Run(Frame(0, 0, true).Times(20));
  EXPECT_TRUE(intro->IsDone());
  script->Idle(300);
  EXPECT_EQ(log->CountLines("Intro screen N 1 created"), 1u);
}

TEST_F(IntroScreenTest, AfterTheIntroHasFinishedInputIsIgnored) {
  IntroScreen::SetIntroFinished(true);
  const IntrusivePtr<IntroScreen> intro = PushIntro(0);
  // Five seconds exceed both the one second for a skip and the three and a half for the timeout,
  // so neither ends the picture.
  RunUntilShown(5000, Frame(0, 0, true).Hold({kKeySpace}));
  EXPECT_FALSE(intro->IsDone());
  EXPECT_EQ(Transitions(), 0);
}

TEST_F(IntroScreenTest, ThePastTheLastPictureFinishesTheIntroWithTheMainMenu) {
  // Index 1 is the last entry of the list, so the picture that would follow does not exist.
  const IntrusivePtr<IntroScreen> intro = PushIntro(1);
  ShownUntilDone(*intro);
  // The flag is set as soon as the picture is done, before the fade has brought the menu.
  EXPECT_TRUE(IntroScreen::IsIntroFinished());
  script->Idle(40);
  EXPECT_TRUE(FindMainMenuScreen());
  EXPECT_FALSE(log->HasLine("Intro screen N 2 created"));
}

TEST_F(IntroScreenTest, AScreenNamingAMissingLayoutIsAnEmptyPictureThatStillMovesOn) {
  const ScopedWorkingFolder work;
  WriteIntroList("<intro><screen>/-gui/intro/nothing.xml</screen></intro>");
  const IntrusivePtr<IntroScreen> intro = PushIntro(0);
  EXPECT_FALSE(intro->IsLoaded());
  EXPECT_TRUE(log->HasLineWith("IntroScreen::IntroScreen: cannot load"));
  // The empty picture still counts its time. It is the only entry, so the intro ends after it
  // instead of getting stuck.
  ShownUntilDone(*intro);
  EXPECT_TRUE(IntroScreen::IsIntroFinished());
}

TEST_F(IntroScreenTest, ShowIntroScreenFadesToThePicture) {
  ShowIntroScreen(0);
  EXPECT_EQ(Transitions(), 1);
  // Forty frames are 640 ms, enough for the fade to put the picture on the stack.
  script->Idle(40);
  const auto intro = DynamicPointerCast<IntroScreen>(GUIManager::Instance().FindScreen(IntroScreen::kName));
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->GetIndex(), 0);
  EXPECT_FALSE(IntroScreen::IsIntroFinished());
}

}  // namespace
}  // namespace qlx::test::intro_screen_test
